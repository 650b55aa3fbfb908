#include "vcl/accessible/CodePoints.h"

#include <algorithm>

namespace vcl {

TCodePoints::TCodePoints(const QString& text) : units_(static_cast<int>(text.size())) {
  const QChar* units = text.constData();
  int point = 0;
  for (int unit = 0; unit < units_; ++unit, ++point) {
    if (units[unit].isHighSurrogate() && unit + 1 < units_ && units[unit + 1].isLowSurrogate()) {
      pairs_.push_back(point);
      ++unit;
    }
  }
}

int TCodePoints::ToUnits(int point) const {
  point = std::clamp(point, 0, Count());
  // Each character that takes two units before this one moves it on by one.
  const auto before = std::lower_bound(pairs_.begin(), pairs_.end(), point);
  return point + static_cast<int>(before - pairs_.begin());
}

int TCodePoints::ToPoints(int unit) const {
  unit = std::clamp(unit, 0, units_);
  // Pair k begins at unit pairs_[k] + k; count the pairs that end at or
  // before this unit.
  int low = 0;
  int high = static_cast<int>(pairs_.size());
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (pairs_[static_cast<std::size_t>(middle)] + middle + 2 <= unit) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  const auto next = static_cast<std::size_t>(low);
  if (next < pairs_.size() && pairs_[next] + low + 1 == unit) {
    return pairs_[next];  // between the halves: the character's start
  }
  return unit - low;
}

QString LeftWhole(const QString& text, qsizetype units) {
  qsizetype length = std::clamp<qsizetype>(units, 0, text.size());
  if (length > 0 && text.at(length - 1).isHighSurrogate()) {
    --length;
  }
  return length == text.size() ? text : text.left(length);
}

void DropBrokenCharacters(QString& text, int& caret) {
  qsizetype unit = 0;
  while (unit < text.size()) {
    const bool broken = text.at(unit).isHighSurrogate() &&
                        (unit + 1 == text.size() || !text.at(unit + 1).isLowSurrogate());
    if (!broken) {
      unit += text.at(unit).isHighSurrogate() ? 2 : 1;
      continue;
    }
    text.remove(unit, 1);
    if (caret > unit) {
      --caret;
    }
  }
}

}  // namespace vcl
