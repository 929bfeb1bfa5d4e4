#pragma once
// The input gate's message loop over the Qt event loop, and the program's own
// window messages as posted Qt events.
//
// The gate waits in an event loop of its own on top of the toolkit's: each
// WaitAndDispatch runs a nested QEventLoop until events arrive and handles
// them; PeekAndDispatch handles what is waiting without blocking. A posted
// quit (GatePostQuit) ends the waits as the quit message does.
//
// WM_USER + n is a posted event of type QEvent::User + n delivered to the
// receiving object's event(); its two parameters travel with it.

#include <cstdint>

#include <QEvent>

#include "shell/eventgate.h"

class QObject;
class QWidget;

class TQtGatePump : public IGatePump {
 public:
  bool WaitAndDispatch() override;
  bool PeekAndDispatch() override;
  // A long run's break poll: from it until the next wait the work window
  // holds its repaints back (GatePaintsHeld).
  bool PollDispatch() override;
};

// True from a long run's break poll to the next wait for input: the work
// window is then repainted at most every kHeldPaintMs, so that the run's
// polls handle the input and do not repaint the whole window each time.
bool GatePaintsHeld();
constexpr int kHeldPaintMs = 100;
// A widget whose repaint is held back: repainted when the hold ends.
void GateHoldPaint(QWidget* widget);

// The quit message: every running and later wait of the gate ends at once.
void GatePostQuit();
bool GateQuitPosted();
void GateClearQuit();

constexpr int kWmUser = 0x0400;

class TUserMessageEvent : public QEvent {
 public:
  TUserMessageEvent(int n, intptr_t wParam, intptr_t lParam)
      : QEvent(QEvent::Type(QEvent::User + n)), n_(n), wParam_(wParam), lParam_(lParam) {}
  int Number() const { return n_; }  // n of WM_USER + n
  intptr_t WParam() const { return wParam_; }
  intptr_t LParam() const { return lParam_; }

 private:
  int n_;
  intptr_t wParam_, lParam_;
};

// Posts WM_USER + n to the object (handled later, in its event loop).
void PostUserMessage(QObject* target, int n, intptr_t wParam = 0, intptr_t lParam = 0);
// n of a WM_USER + n event, -1 for any other event.
int UserMessageNumber(const QEvent* e);
