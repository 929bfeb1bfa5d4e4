// Saving the clipboard's bitmap as a BMP file through Qt.

#include "app/ui/clipbitmap.h"

#include <string>

#include "kernel/expansion/pictureport.h"
#include "platform/gdi/gdi.h"

// Qt last: its keyword macros would clash with kernel headers.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QString>

namespace {

bool SaveClipboardBitmap(const std::string& file, int32_t& width, int32_t& height) {
  gdi::EnsureApplication();
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull()) return false;
  width = image.width();
  height = image.height();
  return image.save(QString::fromStdString(file), "BMP");
}

}  // namespace

void ClipboardBitmapInstall() { ClipboardBitmapSetSaver(SaveClipboardBitmap); }
