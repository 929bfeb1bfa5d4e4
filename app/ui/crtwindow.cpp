// The text console's window and its cell control.

#include "app/ui/crtwindow.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include "shell/crtports.h"
#include "shell/eventgate.h"
#include "app/ui/workwidget.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

namespace {

// The one console window, or null. CrtWindowCreate fills it and the destructor clears it, so it
// does not dangle even when Qt deletes the window together with its owner.
TDlgCrtWindow* gWindow = nullptr;

// Takes 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. Bits above the low 24 are dropped.
QColor Rgb(uint32_t v) { return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)); }

}  // namespace

// ---- The control ------------------------------------------------------------------------------

TCrt32Widget::TCrt32Widget(TCrt32& crt, QWidget* parent) : QWidget(parent), crt_(crt) {
  // Qt does not clear the background first. That holds because the widget is fixed to the
  // picture's size, so paintEvent covers all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Move events arrive with no button held, so hovering over the grid is enough to give it the
  // focus.
  setMouseTracking(true);
  SetFontSize(crt.FontSize());
}

// The console's font: key "Font" of section "Console" of the main ini file
// (the station's), DejaVu Sans Mono when not set.
static QString ConsoleFontFamily() {
  std::string family;
  if (!MainIniFileName().empty()) family = plat::IniFile(MainIniFileName()).ReadString("Console", "Font", "");
  return family.empty() ? QString("DejaVu Sans Mono") : QString::fromStdString(plat::AnsiToUtf8(family));
}

// The cell size follows from the font, and the picture is rebuilt black at the new size, so the
// grid is invalidated to have its cells drawn again. The window's own size is not touched here;
// TDlgCrtWindow::SetFontSize calls FitToCells after it.
void TCrt32Widget::SetFontSize(int points) {
  font_ = QFont(ConsoleFontFamily());
  font_.setStyleHint(QFont::TypeWriter);
  font_.setFixedPitch(true);
  font_.setPointSize(points);
  const QFontMetrics fm(font_);
  cellW_ = std::max(1, fm.horizontalAdvance(QLatin1Char('W')));
  cellH_ = std::max(1, fm.height());
  picture_ = QImage(cellW_ * kCrtCols, cellH_ * kCrtRows, QImage::Format_RGB32);
  picture_.fill(Qt::black);
  setFixedSize(picture_.size());
  crt_.Invalidate();
}

// Cells are numbered down the columns: index = col * kCrtRows + row. If kCrtRows were 25, index 27
// would be column 1, row 2.
void TCrt32Widget::PaintCell(QPainter& p, int index) {
  const int col = index / kCrtRows, row = index % kCrtRows;
  uint32_t fg = 0, bg = 0;
  CrtAttrColours(crt_.ShownAttr(index), fg, bg);
  const QRect r(col * cellW_, row * cellH_, cellW_, cellH_);
  p.fillRect(r, Rgb(bg));
  p.setPen(Rgb(fg));
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, QString(QChar(CrtGlyph(crt_.Cells()[index].ch))));
}

// Draws only the changed cells into the kept picture. The painter ends with this function, before
// paintEvent or a caller of Picture reads the image.
void TCrt32Widget::Bring() {
  const std::vector<int> changed = crt_.TakeChanged();
  if (changed.empty()) return;
  QPainter p(&picture_);
  p.setFont(font_);
  for (int i : changed) PaintCell(p, i);
}

const QImage& TCrt32Widget::Picture() {
  Bring();
  return picture_;
}

void TCrt32Widget::paintEvent(QPaintEvent*) {
  Bring();
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

void TCrt32Widget::mouseMoveEvent(QMouseEvent*) {
  // The cast succeeds only when the form is the direct parent; under another parent the control
  // takes the focus itself.
  if (auto* form = dynamic_cast<TDlgCrtWindow*>(parentWidget())) form->Crt32WindowMouseMove();
  else setFocus();
}

// Tab and Shift+Tab are keys of the console, not focus moves.
bool TCrt32Widget::focusNextPrevChild(bool) { return false; }

// ---- The form ---------------------------------------------------------------------------------

TDlgCrtWindow::TDlgCrtWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("DlgCrtWindow");
  setWindowTitle("VELMAR CRT okno");
  setModal(false);
  crt32Window_ = new TCrt32Widget(crt_, this);
  crt32Window_->setObjectName("Crt32Window");
  crt32Window_->move(0, 0);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  for (int size : {8, 10, 12}) {
    QAction* a = PopupMenu1->addAction(QString::fromUtf8("Velikost písma %1").arg(size));
    a->setObjectName(QString("MnuFontSize%1").arg(size));
    a->setData(size);
    connect(a, &QAction::triggered, this, [this, a] { MnuFontSize8Click(a); });
  }
  // The view is attached only now because CellsChanged and SetFontSize use crt32Window_, which
  // must exist by then.
  crt_.SetView(this);
  // FormCreate: the global console pointer names this window's grid.
  SetCrtConsole(&crt_);
  CrtPortsInstall();
  Timer.setInterval(300);
  Timer.setObjectName("Timer");
  connect(&Timer, &QTimer::timeout, this, [this] { TimerExecute(); });
  Timer.start();
  FitToCells();
}

TDlgCrtWindow::~TDlgCrtWindow() {
  Timer.stop();
  crt_.SetView(nullptr);
  // Another grid may have become the console since; its ports and pointer are then left alone.
  if (CrtConsole() == &crt_) {
    CrtPortsRemove();
    SetCrtConsole(nullptr);
  }
  if (gWindow == this) gWindow = nullptr;
}

// Null for a size the menu does not offer, that is, other than 8, 10 or 12.
QAction* TDlgCrtWindow::FontItem(int points) const {
  for (QAction* a : PopupMenu1->actions())
    if (a->data().toInt() == points) return a;
  return nullptr;
}

void TDlgCrtWindow::FitToCells() {
  setFixedSize(kCrtCols * crt32Window_->CellWidth(), kCrtRows * crt32Window_->CellHeight() + 4);
}

void TDlgCrtWindow::CellsChanged() {
  // One repaint for everything changed in this event cycle.
  crt32Window_->update();
}

void TDlgCrtWindow::ShowForm(bool takeFocus) {
  if (takeFocus) {
    show();
    raise();
    activateWindow();
    crt32Window_->setFocus();
  } else {
    // Set for this one show() only; left on, it would keep a later ShowForm(true) from activating
    // the window on show.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
}

void TDlgCrtWindow::HideForm() { hide(); }

void TDlgCrtWindow::SetCaption(const std::string& oemText) {
  const QString t = QString::fromStdU16String(plat::SingleByteToUtf16(plat::OemCodePage(), oemText));
  setWindowTitle(t.trimmed().isEmpty() ? QString(" ") : t);
}

void TDlgCrtWindow::SetFontSize(int points) {
  crt32Window_->SetFontSize(points);
  FitToCells();
}

void TDlgCrtWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FitToCells();
  crt32Window_->setFocus();
}

// The grid control does not handle keys, so Qt passes them up to this form. The key code goes to
// the gate first, then the character, if there is one.
void TDlgCrtWindow::keyPressEvent(QKeyEvent* e) {
  FormKeyDown(e);
  FormKeyPress(AnsiCharOf(e), (e->modifiers() & Qt::KeypadModifier) != 0);
  // Nothing else: Esc does not close the console and F10 opens no menu.
}

void TDlgCrtWindow::keyReleaseEvent(QKeyEvent* e) { FormKeyUp(e); }

void TDlgCrtWindow::FormKeyDown(QKeyEvent* e) {
  if (TEventGate* gate = EventGate())
    if (const uint16_t vk = VirtualKeyOf(e)) gate->KeyDown(vk, ShiftOf(e->modifiers()));
}

void TDlgCrtWindow::FormKeyPress(unsigned char c, bool keypad) {
  TEventGate* gate = EventGate();
  if (!gate || !c) return;
  // The decimal key of the numeric pad may type a comma under some keyboard layouts; the gate gets
  // a point instead. A comma from the main keys stays a comma.
  if (c == ',' && (keypad || NumpadDecimalDown())) c = '.';
  gate->KeyPress(c);
}

void TDlgCrtWindow::FormKeyUp(QKeyEvent* e) {
  if (TEventGate* gate = EventGate())
    if (const uint16_t vk = VirtualKeyOf(e)) gate->KeyUp(vk, ShiftOf(e->modifiers()));
}

void TDlgCrtWindow::MnuFontSize8Click(QAction* item) {
  if (item) crt_.SetFontSize(item->data().toInt());
}

void TDlgCrtWindow::Crt32WindowMouseMove() { crt32Window_->setFocus(); }

// Blinks whichever grid is the current console, not necessarily this window's own.
void TDlgCrtWindow::TimerExecute() {
  if (TCrt32* c = CrtConsole()) c->BlinkStep();
}

// A refused close leaves the window shown; HideForm is the way to put it away.
void TDlgCrtWindow::closeEvent(QCloseEvent* e) { e->ignore(); }

void TDlgCrtWindow::contextMenuEvent(QContextMenuEvent* e) { PopupMenu1->popup(e->globalPos()); }

TDlgCrtWindow* CrtWindow() { return gWindow; }

// When the window already exists it is returned as it is, and owner is ignored.
TDlgCrtWindow* CrtWindowCreate(QWidget* owner) {
  if (!gWindow) gWindow = new TDlgCrtWindow(owner);
  return gWindow;
}

// Does nothing when there is no window; otherwise the destructor resets gWindow, so
// CrtWindowCreate can build a new one.
void CrtWindowFree() { delete gWindow; }
