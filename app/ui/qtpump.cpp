// The gate's message loop over Qt and the program's posted window messages.

#include "app/ui/qtpump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace {

// Runs Qt events for the gate, either waiting for one or only polling. PollDispatch starts holding
// repaints back, and the next WaitAndDispatch releases them before it blocks. A posted quit stays
// set, and makes both kinds of call return false, until GateClearQuit.
bool gQuit = false;
bool gPaintsHeld = false;
// QPointer turns null when its widget is destroyed, so a widget may die while its repaint is held.
std::vector<QPointer<QWidget>> gHeldWidgets;

// The run is over (a wait for input): the held-back repaints are asked now.
void ReleasePaints() {
  gPaintsHeld = false;
  // Swapping empties the shared list before any update is requested.
  std::vector<QPointer<QWidget>> held;
  held.swap(gHeldWidgets);
  for (const QPointer<QWidget>& w : held)
    if (w) w->update();
}

}  // namespace

bool TQtGatePump::WaitAndDispatch() {
  ReleasePaints();
  if (gQuit || !QCoreApplication::instance()) return false;
  QEventLoop loop;
  loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
  return !gQuit;
}

bool TQtGatePump::PeekAndDispatch() {
  if (gQuit || !QCoreApplication::instance()) return false;
  QEventLoop loop;
  return loop.processEvents(QEventLoop::AllEvents) && !gQuit;
}

bool TQtGatePump::PollDispatch() {
  gPaintsHeld = true;
  return PeekAndDispatch();
}

bool GatePaintsHeld() { return gPaintsHeld; }
void GateHoldPaint(QWidget* widget) { gHeldWidgets.emplace_back(widget); }

void GatePostQuit() {
  gQuit = true;
  // Wakes a WaitAndDispatch that is blocked, so that it sees the flag.
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

bool GateQuitPosted() { return gQuit; }
void GateClearQuit() { gQuit = false; }

void PostUserMessage(QObject* target, int n, intptr_t wParam, intptr_t lParam) {
  // Qt owns the posted event and deletes it after delivery.
  QCoreApplication::postEvent(target, new TUserMessageEvent(n, wParam, lParam));
}

int UserMessageNumber(const QEvent* e) {
  if (!e || e->type() < QEvent::User || e->type() > QEvent::MaxUser) return -1;
  const auto* m = dynamic_cast<const TUserMessageEvent*>(e);
  return m ? m->Number() : -1;
}
