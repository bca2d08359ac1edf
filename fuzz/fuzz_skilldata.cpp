// The skill database reader on any bytes: it either reads or raises one of the run-time
// library's errors, and whatever it read lists and reads back consistently.
#include "data/teambuildfile.h"

#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TFuzzFile file;
  try {
    LoadSkillData(file.Hold(Data, Size));
  } catch (const Exception&) {
  }
  for (std::size_t i = 0; i < SkillData.size(); ++i) {
    const TSkillDataLite& e = SkillData[i];
    if (e.Id != int(i) && e.Id != UnusedSkillId) std::abort();
    if (e.Activation.size() > 255) std::abort();
  }
  TStringList list;
  FillSkillList(AnyFilter, AnyFilter, AnyFilter, list);
  int previous = 0;
  for (int i = 0; i < list.Count(); ++i) {
    int n = SkillNumberFromItem(list[i]);
    if (n <= previous || n >= SkillTableSize || SkillData[std::size_t(n)].Id != n) std::abort();
    previous = n;
  }
  return 0;
}
