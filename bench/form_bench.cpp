// Speed of building windows from their stored form definitions: the main window's definition
// read and its controls made, as every program start does before anything is shown.
#include "app/unit1.h"
#include "platform/lcl/formreader.h"
#include "platform/lcl/forms.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// The main window with its published table, built from its definition without OnCreate, so
// that neither the settings file nor the program folder takes part.
class TDefinitionOnly : public TMainForm {
public:
  using TMainForm::TMainForm;
  void Build() { ReadFormDefinition(*this, Published()); }
};

void BM_BuildMainFormFromDefinition(benchmark::State& State) {
  for (auto _ : State) {
    auto* Form = new TDefinitionOnly(Application);
    Form->Build();
    benchmark::DoNotOptimize(Form->ComponentCount());
    delete Form;
  }
}
BENCHMARK(BM_BuildMainFormFromDefinition)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
  // Windows need a platform; the offscreen one needs no display.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication App;
  RegisterMainForm();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
