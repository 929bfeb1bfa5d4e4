// The switches bar of the main window.
#include "app/ui/switchbar.h"

#include <string>

#include "shell/eventgate.h"
#include "shell/fnkeys.h"
#include "shell/icrlink.h"
#include "shell/kernelcmds.h"
#include "shell/statustexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QFontMetrics>
#include <QMenu>
#include <QToolButton>

namespace {

struct TSwitchDef {
  const char* name;
  const char* caption;
  int16_t ident;
};
constexpr TSwitchDef kDefs[TSwitchesBar::kCount] = {
    {"QXBZAK", "ZAK", 6634},     {"QXBSnap", "S", 6636},    {"QXBWall", "W", 151},
    {"QXBOMode", "O", 6640},     {"QXBGeoPara", "G", 6670}, {"QXBLSearch", "F", 6642},
    {"QXBHatch", "Š", 6644},     {"QXBFill", "V", 6646},    {"QXBICR", "ICR", 6746},
};

// The key codes the clicks queue (handled by the global keys).
constexpr int16_t kKeyEsc = 27, kKeyEnter = 13, kKeyWall = 528, kKeySnap = 531, kKeyOMode = 515,
                  kKeyLSearch = 571, kKeyHatch = 9000, kKeyFill = 9001, kKeyDirection = 8060;
// Key-bar menus that show a switch on one of their keys.
constexpr int16_t kMenuWall = 34, kMenuZak = 14, kMenuDisplay = 440;
constexpr int16_t kMsgLSearchOn = 542, kMsgLSearchOff = 543,
                  kMsgFillOn = 6591, kMsgFillOff = 6592, kMsgZakKeyOff = 3281, kMsgZakKeyOn = 6275;

QString MsgText(int16_t n) { return QString::fromStdString(plat::OemToUtf8(MsgTextTrimmed(n))); }

// Key slot's down flag of a menu shown on the key bar: set (or inverted) and
// the bar rebuilt; nothing while another menu is shown.
void KeySlotDown(int16_t menu, int slot, bool invert, bool on = false) {
  TFnKeyBar& k = FnKeyBar();
  if (k.menuNumber != menu) return;
  TFnKeySlot& s = k.slot[slot];
  s.on = invert ? !s.on : on;
  s.changed = true;
  RebuildKeyBar();
}

}  // namespace

TSwitchesBar::TSwitchesBar(QWidget* parent, TKeySink sink) : QToolBar(QString::fromUtf8("Přepínače"), parent), sink_(std::move(sink)) {
  setObjectName("QXDBSwitches");
  for (int i = 0; i < kCount; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(kDefs[i].name);
    b->setText(QString::fromUtf8(kDefs[i].caption));
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setToolTip(MsgText(kDefs[i].ident));
    connect(b, &QToolButton::clicked, this, [this, i] { Clicked(i); });
    QAction* a = addWidget(b);
    a->setObjectName(QString::fromLatin1(kDefs[i].name) + "Action");
    buttons_[i] = b;
  }
  // The handwriting button stays hidden until the recognition is present.
  actions()[kIcr]->setVisible(false);
}

TSwitchesBar::~TSwitchesBar() {
  if (DbSwitchBarPort() == this) DbSwitchBarSetPort(nullptr);
}

void TSwitchesBar::Install() { DbSwitchBarSetPort(this); }

int16_t TSwitchesBar::Ident(int sw) { return kDefs[sw].ident; }

void TSwitchesBar::Set(int sw, bool on) {
  if (shown_[sw] == on) return;
  shown_[sw] = on;
  QToolButton* b = buttons_[sw];
  b->setChecked(on);
  b->setToolTip(MsgText(int16_t(kDefs[sw].ident + (on ? 1 : 0))));
}

// The Architektura menu serves the wall mode: it is open while the mode is on.
void TSwitchesBar::SetZak(bool on) {
  Set(kZak, on);
  if (QWidget* w = window())
    if (auto* menu = w->findChild<QMenu*>("MnuArchitekt")) menu->menuAction()->setEnabled(on);
}
void TSwitchesBar::SetSnap(bool on) { Set(kSnap, on); }
void TSwitchesBar::SetWall(bool on) {
  KeySlotDown(kMenuWall, 1, false, on);
  Set(kWall, on);
}
void TSwitchesBar::SetOMode(bool on) { Set(kOMode, on); }
void TSwitchesBar::SetLSearch(bool on) { Set(kLSearch, on); }
void TSwitchesBar::SetHatch(bool on) { Set(kHatch, on); }
void TSwitchesBar::SetFill(bool on) { Set(kFill, on); }
void TSwitchesBar::SetGeoPara(bool on) { Set(kGeoPara, on); }
void TSwitchesBar::SetIcr(bool on) { Set(kIcr, on); }

void TSwitchesBar::ShowIcrButton(bool visible) {
  if (icrVisible_ == visible) return;
  icrVisible_ = visible;
  actions()[kIcr]->setVisible(visible);
}

void TSwitchesBar::ShowSwitches() {
  TLyrRec l;
  if (GetCurrentLyr(l)) SetSnap(l.snapgrid != 0);
  if (TOpenDrawing* d = Dwg()) {
    SetWall(d->doubleLineMode == 1);
    SetOMode(d->oMode != 0);
    SetHatch(d->hatchDisplay != 0);
    SetFill(d->fillDisplay != 0);
  }
  if (KernelGlobals) SetLSearch(KernelGlobals->PickAllLayers != 0);
}

void TSwitchesBar::ShowSetName() { ::ShowSetName(); }

void TSwitchesBar::Refresh() {
  for (int i = 0; i < kCount; ++i) buttons_[i]->setToolTip(MsgText(int16_t(kDefs[i].ident + (shown_[i] ? 1 : 0))));
  buttons_[kZak]->setEnabled(true);
  if (KernelGlobals) {
    shown_[kGeoPara] = KernelGlobals->UserDirOn != 0;
    buttons_[kGeoPara]->setChecked(shown_[kGeoPara]);
  }
}

void TSwitchesBar::Key(int16_t code) {
  if (sink_) sink_(code);
  else if (TEventGate* g = EventGate()) g->PutKeyCode(code);
}

int16_t TSwitchesBar::ToggleZak() {
  TOpenDrawing* d = Dwg();
  if (!d) return -1;
  const bool on = d->zak == 0;
  // The kernel refuses (message 2177) while the root command is busy, and
  // calls SetZak and shows 2171 / 2170 when it switches.
  if ((on ? EnsureZakOn() : EnsureZakOff()) <= 0) return -1;
  if (FnKeyBar().menuNumber == kMenuZak) {
    SetFunctionKeyMsg(13, on ? kMsgZakKeyOn : kMsgZakKeyOff, true);
    RedrawFunctionKeys();
  }
  return on ? 1 : 0;
}

void TSwitchesBar::ToggleGeoPara() {
  const bool on = !shown_[kGeoPara];
  SetGeoPara(on);
  if (!KernelGlobals) return;
  TKernelGlobals& g = *KernelGlobals;
  if (on) {
    keptCross_[0] = g.CursorArm[0];
    keptCross_[1] = g.CursorArm[1];
    Key(kKeyDirection);
    return;
  }
  // The chosen direction is dropped and the cross gets its arms back; the
  // cursor figure is drawn anew at the next move.
  g.UserDirOn = 0;
  g.UserDirAngle = 0;
  g.CursorArm[0] = keptCross_[0];
  g.CursorArm[1] = keptCross_[1];
}

void TSwitchesBar::Clicked(int sw) {
  // The button shows the switch, not the click: the kernel answers with the
  // setters.
  buttons_[sw]->setChecked(shown_[sw]);
  TOpenDrawing* d = Dwg();
  switch (sw) {
    case kWall:
      if (FnKeyBar().editMode) {
        Key(kKeyEsc);
        Key(kKeyEnter);
      }
      Key(kKeyWall);
      break;
    case kZak: ToggleZak(); break;
    case kSnap: Key(kKeySnap); break;
    case kOMode: Key(kKeyOMode); break;
    case kLSearch:
      Key(kKeyLSearch);
      if (KernelGlobals) {
        SetLSearch(KernelGlobals->PickAllLayers != 0);
        InfoMsg(KernelGlobals->PickAllLayers ? kMsgLSearchOn : kMsgLSearchOff);
      }
      break;
    case kHatch:
      Key(kKeyHatch);
      if (d) {
        SetHatch(d->hatchDisplay != 0);
        KeySlotDown(kMenuDisplay, 3, true);
        InfoMsg(d->hatchDisplay ? kMsgHatchOn : kMsgHatchOff);
      }
      break;
    case kFill:
      Key(kKeyFill);
      Key(kKeyEsc);
      if (d) {
        KeySlotDown(kMenuDisplay, 11, true);
        SetFill(d->fillDisplay != 0);
        InfoMsg(d->fillDisplay ? kMsgFillOn : kMsgFillOff);
      }
      break;
    case kGeoPara: ToggleGeoPara(); break;
    case kIcr:
      SetIcr(!shown_[kIcr]);
      IcrNotifyCode4(0);
      break;
    default: break;
  }
}
