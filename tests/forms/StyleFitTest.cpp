// Both windows in every Qt style installed, at the screen this run was
// started with (its DPI, and whether Qt scales for it): every control draws
// itself whole within its designed box. The name box has room for the
// font's ascent and descent inside the contents rectangle the style gives
// it, the run box's indicator lies inside the run box, and each button's
// caption inside its button.
//
// What the controls draw is read from the style itself: the application
// style is a transparent proxy of the style under test that notes the
// rectangles the style is asked for and draws into while each control
// paints, and the ink the style puts down for a check box indicator and a
// focus frame. Each control is painted as it is on screen, once without the
// focus and once with it; each shows the focus that Tab brings it; and the
// name boxes follow a style changed while the window is shown.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "counting/RowController.h"
#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "support/CaseNames.h"
#include "support/QtPrinters.h"
#include "vcl/StandardControls.h"

// Style keys by name in test names and messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << text.toStdString();
}

namespace {

using testing::PrintToString;

std::string MarginsText(const QMargins& margins) {
  return std::to_string(margins.left()) + " " + std::to_string(margins.top()) + " " +
         std::to_string(margins.right()) + " " + std::to_string(margins.bottom());
}

// Where the style put down any ink when it drew an element on its own,
// unclipped, in the painter's coordinates.
template <class Draw>
QRect InkOf(const QRect& around, Draw draw) {
  constexpr int kMargin = 32;
  QImage image(around.size() + QSize(2 * kMargin, 2 * kMargin),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.translate(kMargin - around.left(), kMargin - around.top());
  draw(painter);
  painter.end();
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) {
        ink |= QRect(x - kMargin + around.left(), y - kMargin + around.top(), 1, 1);
      }
    }
  }
  return ink;
}

class DrawingRecorder final : public QProxyStyle {
 public:
  explicit DrawingRecorder(const QString& key) : QProxyStyle(QStyleFactory::create(key)) {}

  struct Drawn {
    QRect rect;  // where the style was asked to draw it
    QRect ink;   // where it put ink, drawn unclipped; captions: the text's line box
    bool focused = false;
  };
  // Written while the controls paint, which the style sees as const calls.
  mutable std::map<const QWidget*, std::vector<Drawn>> indicators;
  mutable std::map<const QWidget*, std::vector<Drawn>> focusFrames;
  mutable std::map<const QWidget*, std::vector<Drawn>> captions;
  mutable std::map<const QWidget*, QRect> editContents;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_IndicatorCheckBox && widget != nullptr) {
      const QRect ink = InkOf(option->rect, [&](QPainter& scratch) {
        baseStyle()->drawPrimitive(element, option, &scratch, widget);
      });
      indicators[widget].push_back({option->rect, ink, (option->state & State_HasFocus) != 0});
    }
    // A focus frame may be drawn for no widget (the run box's is): it is
    // the one painted on.
    const auto* painted = widget != nullptr ? widget : dynamic_cast<QWidget*>(painter->device());
    if (element == PE_FrameFocusRect && painted != nullptr) {
      const QRect ink = InkOf(option->rect, [&](QPainter& scratch) {
        baseStyle()->drawPrimitive(element, option, &scratch, widget);
      });
      focusFrames[painted].push_back({option->rect, ink, true});
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_PushButtonLabel && widget != nullptr) {
      const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
      const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
      const QRect line = option->fontMetrics.boundingRect(option->rect, flags, button->text);
      captions[widget].push_back({option->rect, line, (option->state & State_HasFocus) != 0});
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override {
    const QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_LineEditContents && widget != nullptr) {
      editContents[widget] = rect;
    }
    return rect;
  }
};

std::string StyleCaseName(const testing::TestParamInfo<QString>& info) {
  std::string name;
  for (const QChar c : info.param) {
    name += c.isLetterOrNumber() ? c.toLatin1() : '_';
  }
  return name;
}

class StyleFitTest : public testing::TestWithParam<QString> {
 protected:
  StyleFitTest() : recorder_(new DrawingRecorder(GetParam())) {
    QApplication::setStyle(recorder_);  // the application owns it from here
    form_ = std::make_unique<forms::TForm1>(nullptr);
    form_->Show();
    about_ = new forms::TAboutForm(form_.get());  // the main window owns it
    about_->Show();
  }
  ~StyleFitTest() override {
    about_->Close();
    form_.reset();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
  }

  // Paints the control as it paints itself on screen, focused when asked
  // (with Tab as the reason; the look a real Tab press gives, which some
  // styles keep for the keyboard, is EveryControlOfBothWindowsShowsItsFocus's).
  static void Paint(vcl::TControl* control, bool focused) {
    QWidget* widget = control->Handle();
    if (focused) {
      widget->window()->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(widget->window()));
      widget->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(widget->hasFocus());
    }
    static_cast<void>(widget->grab());
  }

  // The window active, with the focus nowhere in it.
  static void ActivateWithoutFocus(QWidget* window) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    if (QWidget* focus = window->focusWidget()) {
      focus->clearFocus();
    }
  }

  // A style that draws its buttons all by itself (Kvantum) is asked for the
  // rectangle it gives the caption instead.
  void ExpectCaptionsWhole(vcl::TControl* button, const std::string& what) {
    const auto* widget = qobject_cast<const QPushButton*>(button->Handle());
    ASSERT_NE(widget, nullptr);
    std::vector<DrawingRecorder::Drawn> drawn = recorder_->captions[widget];
    if (drawn.empty()) {
      QStyleOptionButton option;
      option.initFrom(widget);
      option.text = widget->text();
      const QRect label =
          widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
      const QRect line = option.fontMetrics.boundingRect(
          label, Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
      drawn.push_back({label, line, false});
    }
    for (const DrawingRecorder::Drawn& caption : drawn) {
      EXPECT_TRUE(widget->rect().contains(caption.ink))
          << what << (caption.focused ? " (focused)" : "") << ": the caption's line "
          << PrintToString(caption.ink) << " in its label rectangle " << PrintToString(caption.rect)
          << " is not inside the " << PrintToString(widget->size()) << " button";
    }
  }

  DrawingRecorder* recorder_;
  std::unique_ptr<forms::TForm1> form_;
  forms::TAboutForm* about_;
};

TEST_P(StyleFitTest, EveryControlOfBothWindowsIsDrawnWhole) {
  const QScreen* screen = form_->Handle()->screen();
  SCOPED_TRACE(testing::Message() << "style " << GetParam().toStdString() << ", screen at "
                                  << screen->logicalDotsPerInch() << " dpi logical, scale "
                                  << screen->devicePixelRatio());
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    const counting::TRowController& row = *form_->Rows->Items(i);
    const std::string name = "row " + std::to_string(i + 1);
    for (const bool focused : {false, true}) {
      Paint(row.NameEdit, focused);
      Paint(row.ResetButton, focused);
      Paint(row.RunBox, focused);
    }

    // The name box: the font's whole height (ascent and descent) inside the
    // contents rectangle its text is drawn and clipped to, the box's own text
    // margins taken off.
    const auto* edit = qobject_cast<const QLineEdit*>(row.NameEdit->Handle());
    ASSERT_NE(edit, nullptr);
    const auto contents = recorder_->editContents.find(edit);
    ASSERT_NE(contents, recorder_->editContents.end()) << name << ": no contents rectangle asked";
    const QRect text = contents->second.marginsRemoved(edit->textMargins());
    const QFontMetrics metrics = edit->fontMetrics();
    EXPECT_GE(text.height(), metrics.ascent() + metrics.descent())
        << name << "'s name box: text area " << PrintToString(text) << " (contents "
        << PrintToString(contents->second) << ", text margins " << MarginsText(edit->textMargins())
        << ") for a font " << metrics.ascent() << " up and " << metrics.descent() << " down";
    EXPECT_TRUE(edit->rect().contains(text))
        << name << "'s name box: text area " << PrintToString(text);

    // The run box: every indicator drawn in it lies inside it, ink and all.
    const QWidget* box = row.RunBox->Handle();
    const auto indicators = recorder_->indicators.find(box);
    ASSERT_NE(indicators, recorder_->indicators.end()) << name << ": the style drew no indicator";
    for (const DrawingRecorder::Drawn& indicator : indicators->second) {
      const std::string state = indicator.focused ? " (focused)" : "";
      EXPECT_TRUE(box->rect().contains(indicator.rect))
          << name << "'s run box" << state << ": indicator " << PrintToString(indicator.rect)
          << " in a box of " << PrintToString(box->size());
      EXPECT_TRUE(box->rect().contains(indicator.ink))
          << name << "'s run box" << state << ": ink " << PrintToString(indicator.ink)
          << " in a box of " << PrintToString(box->size());
      EXPECT_FALSE(indicator.ink.isEmpty()) << name << "'s run box: nothing drawn";
    }
    EXPECT_TRUE(std::any_of(indicators->second.begin(), indicators->second.end(),
                            [](const DrawingRecorder::Drawn& drawn) { return drawn.focused; }))
        << name << "'s run box was never drawn focused";
    for (const DrawingRecorder::Drawn& frame : recorder_->focusFrames[box]) {
      EXPECT_TRUE(box->rect().contains(frame.rect))
          << name << "'s run box: focus frame " << PrintToString(frame.rect) << " in a box of "
          << PrintToString(box->size());
    }

    ExpectCaptionsWhole(row.ResetButton, name + "'s R button");
  }

  for (const bool focused : {false, true}) {
    Paint(form_->AboutBitBtn, false);
    Paint(about_->Button1, focused);
  }
  ExpectCaptionsWhole(form_->AboutBitBtn, "the ? button");
  ExpectCaptionsWhole(about_->Button1, "About's OK button");
}

// A keyboard user sees where the focus is: each control of both windows
// looks different when Tab has brought the focus to it (a focus frame, a
// highlighted outline, a caret), and the focus frame the style draws for it
// lies whole inside its box. "?" is out of the Tab order and takes the focus
// from a click only (and keeps it when About closes): once the keyboard has
// moved the focus in the window, it shows it as the other buttons do.
TEST_P(StyleFitTest, EveryControlOfBothWindowsShowsItsFocus) {
  const QScreen* screen = form_->Handle()->screen();
  SCOPED_TRACE(testing::Message() << "style " << GetParam().toStdString() << ", screen at "
                                  << screen->logicalDotsPerInch() << " dpi logical, scale "
                                  << screen->devicePixelRatio());
  struct Focusable {
    std::string what;
    QWidget* widget;
  };
  struct Window {
    std::vector<Focusable> tabStops;  // every Tab stop of the window
    std::vector<Focusable> clickOnly;
  };
  Window main;
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    const counting::TRowController& row = *form_->Rows->Items(i);
    const std::string name = "row " + std::to_string(i + 1);
    main.tabStops.push_back({name + "'s name box", row.NameEdit->Handle()});
    main.tabStops.push_back({name + "'s R button", row.ResetButton->Handle()});
    main.tabStops.push_back({name + "'s run box", row.RunBox->Handle()});
  }
  main.clickOnly.push_back({"the ? button", form_->AboutBitBtn->Handle()});
  const Window about{{{"About's OK button", about_->Button1->Handle()}}, {}};

  for (const Window& w : {main, about}) {
    QWidget* window = w.tabStops.front().widget->window();
    ActivateWithoutFocus(window);
    std::map<const QWidget*, QImage> unfocused;
    for (const std::vector<Focusable>* controls : {&w.tabStops, &w.clickOnly}) {
      for (const Focusable& c : *controls) {
        unfocused[c.widget] = c.widget->grab().toImage();
      }
    }
    // From outside, Tab lands on the first stop: as many presses as there
    // are stops reach each once.
    std::map<const QWidget*, QImage> focused;
    for (std::size_t i = 0; i < w.tabStops.size(); ++i) {
      QWidget* from = QApplication::focusWidget();
      QTest::keyClick(from != nullptr ? from : window, Qt::Key_Tab);
      if (QWidget* to = QApplication::focusWidget()) {
        focused[to] = to->grab().toImage();
      }
    }
    for (const Focusable& c : w.clickOnly) {
      c.widget->setFocus(Qt::MouseFocusReason);
      ASSERT_TRUE(c.widget->hasFocus()) << c.what;
      focused[c.widget] = c.widget->grab().toImage();
    }

    for (const std::vector<Focusable>* controls : {&w.tabStops, &w.clickOnly}) {
      for (const Focusable& c : *controls) {
        const auto withFocus = focused.find(c.widget);
        ASSERT_NE(withFocus, focused.end()) << c.what << " never had the focus";
        EXPECT_NE(withFocus->second, unfocused[c.widget])
            << c.what << " looks the same with the focus as without";
        for (const DrawingRecorder::Drawn& frame : recorder_->focusFrames[c.widget]) {
          EXPECT_TRUE(frame.ink.isEmpty() || c.widget->rect().contains(frame.ink))
              << c.what << ": focus frame " << PrintToString(frame.rect) << ", ink "
              << PrintToString(frame.ink) << ", in a box of " << PrintToString(c.widget->size());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InstalledStyles, StyleFitTest, testing::ValuesIn(QStyleFactory::keys()),
                         StyleCaseName);

// The desktop can change the style of a running program (KDE's settings
// apply a new widget style to every Qt program at once): the name boxes
// then take the new style's text margins, as a window made in that style
// has them, not keep the old one's.
struct StyleChange {
  const char* why;
  const char* from;
  const char* to;
};

std::ostream& operator<<(std::ostream& out, const StyleChange& c) {
  return out << c.why;
}

class StyleChangeTest : public testing::TestWithParam<StyleChange> {
 protected:
  ~StyleChangeTest() override { QApplication::setStyle(QStyleFactory::create("Fusion")); }

  static std::vector<QMargins> NameBoxMargins(const forms::TForm1& form) {
    std::vector<QMargins> margins;
    for (int i = 0; i < forms::TForm1::RowCount; ++i) {
      const auto* edit = qobject_cast<const QLineEdit*>(form.Rows->Items(i)->NameEdit->Handle());
      margins.push_back(edit->textMargins());
    }
    return margins;
  }
};

TEST_P(StyleChangeTest, NameBoxesTakeTheNewStylesMargins) {
  const StyleChange& c = GetParam();
  for (const char* key : {c.from, c.to}) {
    if (!QStyleFactory::keys().contains(key, Qt::CaseInsensitive)) {
      GTEST_SKIP() << "the " << key << " style is not installed";
    }
  }
  QApplication::setStyle(QStyleFactory::create(c.to));
  std::vector<QMargins> designed;
  {
    forms::TForm1 form(nullptr);
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Handle()));
    designed = NameBoxMargins(form);
  }

  QApplication::setStyle(QStyleFactory::create(c.from));
  forms::TForm1 form(nullptr);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Handle()));
  QApplication::setStyle(QStyleFactory::create(c.to));
  QApplication::processEvents();
  const std::vector<QMargins> changed = NameBoxMargins(form);
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    EXPECT_EQ(MarginsText(changed[i]), MarginsText(designed[i]))
        << "row " << i + 1 << "'s name box after the change, against one made in " << c.to;
  }
}

// Between the styles of both releases, and to and from Breeze, KDE's own
// (Debian 13 on: skipped where it is missing).
INSTANTIATE_TEST_SUITE_P(StyleChanged, StyleChangeTest,
                         testing::Values(StyleChange{"Windows to Adwaita", "Windows", "Adwaita"},
                                         StyleChange{"Adwaita to Fusion", "Adwaita", "Fusion"},
                                         StyleChange{"Fusion to Adwaita", "Fusion", "Adwaita"},
                                         StyleChange{"Adwaita to Windows", "Adwaita", "Windows"},
                                         StyleChange{"Windows to Breeze", "Windows", "Breeze"},
                                         StyleChange{"Breeze to Adwaita", "Breeze", "Adwaita"}),
                         testing_support::NamedByWhy{});

}  // namespace
