// The clipboard picture: the two passes of a copy through the screen line
// primitive's clipboard output, the canvas from the measured extents, and
// the SVG document and image handed to the system clipboard.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <string>

#include "shell/gdtcall.h"
#include "app/ui/qxclipboard.h"
#include "shell/tests/shell_support.h"
#include "kernel/base/palette.h"
#include "platform/gdi/gdi.h"

namespace {

class QxClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::EnsureApplication();
    QGuiApplication::clipboard()->clear();
    KernelSettings->DeviceAspect = 1.0f;
    KernelGlobals->GraphicsReady = 1;
    QxClipboardInstall();
    SetWorldWindow(0, 0, 100, 100);
    SetScreenViewport(0, 0, 100, 100);
  }
  void TearDown() override {
    ClipboardFree();
    ClipboardSetMaker(nullptr);
    GdtCallReset();
  }
  // One entity's worth of lines in drawing units.
  void DrawPicture() {
    DrawScreenLine(3, 1, 10, 20, 50, 20);
    DrawScreenLine(3, 1, 50, 20, 50, 60);
  }
  // Both passes as the copy runs them.
  void Copy() {
    ASSERT_TRUE(ClipboardCreate());
    GdtState().outputKind = kOutClipboardExtents;
    DrawPicture();
    GdtState().outputKind = kOutClipboard;
    ASSERT_FALSE(ClipboardExtentsEmpty());
    ASSERT_TRUE(ClipboardBegin());
    DrawPicture();
    ASSERT_TRUE(ClipboardEnd());
    GdtState().outputKind = kOutScreen;
  }

  shelltest::KernelEnv env;
};

TEST_F(QxClipboardTest, TwoPassesPutSvgAndImageOnTheClipboard) {
  Copy();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat("image/svg+xml"));
  const std::string svg = mime->data("image/svg+xml").toStdString();
  // Screen y runs downwards: drawing y 20 and 60 become -20 and -60; the
  // extents 10..50 by -60..-20 with a margin of one unit give 43 x 43.
  EXPECT_NE(svg.find("width=\"43\" height=\"43\""), std::string::npos) << svg;
  char colour[8];
  std::snprintf(colour, sizeof colour, "%02x%02x%02x", PaletteRed(3), PaletteGreen(3), PaletteBlue(3));
  EXPECT_NE(svg.find("<line x1=\"1\" y1=\"41\" x2=\"41\" y2=\"41\" stroke=\"#" + std::string(colour) + "\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<line x1=\"41\" y1=\"41\" x2=\"41\" y2=\"1\""), std::string::npos) << svg;

  ASSERT_TRUE(mime->hasImage());
  QImage image = qvariant_cast<QImage>(mime->imageData());
  ASSERT_EQ(image.width(), 43);
  ASSERT_EQ(image.height(), 43);
  EXPECT_GT(qAlpha(image.pixel(20, 41)), 0);   // on the horizontal line
  EXPECT_GT(qAlpha(image.pixel(41, 20)), 0);   // on the vertical line
  EXPECT_EQ(qAlpha(image.pixel(20, 20)), 0);   // the ground stays clear
}

TEST_F(QxClipboardTest, NothingMeasuredHandsNothingOver) {
  ASSERT_TRUE(ClipboardCreate());
  EXPECT_TRUE(ClipboardExtentsEmpty());
  EXPECT_FALSE(ClipboardBegin());
  ClipboardLine(0, 0, 5, 5, 1, 0, 0, 0);
  EXPECT_FALSE(ClipboardEnd());
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  EXPECT_TRUE(mime == nullptr || !mime->hasFormat("image/svg+xml"));
}

TEST_F(QxClipboardTest, WithoutAnExporterTheCallsDoNothing) {
  ClipboardFree();
  EXPECT_TRUE(ClipboardExtentsEmpty());
  EXPECT_FALSE(ClipboardBegin());
  EXPECT_FALSE(ClipboardEnd());
  ClipboardSetMaker(nullptr);
  EXPECT_FALSE(ClipboardCreate());
}

TEST_F(QxClipboardTest, HugeExtentsGiveAScaledImageAndAFullSizeSvg) {
  TQxClipboard pic;
  pic.AddExtents(-30000, -30000, 30000, 100);
  ASSERT_TRUE(pic.Begin());
  EXPECT_EQ(pic.Width(), 60003);
  EXPECT_EQ(pic.Height(), 30103);
  pic.Line(-30000, 0, 30000, 0, 2, 255, 0, 0);
  EXPECT_NE(pic.Svg().find("width=\"60003\" height=\"30103\""), std::string::npos);
  ASSERT_TRUE(pic.End());
  QImage image = qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData());
  EXPECT_EQ(image.width(), kQxClipboardImageMax);
  EXPECT_EQ(image.height(), 30103 * kQxClipboardImageMax / 60003);
}

}  // namespace
