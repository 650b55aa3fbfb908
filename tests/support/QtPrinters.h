#pragma once
// Lets Google Test print Qt's geometry types in failure messages as
// "(145, 62) 18 x 18" rather than as a dump of their bytes.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

inline void PrintTo(const QPoint& point, std::ostream* out) {
  *out << "(" << point.x() << ", " << point.y() << ")";
}

inline void PrintTo(const QSize& size, std::ostream* out) {
  *out << size.width() << " x " << size.height();
}

inline void PrintTo(const QRect& rect, std::ostream* out) {
  PrintTo(rect.topLeft(), out);
  *out << " ";
  PrintTo(rect.size(), out);
}
