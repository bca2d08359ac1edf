/*
 * Keeps a list of strings, optionally sorted, and fills it from text or a file by splitting at
 * line breaks; any index out of range throws EStringListError.
 */
#include "platform/rtl/classes.h"

#include "platform/rtl/sysutils.h"

#include <algorithm>
#include <cstring>

std::vector<std::string_view> SplitLines(std::string_view Text) {
  std::vector<std::string_view> lines;
  const char* p = Text.data();
  const char* end = p + Text.size();
  while (p != end) {
    const char* e = p;
    // Every byte above CR is plain text: one comparison for nearly all of them.
    while (e != end && (static_cast<unsigned char>(*e) > '\r' || (*e != '\n' && *e != '\r'))) ++e;
    lines.emplace_back(p, static_cast<std::size_t>(e - p));
    if (e == end) break;
    // CRLF counts as one break, a lone CR or LF as one each: "a\r\nb\n" gives "a" and "b", and a
    // final break adds no empty line.
    p = (*e == '\r' && e + 1 != end && e[1] == '\n') ? e + 2 : e + 1;
  }
  return lines;
}

void TStringList::CheckIndex(int Index, int Last) const {
  // Last is Count() - 1 for access, but Count() for Insert, which may append.
  if (Index < 0 || Index > Last)
    throw EStringListError("List index (" + std::to_string(Index) + ") out of bounds");
}

const std::string& TStringList::Strings(int Index) const {
  CheckIndex(Index, Count() - 1);
  return FItems[static_cast<std::size_t>(Index)];
}

void TStringList::Put(int Index, const std::string& S) {
  CheckIndex(Index, Count() - 1);
  FItems[static_cast<std::size_t>(Index)] = S;
}

void TStringList::Insert(int Index, const std::string& S) {
  CheckIndex(Index, Count());
  FItems.insert(FItems.begin() + Index, S);
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count() - 1);
  FItems.erase(FItems.begin() + Index);
}

int TStringList::Add(const std::string& S) {
  if (!FSorted) {
    FItems.push_back(S);
    return Count() - 1;
  }
  // upper_bound places a duplicate after its equals, so equal strings keep the order they were
  // added in.
  auto it = std::upper_bound(FItems.begin(), FItems.end(), S);
  return static_cast<int>(FItems.insert(it, S) - FItems.begin());
}

void TStringList::SetSorted(bool Value) {
  // Only switching sorting on reorders; switching it off keeps the current order.
  if (Value && !FSorted) std::stable_sort(FItems.begin(), FItems.end());
  FSorted = Value;
}

void TStringList::SetText(std::string_view Text) {
  auto lines = SplitLines(Text);
  FItems.assign(lines.begin(), lines.end());
  if (FSorted) std::stable_sort(FItems.begin(), FItems.end());
}

void TStringList::LoadFromFile(const std::string& FileName) {
  SetText(ReadFileBytes(FileName));
}
