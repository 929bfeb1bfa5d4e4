#pragma once
// Bars whose controls are placed by program code: the function-key bar,
// the switches, navigation, state and coordinate bars. Each bar has a state
// object derived from TCustomToolBarState that knows two layouts of the
// bar's controls: the default layout, a narrow column for a dock at the left
// or right edge, and the alternate layout, a row for the top or bottom edge.
// The tool window TQXToolWindow tells its owner when its docking changes
// (OnArrangeControls), and the owner switches the layout
// (ToolWindowArrangeControls).
//
// Dock kinds: 0 floating, 1 top or bottom dock, 2 left or right dock.

#include <QSize>
#include <QWidget>

#include <functional>

class TQXToolWindow;

class TCustomToolBarState {
 public:
  TCustomToolBarState() = default;
  virtual ~TCustomToolBarState() = default;

  void SetToolWindow(TQXToolWindow* window) { window_ = window; }
  TQXToolWindow* ToolWindow() const { return window_; }
  bool LayoutFlag() const { return layoutFlag_; }
  // Stores a changed flag and re-arranges; the same flag changes nothing.
  void SetLayoutFlag(bool flag);
  void QueryDefaultSize(QSize& size) { GetDefaultSize(size); }
  void QueryAlternateSize(QSize& size) { GetAlternateSize(size); }

  // Re-lays out the bar in its current layout (nothing without a tool window).
  void Arrange();
  virtual void ArrangeDefault() = 0;
  virtual void ArrangeAlternate() = 0;
  // Brings the bar's contents up to date, then arranges.
  virtual void Refresh() { Arrange(); }
  virtual void GetDefaultSize(QSize& size) = 0;
  virtual void GetAlternateSize(QSize& size) = 0;

 protected:
  // The usual arranging: the client size of the total, then child i gets
  // rectangle i (in the window's child order).
  void ArrangeFromTable(const QRect& total, const QRect* rects, int count);

 private:
  TQXToolWindow* window_ = nullptr;
  bool layoutFlag_ = true;
};

class TQXToolWindow : public QWidget {
 public:
  // sender, previous dock kind, target dock kind (0 floating), can move controls, new size.
  using TArrangeControls = std::function<void(TQXToolWindow*, int, int, bool, QSize&)>;

  explicit TQXToolWindow(QWidget* parent = nullptr) : QWidget(parent) {}

  TArrangeControls OnArrangeControls;
  TCustomToolBarState* barState = nullptr;  // not owned

  // Resizes the window so that its client area becomes width by height.
  void SetClientSize(int width, int height);
  // The docking frame's order step: docked, undocked or moved to another
  // dock; gives the window's new client size.
  QSize OrderControls(int previousKind, int targetKind, bool canMoveControls);
  // The controls of the bar in child order.
  QList<QWidget*> Controls() const;
  // Suspends and resumes the arranging of the controls.
  void BeginUpdate() { ++updating_; }
  void EndUpdate() { --updating_; }
  bool Updating() const { return updating_ > 0; }

 private:
  int updating_ = 0;
};

// The main window's one handler for the five bars.
void ToolWindowArrangeControls(TQXToolWindow* window, int previousKind, int targetKind, bool canMoveControls,
                               QSize& size);
