// The floor Vantrel is measured against: the same window written straight on
// Qt Widgets, with no platform layer and no form descriptions. The same 46
// components at the same places (eleven rows of name box, "R", run box and
// time label, the "?" button, the timer), the same font, the same precise
// one-second timer refreshing every row's label.

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Row {
  QCheckBox* runBox;
  QLabel* label;
  qint64 elapsed = 0;  // milliseconds
  qint64 last = 0;
};

QString Format(qint64 ms) {
  const qint64 ofDay = ms % 86'400'000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(ofDay / 3'600'000),
                static_cast<int>(ofDay / 60'000 % 60), static_cast<int>(ofDay / 1000 % 60));
  return QString::fromLatin1(text);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
  window.setWindowTitle("Vantrel");
  QFont font;
  font.setFamilies({"Liberation Sans", "Arimo", "Arial", "DejaVu Sans Condensed"});
  font.setPixelSize(11);
  window.setFont(font);
  // The rows scroll in an area that fills the window, whatever its size, as
  // the program's do: a window made tall enough shows and repaints them all.
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* area = new QScrollArea;
  layout->addWidget(area);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* client = new QWidget;
  area->setWidget(client);

  QElapsedTimer clock;
  clock.start();
  std::array<Row, 11> rows{};
  auto* help = new QPushButton("?", client);
  help->setGeometry(230, 0, 19, 17);
  help->setFocusPolicy(Qt::ClickFocus);
  for (int i = 0; i < 11; ++i) {
    const int y = 20 * i;
    (new QLineEdit(client))->setGeometry(2, y + 1, 140, 19);
    auto* reset = new QPushButton("R", client);
    reset->setGeometry(145, y + 2, 18, 18);
    rows[i].runBox = new QCheckBox(client);
    rows[i].runBox->setGeometry(165, y + 2, 18, 17);
    rows[i].label = new QLabel("00:00:00", client);
    rows[i].label->setTextFormat(Qt::PlainText);
    rows[i].label->move(185, y + 4);
    rows[i].label->adjustSize();
    Row& row = rows[i];
    QObject::connect(row.runBox, &QCheckBox::clicked, [&row, &clock](bool on) {
      if (on) {
        row.last = clock.elapsed();
      } else {
        row.elapsed += clock.elapsed() - row.last;
        row.label->setText(Format(row.elapsed));
      }
    });
    QObject::connect(reset, &QPushButton::clicked, [&row, &clock] {
      row.elapsed = 0;
      row.last = clock.elapsed();
      row.label->setText(Format(0));
    });
  }
  client->setMinimumHeight(220);

  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    for (Row& row : rows) {
      if (row.runBox->isChecked()) {
        row.elapsed += now - row.last;
        row.last = now;
      }
      row.label->setText(Format(row.elapsed));
    }
  });
  timer.start(1000);

  // For the benchmark only: "--probe SECONDS" runs with every row started,
  // then prints how late each tick fired against its schedule, in
  // microseconds, one per line.
  std::vector<qint64> ticks;
  const bool probe = argc > 2 && QString::fromLatin1(argv[1]) == "--probe";
  const qint64 origin = clock.nsecsElapsed();
  if (probe) {
    for (Row& row : rows) {
      row.runBox->setChecked(true);
      row.last = clock.elapsed();
    }
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks.push_back(clock.nsecsElapsed()); });
    QTimer::singleShot(std::atoi(argv[2]) * 1000 + 500, &app, &QCoreApplication::quit);
  }

  // 275 x 126 outside, with openbox's usual frame of 1, 1, 20 and 5 pixels.
  window.resize(273, 101);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window.move(screen.x() + (screen.width() - 275) / 2, screen.y() + (screen.height() - 126) / 2);
  window.show();
  QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &QCoreApplication::quit);
  const int status = app.exec();
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    std::printf("%lld\n", static_cast<long long>((ticks[k] - origin) / 1000 - (k + 1) * 1'000'000));
  }
  return status;
}
