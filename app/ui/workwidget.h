#pragma once
// The thin widget of the work window: shows the window's backing image,
// never erases its background, and hands paint, resize, mouse and key
// events to the work window (workwin.h). User-interface code only.

#include <QElapsedTimer>
#include <QWidget>

class QKeyEvent;
class TGdtDLL;

#include "platform/gdi/qtkeys.h"

class TWorkWidget : public QWidget {
 public:
  // The work window must outlive the widget (the main window releases the
  // current device after destroying its widgets).
  TWorkWidget(TGdtDLL* workWindow, QWidget* parent = nullptr);
  ~TWorkWidget() override;
  TGdtDLL* WorkWindow() const { return work_; }
  // The work window's picture changed: a repaint, at once, or while a long
  // run holds the repaints back (GatePaintsHeld) once kHeldPaintMs have
  // passed since the last one.
  void AskPaint();

 protected:
  bool event(QEvent*) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;

 private:
  TGdtDLL* work_;
  QElapsedTimer painted_;  // since the last paint
  bool paintDue_ = false;  // a held-back repaint is waiting for its moment
};
