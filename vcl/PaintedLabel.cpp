#include "vcl/PaintedLabel.h"

#include <QAccessible>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <vector>

#include "vcl/GlyphChange.h"
#include "vcl/PaintBatch.h"
#include "vcl/accessible/Accessibility.h"

namespace vcl {

namespace {

// Longer than any style's fade of a label's text (Adwaita's takes 250 ms).
constexpr qint64 kFadeMs = 1000;

// The characters drawn from glyphs: those of a time.
constexpr int kCharacters = 11;

int IndexOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') {
    return u - u'0';
  }
  return u == u':' ? 10 : -1;
}

QChar CharacterOf(int index) {
  return index < 10 ? QChar(u'0' + index) : QChar(u':');
}

bool AllDrawable(const QString& text) {
  if (text.isEmpty()) {
    return false;
  }
  for (const QChar c : text) {
    if (IndexOf(c) < 0) {
      return false;
    }
  }
  return true;
}

// Every pair of the characters, each character followed by each (132
// characters): laid out once, it gives the distance from each character to
// each that can follow it, kerning included, and drawn once both ways it
// proves them.
QString EveryPair() {
  QString text;
  for (int first = 0; first < kCharacters; ++first) {
    // first twice, then each later character and first again: every pair
    // of first with itself and with a later character, either way round.
    text += CharacterOf(first);
    text += CharacterOf(first);
    for (int next = first + 1; next < kCharacters; ++next) {
      text += CharacterOf(next);
      text += CharacterOf(first);
    }
  }
  return text;
}

// Qt keeps text positions in 64ths of a pixel, cut toward zero.
qreal InSixtyFourths(qreal value) {
  return static_cast<int>(value * 64) / 64.0;
}

}  // namespace

// The glyphs of the characters above in one font on one kind of device,
// placed as Qt's text layout places them.
class DigitGlyphs {
 public:
  // Null when the font cannot draw them as one run of single glyphs (a
  // character from a fallback font, a ligature).
  static const DigitGlyphs* For(const QFont& font, QPaintDevice* device);

  // Places text's glyphs into line, reusing its room.
  void Place(const QString& text, std::vector<PlacedGlyph>* line) const {
    line->resize(static_cast<std::size_t>(text.size()));
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const int c = IndexOf(text[i]);
      (*line)[static_cast<std::size_t>(i)] = {glyph_[c], x, c};
      if (i + 1 < text.size()) {
        x += step_[c][IndexOf(text[i + 1])];
      }
    }
  }

  // Where the line Qt draws in rect starts: at its left, centred in its
  // height.
  QPointF Origin(const QRect& rect) const {
    return {static_cast<qreal>(rect.x()),
            InSixtyFourths(rect.y() + (rect.height() - lineHeight_) / 2)};
  }

  // Adds the glyphs of line that may touch area (all of them when it is
  // empty), line drawn from origin, to a run of them: indexes, and where
  // each goes on the device.
  void Gather(const QPointF& origin, const std::vector<PlacedGlyph>& line, const QRect& area,
              QList<quint32>* indexes, QList<QPointF>* positions) const {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (area.isEmpty() || Ink(origin, line, i, i + 1).intersects(area)) {
        indexes->append(line[i].glyph);
        // As QPainter::drawGlyphRun places a run drawn from origin.
        positions->append(origin + QPointF(line[i].x, baseline_));
      }
    }
  }

  // Draws a run of the font's glyphs, gathered by Gather.
  void DrawRun(QPainter& painter, const QList<quint32>& indexes,
               const QList<QPointF>& positions) const {
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
  }

  // Draws the glyphs of line that may touch area (all of them when it is
  // empty), from origin.
  void Draw(QPainter& painter, const QPointF& origin, const std::vector<PlacedGlyph>& line,
            const QRect& area = QRect()) const {
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(static_cast<qsizetype>(line.size()));
    positions.reserve(static_cast<qsizetype>(line.size()));
    Gather(origin, line, area, &indexes, &positions);
    DrawRun(painter, indexes, positions);
  }

  // The pixels that drawing the glyphs which meet area may touch, line
  // drawn from origin: as far as the widest glyph's ink on either side of
  // the area, and from the highest ink to the lowest.
  QRectF Reach(const QPointF& origin, const QRect& area) const {
    const qreal top = origin.y() + baseline_ + inkTop_;
    const qreal bottom = origin.y() + baseline_ + inkBottom_;
    return QRectF(
        QPointF(area.left() - inkWidth_, std::min<qreal>(area.top(), top)),
        QPointF(area.right() + 1 + inkWidth_, std::max<qreal>(area.bottom() + 1, bottom)));
  }

  // The pixels the glyphs in line[first, end) may touch, from origin.
  QRectF Ink(const QPointF& origin, const std::vector<PlacedGlyph>& line, std::size_t first,
             std::size_t end) const {
    QRectF ink;
    for (std::size_t i = first; i < end; ++i) {
      const QRectF box = ink_[static_cast<std::size_t>(line[i].character)];
      ink |= box.translated(origin.x() + line[i].x, origin.y() + baseline_);
    }
    return ink;
  }

 private:
  QRawFont font_;
  std::array<quint32, kCharacters> glyph_{};
  std::array<QRectF, kCharacters> ink_{};  // each character's glyph's box
  // From each character's start to the next one's, by what follows it.
  std::array<std::array<qreal, kCharacters>, kCharacters> step_{};
  qreal baseline_ = 0;
  qreal lineHeight_ = 0;
  // Of all the glyphs' ink: the widest, and its extent above and below the
  // baseline.
  qreal inkWidth_ = 0;
  qreal inkTop_ = 0;
  qreal inkBottom_ = 0;
};

const DigitGlyphs* DigitGlyphs::For(const QFont& font, QPaintDevice* device) {
  static std::map<std::pair<QString, int>, std::unique_ptr<DigitGlyphs>> known;
  const std::pair<QString, int> key{font.key(), device->logicalDpiY()};
  const auto found = known.find(key);
  if (found != known.end()) {
    return found->second.get();
  }
  std::unique_ptr<DigitGlyphs>& glyphs = known[key];
  const QString sample = EveryPair();
  QTextLayout layout(sample, font, device);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    return nullptr;
  }
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.size() != 1 || runs[0].glyphIndexes().size() != sample.size()) {
    return nullptr;
  }
  const QList<quint32> indexes = runs[0].glyphIndexes();
  const QList<QPointF> positions = runs[0].positions();
  auto laid = std::make_unique<DigitGlyphs>();
  laid->font_ = runs[0].rawFont();
  laid->baseline_ = positions[0].y();
  laid->lineHeight_ = line.height();
  std::array<bool, kCharacters> seen{};
  for (qsizetype i = 0; i < sample.size(); ++i) {
    const int c = IndexOf(sample[i]);
    if (positions[i].y() != laid->baseline_ || (seen[c] && laid->glyph_[c] != indexes[i])) {
      return nullptr;  // a glyph moved up or down, or changed by its neighbours
    }
    seen[c] = true;
    laid->glyph_[c] = indexes[i];
    if (i + 1 < sample.size()) {
      laid->step_[c][IndexOf(sample[i + 1])] = positions[i + 1].x() - positions[i].x();
    }
  }
  if (positions[0].x() != 0 || !laid->font_.isValid()) {
    return nullptr;
  }
  for (int c = 0; c < kCharacters; ++c) {
    laid->ink_[c] = laid->font_.boundingRect(laid->glyph_[c]);
    laid->inkWidth_ = std::max(laid->inkWidth_, laid->ink_[c].width());
    laid->inkTop_ = std::min(laid->inkTop_, laid->ink_[c].top());
    laid->inkBottom_ = std::max(laid->inkBottom_, laid->ink_[c].bottom());
  }
  glyphs = std::move(laid);
  return glyphs.get();
}

namespace {

// Where the time labels a paint batch paints in one window draw their
// glyphs: a strip of slots, one for each label's area with room around it
// for all the ink of the glyphs drawn there, with a painter that stays
// open. Each label copies the background of its area into its slot, the
// glyphs of all of them are drawn in one run with no clip (a slot holds
// their ink, and a new clip costs Qt's raster engine a pass over it line by
// line), and each area is copied back into the window: the pixels of a
// clipped paint, for no painter started and no clip made.
class GlyphScratch {
 public:
  // A slot for an area whose glyphs reach as far as reach (area within
  // it), for store, the window's image: where in the strip reach's top
  // left comes. The strip grows (in store's format) when it must, what is
  // queued drawn into store first.
  QPoint Slot(const QRect& reach, QImage& store) {
    if (store.format() != image_.format()) {
      DrawInto(store);
      painter_.reset();
      image_ = QImage();
    }
    if (reach.width() > image_.width() || top_ + reach.height() > image_.height()) {
      // What is already in the strip stays where it is.
      painter_.reset();
      image_ = image_.isNull() ? QImage(reach.width(), reach.height(), store.format())
                               : image_.copy(0, 0, std::max(reach.width(), image_.width()),
                                             std::max(top_ + reach.height(), 2 * image_.height()));
      painter_ = std::make_unique<QPainter>(&image_);
    }
    const QPoint at(0, top_);
    top_ += reach.height();
    return at;
  }

  QImage& Image() { return image_; }

  // Queues glyphs of glyphs to draw with pen, and area (in the strip) to
  // copy to the window at to.
  void Queue(const DigitGlyphs* glyphs, const QBrush& pen, const QRect& area, const QPoint& to) {
    glyphs_ = glyphs;
    pen_ = pen;
    queued_.push_back({area, to});
  }
  QList<quint32>& Indexes() { return indexes_; }
  QList<QPointF>& Positions() { return positions_; }
  bool Matches(const DigitGlyphs* glyphs, const QBrush& pen) const {
    return queued_.empty() || (glyphs == glyphs_ && pen == pen_);
  }

  // Draws what is queued and copies each area into store.
  void DrawInto(QImage& store) {
    if (!queued_.empty()) {
      painter_->setPen(QPen(pen_, 1));
      glyphs_->DrawRun(*painter_, indexes_, positions_);
      for (const Queued& each : queued_) {
        CopyRows(image_, each.area, store, each.to);
      }
    }
    queued_.clear();
    indexes_.clear();
    positions_.clear();
    top_ = 0;
  }

  // Fills area of to, placed at where, row by row with the colour of each
  // of area's rows (32-bit pixels).
  static void FillRows(const std::vector<QRgb>& colours, const QRect& area, QImage& to,
                       const QPoint& where) {
    uchar* target = to.bits() + where.y() * to.bytesPerLine() + where.x() * 4;
    for (int row = area.top(); row <= area.bottom(); ++row) {
      std::fill_n(reinterpret_cast<QRgb*>(target), area.width(), colours[row]);
      target += to.bytesPerLine();
    }
  }

  // Copies area of from to to at where, row by row (the same format).
  static void CopyRows(const QImage& from, const QRect& area, QImage& to, const QPoint& where) {
    const qsizetype pixel = from.depth() / 8;
    const auto bytes = static_cast<std::size_t>(area.width() * pixel);
    const uchar* source = from.constBits() + area.top() * from.bytesPerLine() + area.left() * pixel;
    uchar* target = to.bits() + where.y() * to.bytesPerLine() + where.x() * pixel;
    for (int row = 0; row < area.height(); ++row) {
      std::memcpy(target, source, bytes);
      source += from.bytesPerLine();
      target += to.bytesPerLine();
    }
  }

 private:
  struct Queued {
    QRect area;  // in the strip
    QPoint to;   // in the window
  };
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  int top_ = 0;
  const DigitGlyphs* glyphs_ = nullptr;
  QBrush pen_;
  QList<quint32> indexes_;
  QList<QPointF> positions_;
  std::vector<Queued> queued_;
};

GlyphScratch& Scratch() {
  static GlyphScratch scratch;
  return scratch;
}

// The colour of each row of image, when it holds 32-bit pixels and each of
// its rows is of one colour (a plain background, or one shaded from top to
// bottom); else none. A tick then fills its rows instead of reading them
// back.
std::vector<QRgb> RowColours(const QImage& image) {
  if (image.depth() != 32 || image.width() == 0) {
    return {};
  }
  std::vector<QRgb> colours(static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    if (!std::all_of(row, row + image.width(), [&](QRgb pixel) { return pixel == row[0]; })) {
      return {};
    }
    colours[static_cast<std::size_t>(y)] = row[0];
  }
  return colours;
}

}  // namespace

// The label's font's measures, for fitting the label to its text: each
// character of a time measured by itself (less than zero until it is).
struct FitCache {
  explicit FitCache(const QFont& font) : metrics(font), height(qCeil(metrics.height())) {
    advance.fill(-1);
  }
  QFontMetricsF metrics;
  int height;  // asked for on every change: the font's engine is looked up each time
  std::array<qreal, kCharacters> advance;
};

PaintedLabel::PaintedLabel() {
  InstallAccessibility();  // its interface, before a screen reader first asks
  setTextFormat(Qt::PlainText);
}

PaintedLabel::~PaintedLabel() = default;

const DigitGlyphs* PaintedLabel::Glyphs() const {
  if (!glyphsLooked_) {
    glyphs_ = DigitGlyphs::For(font(), const_cast<PaintedLabel*>(this));
    glyphsLooked_ = true;
  }
  return glyphs_;
}

// Whether text is one Qt's label would draw as a single line at the left
// of the whole label, centred in its height, as the glyphs are drawn.
bool PaintedLabel::DrawnFromGlyphs(const QString& text) const {
  return AllDrawable(text) && textFormat() == Qt::PlainText && frameWidth() == 0 && margin() == 0 &&
         indent() <= 0 && !wordWrap() && buddy() == nullptr &&
         alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
         !(textInteractionFlags() &
           (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)) &&
         Glyphs() != nullptr;
}

// Whether the style draws a label's text as the glyphs are drawn: the
// sample of every pair, drawn by the style and from the glyphs, gives the
// same pixels. Known once for each style, font and colour.
bool PaintedLabel::DrawsLikeTheStyle(const QPalette& palette) const {
  struct Verdict {
    const QStyle* style;
    QString styleName;  // a new style can take a deleted one's address
    const DigitGlyphs* glyphs;
    QRgb colour;
    bool same;
  };
  static std::vector<Verdict> known;
  const QBrush pen = palette.brush(foregroundRole());
  if (pen.style() != Qt::SolidPattern) {
    return false;
  }
  const QRgb colour = pen.color().rgba();
  for (const Verdict& verdict : known) {
    if (verdict.style == style() && verdict.glyphs == glyphs_ && verdict.colour == colour &&
        verdict.styleName == style()->name()) {
      return verdict.same;
    }
  }
  const QString sample = EveryPair();
  const QRect area(0, 0, qCeil(QFontMetricsF(font(), this).horizontalAdvance(sample)) + 8,
                   FittingHeight() + 2);
  QImage byStyle(area.size(), QImage::Format_ARGB32_Premultiplied);
  byStyle.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
  byStyle.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
  byStyle.fill(Qt::transparent);
  QImage byGlyphs = byStyle;
  {
    QPainter painter(&byStyle);
    painter.setFont(font());
    style()->drawItemText(&painter, area,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight, palette,
                          true, sample, foregroundRole());
  }
  {
    QPainter painter(&byGlyphs);
    painter.setPen(QPen(pen, painter.pen().widthF()));
    std::vector<PlacedGlyph> line;
    glyphs_->Place(sample, &line);
    glyphs_->Draw(painter, glyphs_->Origin(area), line);
  }
  known.push_back({style(), style()->name(), glyphs_, colour, byStyle == byGlyphs});
  return known.back().same;
}

void PaintedLabel::SetShownText(const QString& text) {
  if (text == shown_) {
    return;
  }
  if (drewGlyphs_ && placedFresh_ && isVisible() && DrawnFromGlyphs(shown_) &&
      DrawnFromGlyphs(text)) {
    std::swap(placed_, placedBefore_);
    glyphs_->Place(text, &placed_);
    const ChangedGlyphs changed = GlyphsToRedraw(placedBefore_, placed_);
    const QPointF origin = glyphs_->Origin(rect());
    const QRectF ink = glyphs_->Ink(origin, placedBefore_, changed.first, changed.endBefore) |
                       glyphs_->Ink(origin, placed_, changed.first, changed.endAfter);
    shown_ = text;
    placedFresh_ = true;
    qtTextBehind_ = true;
    if (!ink.isEmpty()) {
      // Edges smoothed or moved by part of a pixel reach a little further.
      const int left = qFloor(ink.left()) - 2;
      const QRect area = QRect(left, 0, qCeil(ink.right()) + 2 - left, height()) & rect();
      if (!BackgroundKnown(area) || !PaintBatch::Take(*this, *this, area)) {
        update(area);
      }
    }
    return;
  }
  // From one time to the next (a row counting), the glyphs are laid out
  // now, so that the next paint draws them; not before: a label whose time
  // never changes never needs them.
  if (AllDrawable(shown_)) {
    (void)DrawnFromGlyphs(text);
  }
  shown_ = text;
  placedFresh_ = false;
  HandTextToQt();
}

namespace {

void IgnoreUpdate(QAccessibleEvent*) {}

}  // namespace

// QLabel::setText, without telling screen readers: they read a label's text
// as its name whenever they ask, and never speak a label's change (a label
// cannot have the focus); told, a time label that changes every second
// would send every reader on the bus an event a second.
void PaintedLabel::HandTextToQt() {
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(IgnoreUpdate);
  setText(shown_);
  QAccessible::installUpdateHandler(previous);
  qtTextBehind_ = false;
}

// Whether the label's text is now drawn from glyphs, if the style draws it
// so (DrawsLikeTheStyle).
bool PaintedLabel::GlyphsDrawable() const {
  return glyphs_ != nullptr && isEnabled() && !Fading() && devicePixelRatioF() == 1 &&
         DrawnFromGlyphs(shown_);
}

// Some styles fade a label's text in or out when it is enabled or disabled
// (Adwaita's does): Qt draws it until the fade is over.
bool PaintedLabel::Fading() const {
  return enabledChanged_.isValid() && !enabledChanged_.hasExpired(kFadeMs);
}

void PaintedLabel::paintEvent(QPaintEvent* event) {
  if (GlyphsDrawable()) {
    QStyleOption option;
    option.initFrom(this);
    if (DrawsLikeTheStyle(option.palette)) {
      QPainter painter(this);
      KeepBackground(painter, event->region());
      painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
      if (!placedFresh_) {
        glyphs_->Place(shown_, &placed_);
        placedFresh_ = true;
      }
      glyphs_->Draw(painter, glyphs_->Origin(rect()), placed_, event->rect());
      drewGlyphs_ = true;
      return;
    }
  }
  ForgetBackground();
  drewGlyphs_ = false;
  if (qtTextBehind_) {
    // Handed over while painting: the paint under way shows it.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    HandTextToQt();
    setAttribute(Qt::WA_UpdatesDisabled, false);
  }
  QLabel::paintEvent(event);
}

// Keeps the pixels Qt has just painted under the label for region, when it
// paints into the window's backing store (not when it renders the label
// elsewhere, as a grab does).
void PaintedLabel::KeepBackground(const QPainter& painter, const QRegion& region) {
  if (!PaintBatch::PaintsInPlace()) {
    return;  // never painted over here: nothing to keep
  }
  QWidget* top = place_.Window();
  QBackingStore* store = top->backingStore();
  const QPaintEngine* engine = painter.paintEngine();
  if (store == nullptr || engine == nullptr || store->paintDevice() == nullptr ||
      engine->paintDevice() != store->paintDevice() ||
      store->paintDevice()->devType() != QInternal::Image) {
    return;
  }
  const QImage& image = *static_cast<const QImage*>(store->paintDevice());
  const QPoint offset = place_.Offset();
  if (top != backgroundWindow_ || offset != backgroundOffset_ || background_.size() != size() ||
      background_.format() != image.format()) {
    background_ = QImage(size(), image.format());
    backgroundKnown_ = QRegion();
    backgroundWindow_ = top;
    backgroundOffset_ = offset;
  }
  QPainter copy(&background_);
  copy.setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRect& part : region) {
    copy.drawImage(part.topLeft(), image, part.translated(offset));
  }
  backgroundKnown_ += region;
  backgroundWhole_ = (QRegion(background_.rect()) - backgroundKnown_).isEmpty();
  backgroundRows_ = backgroundWhole_ ? RowColours(background_) : std::vector<QRgb>();
}

void PaintedLabel::ForgetBackground() {
  if (!background_.isNull()) {
    background_ = QImage();
    backgroundKnown_ = QRegion();
    backgroundWhole_ = false;
    backgroundRows_.clear();
  }
}

// Whether the background under area is known as it is now.
bool PaintedLabel::BackgroundKnown(const QRect& area) const {
  if (background_.isNull() || place_.Window() != backgroundWindow_ ||
      place_.Offset() != backgroundOffset_) {
    return false;
  }
  // Mostly the whole label, since its last full paint.
  return (backgroundWhole_ && rect().contains(area)) ||
         (QRegion(area) - backgroundKnown_).isEmpty();
}

// The pen the label's text is drawn with, if the style draws it as the
// glyphs are drawn; worked out again only when what it depends on changes.
const QBrush* PaintedLabel::GlyphPen() {
  // The colour group is what being enabled, in the active window or behind
  // a modal one makes of the palette, as the style's option takes it.
  const QPalette& colours = palette();
  const PenKey key{colours.cacheKey(), colours.currentColorGroup(), style(), glyphs_,
                   foregroundRole()};
  if (!(key == penKey_)) {
    QStyleOption option;
    option.initFrom(this);
    penKey_ = key;
    penDrawsLikeTheStyle_ = DrawsLikeTheStyle(option.palette);
    pen_ = option.palette.brush(foregroundRole());
  }
  return penDrawsLikeTheStyle_ ? &pen_ : nullptr;
}

// Paints area's glyphs over the background kept for it, when it is known
// and the style draws the glyphs as they are: the background into a slot
// of the scratch strip, the glyphs queued there, drawn and copied into the
// window with the batch's other labels' by Finish.
bool PaintedLabel::PaintOver(QImage& store, const QPoint& offset, const QRect& area) {
  // The text was found drawable from glyphs when the area was taken; since
  // then the label may have been disabled, or its background painted over.
  if (!placedFresh_ || glyphs_ == nullptr || !isEnabled() || Fading() || !BackgroundKnown(area) ||
      store.format() != background_.format() || store.devicePixelRatio() != 1) {
    return false;
  }
  const QBrush* pen = GlyphPen();
  if (pen == nullptr) {
    return false;
  }
  GlyphScratch& scratch = Scratch();
  if (!scratch.Matches(glyphs_, *pen)) {
    scratch.DrawInto(store);
  }
  // Smoothed edges reach a pixel past the ink.
  const QPointF origin = glyphs_->Origin(rect());
  const QRect reach = glyphs_->Reach(origin, area).toAlignedRect().adjusted(-1, -1, 1, 1);
  // From the label's coordinates to the strip's: whole pixels, so that each
  // glyph falls on the same fraction of a pixel as in the window.
  const QPoint shift = scratch.Slot(reach, store) - reach.topLeft();
  if (backgroundRows_.empty()) {
    GlyphScratch::CopyRows(background_, area, scratch.Image(), area.topLeft() + shift);
  } else {
    GlyphScratch::FillRows(backgroundRows_, area, scratch.Image(), area.topLeft() + shift);
  }
  glyphs_->Gather(origin + QPointF(shift), placed_, area.translated(shift), &scratch.Indexes(),
                  &scratch.Positions());
  scratch.Queue(glyphs_, *pen, area.translated(shift), area.topLeft() + offset);
  return true;
}

void PaintedLabel::Finish(QImage& store) {
  Scratch().DrawInto(store);
}

void PaintedLabel::moveEvent(QMoveEvent* event) {
  ForgetBackground();
  QLabel::moveEvent(event);
}

void PaintedLabel::resizeEvent(QResizeEvent* event) {
  ForgetBackground();
  QLabel::resizeEvent(event);
}

void PaintedLabel::hideEvent(QHideEvent* event) {
  ForgetBackground();
  QLabel::hideEvent(event);
}

void PaintedLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
      ForgetBackground();
      break;
    default:
      break;
  }
  if (event->type() == QEvent::EnabledChange) {
    enabledChanged_.start();
  }
  if (event->type() == QEvent::FontChange) {
    placedFresh_ = false;
    glyphs_ = nullptr;
    glyphsLooked_ = false;
    fit_.reset();
  }
  QLabel::changeEvent(event);
}

int PaintedLabel::FittingWidth() const {
  if (!fit_) {
    fit_ = std::make_unique<FitCache>(font());
  }
  // Printable ASCII is measured glyph by glyph from the font's cache, the
  // characters of a time once each (and only once shown: measuring loads a
  // glyph). Anything else is shaped.
  qreal width = 0;
  for (const QChar c : shown_) {
    const int drawable = IndexOf(c);
    if (drawable >= 0) {
      qreal& advance = fit_->advance[drawable];
      if (advance < 0) {
        advance = fit_->metrics.horizontalAdvance(c);
      }
      width += advance;
      continue;
    }
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
      return qCeil(fit_->metrics.horizontalAdvance(shown_));
    }
    width += fit_->metrics.horizontalAdvance(c);
  }
  return qCeil(width);
}

int PaintedLabel::FittingHeight() const {
  if (!fit_) {
    fit_ = std::make_unique<FitCache>(font());
  }
  return fit_->height;
}

}  // namespace vcl
