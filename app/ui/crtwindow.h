#pragma once
// TDlgCrtWindow: the text console's window. It owns the console's cell grid
// (TCrt32, shell/crtscreen.h), shows it in its control Crt32Window, blinks
// the cursor from its 300 ms timer and hands every key typed into it to the
// input gate, exactly as the main window does. A pop-up menu chooses the
// font size (8, 10, 12 points); the window always fits 80 x 25 cells.
//
// While it lives its grid is the kernel's console (CrtConsole) and the
// kernel's console ports are installed. User-interface code only.

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "shell/crtscreen.h"

class QMenu;
class QAction;

// The control: paints the cells that changed since its last paint into its
// picture, then shows the picture.
class TCrt32Widget : public QWidget {
 public:
  TCrt32Widget(TCrt32& crt, QWidget* parent);
  void SetFontSize(int points);
  int CellWidth() const { return cellW_; }
  int CellHeight() const { return cellH_; }
  // The picture as painted so far, brought up to date first.
  const QImage& Picture();

 protected:
  void paintEvent(class QPaintEvent*) override;
  void mouseMoveEvent(class QMouseEvent*) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void PaintCell(class QPainter& p, int index);
  void Bring();
  TCrt32& crt_;
  QFont font_;
  int cellW_ = 8, cellH_ = 16;
  QImage picture_;
};

class TDlgCrtWindow : public QDialog, public ICrtView {
 public:
  explicit TDlgCrtWindow(QWidget* parent = nullptr);
  ~TDlgCrtWindow() override;

  TCrt32& Crt() { return crt_; }
  TCrt32Widget* Crt32Window() const { return crt32Window_; }
  QAction* FontItem(int points) const;

  // ICrtView
  void CellsChanged() override;
  void ShowForm(bool takeFocus) override;
  void HideForm() override;
  bool FormVisible() const override { return isVisible(); }
  void SetCaption(const std::string& oemText) override;
  void SetFontSize(int points) override;

 protected:
  void showEvent(class QShowEvent*) override;
  void keyPressEvent(class QKeyEvent*) override;
  void keyReleaseEvent(class QKeyEvent*) override;
  void closeEvent(class QCloseEvent*) override;
  void contextMenuEvent(class QContextMenuEvent*) override;

 public:
  // The form's handlers, under the names its components give them.
  void MnuFontSize8Click(QAction* item);  // any of the three font items
  void Crt32WindowMouseMove();            // the pointer over the control
  void TimerExecute();                    // one blink step, every 300 ms
  void FormKeyDown(class QKeyEvent* e);
  void FormKeyPress(unsigned char c, bool keypad);
  void FormKeyUp(class QKeyEvent* e);

 private:
  void FitToCells();
  TCrt32 crt_;
  TCrt32Widget* crt32Window_ = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QTimer Timer;
};

// The program's console window: created hidden by the console start-up step,
// freed with the main window (nullptr before and after).
TDlgCrtWindow* CrtWindow();
TDlgCrtWindow* CrtWindowCreate(QWidget* owner);
void CrtWindowFree();
