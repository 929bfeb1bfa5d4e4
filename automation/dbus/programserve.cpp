// The drawing program as an automation server: the switches, the main
// window behind IQxApplication and the bus server's start.
#include "automation/dbus/programserve.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "shell/dwgload.h"
#include "shell/eventgate.h"
#include "automation/application.h"
#include "automation/comserver.h"
#include "automation/dbus/bridge.h"
#include "automation/qxobjects.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

// The view menu's items of bars 1..7.
const char* const kBarItems[8] = {"", "MIToolBar", "MINavBar", "MICoordBar", "MIStateBar",
                                  "MISwitchesBar", "MIContextBar", "MIUndoRedo"};

QString Caption(const QAction* a) { return a->text().remove(QLatin1Char('&')); }

class TMainWindowPort : public qx::IAppWindow {
 public:
  TMainWindowPort(QWidget* w, TMenuItemLookup menuItem) : w_(w), menuItem_(std::move(menuItem)) {}
  void Activate() override { W().showNormal(); }
  void Minimize() override { W().showMinimized(); }
  void BringToFront() override {
    W().raise();
    W().activateWindow();
  }
  int State() override {
    if (W().isMinimized()) return 2;
    if (W().isMaximized()) return 3;
    return 1;
  }
  void SetState(int s) override {
    if (s == 1) W().showNormal();
    if (s == 2) W().showMinimized();
    if (s == 3) W().showMaximized();
  }
  void Geometry(int& top, int& left, int& height, int& width) override {
    const QRect g = W().geometry();
    top = g.top(), left = g.left(), height = g.height(), width = g.width();
  }
  void SetGeometry(int top, int left, int height, int width) override { W().setGeometry(left, top, width, height); }
  bool BarVisible(int which) override {
    QAction* a = MenuItem(kBarItems[which]);
    return a && a->isChecked();
  }
  void SetBarVisible(int which, bool on) override {
    QAction* a = MenuItem(kBarItems[which]);
    if (a && a->isChecked() != on) a->trigger();
  }
  int IconBars(const std::string& caption, bool& visible) override {
    int n = 0;
    for (QAction* a : IconBarItems(caption)) {
      if (n++ == 0) visible = a->isChecked();
    }
    return n;
  }
  void SetIconBars(const std::string& caption, bool on) override {
    for (QAction* a : IconBarItems(caption))
      if (a->isChecked() != on) a->trigger();
  }
  void ToggleIconBars(const std::string& caption) override {
    for (QAction* a : IconBarItems(caption)) a->trigger();
  }
  void Close() override {
    QPointer<QWidget> w = w_.data();
    QTimer::singleShot(0, [w] {
      if (w) w->close();
    });
  }
  int32_t Handle() override { return int32_t(W().winId()); }
  void SetEnabled(bool on) override { W().setEnabled(on); }
  int16_t OpenDrawing(const std::string& file, bool save) override {
    const int16_t code = DwgOpenForClient(file, save);
    // The commands that ran on the drawing left are ended; the command loop
    // starts again on the new drawing (or asks for one when none opened).
    if (code == 0 || code >= 6)
      if (TEventGate* g = EventGate()) g->PutChar(3);
    return code;
  }

 private:
  QWidget& W() {
    if (!w_) aut::Fail(aut::E_FAIL, "hlavní okno už není");
    return *w_;
  }
  QAction* MenuItem(const std::string& name) {
    W();
    return menuItem_ ? menuItem_(name) : nullptr;
  }
  std::vector<QAction*> IconBarItems(const std::string& caption) {
    std::vector<QAction*> out;
    QAction* list = MenuItem("MIIconBars");
    if (!list || !list->menu()) return out;
    const QString want = QString::fromStdString(caption);
    for (QAction* a : list->menu()->actions())
      if (!a->isSeparator() && Caption(a).compare(want, Qt::CaseInsensitive) == 0) out.push_back(a);
    return out;
  }
  QPointer<QWidget> w_;
  TMenuItemLookup menuItem_;
};

TMainWindowPort* gPort = nullptr;
qx::TBusServer* gServer = nullptr;
bool gEndedByRelease = false;

// The save question of the close query: a client that quit answers it; a
// program that ends because its last client object went away keeps the
// drawing file as the client last saved it (save() is the client's way to
// keep its changes), and asks nobody, since it was started for the client.
int SaveAnswer() {
  if (gEndedByRelease) return 7;
  if (aut::LiveObjectCount() > 0 && qx::ComConnInfo().QuitByClient) return qx::ComConnInfo().SaveOnQuit ? 6 : 7;
  return 0;
}

// The end after the last client object went away. A dialog the program
// shows runs a loop of its own, above all the start assistant, which is up
// while no drawing is open (also after a client opened one in its place):
// the main window's close would wait behind it for good. Every such dialog
// is closed as if cancelled, and the program is told to ask nothing more,
// before the main window is closed.
void EndForLastRelease(const QPointer<QWidget>& w) {
  SetEndingWithoutQuestions(true);
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    if (QApplication::activeModalWidget() == modal) modal->hide();
  }
  if (w) w->close();
}

}  // namespace

int AutomationSwitches(int& argc, char** argv, bool& serve) {
  serve = false;
  int out = 1;
  int code = -1;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--automation") == 0) {
      serve = true;
      continue;
    }
    if (std::strcmp(a, "/regserver") == 0 || std::strcmp(a, "/unregserver") == 0) {
      std::string error;
      const bool reg = a[1] == 'r';
      const bool ok = reg ? qx::WriteActivationFile(plat::NativePath(plat::ProgramFolder()) + "archdesk", error) : qx::RemoveActivationFile(error);
      if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
      // Only the registration reports its failure.
      code = ok || !reg ? 0 : 1;
      continue;
    }
    argv[out++] = argv[i];
  }
  argc = out;
  argv[argc] = nullptr;
  return code;
}

void AutomationServeMainWindow(QWidget* form, TMenuItemLookup menuItem) {
  aut::UnregisterAllClasses();
  qx::RegisterVelmarClasses();
  qx::InstallKernelHooks();
  gPort = new TMainWindowPort(form, std::move(menuItem));
  qx::SetAppWindow(gPort);
  SetSaveQuestionAnswer(&SaveAnswer);
  gServer = new qx::TBusServer;
  qx::TBridgeOptions o;
  QPointer<QWidget> w = form;
  o.onLastRelease = [w] {
    gEndedByRelease = true;
    QTimer::singleShot(0, [w] { EndForLastRelease(w); });
  };
  std::string error;
  if (!gServer->Start(o, error)) {
    std::fprintf(stderr, "automatizace: %s\n", error.c_str());
    return;
  }
  // The line scripts and clients wait for before they call: it stays as it
  // was, a marker rather than a sentence.
  std::printf("automation: serving org.archdesk.Velmar32\n");
  std::fflush(stdout);
}
