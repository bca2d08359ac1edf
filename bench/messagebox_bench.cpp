// Speed of the error box with a message of any size, from the call until the box is closed:
// the text taken in, the box laid out, shown and painted, then its OK button pressed. The
// huge messages are what a file could make a message quote whole: 1 MB of "9 9 9 ..." and
// 10 MB without a blank.
#include <benchmark/benchmark.h>

#include <QPushButton>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "platform/lcl/forms.h"
#include "platform/lcl/widgets_p.h"

namespace {

std::string SpacedDigits(std::size_t Size) {
  std::string Text;
  while (Text.size() < Size) Text += "9 ";
  return Text;
}

// Inside the box's loop, once it is shown: paints it whole, as the screen would, and presses OK.
void PaintAndPressOK(QWidget* Box) {
  benchmark::DoNotOptimize(Box->grab());
  for (QPushButton* Button : Box->findChildren<QPushButton*>())
    if (Button->text() == QStringLiteral("OK")) Button->click();
}

void BM_ErrorBox(benchmark::State& State, const std::string& Text) {
  for (auto _ : State) Application->ShowException(Text);
  State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text.size()));
}
BENCHMARK_CAPTURE(BM_ErrorBox, short_path,
                  std::string("Unable to open file \"/Storage Card/tarvil/skilldata/deutsch.csv\""))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ErrorBox, spaced_digits_1MB, SpacedDigits(1 << 20))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ErrorBox, no_blanks_10MB, std::string(10 << 20, 'x'))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  // Windows need a platform; the offscreen one needs no display.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  TApplication App;
  SetModalHook(PaintAndPressOK);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SetModalHook(nullptr);
  return 0;
}
