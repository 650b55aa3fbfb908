#include "vcl/accessible/AtSpiGuard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "vcl/accessible/AccessibilityStart.h"
#include "vcl/accessible/AccessibleButton.h"
#include "vcl/accessible/AtSpiRequestCheck.h"
#include "vcl/accessible/AtSpiTransientState.h"

namespace vcl {

namespace {

// Where Qt's bridge (6.4 to 6.8) talks to the accessibility bus: its
// connection's name, and the path below which it answers for every object.
const QString kConnectionName = QStringLiteral("a11y");
const QString kAccessiblePath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// The object a request is for, found as the bridge finds it: the root is
// the application, any other object is its accessible id.
QAccessibleInterface* ObjectAt(const QString& path) {
  if (path == kRootPath) {
    return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
  }
  const QString prefix = kAccessiblePath + QLatin1Char('/');
  if (!path.startsWith(prefix)) {
    return nullptr;
  }
  bool number = false;
  const QAccessible::Id id = path.mid(prefix.size()).toUInt(&number);
  return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// The window an object's window coordinates count from, as the bridge
// finds it: the nearest of itself and its ancestors that is a window or a
// dialog; none when there is no such.
QAccessibleInterface* WindowOf(QAccessibleInterface* object) {
  for (QAccessibleInterface* up = object; up != nullptr; up = up->parent()) {
    if (up->role() == QAccessible::Window || up->role() == QAccessible::Dialog) {
      return up;
    }
  }
  return nullptr;
}

// Whether an object's description is made when asked, from a value that
// changes with no event to tell of it.
bool DescribedOnRequest(QAccessibleInterface* object) {
  const auto* source = dynamic_cast<const DescriptionOnRequest*>(object->object());
  return source != nullptr && source->describe;
}

// A range of text as AT-SPI sends one: start, end, the text and its
// attributes. Only an empty list of them is ever sent.
struct TextRange {
  int Start = 0;
  int End = 0;
  QString Content;
  QDBusVariant Data;
};

QDBusArgument& operator<<(QDBusArgument& argument, const TextRange& range) {
  argument.beginStructure();
  argument << range.Start << range.End << range.Content << range.Data;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TextRange& range) {
  argument.beginStructure();
  argument >> range.Start >> range.End >> range.Content >> range.Data;
  argument.endStructure();
  return argument;
}

}  // namespace

}  // namespace vcl

Q_DECLARE_METATYPE(vcl::TextRange)

namespace vcl {

namespace {

class Guard final : public QDBusVirtualObject {
 public:
  explicit Guard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

  QString introspect(const QString& path) const override {
    return bridge_ != nullptr ? bridge_->introspect(path) : QString();
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (bridge_ == nullptr) {
      return false;
    }
    QAccessibleInterface* object = ObjectAt(message.path());
    if (object == nullptr || !object->isValid()) {
      return bridge_->handleMessage(message, connection);  // it answers that there is none
    }
    if (!asking_bridge_ && AsksForStates(message.interface(), message.member()) &&
        DescribedOnRequest(object)) {
      return AnswerStatesWithTransient(message, connection);
    }
    const TRequestFacts facts{[object] { return object->childCount(); },
                              [object] {
                                QAccessibleTextInterface* text = object->textInterface();
                                return text != nullptr ? text->characterCount() : 0;
                              }};
    const TRequestCheck check = CheckRequest(message.interface(), message.member(),
                                             message.signature(), message.arguments(), facts);
    switch (check.Verdict) {
      case TRequestVerdict::Forward:
        return bridge_->handleMessage(message, connection);
      case TRequestVerdict::ForwardChanged: {
        // A copy of a QDBusMessage shares its data with the original (there
        // is no detach), so this changes the arguments of `message` too:
        // nothing here reads them again. The copy keeps the sender and
        // serial the bridge's reply goes back by; a new call would not have
        // them.
        QDBusMessage changed = message;
        changed.setArguments(check.Arguments);
        return bridge_->handleMessage(changed, connection);
      }
      case TRequestVerdict::AnswerRangeExtents: {
        if (object->textInterface() == nullptr) {
          return bridge_->handleMessage(message, connection);  // it refuses: no text
        }
        const QRect box = RangeExtents(object, check.First, check.Last, check.CoordType);
        return connection.send(
            message.createReply(QVariantList{box.x(), box.y(), box.width(), box.height()}));
      }
      case TRequestVerdict::AnswerCharacter: {
        if (object->textInterface() == nullptr) {
          return bridge_->handleMessage(message, connection);
        }
        return connection.send(message.createReply(CharacterAt(object, check.First)));
      }
      case TRequestVerdict::AnswerNoRanges:
        return connection.send(message.createReply(QVariant::fromValue(QList<TextRange>())));
      case TRequestVerdict::Refuse:
        return connection.send(message.createErrorReply(check.Error, check.Explanation));
    }
    return false;
  }

 private:
  // The bridge's states of the object, and transient. The bridge is asked
  // as a client asks, by a call on its own connection, which Qt D-Bus hands
  // to the object registered here in this same thread, without the bus,
  // and whose reply comes back to this call instead of going out.
  bool AnswerStatesWithTransient(const QDBusMessage& message, const QDBusConnection& connection) {
    const QDBusMessage asked = QDBusMessage::createMethodCall(
        connection.baseService(), message.path(), message.interface(), message.member());
    asking_bridge_ = true;
    const QDBusMessage answer = connection.call(asked);
    asking_bridge_ = false;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() != 1) {
      return bridge_->handleMessage(message, connection);  // its own states, as before
    }
    const auto states = qdbus_cast<QList<uint>>(answer.arguments().first());
    return connection.send(message.createReply(QVariant::fromValue(WithTransientState(states))));
  }

  QPointer<QDBusVirtualObject> bridge_;
  bool asking_bridge_ = false;
};

QPointer<Guard> installed;

// Exports the guard in place of the bridge's object, once the bridge has
// exported that.
void PutInFront() {
  QDBusConnection bus(kConnectionName);
  if (!bus.isConnected()) {
    return;
  }
  QObject* exported = bus.objectRegisteredAt(kAccessiblePath);
  if (exported == nullptr || exported == installed) {
    return;
  }
  auto* bridge = qobject_cast<QDBusVirtualObject*>(exported);
  if (bridge == nullptr) {
    return;  // exported otherwise than the guard knows: left alone
  }
  qDBusRegisterMetaType<TextRange>();
  qDBusRegisterMetaType<QList<TextRange>>();
  auto* guard = new Guard(bridge);  // a child of the bridge's object, freed with it
  bus.unregisterObject(kAccessiblePath);
  if (!bus.registerVirtualObject(kAccessiblePath, guard, QDBusConnection::SubPath)) {
    bus.registerVirtualObject(kAccessiblePath, bridge, QDBusConnection::SubPath);
    delete guard;
    return;
  }
  installed = guard;
}

}  // namespace

void InstallAtSpiGuard() {
  // The bridge exports its object as it is set up: the guard follows.
  WhenAccessibilityStarts(PutInFront);
  PutInFront();
  if (QAccessible::isActive()) {
    QTimer::singleShot(0, QCoreApplication::instance(), PutInFront);  // in case it is not out yet
  }
}

int CharacterAt(QAccessibleInterface* object, int offset) {
  // The character itself (Qt 6.4's bridge answers with the first byte of
  // its UTF-8), or 0 for none. The one at the offset, not the first of
  // what a user sees as one there: a letter's combining mark is a
  // character of its own.
  QAccessibleTextInterface* text = object->textInterface();
  if (text == nullptr || offset < 0) {
    return 0;
  }
  const QList<uint> at = text->text(offset, offset + 1).toUcs4();
  return at.isEmpty() ? 0 : static_cast<int>(at.first());
}

QRect RangeExtents(QAccessibleInterface* object, int first, int last, unsigned coordType) {
  QAccessibleTextInterface* text = object->textInterface();
  if (text == nullptr || first > last) {
    return QRect(-1, -1, 0, 0);
  }
  // One line of text: the range's box reaches from its first character's
  // to its last's.
  QRect box = text->characterRect(first) | text->characterRect(last);
  QAccessibleInterface* origin = nullptr;
  if (coordType == 1) {
    origin = WindowOf(object);
  } else if (coordType == 2) {
    origin = object->parent();
  }
  if (origin != nullptr) {
    box.translate(-origin->rect().topLeft());
  }
  return box;
}

}  // namespace vcl
