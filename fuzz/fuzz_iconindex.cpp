// The icon index reader on any bytes: it either reads or raises one of the run-time library's
// errors, and never writes outside the table.
#include "data/teambuildfile.h"

#include "fuzzfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static TFuzzFile file;
  for (auto& e : SkillData) e.IconIndex = -1;
  try {
    LoadIconIndex(file.Hold(Data, Size));
  } catch (const Exception&) {
  }
  // Every cell it set is a line of the input, and the input has no more lines than bytes.
  for (const auto& e : SkillData)
    if (e.IconIndex < -1 || (e.IconIndex >= 0 && std::size_t(e.IconIndex) >= Size)) std::abort();
  return 0;
}
