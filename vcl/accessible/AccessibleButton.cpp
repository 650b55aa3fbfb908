/*
 * Presents push buttons and check boxes that carry a description source to screen readers.
 * InstallButtonAccessibility registers a factory with Qt, which calls it when a widget's interface
 * is wanted; the factory wraps a button that has the DescriptionOnRequest mix-in and declines
 * everything else. The wrapper keeps no state of its own, so its answers are read from the live
 * widget at the moment of asking. A text it finds empty is looked up in QAccessibleWidget instead.
 */
#include "vcl/accessible/AccessibleButton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QKeySequence>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace vcl {

namespace {

// A caption as said: "&&" is a literal ampersand, a single "&" marks the
// mnemonic and is not read.
QString WithoutMnemonic(const QString& caption) {
  // "Save && E&xit" comes out as "Save & Exit"; a lone ampersand at the very end is dropped.
  QString said;
  said.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&') {
      if (i + 1 < caption.size() && caption[i + 1] == u'&') {
        said += u'&';
        ++i;
      }
      continue;
    }
    said += caption[i];
  }
  return said;
}

class AccessibleButton final : public QAccessibleWidget {
 public:
  explicit AccessibleButton(QAbstractButton* button) : QAccessibleWidget(button) {
    addControllingSignal(button->isCheckable() ? QStringLiteral("toggled(bool)")
                                               : QStringLiteral("clicked()"));
  }

  QAccessible::Role role() const override {
    return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* button = Button();
    state.checkable = button->isCheckable();
    state.checked = button->isChecked();
    if (const auto* box = qobject_cast<const QCheckBox*>(button)) {
      state.checkStateMixed = box->checkState() == Qt::PartiallyChecked;
    }
    state.pressed = button->isDown();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
      state.defaultButton = push->isDefault();
    }
    return state;
  }

  QString text(QAccessible::Text what) const override {
    // An empty string here means no answer yet: no caption, no describe function, an empty
    // description or no mnemonic. The return at the end then falls back to the text
    // QAccessibleWidget has.
    QString said;
    switch (what) {
      case QAccessible::Name:
        said = widget()->accessibleName();
        if (said.isEmpty()) {
          said = WithoutMnemonic(Button()->text());
        }
        break;
      case QAccessible::Description:
        if (const auto* source = dynamic_cast<const DescriptionOnRequest*>(widget());
            source != nullptr && source->describe) {
          said = source->describe();
        }
        break;
      case QAccessible::Accelerator: {
        // A default button is pressed by Enter, so that key is named ahead of its mnemonic. Any
        // other button captioned "&Open" gives Alt+O.
        const auto* push = qobject_cast<const QPushButton*>(Button());
        said = push != nullptr && push->isDefault()
                   ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                   : QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::NativeText);
        break;
      }
      default:
        break;
    }
    return said.isEmpty() ? QAccessibleWidget::text(what) : said;
  }

  // A check box is reported by the area that answers a click on its box.
  QRect rect() const override {
    const auto* box = qobject_cast<const QCheckBox*>(Button());
    if (box == nullptr || !box->isVisible()) {
      return QAccessibleWidget::rect();
    }
    // The style works the area out from caption, icon and state, so these must be filled in first.
    // Its result is in the box's own coordinates, hence the translation to the screen.
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    option.icon = box->icon();
    option.iconSize = box->iconSize();
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    return box->style()
        ->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box)
        .translated(box->mapToGlobal(QPoint(0, 0)));
  }

  // A check box is toggled or pressed (the same for it), a button pressed,
  // and either can take the focus.
  QStringList actionNames() const override {
    QStringList names;
    if (widget()->isEnabled()) {
      if (Button()->isCheckable()) {
        names << toggleAction();
      }
      names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (!widget()->isEnabled()) {
      return;
    }
    if (action == pressAction()) {
      // This returns at once and the click follows from the event loop, so a handler that opens a
      // modal dialog does not hold up the reader's request.
      Button()->animateClick();
    } else if (action == toggleAction()) {
      Button()->toggle();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == pressAction()) {
      return {Button()->shortcut().toString()};
    }
    return {};
  }

 private:
  QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

QAccessibleInterface* ButtonInterface(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) {
    return nullptr;
  }
  auto* button = qobject_cast<QAbstractButton*>(object);
  // DescriptionOnRequest is not a QObject, so only dynamic_cast can find it beside the button
  // class. Returning null leaves the widget to the other factories and to Qt.
  if (button == nullptr || dynamic_cast<DescriptionOnRequest*>(button) == nullptr) {
    return nullptr;
  }
  return new AccessibleButton(button);
}

}  // namespace

void InstallButtonAccessibility() {
  // The initializer of a local static runs once, so later calls do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(ButtonInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace vcl
