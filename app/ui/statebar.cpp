// The state bar and the undo bar of the main window.
#include "app/ui/statebar.h"

#include "shell/eventgate.h"
#include "shell/panelport.h"
#include "shell/statustexts.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QToolButton>

namespace {

// Keeps the main window's state bar and undo bar in step with the shell and turns clicks on them
// into keys. The state bar polls ShellStatus from a timer, and its setters compare with the last
// value so that unchanged ticks mostly leave the widgets alone. Clicks on its fields leave as key
// codes through the sink or the event gate, while the attribute button switches the database link
// itself. The undo bar is not polled: once installed as the undo state port it is told of changes,
// and its actions inject Ctrl+Z and Ctrl+Y. Shell texts arrive in the OEM code page and are
// converted just before display.
QString Show(const std::string& oem) { return QString::fromStdString(plat::OemToUtf8(oem)); }

std::string MsgOem(int16_t n) { return MsgTextTrimmed(n); }

constexpr int16_t kMsgAttribDefault = 2273, kMsgAttribOn = 2215, kMsgAttribOff = 2216;
// The commands the fields open (through the global keys).
constexpr int16_t kFieldKeys[4] = {9002, 9004, 9005, 9003};
// The index ties the four arrays and texts_ together: 0 layer, 1 scale, 2 line type, 3 set. The
// key codes are not in ascending order, so a field must be moved in all of them at once.
const char* const kFieldNames[4] = {"SBLayer", "SBMeasure", "SBLine", "SBSet"};
const char* const kFieldCaptions[4] = {"Fólie", "Měřítko", "Typ čáry", "Set"};
// UTF-8, unlike the OEM texts from the shell, so it must not go through Show.
const char* const kNoSet = "Žádný set";  // resource 64915
// Ctrl+Z and Ctrl+Y: virtual keys 90 and 89 with the Ctrl flag.
constexpr uint16_t kVkZ = 90, kVkY = 89;


QPixmap Swatch(QColor c) {
  QPixmap p(20, 12);
  p.fill(c);
  return p;
}

}  // namespace

TStateBar::TStateBar(QWidget* parent, TKeySink sink) : QToolBar(QString::fromUtf8("Stavový řádek"), parent), sink_(std::move(sink)) {
  setObjectName("QXDBState");
  gauge_ = new QProgressBar(this);
  gauge_->setObjectName("GaugeUsed");
  gauge_->setRange(0, 100);
  gauge_->setValue(0);
  gauge_->setTextVisible(false);
  gauge_->setMaximumWidth(60);
  addWidget(gauge_);
  attrib_ = new QToolButton(this);
  attrib_->setObjectName("QXBAttrib");
  attrib_->setText(QString::fromUtf8("Parametry"));
  attrib_->setCheckable(true);
  attrib_->setFixedWidth(90);
  // clicked comes from the user and not from setChecked, so SetAttribState can set the button
  // without calling ToggleAttrib again.
  connect(attrib_, &QToolButton::clicked, this, [this] { ToggleAttrib(); });
  addWidget(attrib_);
  swatch_ = new QLabel(this);
  swatch_->setObjectName("ImgLayer");
  swatch_->setPixmap(Swatch(layerColour_));
  for (int i = 0; i < 4; ++i) {
    if (i == 0) addWidget(swatch_);
    auto* b = new QToolButton(this);
    b->setObjectName(kFieldNames[i]);
    b->setText(QString::fromUtf8(kFieldCaptions[i]));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A fixed size: new texts never resize the dock and the work window.
    b->setFixedWidth(90);
    // Captured by value, so each button keeps its own code after the loop has moved on.
    const int16_t code = kFieldKeys[i];
    connect(b, &QToolButton::clicked, this, [this, code] { Key(code); });
    addWidget(b);
    fields_[i] = b;
  }
  // Sets only the kept text; the button shows its caption until the first SetSetText.
  texts_[3] = kNoSet;
  connect(&timer_, &QTimer::timeout, this, [this] { Follow(); });
  // Follow runs about 20 times a second while the event loop runs.
  timer_.start(50);
}

void TStateBar::Key(int16_t code) {
  // A sink given to the constructor takes every key; without a sink and without a gate the key is
  // dropped.
  if (sink_) sink_(code);
  else if (TEventGate* g = EventGate()) g->PutKeyCode(code);
}

QColor TStateBar::GaugeColour() const {
  // Tested from the top down: 89 is blue, 90 to 94 purple, 95 and above red.
  if (gaugeValue_ >= 95) return QColor(255, 0, 0);
  if (gaugeValue_ >= 90) return QColor(128, 0, 128);
  return QColor(0, 0, 128);
}

void TStateBar::SetGauge(uint8_t value) {
  if (value == gaugeValue_) return;
  gaugeValue_ = value;
  // The bar stops at 100 while gaugeValue_ keeps the raw value: 120 shows as a full red bar.
  gauge_->setValue(std::min<int>(value, 100));
  QPalette p = gauge_->palette();
  p.setColor(QPalette::Highlight, GaugeColour());
  gauge_->setPalette(p);
  // Paints at once instead of waiting for the event loop.
  gauge_->repaint();
}

// Compares the raw OEM text, so an unchanged field costs neither a conversion nor a repaint on
// each tick.
void TStateBar::SetField(int i, std::string& kept, const std::string& text) {
  if (kept == text) return;
  kept = text;
  fields_[i]->setText(Show(text));
}

void TStateBar::SetLayerText(const std::string& text) { SetField(0, texts_[0], text); }
void TStateBar::SetScaleText(const std::string& text) { SetField(1, texts_[1], text); }
void TStateBar::SetLineTypeText(const std::string& text) { SetField(2, texts_[2], text); }
void TStateBar::SetSetText(const std::string& text) {
  // Compared with the stored text as it is; an empty one stands for no set.
  if (text == texts_[3]) return;
  texts_[3] = text.empty() ? std::string(kNoSet) : text;
  fields_[3]->setText(text.empty() ? QString::fromUtf8(kNoSet) : Show(text));
}

void TStateBar::SetLayerColor(QColor c) {
  if (c == layerColour_) return;
  layerColour_ = c;
  swatch_->setPixmap(Swatch(c));
}

QString TStateBar::AttribHint(bool on) const {
  const QString name = Show(attribName_);
  return on ? QString::fromUtf8("Atribut \"%1\" není přiřazen").arg(name)
            : QString::fromUtf8("Atribut \"%1\" přiřazen").arg(name);
}

// Changes the display only; the link setting itself is written by ToggleAttrib.
void TStateBar::SetAttribState(bool on) {
  attribOn_ = on;
  attrib_->setChecked(on);
  attrib_->setToolTip(AttribHint(on));
}

// An empty name falls back to the default text, which Refresh loads, so Refresh has to run first
// for the fallback to have a text.
void TStateBar::SetAttribName(const std::string& name) {
  attribName_ = name.empty() ? defaultAttrib_ : name;
  attrib_->setText(Show(attribName_));
}

void TStateBar::ToggleAttrib() {
  // The new state is derived from the link setting, not from the button, whose check mark the
  // click has already flipped. SetAttribState then brings the two together.
  const bool on = DbLinkAuto() == 0;
  DbLinkAutoSet(on ? 1 : 0);
  InfoMsg(on ? kMsgAttribOn : kMsgAttribOff);
  SetAttribState(on);
}

void TStateBar::Refresh() {
  defaultAttrib_ = MsgOem(kMsgAttribDefault);
  attribName_ = defaultAttrib_;
  attrib_->setToolTip(Show(MsgOem(kMsgAttribOn)));
  // Takes over the current link setting without changing it or showing a message.
  attrib_->setChecked(attribOn_ = DbLinkAuto() != 0);
}

void TStateBar::Follow() {
  const TShellStatus& s = ShellStatus();
  // An empty layer, scale or line text leaves the field as it is. The set text is passed on even
  // when empty, because there empty means that no set is active.
  if (!s.layer.empty()) SetLayerText(s.layer);
  if (!s.measure.empty()) SetScaleText(s.measure);
  if (!s.line.empty()) SetLineTypeText(s.line);
  SetSetText(s.set);
  SetLayerColor(QColor::fromRgb(QRgb(s.layerColour)));
  SetGauge(s.gauge);
}

// ---- The undo bar -----------------------------------------------------------------

TUndoBar::TUndoBar(QToolBar* bar, QAction* undoItem, QAction* redoItem, TKeyInject inject)
    : QObject(bar), undoItem_(undoItem), redoItem_(redoItem), inject_(std::move(inject)) {
  // Looked up by object name; a bar without such an action gives null, which the code below allows
  // for.
  undo_ = bar->findChild<QAction*>("SBUndo");
  redo_ = bar->findChild<QAction*>("SBRedo");
  if (!inject_) inject_ = [](uint16_t vk, uint8_t shift) {
      if (TEventGate* g = EventGate()) g->InjectKey(vk, shift);
    };
  for (QAction* a : {undo_, undoItem_})
    if (a) {
      // Both the bar's action and the menu item start disabled until the undo state is reported.
      a->setEnabled(false);
      connect(a, &QAction::triggered, this, [this] { inject_(kVkZ, kShiftCtrl); });
    }
  for (QAction* a : {redo_, redoItem_})
    if (a) {
      a->setEnabled(false);
      connect(a, &QAction::triggered, this, [this] { inject_(kVkY, kShiftCtrl); });
    }
}

// Clears the port so that no later state change is sent to a destroyed object.
TUndoBar::~TUndoBar() { UndoSetStatePort(nullptr); }

void TUndoBar::Install() { UndoSetStatePort(this); }

void TUndoBar::SetUndoEnabled(bool on) {
  // The flag stands for the bar's action and the menu item together, so both must be changed only
  // here.
  if (on == undoOn_) return;
  undoOn_ = on;
  if (undo_) undo_->setEnabled(on);
  if (undoItem_) undoItem_->setEnabled(on);
}

void TUndoBar::SetRedoEnabled(bool on) {
  if (on == redoOn_) return;
  redoOn_ = on;
  if (redo_) redo_->setEnabled(on);
  if (redoItem_) redoItem_->setEnabled(on);
}

void TUndoBar::SetHint(QAction* a, std::string& kept, const std::string& oem) {
  if (oem == kept) return;
  // The text is kept even when the bar lacks the action. Only the bar's actions get hints, not the
  // menu items.
  kept = oem;
  // An empty text shows no tool tip at all.
  if (a) a->setToolTip(oem.empty() ? QString() : Show(oem));
}

void TUndoBar::SetUndoHint(const std::string& oem) { SetHint(undo_, undoHint_, oem); }
void TUndoBar::SetRedoHint(const std::string& oem) { SetHint(redo_, redoHint_, oem); }

// Called through the port set by Install; each part is compared with its kept value, so repeated
// reports of the same state change nothing.
void TUndoBar::UndoStateChanged(bool canUndo, bool canRedo, PCStr undoLabel, PCStr redoLabel) {
  SetUndoEnabled(canUndo);
  SetRedoEnabled(canRedo);
  SetUndoHint(StrStd(undoLabel));
  SetRedoHint(StrStd(redoLabel));
}
