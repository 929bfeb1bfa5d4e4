// The cancel window's three entries, handed to the roof kernel: announce,
// query, end. The window appears only when a computation has lasted two
// seconds. While it is shown the program's other windows are disabled, so
// the queries' event pumping lets only the cancel window take input; before
// that, the pumping takes no user input at all.
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <new>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/include/designdlg.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/clock.h"

namespace {
CAbbruchDlg* g_cancel = nullptr;
std::vector<QPointer<QWidget>> g_disabled;
int64_t (*g_clock)() = nullptr;
int64_t g_lastPumpNs = 0;

int64_t Seconds() { return g_clock ? g_clock() : plat::ClockNs() / 1000000000; }

void DisableOthers() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != g_cancel && w->isVisible() && w->isEnabled()) {
      w->setEnabled(false);
      g_disabled.emplace_back(w);
    }
}
void EnableOthers() {
  for (auto& w : g_disabled)
    if (w) w->setEnabled(true);
  g_disabled.clear();
}
}  // namespace

CAbbruchDlg* CurrentAbbruchDlg() { return g_cancel && g_cancel->shown ? g_cancel : nullptr; }
void SetAbbruchClock(int64_t (*seconds)()) { g_clock = seconds; }

extern "C" {

int32_t ZeigeAbbruchDialog(const char* text) {
  if (g_cancel || !qApp) return 0;
  try {
    g_cancel = new CAbbruchDlg(nullptr, text);
    g_cancel->startTime = Seconds();
    return 1;
  } catch (...) {
    g_cancel = nullptr;
    return 0;
  }
}

int32_t AbbruchDialogWurdeAbgebrochen(void) {
  if (!g_cancel) return 0;
  // Events at most every 20 ms: a computation may ask millions of times.
  const int64_t now = plat::ClockNs();
  if (now - g_lastPumpNs >= 20000000) {
    g_lastPumpNs = now;
    QCoreApplication::processEvents(g_cancel->shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (!g_cancel) return 0;  // ended from inside an event
  }
  if (!g_cancel->shown && Seconds() - g_cancel->startTime >= 2) {
    try {
      DisableOthers();
      g_cancel->Create();
    } catch (...) {
      // No window: the computation goes on without one, and the user is told.
      EnableOthers();
      delete g_cancel;
      g_cancel = nullptr;
      kq_error("Vnit\xF8n\xED chyba: okno p\xF8" "eru\x9A" "en\xED v\xFDpo\xE8tu", 0, 0, __FILE__, __LINE__);
      return 0;
    }
  }
  return g_cancel->cancelled ? 1 : 0;
}

int32_t BeendeAbbruchDialog(void) {
  if (!g_cancel) return 0;
  CAbbruchDlg* d = g_cancel;
  g_cancel = nullptr;
  EnableOthers();
  delete d;
  return 1;
}

}  // extern "C"
