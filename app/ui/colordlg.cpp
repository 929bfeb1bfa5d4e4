// The custom-colour dialog and the palette colour grid.
#include "app/ui/colordlg.h"

#include <cstdio>

#include "shell/gdtcall.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "platform/text/inifile.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QColorDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxCustom = 16;

// Slot 0 with pure red gives `ColorA=FF0000`, and slot 15, the last, gets the letter P.
std::string CustomText(int slot, const QColor& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Color%c=%02X%02X%02X", 'A' + slot, c.red(), c.green(), c.blue());
  return buf;
}

// Only the six digits after the equals sign count; the name before it is not checked.
// `ColorB=00FF80` gives 0, 255, 128. On failure c is left as it was, which Execute uses to keep
// white as the default.
bool CustomColour(const std::string& text, QColor& c) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || text.size() - eq - 1 != 6) return false;
  unsigned v = 0;
  if (std::sscanf(text.c_str() + eq + 1, "%6x", &v) != 1) return false;
  c = QColor(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255));
  return true;
}

void Paint(QWidget* w, const QColor& c) {
  // Without this a plain child widget does not fill itself with its palette's Window colour.
  w->setAutoFillBackground(true);
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
}

}  // namespace

// ---- TFrmColorDlg --------------------------------------------------------------------------

TFrmColorDlg::TFrmColorDlg(QObject* owner, const std::string& section, const std::string& ident)
    : QObject(owner), Section(section), Ident(ident) {
  Load();
}

// The colours reach the ini file only here, so changes last from run to run once the object is
// destroyed.
TFrmColorDlg::~TFrmColorDlg() { Save(); }

void TFrmColorDlg::Load() {
  custom_.clear();
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  const int n = ini.ReadInteger(Section, Ident, 0);
  for (int k = 1; k <= n; ++k) {
    std::string v = ini.ReadString(Section, std::to_string(k), "");
    // Entries beyond the sixteenth are dropped: a count of 20 keeps keys 1 to 16.
    if (int(custom_.size()) < kMaxCustom) custom_.push_back(v);
  }
}

void TFrmColorDlg::Save() {
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  ini.WriteInteger(Section, Ident, int(custom_.size()));
  for (size_t k = 0; k < custom_.size() && k < size_t(kMaxCustom); ++k)
    ini.WriteString(Section, std::to_string(k + 1), custom_[k]);
}

bool TFrmColorDlg::Execute(QWidget* parent) {
  // Qt keeps the custom colours for all its colour dialogs together, so all 16 slots are set,
  // unused or unreadable ones to white; otherwise colours from another dialog would show up here.
  for (int i = 0; i < kMaxCustom; ++i) {
    QColor c(Qt::white);
    if (i < int(custom_.size())) CustomColour(custom_[size_t(i)], c);
    QColorDialog::setCustomColor(i, c);
  }
  QColorDialog dialog(ActColor, parent);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setObjectName("ColorDialog");
  dialog_ = &dialog;
  const bool ok = dialog.exec() == QDialog::Accepted;
  // The dialog lives on the stack, so the pointer must not outlast this call.
  dialog_ = nullptr;
  if (ok) ActColor = dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
  // The custom colours: the slots that were saved, and any later slot the
  // user set (an unset slot is white).
  std::vector<std::string> list;
  int last = int(custom_.size()) - 1;
  // With two saved colours and a new one in slot 4, last becomes 4 and five entries are kept,
  // slots 2 and 3 as FFFFFF. This also happens after Cancel; only ActColor depends on OK.
  for (int i = last + 1; i < kMaxCustom; ++i)
    if (QColorDialog::customColor(i) != QColor(Qt::white)) last = i;
  for (int i = 0; i <= last; ++i) list.push_back(CustomText(i, QColorDialog::customColor(i)));
  custom_ = list;
  return ok;
}

// ---- TDlgSelectColor ------------------------------------------------------------------------

QColor DevicePaletteColor(int index) {
  // The device's own palette wins, since it decides what the user sees in the drawing.
  if (CurrentDevice()) {
    int16_t r = 0, g = 0, b = 0;
    GdtGetPaletteRgb(int16_t(index), r, g, b);
    return QColor(r & 255, g & 255, b & 255);
  }
  uint8_t r = 0, g = 0, b = 0;
  PaletteGetRGB(index, r, g, b);
  return QColor(r, g, b);
}

TDlgSelectColor::TDlgSelectColor(QWidget* parent) : TQxForm(parent) {
  setObjectName("DlgSelectColor");
  setWindowTitle(QString::fromUtf8("Barva"));
  PanelPen = new QFrame(this);
  PanelPen->setObjectName("PanelPen");
  ListBox1 = new QListWidget(PanelPen);
  ListBox1->setObjectName("ListBox1");
  (new QVBoxLayout(PanelPen))->addWidget(ListBox1);
  PanelColor = new QFrame(this);
  PanelColor->setObjectName("PanelColor");
  // Room for 16 columns and 15 rows at a step of 20, plus a margin of 5: 325 by 305.
  PanelColor->setFixedSize(16 * 20 + 5, 15 * 20 + 5);
  for (int i = 0; i < kCells; ++i) {
    auto* cell = new QFrame(PanelColor);
    cell->setObjectName(QString("Cell%1").arg(i));
    // Cell 17 is in column 1 of row 1, so its corner is at 25, 25.
    cell->setGeometry((i % 16) * 20 + 5, (i / 16) * 20 + 5, 15, 15);
    // The tag carries the palette index to eventFilter, which recognises a cell by having one.
    cell->setProperty("tag", i);
    Paint(cell, DevicePaletteColor(i));
    cell->installEventFilter(this);
    cells_[i] = cell;
  }
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Label1 = new QLabel(QString::fromUtf8("Zvolená barva:"), Panel1);
  Label1->setObjectName("Label1");
  PanelShowColor = new QFrame(Panel1);
  PanelShowColor->setObjectName("PanelShowColor");
  PanelShowColor->setFixedSize(40, 20);
  Button1 = new QPushButton("OK", Panel1);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  Button2 = new QPushButton(QString::fromUtf8("Zrušit"), Panel1);
  Button2->setObjectName("Button2");
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->addWidget(Label1);
  bottom->addWidget(PanelShowColor);
  bottom->addStretch();
  bottom->addWidget(Button1);
  bottom->addWidget(Button2);
  auto* right = new QVBoxLayout;
  right->addWidget(PanelColor);
  right->addWidget(Panel1);
  auto* all = new QHBoxLayout(this);
  all->setContentsMargins(0, 0, 0, 0);
  all->addWidget(PanelPen);
  all->addLayout(right);
}

void TDlgSelectColor::Choose(int index) {
  // Accepts the whole palette, although the grid ends at 239, so an entity's colour of 250 can
  // still be shown and kept. Anything outside leaves the previous choice.
  if (index < 0 || index > 255) return;
  chosen_ = int16_t(index);
  Paint(PanelShowColor, DevicePaletteColor(index));
}

bool TDlgSelectColor::eventFilter(QObject* o, QEvent* e) {
  // The release of any mouse button over a cell chooses it and goes no further; other events pass
  // to the base class.
  if (e->type() == QEvent::MouseButtonRelease) {
    const QVariant tag = o->property("tag");
    if (tag.isValid()) {
      Choose(tag.toInt());
      return true;
    }
  }
  return TQxForm::eventFilter(o, e);
}

bool SelectPaletteColor(int16_t& colour) {
  TDlgSelectColor form;
  form.PanelPen->hide();
  form.Choose(colour);
  // Comes after PanelPen is hidden, so the form shrinks to the grid alone.
  form.adjustSize();
  if (form.exec() != QDialog::Accepted) return false;
  // Written only after OK; on Cancel the caller's colour stays untouched.
  colour = form.Chosen();
  return true;
}
