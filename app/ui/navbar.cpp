// The navigation bar of the main window.
#include "app/ui/navbar.h"

#include <string>

#include "shell/eventgate.h"
#include "shell/panelport.h"
#include "shell/statustexts.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/expansion/redraw/quickview.h"
#include "kernel/expansion/redraw/views.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QActionGroup>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// A row's place in the table is also its button's index in buttons_. The ident does two jobs: it
// is the key code a click sends and the key by which ButtonOf finds the button.
struct TNavDef {
  const char* name;
  const char* caption;
  int16_t ident;
  int16_t hint;
  int kind;  // 0 arrow, 1 button, 2 toggle, 3 view kind (one down at a time)
};
// The order matters: SetWndToggle reaches the toggle as buttons_[5], so a row inserted before it
// must move that index too.
constexpr TNavDef kDefs[TNavBar::kButtons] = {
    {"QXNavLeft", "◀", 331, 2039, 0},     {"QXNavCenter", "●", 31, 2040, 0},
    {"QXNavRight", "▶", 333, 2041, 0},    {"QXNavUp", "▲", 328, 2038, 0},
    {"QXNavDown", "▼", 336, 2042, 0},     {"QXBWndToggle", "O", 6000, 2109, 2},
    {"QXB3DView", "S", 6052, 2133, 1},    {"QXBZoomIn", "M+", 337, 2050, 1},
    {"QXBZoomOut", "M-", 329, 2051, 1},   {"QXBOrtho", "Ortho", 385, 2043, 3},
    {"QXBPara", "Parl", 384, 2044, 3},    {"QXBPers", "Pers", 386, 2045, 3},
    {"QXBVorn", "Přední", 387, 2046, 3},  {"QXBHint", "Zadní", 388, 2047, 3},
    {"QXBLinks", "Levý", 389, 2048, 3},   {"QXBRechts", "Pravý", 390, 2049, 3},
};

// The view kinds' buttons: kind -> key code (0 none).
int16_t ViewKindIdent(int16_t kind) {
  // Kinds 2 and 4 have no button and give 0, as does a kind outside 0..8; kind 3 gives 386, the
  // "Pers" button.
  static const int16_t codes[9] = {385, 384, 0, 386, 0, 390, 389, 387, 388};
  return kind >= 0 && kind <= 8 ? codes[kind] : 0;
}

QString MsgText(int16_t n) { return QString::fromStdString(plat::OemToUtf8(MsgTextTrimmed(n))); }

constexpr uint16_t kVkF10 = 121;

}  // namespace

TNavBar::TNavBar(QWidget* parent, TKeySink sink, TKeyInject inject)
    : QToolBar(QString::fromUtf8("Navigace"), parent), sink_(std::move(sink)), inject_(std::move(inject)) {
  setObjectName("QXDBNav");
  // The gate is looked up at each key, not here, so the bar can be built before the gate exists; a
  // key typed without one is dropped.
  if (!inject_) inject_ = [](uint16_t vk, uint8_t shift) {
      if (TEventGate* g = EventGate()) g->InjectKey(vk, shift);
    };
  auto* views = new QButtonGroup(this);
  // Exclusive, so checking one view button releases the one before; SelectViewButton relies on
  // this and unchecks nothing itself.
  views->setExclusive(true);
  for (int i = 0; i < kButtons; ++i) {
    const TNavDef& d = kDefs[i];
    auto* b = new QToolButton(this);
    b->setObjectName(d.name);
    b->setText(QString::fromUtf8(d.caption));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const QString hint = MsgText(d.hint);
    if (!hint.isEmpty()) b->setToolTip(hint);
    if (d.kind >= 2) b->setCheckable(true);
    if (d.kind == 3) views->addButton(b);
    if (d.kind == 0) b->installEventFilter(this);
    const int16_t code = d.ident;
    // Qt has already flipped a checkable button when clicked arrives, so flipping it again
    // restores the state that Follow last set.
    connect(b, &QToolButton::clicked, this, [this, b, i, code] {
      // The toggles show the kernel's state, not the click.
      if (kDefs[i].kind == 2) b->setChecked(!b->isChecked());
      Key(code);
    });
    addWidget(b);
    buttons_[i] = b;
  }
  // The kernel's state is polled 20 times a second.
  connect(&timer_, &QTimer::timeout, this, [this] { Follow(); });
  timer_.start(50);
}

int16_t TNavBar::Ident(int i) { return kDefs[i].ident; }

QToolButton* TNavBar::ButtonOf(int16_t ident) const {
  for (int i = 0; i < kButtons; ++i)
    if (kDefs[i].ident == ident) return buttons_[i];
  return nullptr;
}

// A given sink replaces the gate entirely; with neither, the code is lost.
void TNavBar::Key(int16_t code) {
  if (sink_) sink_(code);
  else if (TEventGate* g = EventGate()) g->PutKeyCode(code);
}

void TNavBar::SelectViewButton(int16_t kind) {
  const int16_t ident = ViewKindIdent(kind);
  if (!ident) return;
  // setChecked emits no clicked signal, so following the kernel sends no key code back to it.
  if (QToolButton* b = ButtonOf(ident); b && !b->isChecked()) b->setChecked(true);
}

void TNavBar::SetWndToggle(bool on) {
  QToolButton* b = buttons_[5];
  if (b->isChecked() != on) b->setChecked(on);
}

// Directions 1 to 4 are right, left, down and up: 2 gives 331, the left arrow. Any other value
// clears the highlight.
void TNavBar::HighlightArrow(int16_t direction) {
  static const int16_t kArrow[5] = {0, 333, 331, 336, 328};
  QToolButton* next = direction >= 1 && direction <= 4 ? ButtonOf(kArrow[direction]) : nullptr;
  // Follow calls this at every tick; the style sheets are touched only when the arrow changes.
  if (next == highlighted_) return;
  if (highlighted_) highlighted_->setStyleSheet(QString());
  highlighted_ = next;
  if (next) next->setStyleSheet("color: rgb(255, 0, 0);");
}

void TNavBar::Follow() {
  SelectViewButton(CurrentViewKind());
  SetWndToggle(QuickViewState().panelFlag != 0);
  HighlightArrow(ShellStatus().navEdge);
}

bool TNavBar::eventFilter(QObject* watched, QEvent* e) {
  // A right click on an arrow is the exit key of the menus, not a pan.
  if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease) &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // The press is swallowed as well, but the key goes out once, on release.
    if (e->type() == QEvent::MouseButtonRelease) inject_(kVkF10, kShiftShift);
    return true;
  }
  return QToolBar::eventFilter(watched, e);
}
