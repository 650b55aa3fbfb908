#include "vcl/windowing/InputMethodPlace.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QInputMethod>
#include <QScrollBar>
#include <QTransform>

namespace vcl {

namespace {

// What Qt does for a control when it takes the focus: its place in the
// window, and then a query for the caret.
void TellWhereTheFocusIs(const QAbstractScrollArea* area) {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !area->isAncestorOf(focused) ||
      !focused->testAttribute(Qt::WA_InputMethodEnabled)) {
    return;
  }
  const QPoint place = focused->mapTo(focused->window(), QPoint(0, 0));
  QInputMethod* inputMethod = QGuiApplication::inputMethod();
  inputMethod->setInputItemTransform(QTransform::fromTranslate(place.x(), place.y()));
  inputMethod->setInputItemRectangle(focused->rect());
  inputMethod->update(Qt::ImCursorRectangle | Qt::ImAnchorRectangle | Qt::ImInputItemClipRectangle);
}

}  // namespace

void KeepInputMethodOnScroll(QAbstractScrollArea* area) {
  for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    QObject::connect(bar, &QScrollBar::valueChanged, area, [area] { TellWhereTheFocusIs(area); });
  }
}

}  // namespace vcl
