#pragma once
// The navigation bar "QXDBNav": four pan arrows and the centre button, the
// view panel toggle, the 3D view, zoom in and out, and the seven view kinds.
// A click only queues the button's key code into the input gate; the kernel
// treats it as the key of that code. The bar follows the kernel on a short
// timer: the view-kind button of the current view is down, the toggle shows
// the view panel, and the arrow towards which the drawing reaches furthest
// beyond the window is red. A right click on an arrow types Shift+F10.

#include <cstdint>
#include <functional>

#include <QTimer>
#include <QToolBar>

class QToolButton;

class TNavBar : public QToolBar {
 public:
  enum : int { kButtons = 16 };
  using TKeySink = std::function<void(int16_t)>;
  using TKeyInject = std::function<void(uint16_t vk, uint8_t shift)>;
  explicit TNavBar(QWidget* parent, TKeySink sink = {}, TKeyInject inject = {});

  // The button of a view kind down (kinds 2 and 4 have none: nothing).
  void SelectViewButton(int16_t kind);
  void SetWndToggle(bool on);
  // 1 right, 2 left, 3 down, 4 up: that arrow red; the previous one back.
  void HighlightArrow(int16_t direction);
  // The view kind, the panel toggle and the edge arrow from the kernel.
  void Follow();

  QToolButton* Button(int i) const { return buttons_[i]; }
  QToolButton* ButtonOf(int16_t ident) const;
  QToolButton* Highlighted() const { return highlighted_; }
  static int16_t Ident(int i);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Key(int16_t code);
  QToolButton* buttons_[kButtons] = {};
  QToolButton* highlighted_ = nullptr;
  QTimer timer_;
  TKeySink sink_;
  TKeyInject inject_;
};
