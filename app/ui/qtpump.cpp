// The gate's message loop over Qt and the program's posted window messages.

#include "app/ui/qtpump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace {

bool gQuit = false;
bool gPaintsHeld = false;

}  // namespace

bool TQtGatePump::WaitAndDispatch() {
  gPaintsHeld = false;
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

void GatePostQuit() {
  gQuit = true;
  if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->wakeUp();
}

bool GateQuitPosted() { return gQuit; }
void GateClearQuit() { gQuit = false; }

void PostUserMessage(QObject* target, int n, intptr_t wParam, intptr_t lParam) {
  QCoreApplication::postEvent(target, new TUserMessageEvent(n, wParam, lParam));
}

int UserMessageNumber(const QEvent* e) {
  if (!e || e->type() < QEvent::User || e->type() > QEvent::MaxUser) return -1;
  const auto* m = dynamic_cast<const TUserMessageEvent*>(e);
  return m ? m->Number() : -1;
}
