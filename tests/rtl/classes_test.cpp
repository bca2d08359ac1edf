/*
 * Tests SplitLines and TStringList: splitting text at CR, LF and CR LF line ends, bounds checks
 * that raise EStringListError naming the index, insertion order in a sorted list, and the open
 * error of LoadFromFile. Each table test runs its cases under SCOPED_TRACE, so a failure names the
 * input that caused it.
 */
#include "platform/rtl/classes.h"
#include "platform/rtl/sysutils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Lines = std::vector<std::string_view>;

TEST(SplitLinesTest, EveryLineEndButTheLastStartsALine) {
  // CR LF together ends one line, but LF followed by CR is two line ends. A final line end adds no
  // empty line, so "a\r\n" gives one line and "" gives none.
  struct Case {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\n\r", {"a", ""}},   // LF then CR: two line ends
      {"a\r\r\n", {"a", ""}}, // CR then CR LF
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(SplitLines(c.text), c.lines);
  }
}

TEST(StringListTest, IndexOutsideTheListRaisesWithTheIndex) {
  TStringList list;
  list.SetText("a\r\nb\r\nc\r\n");
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[2], "c");
  // Both one past the end and a negative index must raise, with the index printed in decimal in
  // the message.
  for (int index : {3, -1}) {
    try {
      list.Get(index);
      FAIL() << "no error raised for " << index;
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), "List index (" + std::to_string(index) + ") out of bounds");
    }
  }
  EXPECT_THROW(list.Put(3, "x"), EStringListError);
  EXPECT_THROW(list.Delete(3), EStringListError);
  EXPECT_THROW(list.Insert(4, "x"), EStringListError);
  // Index 3 equals Count and appends, while index 4 raised above; after Delete(0) the list is b,
  // c, d.
  list.Insert(3, "d"); // at the end is inside
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "b");
  EXPECT_EQ(list.IndexOf("d"), 2);
}

TEST(StringListTest, SortedListKeepsByteOrderAndEqualItemsInArrivalOrder) {
  TStringList list;
  list.SetSorted(true);
  // The duplicate "b" is kept, and the two-byte ä sorts after every ASCII letter.
  for (const char* s : {"b", "\xC3\xA4", "B", "a", "b"}) list.Add(s);
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  // Byte order: capitals before small letters, bytes above 0x7F last.
  EXPECT_EQ(items, (std::vector<std::string>{"B", "a", "b", "b", "\xC3\xA4"}));
  // On a sorted list Add returns the position it inserted at: "ab" goes after "B" and "a", at
  // index 2.
  EXPECT_EQ(list.Add("ab"), 2);

  TStringList plain;
  plain.SetText("c\nb\na");
  EXPECT_EQ(plain.Add("0"), 3); // an unsorted list appends
  // Turning sorting on reorders the items already there, and "0" (0x30) sorts before the letters.
  plain.SetSorted(true);
  EXPECT_EQ(plain[0], "0");
  EXPECT_EQ(plain[3], "c");
}

TEST(StringListTest, LoadFromFileRaisesOpenErrorForAMissingFile) {
  TStringList list;
  try {
    list.LoadFromFile("/nonexistent/lines.txt");
    FAIL() << "no error raised";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"/nonexistent/lines.txt\"");
  }
}

} // namespace
