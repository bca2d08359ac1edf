// String lists: the abstract TStrings that list controls and plain lists share, so that the
// data side can fill a list control's items without knowing any widget.
#pragma once

#include <string>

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
