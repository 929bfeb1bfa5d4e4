// The hand-over socket watched from the main window's event loop.
#include "app/ui/handover.h"

#include <QApplication>
#include <QPointer>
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
  // The connections are read and answered on the server's own thread, each
  // within a short bound: a stalled or hostile peer never holds the window.
  // A drawing it takes is opened in the window's thread.
  static QPointer<TDlgVelmar32Main> guard;
  guard = form;
  g_server->Serve(
      [](const std::string& line) {
        std::string drawing;
        const std::string answer = HandOverAnswer(line, &drawing);
        if (!drawing.empty())
          QMetaObject::invokeMethod(qApp, [drawing] { OpenHanded(guard, drawing); }, Qt::QueuedConnection);
        return answer;
      },
      "ERR požadavek nepřišel celý");
  QObject::connect(form, &QObject::destroyed, [] { g_server.reset(); });
}

void HandOverStop() { g_server.reset(); }
