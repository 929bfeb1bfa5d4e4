// The library frame: the one application object (set up when the library
// is loaded, released when it is unloaded), the start-up window, the texts
// and paths entries (designcore's, forwarded), the display unit and the
// connection entries through which designconn reaches a running dialog.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <set>
#include <string>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/frame/massunit.h"
#include "design/dialogs/include/designdlg.h"
#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "libs/designcore/include/designlibs.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

// designcore's own entries of the names this library answers as well.
template <class F>
F Core(const char* name) {
  return reinterpret_cast<F>(dc_bind(dclib::kDesignCore, name));
}

// The start-up window: the host's picture, or the family's panel with the
// text right-aligned to x = 437 at y = 136, bold, 24 pixels.
class CStartupDlg : public QWidget {
 public:
  CStartupDlg(const QString& text, const QImage* picture)
      : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint), text_(text) {
    if (picture && !picture->isNull()) picture_ = *picture;
    setObjectName("designdlg129");
    resize(picture_.isNull() ? QSize(456, 180) : picture_.size());
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!picture_.isNull()) {
      p.drawImage(0, 0, picture_);
      return;
    }
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(70, 110, 160));
    g.setColorAt(1, QColor(210, 225, 240));
    p.fillRect(rect(), g);
    QFont f(DesignText(62003));
    f.setBold(true);
    f.setPixelSize(24);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 136, 437, 40), Qt::AlignRight | Qt::AlignTop, text_);
  }

 private:
  QString text_;
  QImage picture_;
};

struct CDesignDlgApp {
  std::string programFolder;
  int32_t product = 0;
  int32_t displayUnit = 1;
  CStartupDlg* startup = nullptr;
  // What the unload frees in the libraries beside this one, bound when the
  // library is loaded (they are loaded before it; at the process's exit
  // nothing may be looked up any more).
  using Free = int32_t (*)();
  Free freeWindows = nullptr, freeDormers = nullptr, invalidateRoofs = nullptr, freeStairTextures = nullptr;

  CDesignDlgApp();
  ~CDesignDlgApp();
};

// The connection entries' table: one address for the library's lifetime.
const LmConDialogCallbacks kCallbacks = {
    reinterpret_cast<decltype(LmConDialogCallbacks::JoinDialog)>(&JoinDialog),
    reinterpret_cast<decltype(LmConDialogCallbacks::SetData)>(&SetData),
    reinterpret_cast<decltype(LmConDialogCallbacks::GetData)>(&GetData), &ExternalDlgClosed};

using CancelTable = void*[3];
CancelTable kCancelCallbacks = {reinterpret_cast<void*>(&ZeigeAbbruchDialog),
                                reinterpret_cast<void*>(&BeendeAbbruchDialog),
                                reinterpret_cast<void*>(&AbbruchDialogWurdeAbgebrochen)};

// An entry of a design library loaded beside this one (null when it is not
// there; dc_bind logs that once).
template <class F>
F Beside(const char* library, const char* entry) {
  return reinterpret_cast<F>(dc_bind(library, entry));
}

CDesignDlgApp::CDesignDlgApp() {
  programFolder = plat::ProgramFolder();
  while (programFolder.size() > 1 && programFolder.back() == '/') programFolder.pop_back();
  // The roof kernel shows its long computations through the cancel window.
  if (auto set = Beside<int32_t (*)(void*)>(dclib::kRoofGen, "Dach32SetzeAbbruchCallBacks"))
    set(static_cast<void*>(kCancelCallbacks));
  freeWindows = Beside<Free>(dclib::kFitout, "FensterFreeAll");
  freeDormers = Beside<Free>(dclib::kRoofGen, "GaubenFreeAll");
  invalidateRoofs = Beside<Free>(dclib::kRoofGen, "Dach32InvalidiereGenerelles");
  freeStairTextures = Beside<Free>(dclib::kFitout, "Treppen32FreeTexture");
  lmConAddDialogCallbacks(101, 1000, &kCallbacks);
}

CDesignDlgApp::~CDesignDlgApp() {
  if (qApp) delete startup;  // without the toolkit the window is gone already
  startup = nullptr;
  for (Free f : {freeWindows, freeDormers, invalidateRoofs, freeStairTextures})
    if (f) f();
  lmConRemoveDialogCallbacks(&kCallbacks);
}

CDesignDlgApp& App() {
  static CDesignDlgApp app;
  return app;
}
// Made when the library is loaded, not at its first use.
[[maybe_unused]] CDesignDlgApp& g_loaded = App();

// The dialogs alive now: the connection entries take only these.
std::set<const void*>& LiveDialogs() {
  static std::set<const void*> s;
  return s;
}
CDesignDialog* Known(void* dialog) {
  return LiveDialogs().count(dialog) ? static_cast<CDesignDialog*>(dialog) : nullptr;
}

}  // namespace

int32_t DesignDisplayUnit() { return App().displayUnit; }
void DesignDialogBorn(CDesignDialog* d) { LiveDialogs().insert(d); }
void DesignDialogGone(CDesignDialog* d) { LiveDialogs().erase(d); }

extern "C" {

int32_t ShowStartup(int32_t show, int32_t product, const char* text, const char* iniPath, const char* helpPath,
                    void* picture) {
  try {
    App().product = product;
    dc_set_startup(product, iniPath, helpPath);
    if (show && !App().startup && qApp) {
      App().startup = new CStartupDlg(QString::fromStdString(plat::AnsiToUtf8(text ? text : "")),
                                      static_cast<const QImage*>(picture));
      App().startup->show();
      App().startup->repaint();
    } else if (!show && App().startup) {
      delete App().startup;
      App().startup = nullptr;
    }
  } catch (...) {
  }
  return 1;
}

const char* LoadStringID(int32_t id) {
  static auto f = Core<const char* (*)(int32_t)>("LoadStringID");
  return f ? f(id) : "";
}
const char* LoadStrID_n(int32_t id, int32_t n) {
  static auto f = Core<const char* (*)(int32_t, int32_t)>("LoadStrID_n");
  return f ? f(id, n) : "";
}
const char* GetIniPath(void) {
  static auto f = Core<const char* (*)()>("GetIniPath");
  return f ? f() : "";
}
const char* GetHelpPath(void) {
  static auto f = Core<const char* (*)()>("GetHelpPath");
  return f ? f() : "";
}
int32_t GetParvoTyp(void) {
  static auto f = Core<int32_t (*)()>("GetParvoTyp");
  return f ? f() : 0;
}

int32_t FilterDllMsg(void*) { return 0; }
void ProcessDllIdle(void) {}

int32_t DialogSetzeMassEinheit(int32_t unit) {
  App().displayUnit = unit;
  return 1;
}

int32_t JoinDialog(void* dialog, void* pageWindow, void* icon, int32_t select, int32_t exclusive) {
  try {
    CDesignDialog* d = Known(dialog);
    return d ? d->JoinDialog(static_cast<QWidget*>(pageWindow), icon, select, exclusive) : 0;
  } catch (...) {
    return 0;
  }
}
int32_t SetData(void* dialog, uint32_t zero, uint32_t part, const void* value) {
  try {
    CDesignDialog* d = Known(dialog);
    return d ? d->SetData(zero, part, value) : 0;
  } catch (...) {
    return 0;
  }
}
int32_t GetData(void* dialog, uint32_t zero, uint32_t part, void* value) {
  try {
    CDesignDialog* d = Known(dialog);
    return d ? d->GetData(zero, part, value) : 0;
  } catch (...) {
    return 0;
  }
}
int32_t ExternalDlgClosed(void* dialog, int32_t ok) {
  CDesignDialog* d = Known(dialog);
  if (!d) return 0;
  d->PostClose(ok);
  return 1;
}

}  // extern "C"
