// The labels' widget against Qt's own label: the same pixels at every tick,
// in each style and font, shown through Qt or in a paint batch, with only
// the changed glyphs repainted; and what a
// reader finds in it, told nothing of each change, as before.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/PaintBatch.h"
#include "vcl/PaintedLabel.h"
#include "vcl/accessible/Accessibility.h"

namespace {

using vcl::PaintedLabel;

// The texts of a time label counting through the digits that change most
// and least often, in the order it shows them.
const std::vector<QString> kTicks = {
    "00:00:00", "00:00:01", "00:00:02", "00:00:03", "00:00:04", "00:00:05", "00:00:06", "00:00:07",
    "00:00:08", "00:00:09", "00:00:10", "00:00:11", "00:00:19", "00:00:20", "00:00:59", "00:01:00",
    "00:01:01", "00:09:59", "00:10:00", "00:11:11", "00:59:59", "01:00:00", "01:11:11", "09:59:59",
    "10:00:00", "11:11:11", "11:11:12", "17:47:38", "19:59:59", "20:00:00", "23:59:59", "00:00:00"};

// Records the area of each paint.
class PaintAreas final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      areas.push_back(static_cast<QPaintEvent*>(event)->rect());
    }
    return false;
  }
  std::vector<QRect> areas;
};

// A window holding Qt's label and ours, one above the other, in one font.
class SideBySide {
 public:
  explicit SideBySide(const QFont& font) {
    window_.setFont(font);
    qt_ = new QLabel(&window_);
    qt_->setTextFormat(Qt::PlainText);
    ours_ = new PaintedLabel;
    ours_->setParent(&window_);
    ours_->installEventFilter(&paints);
    window_.resize(300, 60);
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }

  // Both show text, each sized as the label fits its text, and the window
  // is brought up to date on the screen; ours within a paint batch, as a
  // tick shows it, when inBatch.
  void Show(const QString& text, bool inBatch = false) {
    qt_->setText(text);
    {
      std::optional<vcl::PaintBatch> batch;
      if (inBatch) {
        batch.emplace();
      }
      ours_->SetShownText(text);
      const QSize size(ours_->FittingWidth(), ours_->FittingHeight());
      qt_->setGeometry(QRect(QPoint(4, 4), size));
      ours_->setGeometry(QRect(QPoint(4, 30), size));
    }
    QApplication::processEvents();
  }

  // The pixels of each label as the screen shows them.
  QImage Screen(QWidget* label) const {
    return window_.screen()
        ->grabWindow(window_.winId(), label->x(), label->y(), label->width(), label->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  QImage Qt() const { return Screen(qt_); }
  QImage Ours() const { return Screen(ours_); }

  // The window's background and text colours, under and in both labels.
  void SetColours(const QColor& background, const QColor& text) {
    QPalette palette = window_.palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    window_.setPalette(palette);
    QApplication::processEvents();
  }

  void SetEnabled(bool enabled) {
    qt_->setEnabled(enabled);
    ours_->setEnabled(enabled);
    QApplication::processEvents();
  }
  PaintedLabel* ours() { return ours_; }

  PaintAreas paints;

 private:
  QWidget window_;
  QLabel* qt_;
  PaintedLabel* ours_;
};

std::vector<QFont> Fonts() {
  QFont program;  // as the forms ask for it, "MS Sans Serif" at 11 px mapped
  program.setFamilies({"Liberation Sans", "Arimo", "Arial", "DejaVu Sans Condensed"});
  program.setPixelSize(11);
  QFont points("DejaVu Sans");
  points.setPointSize(9);
  QFont serif("DejaVu Serif");
  serif.setPixelSize(15);
  return {program, points, serif};
}

// Each style of this machine's Qt that the program may meet.
std::vector<QString> Styles() {
  std::vector<QString> styles;
  for (const QString name : {"Fusion", "Windows", "Adwaita", "Adwaita-Dark"}) {
    if (QStyleFactory::keys().contains(name, Qt::CaseInsensitive)) {
      styles.push_back(name);
    }
  }
  return styles;
}

// Puts the application in a style for one test, and back.
class InStyle {
 public:
  explicit InStyle(const QString& name) : before_(QApplication::style()->name()) {
    QApplication::setStyle(QStyleFactory::create(name));
  }
  ~InStyle() { QApplication::setStyle(QStyleFactory::create(before_)); }

 private:
  QString before_;
};

std::string Name(const QFont& font) {
  return font.key().toStdString();
}

// Shown as a tick shows it (in a paint batch, the changed glyphs painted
// straight over the background) and as anything else does (through Qt's
// repaint), each tick gives the pixels of Qt's label.
void ShowEveryTickInEachStyleAndFont(bool inBatch) {
  ASSERT_GE(Styles().size(), 2u);
  for (const QString& style : Styles()) {
    const InStyle inStyle(style);
    for (const QFont& font : Fonts()) {
      SCOPED_TRACE(style.toStdString() + ", " + Name(font));
      SideBySide labels(font);
      std::size_t narrow = 0;    // paints of part of the label
      std::size_t straight = 0;  // changes shown with no paint of the label
      for (const QString& text : kTicks) {
        labels.paints.areas.clear();
        labels.Show(text, inBatch);
        EXPECT_EQ(labels.Ours(), labels.Qt()) << text.toStdString();
        for (const QRect& area : labels.paints.areas) {
          narrow += area.width() < labels.ours()->width() ? 1 : 0;
        }
        straight += labels.paints.areas.empty() ? 1 : 0;
      }
      // Drawn from glyphs: most ticks repaint a digit or two, through Qt or
      // (in a batch) straight into the backing store.
      EXPECT_GE(inBatch ? straight : narrow, kTicks.size() / 2);
      if (!inBatch) {
        EXPECT_EQ(straight, 0u);
      }
      // Disabled, and enabled again.
      labels.SetEnabled(false);
      for (const QString& text : {QString("00:00:07"), QString("12:34:56")}) {
        labels.Show(text);
        EXPECT_EQ(labels.Ours(), labels.Qt()) << "disabled, " << text.toStdString();
      }
      labels.SetEnabled(true);
      for (const QString& text : {QString("12:34:57"), QString("Vantrel"), QString("00:00:01")}) {
        labels.Show(text, inBatch);
        EXPECT_EQ(labels.Ours(), labels.Qt()) << "enabled again, " << text.toStdString();
      }
    }
  }
}

TEST(PaintedLabelTest, ShowsTheSamePixelsAsQtsLabelAtEveryTickInEachStyleAndFont) {
  ShowEveryTickInEachStyleAndFont(false);
}

TEST(PaintedLabelTest, PaintedInABatchShowsTheSamePixelsAsQtsLabelAtEveryTick) {
  ShowEveryTickInEachStyleAndFont(true);
}

// A tick paints the changed glyphs over the background Qt painted last,
// with the pen it drew the text with: once either has changed (a new
// palette, a theme), what a tick paints is still what Qt's label shows.
TEST(PaintedLabelTest, PaintedInABatchGivesQtsPixelsAfterTheColoursChange) {
  SideBySide labels(Fonts()[0]);
  const auto everyTick = [&](const char* colours) {
    std::size_t straight = 0;  // changes painted in the batch, not by Qt
    for (const QString& text : kTicks) {
      labels.paints.areas.clear();
      labels.Show(text, true);
      EXPECT_EQ(labels.Ours(), labels.Qt()) << colours << ", " << text.toStdString();
      straight += labels.paints.areas.empty() ? 1 : 0;
    }
    EXPECT_GE(straight, kTicks.size() / 2) << colours;
  };
  everyTick("the style's colours");
  labels.SetColours(QColor(0, 0, 96), QColor(255, 255, 0));
  everyTick("yellow on dark blue");
  labels.SetColours(QColor(0, 0, 96), QColor(255, 96, 96));
  everyTick("red on the same dark blue");
  labels.SetColours(QColor(0, 0, 97), QColor(255, 96, 96));
  everyTick("red on a blue one step lighter");
}

TEST(PaintedLabelTest, RepaintsOnlyTheGlyphsThatChanged) {
  SideBySide labels(Fonts()[0]);
  for (const QString text : {"00:00:00", "00:00:01", "00:00:02"}) {
    labels.Show(text);
  }
  labels.paints.areas.clear();
  labels.Show("00:00:03");  // the last digit
  ASSERT_EQ(labels.paints.areas.size(), 1u);
  const QRect lastDigit = labels.paints.areas[0];
  EXPECT_LT(lastDigit.width(), labels.ours()->width() / 3);
  EXPECT_GT(lastDigit.left(), labels.ours()->width() / 2);
  labels.paints.areas.clear();
  labels.Show("00:00:03");  // no change: no paint
  EXPECT_TRUE(labels.paints.areas.empty());
  labels.Show("00:00:10");  // two digits
  ASSERT_EQ(labels.paints.areas.size(), 1u);
  EXPECT_GT(labels.paints.areas[0].width(), lastDigit.width());
  EXPECT_LT(labels.paints.areas[0].width(), labels.ours()->width() / 2);
}

// What Qt's own interface says of a plain label with the same text and
// accessible name, and what the layer's says of ours.
struct Faces {
  QLabel qt;
  PaintedLabel ours;
  QAccessibleInterface* qtFace;
  QAccessibleInterface* ourFace;
  Faces() {
    vcl::InstallAccessibility();
    qt.setTextFormat(Qt::PlainText);
    qtFace = QAccessible::queryAccessibleInterface(&qt);
    ourFace = QAccessible::queryAccessibleInterface(&ours);
  }
};

TEST(PaintedLabelTest, AReaderFindsWhatQtsOwnLabelGivesIt) {
  Faces faces;
  ASSERT_NE(faces.qtFace, nullptr);
  ASSERT_NE(faces.ourFace, nullptr);
  for (const QString& name : {QString(), QString("Time of the first row")}) {
    faces.qt.setAccessibleName(name);
    faces.ours.setAccessibleName(name);
    for (const QString text :
         {"00:01:02", "Orbisk", "a&b", "a&&b", "&", "x&", "&&x", "&&&", "", "Vantrel 2.0 beta 1"}) {
      SCOPED_TRACE("name \"" + name.toStdString() + "\", text \"" + text.toStdString() + "\"");
      faces.qt.setText(text);
      faces.ours.SetShownText(text);
      EXPECT_EQ(faces.ourFace->role(), faces.qtFace->role());
      for (const QAccessible::Text what :
           {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
        EXPECT_EQ(faces.ourFace->text(what), faces.qtFace->text(what)) << what;
      }
      ASSERT_NE(faces.ourFace->imageInterface(), nullptr);
      ASSERT_NE(faces.qtFace->imageInterface(), nullptr);
      EXPECT_EQ(faces.ourFace->imageInterface()->imageSize(),
                faces.qtFace->imageInterface()->imageSize());
      EXPECT_EQ(faces.ourFace->imageInterface()->imagePosition(),
                faces.qtFace->imageInterface()->imagePosition());
      EXPECT_EQ(faces.ourFace->textInterface(), nullptr);
      EXPECT_EQ(faces.qtFace->textInterface(), nullptr);
    }
  }
}

// What readers were told of the label under test: Qt's own label beside it
// announces its changes on some Qt versions (6.8), which is not ours to say.
QObject* listenedTo = nullptr;
std::vector<QAccessible::Event> told;
void Record(QAccessibleEvent* event) {
  if (event->object() != listenedTo) {
    return;
  }
  told.push_back(event->type());
}

TEST(PaintedLabelTest, AListeningReaderReadsEachTextWhenItAsksAndIsToldNothing) {
  SideBySide labels(Fonts()[0]);
  labels.Show("00:00:00");
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(labels.ours());
  ASSERT_NE(face, nullptr);
  QAccessible::setActive(true);
  listenedTo = labels.ours();
  told.clear();
  const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(Record);
  for (const QString& text : kTicks) {
    labels.Show(text);
    EXPECT_EQ(face->text(QAccessible::Name), text);
  }
  labels.Show("Vantrel");  // drawn by Qt's label
  EXPECT_EQ(face->text(QAccessible::Name), "Vantrel");
  QAccessible::installUpdateHandler(before);
  QAccessible::setActive(false);
  // As before: a label's new text is not announced, however it is drawn.
  EXPECT_EQ(std::count(told.begin(), told.end(), QAccessible::NameChanged), 0);
  EXPECT_EQ(std::count(told.begin(), told.end(), QAccessible::TextUpdated), 0);
}

}  // namespace
