// A bench-only build of the program's own libraries that records when each
// tick of the main window's timer fires, against its one-second schedule.
// It runs the real main window with every row started for the given
// seconds, then prints the
// lateness of every tick, one per line, in microseconds.
// Usage: vantrel_tickprobe SECONDS

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "forms/MainForm.h"
#include "vcl/Application.h"
#include "vcl/StandardControls.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  vcl::TApplication application(argc, argv);
  application.Initialize();
  application.CreateForm(forms::Form1);
  for (counting::TRowController* row : *forms::Form1->Rows) {
    row->RunBox->SetChecked(true);
    row->RunBoxClicked();
  }

  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> ticks;
  ticks.reserve(static_cast<std::size_t>(seconds) + 2);
  const vcl::TNotifyEvent tick = forms::Form1->Timer1->OnTimer();
  forms::Form1->Timer1->SetOnTimer([&](vcl::TObject* Sender) {
    ticks.push_back(Clock::now());
    tick(Sender);
  });
  // Restarting the timer sets the schedule's origin.
  forms::Form1->Timer1->SetEnabled(false);
  forms::Form1->Timer1->SetEnabled(true);
  const Clock::time_point origin = Clock::now();
  QTimer::singleShot(seconds * 1000 + 500, [] { vcl::Application->Terminate(); });
  application.Run();

  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const auto due = origin + std::chrono::seconds(k + 1);
    std::printf("%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(ticks[k] - due).count()));
  }
  return 0;
}
