#pragma once
// The thin widget of the work window: shows the window's backing image,
// never erases its background, and hands paint, resize, mouse and key
// events to the work window (workwin.h). User-interface code only.

#include <QWidget>

class QKeyEvent;
class TGdtDLL;

// The Windows virtual key of a toolkit key event, as the input gate's key
// tables name keys (letters and digits their upper-case character, F1 0x70,
// the arrows 0x25 to 0x28, ...); 0 for keys the tables have no name for.
uint16_t VirtualKeyOf(const QKeyEvent* e);
// The character a key event types, in the ANSI code page (0 for none or a
// character the code page lacks).
unsigned char AnsiCharOf(const QKeyEvent* e);
// The shift state of the input gate: Shift 1, Alt 2, Ctrl 4, and the
// buttons held: left 8, right 16, middle 32.
uint8_t ShiftOf(Qt::KeyboardModifiers m, Qt::MouseButtons b = Qt::NoButton);
// Whether a key event types a printable character (Shift alone allowed);
// while the kernel reads a text, such keys type and are no menu shortcuts.
bool TypesCharacter(const QKeyEvent* e);

class TWorkWidget : public QWidget {
 public:
  // The work window must outlive the widget (the main window releases the
  // current device after destroying its widgets).
  TWorkWidget(TGdtDLL* workWindow, QWidget* parent = nullptr);
  ~TWorkWidget() override;
  TGdtDLL* WorkWindow() const { return work_; }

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
};
