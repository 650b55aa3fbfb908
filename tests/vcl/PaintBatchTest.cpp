// A label's changed glyphs shown in a paint batch, wherever the label is:
// painted straight into the window's backing store where it shows whole and
// its background is known as it is, left to Qt's repaint everywhere else,
// and in every case the pixels a full repaint of the window gives.

#include <gtest/gtest.h>
#include <QApplication>
#include <QEventLoop>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "vcl/PaintBatch.h"
#include "vcl/PaintedLabel.h"

namespace {

using vcl::PaintBatch;
using vcl::PaintedLabel;

// Counts the paints of what it watches.
class PaintCount final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    count += event->type() == QEvent::Paint ? 1 : 0;
    return false;
  }
  int count = 0;
};

QFont ProgramFont() {
  QFont font;
  font.setFamilies({"Liberation Sans", "Arimo", "Arial", "DejaVu Sans Condensed"});
  font.setPixelSize(11);
  return font;
}

// A window with a panel holding a time label, which has counted from
// "00:00:00" to "00:00:01" (so that its glyphs are laid out and drawn).
class TimeInAPanel {
 public:
  TimeInAPanel() {
    window.setFont(ProgramFont());
    window.resize(240, 100);
    panel = new QWidget(&window);
    panel->setGeometry(10, 10, 200, 60);
    panel->setAutoFillBackground(true);
    panel->setPalette(QPalette(QColor(250, 240, 200)));
    label = new PaintedLabel;
    label->setParent(panel);
    label->move(20, 20);
    label->installEventFilter(&paints);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    Show("00:00:00");
    Show("00:00:01");
  }

  void Show(const QString& text) {
    label->SetShownText(text);
    label->resize(label->FittingWidth(), label->FittingHeight());
    QApplication::processEvents();
  }

  QImage Screen() const {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }

  // What a full repaint of the window shows. (A window's repaint leaves
  // its opaque children, the panel here, as they are in its backing store:
  // each widget is repainted.)
  QImage Repainted() {
    window.repaint();
    for (QWidget* each : window.findChildren<QWidget*>()) {
      each->repaint();
    }
    return Screen();
  }

  std::unique_ptr<QStyle> style;  // one a case gives the label (outlives it)
  QWidget window;
  QWidget other;  // another window, for a case to show
  QWidget* panel;
  PaintedLabel* label;
  PaintCount paints;
};

struct Case {
  std::string name;
  std::function<void(TimeInAPanel&)> before;  // what happens before the tick
  std::function<void(TimeInAPanel&)> tick;    // shows the next time in a batch
  bool byQt;  // the change is painted by Qt, not straight into the window
};

// The last digit's area, in the panel: what a tick from "00:00:01" to
// "00:00:02" changes.
QRect LastDigit(const TimeInAPanel& shown) {
  const QRect label = shown.label->geometry();
  return QRect(label.right() - label.height() / 2, label.top(), label.height() / 2, label.height());
}

void TickInBatch(TimeInAPanel& shown) {
  const PaintBatch batch;
  shown.label->SetShownText("00:00:02");
}

void Nothing(TimeInAPanel&) {}

QWidget* Sibling(TimeInAPanel& shown, const QRect& where, const QColor& colour) {
  auto* sibling = new QWidget(shown.panel);
  sibling->setGeometry(where);
  sibling->setAutoFillBackground(true);
  sibling->setPalette(QPalette(colour));
  sibling->show();
  return sibling;
}

// A sibling over the last digit, put out of its way (away) until the label
// is shown again, then brought back (back).
void SiblingBackOver(TimeInAPanel& shown, void (QWidget::*away)(), void (QWidget::*back)()) {
  QWidget* sibling = Sibling(shown, LastDigit(shown), QColor(255, 120, 120));
  (sibling->*away)();
  QApplication::processEvents();
  (sibling->*back)();
}

// Shades the panel's background along gradient, from blue to yellow.
void Shade(TimeInAPanel& shown, QLinearGradient gradient) {
  gradient.setColorAt(0, QColor(40, 60, 200));
  gradient.setColorAt(1, QColor(250, 230, 90));
  QPalette palette = shown.panel->palette();
  palette.setBrush(QPalette::Window, QBrush(gradient));
  shown.panel->setPalette(palette);
}

std::vector<Case> Cases() {
  return {
      {"shown_whole", Nothing, TickInBatch, false},
      {"over_a_sibling_below_it",
       [](TimeInAPanel& shown) {
         Sibling(shown, shown.label->geometry().adjusted(-4, -4, 4, 4), QColor(180, 220, 255))
             ->lower();
       },
       TickInBatch, false},
      {"beside_a_sibling_above_it",  // covering the hours, not what changes
       [](TimeInAPanel& shown) {
         const QRect label = shown.label->geometry();
         Sibling(shown, QRect(label.left() - 2, label.top() - 2, 8, label.height() + 4),
                 QColor(255, 120, 120));
       },
       TickInBatch, false},
      // Kept as one colour a row, or as pixels when the rows vary.
      {"over_a_background_shaded_downwards",
       [](TimeInAPanel& shown) { Shade(shown, QLinearGradient(0, 20, 0, 40)); }, TickInBatch,
       false},
      {"over_a_background_shaded_sideways",
       [](TimeInAPanel& shown) { Shade(shown, QLinearGradient(20, 0, 80, 0)); }, TickInBatch,
       false},
      {"partly_under_a_sibling_above_it",
       [](TimeInAPanel& shown) {
         const QRect digit = LastDigit(shown);
         Sibling(shown, QRect(digit.right() - 1, digit.top() - 2, 10, digit.height() + 4),
                 QColor(255, 120, 120));
       },
       TickInBatch, true},
      // Where it stands and what covers it, changed after it was last shown.
      {"after_its_panel_moved",  // by copying its pixels: its background is known elsewhere
       [](TimeInAPanel& shown) { shown.panel->move(shown.panel->pos() + QPoint(7, 5)); },
       TickInBatch, true},
      {"moved_to_another_panel",
       [](TimeInAPanel& shown) {
         auto* other = new QWidget(&shown.window);
         other->setGeometry(30, 40, 150, 40);
         other->show();
         shown.label->setParent(other);
         shown.label->show();
       },
       TickInBatch, false},
      {"under_a_sibling_raised_over_it",
       [](TimeInAPanel& shown) { SiblingBackOver(shown, &QWidget::lower, &QWidget::raise); },
       TickInBatch, true},
      {"under_a_sibling_shown_again_over_it",
       [](TimeInAPanel& shown) { SiblingBackOver(shown, &QWidget::hide, &QWidget::show); },
       TickInBatch, true},
      {"partly_outside_its_parent",
       [](TimeInAPanel& shown) {
         shown.panel->resize(LastDigit(shown).right() - 1, shown.panel->height());
       },
       TickInBatch, true},
      {"moved_in_the_tick", Nothing,
       [](TimeInAPanel& shown) {
         const PaintBatch batch;
         shown.label->move(shown.label->pos() + QPoint(1, 0));
         shown.label->SetShownText("00:00:02");
       },
       true},
      {"restyled_in_the_tick", Nothing,
       [](TimeInAPanel& shown) {
         const PaintBatch batch;
         shown.style.reset(QStyleFactory::create("Windows"));
         shown.label->setStyle(shown.style.get());
         shown.label->SetShownText("00:00:02");
       },
       true},
      {"in_a_loop_inside_the_batch", Nothing,
       [](TimeInAPanel& shown) {
         const PaintBatch batch;
         QEventLoop loop;
         QTimer::singleShot(0, &loop, [&] {
           shown.label->SetShownText("00:00:02");
           loop.quit();
         });
         loop.exec();
       },
       true},
      {"in_a_window_no_longer_active",  // where a time counts most of the day
       [](TimeInAPanel& shown) {
         shown.other.show();
         QApplication::setActiveWindow(&shown.other);
         EXPECT_FALSE(shown.window.isActiveWindow());
       },
       TickInBatch, false},
      {"in_a_batch_inside_a_batch", Nothing,
       [](TimeInAPanel& shown) {
         const PaintBatch outer;
         TickInBatch(shown);
       },
       false},
  };
}

void PrintTo(const Case& each, std::ostream* out) {
  *out << each.name;
}

class PaintBatchCase : public testing::TestWithParam<Case> {};

TEST_P(PaintBatchCase, ShowsWhatAFullRepaintShows) {
  const Case& each = GetParam();
  TimeInAPanel shown;
  each.before(shown);
  QApplication::processEvents();
  shown.paints.count = 0;
  each.tick(shown);
  QApplication::processEvents();
  EXPECT_EQ(shown.paints.count > 0, each.byQt) << shown.paints.count << " paints";
  EXPECT_EQ(shown.label->ShownText(), "00:00:02");
  const QImage ticked = shown.Screen();
  EXPECT_EQ(ticked, shown.Repainted());
}

INSTANTIATE_TEST_SUITE_P(Where, PaintBatchCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& tested) {
                           return tested.param.name;
                         });

TEST(PaintBatchTest, PaintsLabelsOfTwoWindowsAndSkipsOneThatWent) {
  TimeInAPanel first;
  TimeInAPanel second;
  second.window.move(first.window.geometry().topRight() + QPoint(20, 0));
  QApplication::processEvents();
  auto* gone = new PaintedLabel;
  gone->setParent(second.panel);
  gone->move(20, 40);
  gone->show();
  for (const QString text : {"00:00:00", "00:00:01"}) {
    gone->SetShownText(text);
    gone->resize(gone->FittingWidth(), gone->FittingHeight());
    QApplication::processEvents();
  }
  first.paints.count = second.paints.count = 0;
  {
    const PaintBatch batch;
    first.label->SetShownText("00:00:02");
    gone->SetShownText("00:00:02");
    second.label->SetShownText("00:00:02");
    delete gone;
  }
  QApplication::processEvents();  // where the label that went was
  EXPECT_EQ(first.paints.count + second.paints.count, 0);
  const QImage firstTicked = first.Screen();
  const QImage secondTicked = second.Screen();
  EXPECT_EQ(firstTicked, first.Repainted());
  EXPECT_EQ(secondTicked, second.Repainted());
}

TEST(PaintBatchTest, PaintsElevenTimesOfOneWindowInOneGo) {
  QWidget window;
  window.setFont(ProgramFont());
  window.resize(200, 300);
  PaintCount paints;
  std::vector<PaintedLabel*> labels;
  for (int row = 0; row < 11; ++row) {
    auto* label = new PaintedLabel;
    label->setParent(&window);
    label->move(20 + row % 3, 8 + row * 24);  // not all on the same column
    label->installEventFilter(&paints);
    labels.push_back(label);
  }
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (const QString text : {"00:00:08", "00:00:09"}) {
    for (PaintedLabel* label : labels) {
      label->SetShownText(text);
      label->resize(label->FittingWidth(), label->FittingHeight());
    }
    QApplication::processEvents();
  }
  paints.count = 0;
  {
    const PaintBatch batch;
    for (std::size_t row = 0; row < labels.size(); ++row) {
      // Some change one digit, some two, one all but the hours.
      labels[row]->SetShownText(row % 2 == 0 ? "00:00:10" : row == 5 ? "00:59:59" : "00:00:19");
    }
  }
  EXPECT_EQ(paints.count, 0);
  const QImage ticked = window.screen()->grabWindow(window.winId()).toImage();
  window.repaint();
  EXPECT_EQ(ticked, window.screen()->grabWindow(window.winId()).toImage());
}

TEST(PaintBatchTest, AChangeOutsideABatchIsRepaintedByQt) {
  TimeInAPanel shown;
  shown.paints.count = 0;
  shown.label->SetShownText("00:00:02");
  QApplication::processEvents();
  EXPECT_GT(shown.paints.count, 0);
  const QImage ticked = shown.Screen();
  EXPECT_EQ(ticked, shown.Repainted());
}

}  // namespace
