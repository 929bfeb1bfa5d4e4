// The function-key bar's picture pop-up.

#include "app/ui/fpicto.h"

#include <algorithm>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "shell/eventgate.h"
#include "app/ui/workwidget.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "pictures/pof/pof.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kPathKeyPictures = 23;


// Gives false for a file that does not read or has no width; `pix` is set only after the whole
// picture was converted.
bool LoadPof(const std::string& file, QPixmap& pix) {
  image::TRaster r;
  if (pof::PofReadFile(file, r) != image::kOk || r.width <= 0) return false;
  const image::TRaster rgb = r.ToRgb();
  QImage img(rgb.width, rgb.height, QImage::Format_RGB888);
  // Row by row, because QImage pads each scan line to 4 bytes: 5 pixels take 15 bytes, but the
  // next line starts at byte 16.
  for (int y = 0; y < rgb.height; ++y)
    std::copy_n(rgb.pixels.data() + int64_t(y) * rgb.RowBytes(), rgb.RowBytes(), img.scanLine(y));
  pix = QPixmap::fromImage(img);
  return !pix.isNull();
}

}  // namespace

TFPicto::TFPicto(QWidget* parent)
    : QLabel(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  setObjectName("FPicto");
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  resize(104, 93);
  // Off the screen until a picture is shown.
  move(-width(), 0);
}

bool TFPicto::ShowPicture(const QString& label) {
  QString name = label;
  while (name.endsWith(' ')) name.chop(1);
  // A name that failed is remembered too, so asking for it again returns false without a look at
  // the disk.
  if (name == current_) return shown_;
  current_ = name;
  shown_ = false;
  if (name.isEmpty()) {
    hide();
    return false;
  }
  Str255 folder;
  GetPath(kPathKeyPictures, folder);
  // The label comes from Qt as Unicode and is turned into ANSI before it joins the folder.
  const std::string base = plat::SlashPath(folder.str()) + plat::Utf8ToAnsi(name.toStdString());
  QPixmap pix;
  ++loads_;
  // The .BMP wins when both exist; one that exists but does not load is not replaced by the .POF.
  const bool ok = plat::FileExists(base + ".BMP") ? pix.load(QString::fromStdString(plat::OsPath(base + ".BMP")))
                                                  : LoadPof(plat::OsPath(base + ".POF"), pix);
  if (!ok || pix.isNull()) {
    if (isVisible()) hide();
    return false;
  }
  setPixmap(pix);
  resize(pix.size());
  setWindowTitle(name);
  show();
  shown_ = true;
  return true;
}

// One key press can give two calls, in this order: the key code, then its character. A key without
// a character sends only the first.
void TFPicto::keyPressEvent(QKeyEvent* e) {
  TEventGate* g = EventGate();
  if (!g) return;
  if (const uint16_t vk = VirtualKeyOf(e)) g->KeyDown(vk, ShiftOf(e->modifiers()));
  if (const unsigned char c = AnsiCharOf(e)) g->KeyPress(c);
}

void TFPicto::keyReleaseEvent(QKeyEvent* e) {
  TEventGate* g = EventGate();
  if (const uint16_t vk = VirtualKeyOf(e); g && vk) g->KeyUp(vk, ShiftOf(e->modifiers()));
}

// Other buttons are dropped here. The position passed on is relative to this pop-up, not to the
// main window.
void TFPicto::mousePressEvent(QMouseEvent* e) {
  TEventGate* g = EventGate();
  if (!g || e->button() != Qt::RightButton) return;
  g->MouseDown(kMbRight, ShiftOf(e->modifiers(), e->buttons()), int16_t(e->position().x()),
               int16_t(e->position().y()));
}

void TFPicto::mouseReleaseEvent(QMouseEvent* e) {
  TEventGate* g = EventGate();
  if (!g || e->button() != Qt::RightButton) return;
  g->MouseUp(kMbRight, ShiftOf(e->modifiers(), e->buttons()), int16_t(e->position().x()),
             int16_t(e->position().y()));
}
