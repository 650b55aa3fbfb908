// Micro-benchmarks of the hot paths, and two checks that a tick with nothing
// to change costs nothing: it allocates no memory and repaints no label.
// The checks run first; the program fails when one does not hold.

#include <benchmark/benchmark.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "counting/Clock.h"
#include "counting/DayValue.h"
#include "forms/AboutForm.h"
#include "forms/FormDescriptions.h"
#include "forms/MainForm.h"
#include "vcl/Application.h"
#include "vcl/FormDescription.h"
#include "vcl/PaintBatch.h"
#include "vcl/StandardControls.h"

// Every allocation in this program is counted.
namespace {
std::atomic<long> allocations{0};
}
// None of these is inlined: GCC 14 pairs an inlined one's malloc() or free()
// with the other operator's call and warns of a mismatch
// (-Wmismatched-new-delete).
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

// A clock that moves a second on every reading.
std::int64_t fakeNow = 100LL * 86'400'000;
counting::DayValue SteppingClock() {
  fakeNow += 1000;
  return counting::FromMilliseconds(fakeNow);
}

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
  int paints = 0;
};

std::unique_ptr<forms::TForm1> ShownMainWindow() {
  auto form = std::make_unique<forms::TForm1>(nullptr);
  form->Timer1->SetEnabled(false);
  form->Show();
  QApplication::processEvents();
  return form;
}

bool CheckStoppedTickAllocatesNothing() {
  auto form = ShownMainWindow();
  form->Timer1Timer(form->Timer1);  // the first tick may settle things
  const long before = allocations.load();
  form->Timer1Timer(form->Timer1);
  const long made = allocations.load() - before;
  std::printf("check: a tick on stopped rows allocates %ld times (want 0)\n", made);
  return made == 0;
}

bool CheckUnchangedLabelsRepaintNothing() {
  auto form = ShownMainWindow();
  PaintCounter counter;
  for (counting::TRowController* row : *form->Rows) {
    row->TimeLabel->Handle()->installEventFilter(&counter);
  }
  form->Timer1Timer(form->Timer1);
  QApplication::processEvents();
  const int unchanged = counter.paints;
  // The counter itself works: a running row's label does repaint.
  form->Rows->Items(0)->RunBox->SetChecked(true);
  form->Rows->Items(0)->RunBoxClicked();
  form->Timer1Timer(form->Timer1);
  QApplication::processEvents();
  const int changed = counter.paints - unchanged;
  std::printf(
      "check: a tick with no label to change repaints %d labels (want 0); "
      "with one to change, %d (want 1)\n",
      unchanged, changed);
  return unchanged == 0 && changed == 1;
}

// Ticks of a shown main window with every row running.
void TickElevenRunningRows(benchmark::State& state) {
  auto form = ShownMainWindow();
  for (counting::TRowController* row : *form->Rows) {
    row->RunBox->SetChecked(true);
    row->RunBoxClicked();
  }
  for (auto _ : state) {
    form->Timer1Timer(form->Timer1);
  }
}

void BM_TickElevenRunningRows(benchmark::State& state) {
  TickElevenRunningRows(state);
}
BENCHMARK(BM_TickElevenRunningRows);

// The same with accessibility on, as while a screen reader runs: whatever a
// tick tells readers costs here.
void BM_TickElevenRunningRowsReaderOn(benchmark::State& state) {
  QAccessible::setActive(true);
  TickElevenRunningRows(state);
  QAccessible::setActive(false);
}
BENCHMARK(BM_TickElevenRunningRowsReaderOn);

// A client height that shows every row, as the whole-program benchmark
// makes the window.
constexpr int kAllRowsHeight = 240;

// The same ticks as the timer delivers them, in a paint batch, in a window
// tall enough to show every row: the changed glyphs of each label painted
// straight into the window's image, as on X11 (here the offscreen
// platform's). The clock moves a second at each of the rows' readings, so
// that each tick changes two digits of most labels.
void BM_TickElevenRunningRowsPainted(benchmark::State& state) {
  auto form = ShownMainWindow();
  form->SetClientHeight(kAllRowsHeight);
  for (counting::TRowController* row : *form->Rows) {
    row->RunBox->SetChecked(true);
    row->RunBoxClicked();
  }
  QApplication::processEvents();
  for (auto _ : state) {
    {
      const vcl::PaintBatch batch;
      form->Timer1Timer(form->Timer1);
    }
    QApplication::processEvents();  // what Qt was left to paint
  }
}
BENCHMARK(BM_TickElevenRunningRowsPainted);

void BM_TickElevenStoppedRows(benchmark::State& state) {
  auto form = ShownMainWindow();
  for (auto _ : state) {
    form->Timer1Timer(form->Timer1);
  }
}
BENCHMARK(BM_TickElevenStoppedRows);

void BM_FormatElapsed(benchmark::State& state) {
  counting::DayValue d = 0.123456;
  for (auto _ : state) {
    benchmark::DoNotOptimize(counting::FormatElapsed(d));
    d += 1.0 / 86'400;
  }
}
BENCHMARK(BM_FormatElapsed);

void BM_ReadBothFormDescriptions(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(vcl::ReadFormDescription(forms::kMainFormDescription));
    benchmark::DoNotOptimize(vcl::ReadFormDescription(forms::kAboutFormDescription));
  }
}
BENCHMARK(BM_ReadBothFormDescriptions)->Unit(benchmark::kMicrosecond);

void BM_BuildBothWindows(benchmark::State& state) {
  for (auto _ : state) {
    forms::TForm1 main(nullptr);
    forms::TAboutForm about(&main);
    benchmark::DoNotOptimize(&about);
  }
}
BENCHMARK(BM_BuildBothWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::TApplication application(argc, argv);
  application.Initialize();
  counting::SetClockSource(&SteppingClock);
  const bool checksHold = CheckStoppedTickAllocatesNothing() & CheckUnchangedLabelsRepaintNothing();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return checksHold ? 0 : 1;
}
