#include "vcl/accessible/TextSegments.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace vcl {

namespace {

// The offsets where segments begin, and the end of the text: 0 first, the
// text's length last. Each step must move forward, so the walk ends however
// the finder behaves at the end of the text.
std::vector<int> Boundaries(const QString& text, TTextUnit unit) {
  const int length = static_cast<int>(text.size());
  std::vector<int> result{0};
  if (length == 0) {
    return result;
  }
  if (unit != TTextUnit::Line) {
    const QTextBoundaryFinder::BoundaryType type =
        unit == TTextUnit::Character ? QTextBoundaryFinder::Grapheme
        : unit == TTextUnit::Word    ? QTextBoundaryFinder::Word
                                     : QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder finder(type, text);
    finder.toStart();
    for (int steps = 0; steps < length; ++steps) {
      const qsizetype next = finder.toNextBoundary();
      if (next <= result.back() || next >= length) {
        break;
      }
      result.push_back(static_cast<int>(next));
    }
  }
  result.push_back(length);
  return result;
}

// Which segment offset falls in: segment i runs from bounds[i] to
// bounds[i + 1]. At the end of the text that is the last segment, except for
// characters, where it is the (empty) one after it.
int SegmentIndex(const std::vector<int>& bounds, int offset, TTextUnit unit) {
  const int segments = static_cast<int>(bounds.size()) - 1;
  if (offset >= bounds.back()) {
    return unit == TTextUnit::Character || segments == 0 ? segments : segments - 1;
  }
  const auto after = std::upper_bound(bounds.begin(), bounds.end(), offset);
  return static_cast<int>(after - bounds.begin()) - 1;
}

TTextRange Segment(const std::vector<int>& bounds, int index) {
  const int segments = static_cast<int>(bounds.size()) - 1;
  if (index < 0) {
    return {0, 0};
  }
  if (index >= segments) {
    return {bounds.back(), bounds.back()};
  }
  return {bounds[static_cast<std::size_t>(index)], bounds[static_cast<std::size_t>(index) + 1]};
}

int Clamp(const QString& text, int offset) {
  return std::clamp(offset, 0, static_cast<int>(text.size()));
}

}  // namespace

TTextRange SegmentAt(const QString& text, int offset, TTextUnit unit) {
  const std::vector<int> bounds = Boundaries(text, unit);
  return Segment(bounds, SegmentIndex(bounds, Clamp(text, offset), unit));
}

TTextRange SegmentBefore(const QString& text, int offset, TTextUnit unit) {
  const std::vector<int> bounds = Boundaries(text, unit);
  return Segment(bounds, SegmentIndex(bounds, Clamp(text, offset), unit) - 1);
}

TTextRange SegmentAfter(const QString& text, int offset, TTextUnit unit) {
  const std::vector<int> bounds = Boundaries(text, unit);
  return Segment(bounds, SegmentIndex(bounds, Clamp(text, offset), unit) + 1);
}

}  // namespace vcl
