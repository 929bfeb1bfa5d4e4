// Files and links dropped on a window, and the transparent copy and the
// rotation of pictures.
#include "app/ui/droptarget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "app/ui/tests/qt_app.h"

namespace {

// Collects what the handlers report. The lists and counters are never reset between drops, so a
// later check also proves that the drops in between added nothing.
struct Seen {
  QStringList files;
  QStringList links;
  int drops = 0, enters = 0;
};

// The handlers keep a reference to `seen`, so it has to outlive the target.
void Attach(TybDropTarget& t, Seen& seen) {
  t.OnDropFiles = [&seen](TybDropTarget*, const QStringList& f) { seen.files += f; };
  t.OnDropURL = [&seen](TybDropTarget*, const QString& u) { seen.links << u; };
  t.OnDrop = [&seen](TybDropTarget*) { ++seen.drops; };
  t.OnDragEnter = [&seen](TybDropTarget*) { ++seen.enters; };
}

// Plays a whole drop: the enter event first, then the drop, with the same data. Copy and move are
// both offered, and the target must settle on copy each time. sendEvent is synchronous, so `data`
// need only live until this returns.
void Drop(QWidget& w, QMimeData& data) {
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &drop);
  EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

TEST(DropTarget, FilesLinksAndPlainText) {
  TestQtApp();
  QWidget w;
  Seen seen;
  {
    TybDropTarget target(&w);
    EXPECT_TRUE(w.acceptDrops());
    Attach(target, seen);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/d/A.VX6"), QUrl::fromLocalFile("/d/B.VX6"), QUrl::fromLocalFile("/d/C.VX6")});
    Drop(w, files);
    ASSERT_EQ(seen.files, QStringList({"/d/A.VX6", "/d/B.VX6", "/d/C.VX6"}));
    EXPECT_EQ(seen.enters, 1);

    QMimeData link;
    // The length is given because the text holds a NUL: 24 characters of link, the NUL and 4 of
    // junk make 29. The link must end at the NUL.
    link.setData("UniformResourceLocator", QByteArray("https://example.org/plan\0junk", 29));
    Drop(w, link);
    ASSERT_EQ(seen.links, QStringList({"https://example.org/plan"}));
    QMimeData empty;
    empty.setData("uniformresourcelocator", QByteArray("\0", 1));
    Drop(w, empty);
    EXPECT_EQ(seen.links.size(), 1);  // an empty text raises nothing

    QMimeData text;
    text.setText("plain");
    Drop(w, text);
    // OnDrop comes for each of the four drops, whatever they carry: files, link, empty link and
    // plain text.
    EXPECT_EQ(seen.drops, 4);
    EXPECT_EQ(seen.files.size(), 3);
    EXPECT_EQ(seen.links.size(), 1);
  }
  EXPECT_FALSE(w.acceptDrops());  // revoked with the target
}

QImage Picture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB888);
  // In a 100 by 50 picture red reaches 198 and green 147, so nothing wraps and no two pixels are
  // alike: a misplaced one breaks the comparison. Blue is 100 throughout, so no pixel equals the
  // fill colour (1, 2, 3) used below.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixelColor(x, y, QColor(x * 2 % 256, y * 3 % 256, 100));
  return img;
}

TEST(Bitmaps, RotationSizesAndCorners) {
  // The source is passed on the heap and not freed here; the returned picture is the caller's to
  // delete.
  QImage* r90 = RotateBitmap(new QImage(Picture(100, 50)), Qt::white, 90);
  ASSERT_NE(r90, nullptr);
  EXPECT_EQ(r90->size(), QSize(50, 100));
  delete r90;
  const QImage src = Picture(100, 50);
  QImage* r0 = RotateBitmap(new QImage(src), Qt::white, 0);
  ASSERT_NE(r0, nullptr);
  EXPECT_EQ(*r0, src);
  delete r0;
  QImage* r45 = RotateBitmap(new QImage(Picture(100, 50)), QColor(1, 2, 3), 45);
  ASSERT_NE(r45, nullptr);
  // Turned by 45 degrees, 100 by 50 needs a box of about (100 + 50) × 0.707 = 106 each way, and
  // its corners lie outside the picture, so they show the fill colour.
  EXPECT_GT(r45->width(), 100);
  EXPECT_GT(r45->height(), 50);
  for (QPoint p : {QPoint(0, 0), QPoint(r45->width() - 1, 0), QPoint(0, r45->height() - 1),
                   QPoint(r45->width() - 1, r45->height() - 1)})
    EXPECT_EQ(r45->pixelColor(p), QColor(1, 2, 3)) << p.x() << "," << p.y();
  delete r45;
  EXPECT_EQ(RotateBitmap(nullptr, Qt::white, 30), nullptr);
}

TEST(Bitmaps, TransparentCopyKeepsTheBackgroundWhereTheKeyIs) {
  QImage src(4, 4, QImage::Format_RGB888);
  src.fill(Qt::red);
  src.setPixelColor(1, 1, Qt::magenta);
  QImage dst(10, 10, QImage::Format_RGB888);
  dst.fill(Qt::blue);
  // Source pixel (1, 1) lands on (3 + 1, 3 + 1) = (4, 4), the one place inside the copied square
  // that stays blue; (2, 2) lies just outside it.
  DrawTransparentBitmap(src, dst, Qt::magenta, 3, 3, 4, 4);
  EXPECT_EQ(dst.pixelColor(3, 3), QColor(Qt::red));
  EXPECT_EQ(dst.pixelColor(4, 4), QColor(Qt::blue));  // the key colour shows the background
  EXPECT_EQ(dst.pixelColor(2, 2), QColor(Qt::blue));
  // A key colour the source lacks: an ordinary copy.
  QImage plain(10, 10, QImage::Format_RGB888);
  plain.fill(Qt::blue);
  DrawTransparentBitmap(src, plain, Qt::green, 0, 0, 4, 4);
  EXPECT_EQ(plain.copy(0, 0, 4, 4), src);
}

}  // namespace
