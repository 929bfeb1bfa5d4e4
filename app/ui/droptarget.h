#pragma once
// The drop target of windows that take files and web links dragged onto
// them from other programs, and two bitmap helpers: a transparent copy and a
// rotation.
//
// A drop is read format by format: a file list raises OnDropFiles once with
// every name in the order given; a link (a format named
// "UniformResourceLocator", compared without case, or a web address in the
// URI list) raises OnDropURL with its text when the text is not empty; other
// formats only raise OnDrop. The drop effect is always a copy.

#include <QColor>
#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

class TybDropTarget : public QObject {
 public:
  // Registers the object as the window's drop target (accepting drops).
  explicit TybDropTarget(QWidget* window);
  // Revokes the registration.
  ~TybDropTarget() override;

  std::function<void(TybDropTarget*, const QString&)> OnDropURL;
  std::function<void(TybDropTarget*, const QStringList&)> OnDropFiles;
  std::function<void(TybDropTarget*)> OnDragEnter, OnDragOver, OnDragLeave, OnDrop;

  // Reads a dropped data object as Drop does after raising OnDrop.
  void ReadData(const QMimeData& data);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QWidget* window_;
  bool accepted_;
};

// Copies the source rectangle (0, 0, width, height) to (x, y) of the
// destination; source pixels of the transparent colour leave the destination
// as it was.
void DrawTransparentBitmap(const QImage& source, QImage& destination, const QColor& transparent, int x, int y,
                           int width, int height);

// A new 24-bit picture of the bitmap turned by the angle (degrees,
// counter-clockwise) about its centre, corners in the background colour;
// the given bitmap is freed in every case. Nil when it fails.
QImage* RotateBitmap(QImage* bitmap, const QColor& background, double degrees);
