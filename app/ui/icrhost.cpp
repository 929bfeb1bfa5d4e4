// The handwriting recognition link over Qt.
#include "app/ui/icrhost.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/icrlink.h"
#include "shell/shelltexts.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

namespace {


// The wait dialog of a slow start.
class TIcrLimit : public QDialog {
 public:
  explicit TIcrLimit(QWidget* parent) : QDialog(parent) {
    setObjectName("TIcrLimit");
    setWindowTitle(QString::fromUtf8("Velmar - definice písma"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Definice písma je inicializována ..."), this));
    auto* cancel = new QPushButton(QString::fromUtf8("Storno"), this);
    cancel->setObjectName("Storno");
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelled = true; });
  }
  bool cancelled = false;
};

class TQtIcrHost : public QObject, public IIcrHost {
 public:
  explicit TQtIcrHost(QMainWindow* form) : form_(form) {}
  void PumpEvents(int) override { QApplication::processEvents(QEventLoop::AllEvents, 20); }
  bool QuitRequested() override { return false; }
  void ShowWaitDialog() override {
    if (!dialog_) dialog_ = new TIcrLimit(form_);
    dialog_->show();
  }
  bool WaitDialogShown() override { return dialog_ && dialog_->isVisible(); }
  bool WaitDialogCancelled() override { return dialog_ && dialog_->cancelled; }
  void HideWaitDialog() override {
    delete dialog_;
    dialog_ = nullptr;
  }
  // Kept for the item, which is made after the start.
  void RecognitionSwitched(bool on) override {
    switchedOn = on;
    if (item) item->setChecked(on);
  }
  int64_t TickMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

  // Minimise and restore hide and show the recognition while it is on;
  // activation is passed on.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == form_ && e->type() == QEvent::WindowStateChange) {
      if (form_->isMinimized() && item && item->isChecked()) {
        IcrNotifyCode4(1);
        hiddenByMinimise_ = true;
      } else if (!form_->isMinimized() && hiddenByMinimise_) {
        IcrNotifyCode4(0);
        hiddenByMinimise_ = false;
      }
    } else if (o == form_ && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)) {
      IcrNotifyActive(e->type() == QEvent::WindowActivate ? 1 : 0);
    }
    return false;
  }

  QAction* item = nullptr;
  bool switchedOn = false;
  QTimer poll;

 private:
  QMainWindow* form_;
  TIcrLimit* dialog_ = nullptr;
  bool hiddenByMinimise_ = false;
};

TQtIcrHost* g_host = nullptr;

std::string Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

void ErrorBox(const std::string& text) {
  plat::MessageBox(text, Res(kResShellCaption), plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

void IcrLinkStart(QMainWindow* form, QMenu* menu) {
  const std::string program = IcrProgramPath(::ProgramFolder());
  if (program.empty() || !form) return;
  g_host = new TQtIcrHost(form);
  IcrSetHost(g_host);
  const std::string folder = ::ProgramFolder() + "Icr\\";
  std::string error;
  bool ok;
  if (std::filesystem::is_directory(plat::OsPath(folder))) {
    std::string help;
    GetResourceString(kResIcrHelpFile, help);
    const std::vector<std::string> args = {"/qx96", "/hlp=" + ::ProgramFolder() + help,
                                           "/ini=" + MainIniFileName(), "/icr=" + folder};
    ok = IcrStart(program, uint32_t(form->winId()), args, error);
  } else {
    ErrorBox(FormatResText(Res(kResFolderNotFound), {folder}));
    ok = IcrStart({}, 0, {}, error);
  }
  if (!ok && !error.empty()) ErrorBox(error);
  if (!ok) return;
  form->installEventFilter(g_host);
  if (menu) {
    g_host->item = menu->addAction(QString::fromUtf8("&Rozpoznávání písma"));
    g_host->item->setObjectName("miSchrifterkennung");
    g_host->item->setCheckable(true);
    g_host->item->setChecked(g_host->switchedOn);
    QObject::connect(g_host->item, &QAction::triggered, g_host, [] { IcrNotifyCode4(0); });
  }
  QObject::connect(&g_host->poll, &QTimer::timeout, g_host, [] { IcrPoll(); });
  g_host->poll.start(100);
}

void IcrLinkStop() {
  IcrClose();
  IcrSetHost(nullptr);
  delete g_host;
  g_host = nullptr;
}
