// The main window at the device pixel ratio this run was started with
// (QT_SCALE_FACTOR): the layout scales as a whole, the text is drawn at the
// device's resolution, and the "?" button stays clear of row 0's time. The
// grabbed window is left in the build folder as hidpi-<ratio>x.png.

#include <QAccessible>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>
#include <cstdlib>

#include "forms/MainFormFixture.h"

namespace {

TEST_F(MainFormTest, ScalesAsAWholeAtTheDevicePixelRatio) {
  const char* given = std::getenv("QT_SCALE_FACTOR");
  const qreal ratio = given != nullptr ? std::atof(given) : 1.0;
  QWidget* window = form_->Handle();
  EXPECT_DOUBLE_EQ(window->devicePixelRatioF(), ratio);

  const QPixmap shot = window->grab();
  EXPECT_DOUBLE_EQ(shot.devicePixelRatio(), ratio);
  EXPECT_EQ(shot.size(), window->size() * ratio);
  shot.save(QString("hidpi-%1x.png").arg(ratio));

  // Logical places are those of the design, at any ratio.
  const QRect help = form_->AboutBitBtn->Handle()->geometry();
  EXPECT_EQ(help, QRect(230, 0, 19, 17));
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    const QRect label = Row(i).TimeLabel->Handle()->geometry();
    EXPECT_EQ(label.topLeft(), QPoint(185, 20 * i + 4));
    EXPECT_LE(label.bottom(), 20 * i + 19);
    EXPECT_FALSE(label.intersects(help)) << "row " << i;
    EXPECT_LT(Row(i).NameEdit->Handle()->geometry().right(), Row(i).ResetButton->Left());
    EXPECT_LT(Row(i).ResetButton->Handle()->geometry().right(), Row(i).RunBox->Left());
  }

  // The font keeps its logical size, so it is drawn with ratio times the
  // pixels: row 0's time covers about ratio squared as many device pixels.
  EXPECT_EQ(QFontInfo(Row(0).TimeLabel->Handle()->font()).pixelSize(), 11);
  const QImage image = shot.toImage();
  const QRect label = Row(0).TimeLabel->Handle()->geometry();
  int ink = 0;
  for (int y = static_cast<int>(label.top() * ratio); y < label.bottom() * ratio; ++y) {
    for (int x = static_cast<int>(label.left() * ratio); x < label.right() * ratio; ++x) {
      ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 40 * ratio * ratio) << "row 0's time is not drawn at the device's resolution";
}

}  // namespace
