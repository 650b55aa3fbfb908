#include "vcl/StandardControls.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOption>
#include <QStylePainter>
#include <QValidator>

#include "vcl/ControlFit.h"
#include "vcl/EventDispatch.h"
#include "vcl/Form.h"
#include "vcl/PaintedLabel.h"
#include "vcl/QtText.h"
#include "vcl/accessible/Accessibility.h"
#include "vcl/accessible/AccessibleButton.h"
#include "vcl/accessible/CodePoints.h"

namespace vcl {

namespace {

// Heights chosen so that rows 20 px apart never overlap: an edit box at
// y + 1 ends at y + 20, where the next row begins.
constexpr int kEditWidth = 121;
constexpr int kEditHeight = 19;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kCheckBoxWidth = 97;
constexpr int kCheckBoxHeight = 17;

// How long a text an edit box holds, in UTF-16 units: 32,767 characters of
// any script, and twice as many of the commoner ones. The classic edit box
// has no limit, but a box holding a million characters takes seconds to
// paste into or to type a letter in, and some 70 MB (measured with Qt 6.4);
// at this length a paste takes a fifth of a second and some 4 MB.
constexpr int kEditMaxLength = 2 * 32'767;

// Keeps every character of an edit box whole. Qt cuts a paste that reaches
// past the box's limit at a UTF-16 unit, which can fall between the halves
// of a character, and the box would show and give back a broken one.
class WholeCharacters final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& position) const override {
    DropBrokenCharacters(input, position);
    return Acceptable;
  }
};

QString ToQString(const std::string& text) {
  return QString::fromStdString(text);
}

QRect ToQRect(const Rect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

// An edit box whose text has room for the font's ascent and descent, in any
// style: some styles set text margins that leave less room than that in a
// box of the classic height, and the box would cut the text. The style's
// margins are kept as it sets them (when it polishes the box) and made
// smaller only where they do not leave room (ControlFit.h), again whenever
// the style, the font or the size changes.
class TextFittingLineEdit final : public QLineEdit {
 protected:
  bool event(QEvent* event) override {
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Polish) {
      TakeStyleMargins();
    }
    return handled;
  }
  void changeEvent(QEvent* event) override {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
      TakeNewStyleMargins();
    } else if (event->type() == QEvent::FontChange) {
      FitTextMargins();
    }
  }
  void resizeEvent(QResizeEvent* event) override {
    QLineEdit::resizeEvent(event);
    FitTextMargins();
  }

 private:
  void TakeStyleMargins() {
    styleMargins_ = textMargins();
    FitTextMargins();
  }
  // The style changed while the box was shown. The old style may leave its
  // margins behind (Adwaita's unpolishing does), and a new one that sets
  // none keeps them: its own are those it sets on a box that has none, as
  // when the box was first polished.
  void TakeNewStyleMargins() {
    setTextMargins(QMargins());
    style()->unpolish(this);
    style()->polish(this);
    TakeStyleMargins();
  }
  void FitTextMargins() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const VerticalMargins fitted = TextMarginsForFont({styleMargins_.top(), styleMargins_.bottom()},
                                                      contents.height(), fontMetrics().height());
    const QMargins margins(styleMargins_.left(), fitted.top, styleMargins_.right(), fitted.bottom);
    if (margins != textMargins()) {
      setTextMargins(margins);
    }
  }

  QMargins styleMargins_;
};

// A check box that answers a click anywhere in its bounds, as the classic
// control does; Qt's answers only on the box and its caption, which leaves
// most of a caption-less box dead.
//
// Its indicator is whole inside its bounds in any style and at any DPI: where
// the style's indicator does not fit (Adwaita's is larger than the classic
// box, and with Qt's scaling turned off others grow with the DPI while the box
// keeps its pixels), the style draws it at the size the box has room for
// (ControlFit.h), with the focus frame inside it. The box draws its indicator
// and focus frame itself, as Qt's common style draws a box without a caption,
// rather than leave the whole box to the style, which places the indicator
// at the style's own size (Kvantum's does so without asking anyone).
class WholeAreaCheckBox final : public QCheckBox, public DescriptionOnRequest {
 protected:
  bool hitButton(const QPoint& position) const override { return rect().contains(position); }

  void paintEvent(QPaintEvent*) override {
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    const QRect fitted = ToQRect(
        IndicatorInBox({indicator.left(), indicator.top(), indicator.width(), indicator.height()},
                       width(), height()));
    QStylePainter painter(this);
    QStyleOptionButton indicatorOption = option;
    indicatorOption.rect = fitted;
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicatorOption);
    if (option.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);
      const QRect styleFocus = style()->subElementRect(QStyle::SE_CheckBoxFocusRect, &option, this);
      const bool styleFits = fitted == indicator && rect().contains(styleFocus);
      focus.rect = styleFits ? styleFocus : fitted.adjusted(1, 1, -1, -1);
      // Not named as a button's: Breeze draws no focus frame for a button,
      // whose focus it shows under the caption, and this box has none.
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, nullptr);
    }
  }
};

// A push button that Enter and Return press when it has the focus, as Space
// does, the way buttons behave on the classic platform and on every desktop.
// Its shortcut presses it without taking the focus, so that the user is
// still where they were when whatever it opens closes.
class KeyboardPushButton final : public QPushButton, public DescriptionOnRequest {
 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier && !event->isAutoRepeat()) {
      event->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::Shortcut) {
      event->accept();
      animateClick();
      return true;
    }
    return QPushButton::event(event);
  }
};

}  // namespace

TEdit::TEdit(TComponent* AOwner)
    : TWinControl(AOwner, new TextFittingLineEdit, kEditWidth, kEditHeight, true),
      edit_(static_cast<QLineEdit*>(Handle())) {
  InstallAccessibility();  // before a screen reader first asks about the box
  edit_->setMaxLength(kEditMaxLength);
  edit_->setValidator(new WholeCharacters(edit_));  // the box owns it
}

std::string TEdit::Text() const {
  return StdString(edit_->text());
}

void TEdit::SetText(const std::string& text) {
  const QString value = ToQString(text);
  if (value != edit_->text()) {
    edit_->setText(value);
  }
}

TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner, new KeyboardPushButton, kButtonWidth, kButtonHeight, true),
      button_(static_cast<QPushButton*>(Handle())) {
  InstallButtonAccessibility();
  button_->setAutoDefault(false);
  QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
}

void TButton::SetCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  button_->setText(ToQString(caption_));
}

void TButton::SetShortCut(const std::string& keys) {
  if (keys == shortCut_) {
    return;
  }
  shortCut_ = keys;
  button_->setShortcut(QKeySequence(ToQString(keys)));
}

void TButton::Click() {
  if (modalResult_ != mrNone) {
    if (TForm* form = ParentForm()) {
      form->SetModalResult(modalResult_);
    }
  }
  TControl::Click();
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner) {}

TCheckBox::TCheckBox(TComponent* AOwner)
    : TWinControl(AOwner, new WholeAreaCheckBox, kCheckBoxWidth, kCheckBoxHeight, true),
      box_(static_cast<QCheckBox*>(Handle())) {
  InstallButtonAccessibility();
  // Every change of state is a click, whoever made it: the mouse, Space, an
  // assistive technology's Toggle action (which Qt carries out without a
  // clicked() signal) or the program itself. A row that misses one counts
  // time it was stopped. toggled() comes once per change, after it, and
  // never for a state the box already has.
  QObject::connect(box_, &QCheckBox::toggled, [this] { Click(); });
}

bool TCheckBox::Checked() const {
  return box_->isChecked();
}

void TCheckBox::SetChecked(bool value) {
  box_->setChecked(value);
}

TLabel::TLabel(TComponent* AOwner)
    : TControl(AOwner, new PaintedLabel, 0, 0), label_(static_cast<PaintedLabel*>(Handle())) {
  FitToText();
}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  label_->SetShownText(ToQString(caption_));
  FitToText();
}

void TLabel::SetAutoSize(bool value) {
  autoSize_ = value;
  FitToText();
}

void TLabel::ApplyBounds() {
  TControl::ApplyBounds();
  FitToText();
}

void TLabel::FitToText() {
  if (!autoSize_) {
    return;
  }
  const int width = label_->FittingWidth();
  const int height = label_->FittingHeight();
  if (width != Width() || height != Height()) {
    label_->setGeometry(Left(), Top(), width, height);
    AdoptBounds(Left(), Top(), width, height);
  }
}

}  // namespace vcl
