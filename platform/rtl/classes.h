// String lists: the abstract TStrings that list controls and plain lists share, so that the
// data side can fill a list control's items without knowing any widget.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TStrings {
public:
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  // Item Index; raises EStringListError "List index (Index) out of bounds" outside 0..Count-1.
  virtual std::string Get(int Index) const = 0;
  // Replaces the text of item Index (same error as Get).
  virtual void Put(int Index, const std::string& S) = 0;
  // Inserts before item Index (0..Count); raises EStringListError outside that range.
  virtual void Insert(int Index, const std::string& S) = 0;
  // Removes item Index (same error as Get).
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  // Appends S; a list that keeps itself sorted puts it in its place instead. Returns its index.
  virtual int Add(const std::string& S) {
    Insert(Count(), S);
    return Count() - 1;
  }
  // Appends every item of Strings in their order (a sorted list puts each in its place); a
  // list control takes them all at once.
  virtual void AddStrings(const TStrings& Strings) {
    for (int i = 0, n = Strings.Count(); i < n; ++i) Add(Strings.Get(i));
  }
  // Between BeginUpdate and EndUpdate a list control does not repaint per item.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}

  // First item equal to S, byte for byte; -1 when there is none.
  int IndexOf(const std::string& S) const {
    for (int i = 0, n = Count(); i < n; ++i)
      if (Get(i) == S) return i;
    return -1;
  }
  std::string operator[](int Index) const { return Get(Index); }
};

// The lines of a text: CR LF, CR or LF ends a line; a line end at the very end of the text
// starts no further line, every other one does (so an empty text has no line and "\n" has one
// empty line). The views point into Text.
std::vector<std::string_view> SplitLines(std::string_view Text);

// A plain list of texts, optionally kept sorted in byte order.
class TStringList : public TStrings {
public:
  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int Index) const override { return Strings(Index); }
  void Put(int Index, const std::string& S) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override { FItems.clear(); }
  // A sorted list puts S after every item that is not greater than S, byte for byte.
  int Add(const std::string& S) override;

  // Item Index without a copy (same error as Get).
  const std::string& Strings(int Index) const;

  bool Sorted() const { return FSorted; }
  // Switching sorting on sorts the items that are there (equal items keep their order).
  void SetSorted(bool Value);

  // Replaces the items by the lines of Text (see SplitLines); the line ends are not kept.
  void SetText(std::string_view Text);
  // Replaces the items by the lines of the file's bytes; raises EFOpenError when it cannot
  // be opened.
  void LoadFromFile(const std::string& FileName);

private:
  void CheckIndex(int Index, int Last) const;

  std::vector<std::string> FItems;
  bool FSorted = false;
};
