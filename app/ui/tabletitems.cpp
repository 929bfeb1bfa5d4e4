// The tablet items of the main window.

#include "app/ui/tabletitems.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QResizeEvent>

#include <memory>

#include "kernel/base/dllcase.h"
#include "shell/velmarpd.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

#include "shell/gdtcall.h"

namespace {

// Adds a tablet switch and a button assignment command to a menu and carries the tablet library's
// packets into a Qt object. The library's callback posts each packet as an event, and the object's
// event handler passes it to the tablet if one exists. Switching on creates the tablet and
// switching off destroys it, while an event filter keeps its area matched to the work widget's
// size.
const QEvent::Type kPacketEvent = QEvent::Type(QEvent::registerEventType());

// The packet message: the library's two values.
class TTabletPacketEvent : public QEvent {
 public:
  TTabletPacketEvent(uint32_t w, uintptr_t l) : QEvent(kPacketEvent), wparam(w), lparam(l) {}
  uint32_t wparam;
  uintptr_t lparam;
};

QPointer<QObject> gTarget;

// Called by the tablet library, possibly from its reader thread: only queues.
void PostPacket(uintptr_t, uint32_t w, uintptr_t l) {
  // Qt owns the posted event and deletes it after delivery, so it must come from new.
  if (QObject* t = gTarget.data()) QCoreApplication::postEvent(t, new TTabletPacketEvent(w, l));
}

class TTabletItems : public QObject {
 public:
  TTabletItems(QMainWindow* form, TEventGate& gate, QWidget* work, std::string ini)
      : QObject(form), form_(form), input_(gate), work_(work), ini_(std::move(ini)) {
    gTarget = this;
    if (work_) work_->installEventFilter(this);
  }
  ~TTabletItems() override {
    Off();
    if (gTarget == this) gTarget = nullptr;
  }

  // Qt has already flipped the tick when this runs, so every path sets it to the real state;
  // setChecked does not emit triggered again.
  void Digitizer(QAction* item) {
    if (tablet_) {
      Off();
      item->setChecked(false);
      return;
    }
    tablet_ = std::make_unique<TVelmarPD>(input_, ini_, [](float x, float y, float& sx, float& sy) {
      TransformPoint(x, y, sx, sy);
    });
    tablet_->SetWindow(uintptr_t(form_->winId()));
    tablet_->SetPacketSink(&PostPacket);
    Area();
    if (tablet_->Enable()) {
      SetProgramTablet(tablet_.get());
      item->setChecked(true);
      return;
    }
    // Copied before the reset destroys the tablet that reports it.
    const std::string why = tablet_->Error();
    tablet_.reset();
    item->setChecked(false);
    if (!why.empty()) plat::MessageBox(why, plat::Utf8ToAnsi("Digitizér"), plat::MB_OK | plat::MB_ICONERROR);
  }

  void Buttons() {
    if (!btn_) {
      btn_ = std::make_unique<TBtn_DLL>();
      if (!btn_->Load("padbtn.dll")) {
        // Dropping the failed object makes the next click try the load again.
        btn_.reset();
        return;
      }
    }
    if (btn_->ButtonDlg(ini_, "Digitizer") == 1 && tablet_) tablet_->LoadButtonMap();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == kPacketEvent) {
      auto* p = static_cast<TTabletPacketEvent*>(e);
      // A packet queued before switching off can arrive when the tablet is gone; it is then
      // dropped.
      if (tablet_) tablet_->HandlePacket(p->wparam, p->lparam);
      return true;
    }
    return QObject::event(e);
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == work_ && e->type() == QEvent::Resize) Area();
    // False lets the work widget still handle its own resize.
    return false;
  }

 private:
  void Area() {
    if (!tablet_ || !work_) return;
    const int w = work_->width(), h = work_->height();
    // The corners are inclusive: an 800 x 600 widget gives 0, 0, 799, 599, with a height of 600.
    tablet_->SetArea(0, 0, w - 1, h - 1);
    tablet_->SetHeight(h);
  }
  void Off() {
    // Deregistered before the reset, so the program never keeps a pointer to a destroyed tablet.
    if (ProgramTablet() == tablet_.get()) SetProgramTablet(nullptr);
    tablet_.reset();
  }

  QMainWindow* form_;
  TGatePdInput input_;
  QWidget* work_;
  std::string ini_;
  std::unique_ptr<TVelmarPD> tablet_;
  std::unique_ptr<TBtn_DLL> btn_;
};

}  // namespace

void TabletItemsInstall(QMainWindow* form, QMenu* menu, TEventGate& gate, QWidget* workWidget,
                        const std::string& iniFile) {
  auto* items = new TTabletItems(form, gate, workWidget, iniFile);
  QAction* sep = menu->addSeparator();
  sep->setObjectName("N38");
  QAction* dig = menu->addAction(QString::fromUtf8("&Digitizér"));
  dig->setObjectName("miDigitizer");
  dig->setCheckable(true);
  QObject::connect(dig, &QAction::triggered, items, [items, dig] { items->Digitizer(dig); });
  QAction* keys = menu->addAction(QString::fromUtf8("Tlačítka &digitizéru..."));
  keys->setObjectName("miTastenbelegung");
  QObject::connect(keys, &QAction::triggered, items, [items] { items->Buttons(); });
  const bool tablet = plat::FileExists(DllPathFor("tabletdev.dll"));
  const bool buttons = plat::FileExists(DllPathFor("padbtn.dll"));
  sep->setVisible(tablet);
  dig->setVisible(tablet);
  // With only padbtn.dll present, all three entries stay hidden.
  keys->setVisible(tablet && buttons);
}
