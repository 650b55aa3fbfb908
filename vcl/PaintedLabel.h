#pragma once
// The widget of a label (TLabel, for the layer's own code; it includes Qt).
//
// A time label changes one or two digits a second, and Qt's label lays its
// whole text out again, shapes it and draws it through the style on every
// paint, repainting all of it. This one keeps the glyphs of the digits and
// the colon laid out once per font, places them as Qt's text layout places
// them (each glyph's advance and the font's kerning of each pair), draws
// them with the pen the style draws a label's text with, and repaints only
// the glyphs that changed: the same pixels, measured against Qt's own
// drawing (tests/vcl/PaintedLabelTest.cpp).
//
// Any other text, a disabled label (or one enabled or disabled within the
// last second, which a style may be fading), a scaled painter or a style that draws
// a label's text in its own way (found by drawing a sample both ways once
// for each style, font and colour) is drawn by Qt's label, as before.
//
// While a paint batch is open (a tick), the changed glyphs are painted
// straight into the window's backing store over the pixels Qt last painted
// under the label, and sent to the screen with the batch's other changes.
//
// A text drawn from glyphs is not handed to QLabel::setText (which would
// lay it out, repaint all of it and look up its accessible interface on
// every change): ShownText() is the text shown, and the label's accessible
// interface (accessible/AccessibleLabel.h) reads that. QLabel::text() holds
// it again whenever Qt draws the label itself.

#include <QBrush>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <memory>
#include <vector>

#include "vcl/GlyphChange.h"
#include "vcl/PaintBatch.h"
#include "vcl/WindowPlace.h"
#include "vcl/accessible/AccessibleLabel.h"

namespace vcl {

class DigitGlyphs;

class PaintedLabel final : public QLabel, public ShownTextSource, public PaintsInBatch {
 public:
  PaintedLabel();
  ~PaintedLabel() override;

  // Shows text; a reader is not told (it reads the text when it asks).
  void SetShownText(const QString& text);
  QString ShownText() const override { return shown_; }

  // The width the text needs when each character is measured by itself
  // (never narrower than the shaped text: kerning only narrows it), and the
  // font's line height.
  int FittingWidth() const;
  int FittingHeight() const;

 protected:
  bool PaintOver(QImage& store, const QPoint& offset, const QRect& area) override;
  void Finish(QImage& store) override;
  WindowPlace& Place() override { return place_; }
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  const DigitGlyphs* Glyphs() const;
  bool DrawnFromGlyphs(const QString& text) const;
  bool DrawsLikeTheStyle(const QPalette& palette) const;
  bool GlyphsDrawable() const;
  bool Fading() const;
  void HandTextToQt();
  void KeepBackground(const QPainter& painter, const QRegion& region);
  void ForgetBackground();
  bool BackgroundKnown(const QRect& area) const;
  const QBrush* GlyphPen();

  QString shown_;
  bool qtTextBehind_ = false;  // QLabel::text() is not shown_
  bool drewGlyphs_ = false;    // the last paint drew from glyphs
  // The glyphs of shown_ (when placedFresh_) and of the text before it.
  std::vector<PlacedGlyph> placed_;
  std::vector<PlacedGlyph> placedBefore_;
  bool placedFresh_ = false;
  mutable const DigitGlyphs* glyphs_ = nullptr;  // of the current font
  mutable bool glyphsLooked_ = false;
  mutable std::unique_ptr<struct FitCache> fit_;
  QElapsedTimer enabledChanged_;
  mutable WindowPlace place_{*this};
  // What lies under the label in its window's backing store, as Qt last
  // painted it there before the glyphs (its parents' backgrounds): a tick
  // paints changed glyphs over it (PaintBatch.h). Known where Qt painted
  // it since the label last moved or changed its looks.
  QImage background_;
  QRegion backgroundKnown_;
  bool backgroundWhole_ = false;      // known under all of the label
  std::vector<QRgb> backgroundRows_;  // its rows' colours, when each is of one
  const QWidget* backgroundWindow_ = nullptr;
  QPoint backgroundOffset_;  // of the label in that window
  // What the pen the glyphs are painted with over it depends on, and the pen.
  struct PenKey {
    qint64 palette = 0;
    int group = 0;  // the palette's colour group now: enabled, active
    const QStyle* style = nullptr;
    const DigitGlyphs* glyphs = nullptr;
    int role = 0;
    bool operator==(const PenKey&) const = default;
  };
  PenKey penKey_;
  QBrush pen_;
  bool penDrawsLikeTheStyle_ = false;
};

}  // namespace vcl
