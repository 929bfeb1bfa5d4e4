// The hand-over socket watched from the main window's event loop.
#include "app/ui/handover.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

#include "shell/cmdlineopts.h"
#include "shell/dwgsave.h"
#include "shell/dwgstart.h"
#include "shell/eventgate.h"
#include "app/ui/mainform.h"
#include "platform/sys/localsocket.h"

namespace {

std::unique_ptr<plat::LocalServer> g_server;

// The drawings later starts handed over, taken one at a time: while one is
// asked about (the question whether to save the open drawing) or on its way
// to open, the next waits, and a drawing asked for again meanwhile is one
// request, so that one question is asked for it, not one a request.
std::deque<std::string> g_pending;
std::string g_current;       // the one taken last
bool g_asking = false;       // its question is open
bool g_scheduled = false;    // the next look is due
std::chrono::steady_clock::time_point g_takenAt;
std::chrono::steady_clock::time_point g_answeredAt;  // when its question was answered

// Requests for the drawing just answered that come in right after the
// answer belong to the same burst of starts (a double click sends two, a
// busy machine hands the lines over late): the answer stands for them too.
constexpr auto kSameBurst = std::chrono::seconds(2);

// The drawing taken last is still on its way to open: its request waits
// for the command loop (bounded, for a request nothing takes).
bool Opening() {
  return MainFileState().startRequest == 2 && std::chrono::steady_clock::now() - g_takenAt < std::chrono::seconds(15);
}

bool InFlight(const std::string& drawing) {
  return drawing == g_current &&
         (g_asking || Opening() || std::chrono::steady_clock::now() - g_answeredAt < kSameBurst);
}

void TakeNext(QPointer<TDlgVelmar32Main> form) {
  g_scheduled = false;
  if (!form) return;
  if (g_pending.empty()) return;
  // A dialog the user has open (a question, a form, the start assistant)
  // is finished first, and a drawing on its way to open opens first.
  if (g_asking || QApplication::activeModalWidget() || Opening()) {
    g_scheduled = true;
    QTimer::singleShot(400, form, [form] { TakeNext(form); });
    return;
  }
  g_current = g_pending.front();
  g_pending.pop_front();
  g_takenAt = std::chrono::steady_clock::now();
  if (TEventGate* gate = EventGate()) {
    g_asking = true;
    HandedDrawingOpen(*gate, g_current);
    g_asking = false;
    g_answeredAt = std::chrono::steady_clock::now();
  }
  if (!g_pending.empty() && !g_scheduled) {
    g_scheduled = true;
    QTimer::singleShot(400, form, [form] { TakeNext(form); });
  }
}

void OpenHanded(QPointer<TDlgVelmar32Main> form, const std::string& drawing) {
  if (!form) return;
  form->showNormal();
  form->raise();
  form->activateWindow();
  if (InFlight(drawing) || std::find(g_pending.begin(), g_pending.end(), drawing) != g_pending.end()) return;
  g_pending.push_back(drawing);
  if (!g_scheduled) TakeNext(form);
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
  // A drawing it takes is opened in the window's thread, once the answer
  // reached a start that still waits for it.
  static QPointer<TDlgVelmar32Main> guard;
  guard = form;
  g_server->Serve(
      [](const std::string& line) {
        std::string drawing;
        plat::LocalServer::Reply reply(HandOverAnswer(line, &drawing));
        if (!drawing.empty())
          reply.then = [drawing] {
            QMetaObject::invokeMethod(qApp, [drawing] { OpenHanded(guard, drawing); }, Qt::QueuedConnection);
          };
        return reply;
      },
      "ERR požadavek nepřišel celý");
  QObject::connect(form, &QObject::destroyed, [] { g_server.reset(); });
}

void HandOverStop() { g_server.reset(); }
