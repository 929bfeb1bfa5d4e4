// The hand-over socket watched from the main window's event loop.
#include "app/ui/handover.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

#include "shell/cmdlineopts.h"
#include "shell/dwgsave.h"
#include "shell/eventgate.h"
#include "app/ui/mainform.h"
#include "platform/sys/localsocket.h"

namespace {

std::unique_ptr<plat::LocalServer> g_server;

void OpenHanded(QPointer<TDlgVelmar32Main> form, const std::string& drawing) {
  if (!form) return;
  form->showNormal();
  form->raise();
  form->activateWindow();
  // A dialog the user has open (a question, a form, the start assistant)
  // is finished first: the drawing waits for it.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(400, form, [form, drawing] { OpenHanded(form, drawing); });
    return;
  }
  if (TEventGate* gate = EventGate()) RecentFileOpen(*gate, drawing);
}

}  // namespace

void HandOverServe(TDlgVelmar32Main* form) {
  const std::string path = HandOverSocketPath();
  if (path.empty() || !form) return;
  g_server = std::make_unique<plat::LocalServer>();
  if (!g_server->Listen(path)) {
    // Another program of this station listens (started with --new-instance):
    // it takes the drawings.
    g_server.reset();
    return;
  }
  auto* notifier = new QSocketNotifier(g_server->Descriptor(), QSocketNotifier::Read, form);
  QPointer<TDlgVelmar32Main> guard(form);
  QObject::connect(notifier, &QSocketNotifier::activated, form, [guard] {
    if (!g_server) return;
    for (const std::string& m : g_server->Take()) {
      const std::string drawing = HandOverDrawingOf(m);
      // Out of the notifier's call: the open asks its questions in a loop
      // of their own.
      if (!drawing.empty()) QTimer::singleShot(0, guard, [guard, drawing] { OpenHanded(guard, drawing); });
    }
  });
  QObject::connect(form, &QObject::destroyed, [] { g_server.reset(); });
}
