// The input bar, the function-key bar and the info line of the main window.
#include "app/ui/panelbars.h"

#include <string>

#include "platform/text/trim.h"
#include "shell/eventgate.h"
#include "shell/fnkeys.h"
#include "shell/kernelcmds.h"
#include "shell/panelport.h"
#include "app/ui/fpicto.h"
#include "app/ui/mainmenu.h"
#include "kernel/base/paths.h"
#include "kernel/database/save.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace {

// Kernel texts are OEM.
QString Show(const std::string& oem) { return QString::fromStdString(plat::OemToUtf8(oem)); }

// The blanks are cut from the OEM bytes before conversion: only the length of the trimmed text is
// taken over, and the copy is shortened to it.
QString Trimmed(const std::string& oem) {
  std::string t = oem;
  t.resize(plat::TrimTextRightOf(t, " ").size());
  return Show(t);
}

}  // namespace

// Expanding lets the label take the free width of its bar, while minimumSizeHint keeps its demand
// small.
TFitLabel::TFitLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

// The width asked for depends on the font alone, twice the width of " ..." plus 10 pixels.
// QLabel's own hint would grow with the text and widen the bar.
QSize TFitLabel::minimumSizeHint() const {
  return QSize(fontMetrics().horizontalAdvance(QStringLiteral(" ...")) * 2 + 10, QLabel::minimumSizeHint().height());
}

QString TFitLabel::ShownText() const {
  const QFontMetrics fm = fontMetrics();
  QString t = text();
  // The whole text needs 30 pixels to spare. A text 200 pixels wide is shown whole from a label
  // width of 230; at 150 the room is 140, so it is cut to at most 140 pixels and then loses four
  // more characters.
  if (width() >= fm.horizontalAdvance(t) + 30) return t;
  const int room = width() - 10;
  while (!t.isEmpty() && fm.horizontalAdvance(t) > room) t.chop(1);
  // A remainder of four characters or fewer goes entirely, which leaves just " ...".
  t.chop(std::min<int>(4, int(t.size())));
  return t + QStringLiteral(" ...");
}

// Drawing the shortened text here leaves text() holding the full one, so Refresh can compare it
// with the shell's prompt and a wider label can show more again.
void TFitLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  p.drawText(contentsRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, ShownText());
}

TPanelBars::TPanelBars(QMainWindow* form, QLabel* infoLabel) : QObject(form), info_(infoLabel), form_(form) {
  auto* input = new QToolBar(QString::fromUtf8("Vstup"), form);
  input->setObjectName("QXDBInput");
  menuName_ = new QLabel(input);
  menuName_->setObjectName("LMenuName");
  menuName_->setMinimumWidth(80);
  prompt_ = new TFitLabel(input);
  prompt_->setObjectName("LPrompt");
  prompt_->setTextFormat(Qt::PlainText);
  input->addWidget(menuName_);
  input->addSeparator();
  input->addWidget(prompt_);
  form->addToolBar(Qt::BottomToolBarArea, input);
  // The break makes the next bar docked at the bottom start a line of its own.
  form->addToolBarBreak(Qt::BottomToolBarArea);

  auto* bar = new QToolBar(QString::fromUtf8("Funkční klávesy"), form);
  bar->setObjectName("QXDBTools");
  auto* grid = new QWidget(bar);
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  // Slots count from 1 as in the shell's table, so keys_[0] stays null.
  for (int slot = 1; slot <= 20; ++slot) {
    auto* b = new QToolButton(grid);
    b->setObjectName(QString::fromLatin1(FnKeyPrefix(int16_t(slot))));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(86);
    b->setVisible(false);
    const int16_t code = FnKeyCode(int16_t(slot));
    // The code is captured by value because the loop's variables are gone when the key is clicked.
    // The gate is asked for at the click, and without one the click does nothing.
    connect(b, &QToolButton::clicked, this, [code] {
      if (TEventGate* g = EventGate()) g->PutKeyCode(code);
    });
    // Without tracking, moves would arrive only while a mouse button is held, and eventFilter
    // could not follow the pointer.
    b->setMouseTracking(true);
    b->installEventFilter(this);
    keys_[slot] = b;
  }
  // Docked at the left or right edge the keys stand in one column (F1 at
  // the top, Shift+F10 at the bottom); at the top or bottom in two rows.
  auto arrange = [this, layout](Qt::Orientation o) {
    for (int slot = 1; slot <= 20; ++slot) {
      layout->removeWidget(keys_[slot]);
      // Slot 13 (Shift+F3) stands in row 12 of the single column, or in row 1, column 2 of the two
      // rows.
      if (o == Qt::Vertical) layout->addWidget(keys_[slot], slot - 1, 0);
      else layout->addWidget(keys_[slot], (slot - 1) / 10, (slot - 1) % 10);
    }
  };
  // The signal reports only changes of orientation, so the first arrangement is made by hand.
  arrange(Qt::Vertical);
  connect(bar, &QToolBar::orientationChanged, this, arrange);
  bar->addWidget(grid);
  form->addToolBar(Qt::LeftToolBarArea, bar);

  connect(&timer_, &QTimer::timeout, this, [this] { Refresh(); });
  timer_.start(50);
  Refresh();
}

// This runs about twenty times a second, so a widget's property is set only when it differs from
// the shell's state; otherwise the bars would be laid out and repainted without need.
void TPanelBars::Refresh() {
  const TFnKeyBar& k = FnKeyBar();
  QString prompt = Show(k.prompt);
  if (k.editMode) {
    QString text = Show(k.inputText);
    // A caret outside the text is moved to its nearest end: 9 in a text of 5 characters becomes 5.
    // QString::insert would otherwise pad the gap with blanks.
    const int caret = std::max(0, std::min<int>(k.caret, int(text.size())));
    text.insert(caret, QChar(0x2502));  // the caret
    prompt += QStringLiteral(" ") + text;
  }
  if (prompt_->text() != prompt) prompt_->setText(prompt);
  const QString menu = Trimmed(k.menuName);
  if (menuName_->text() != menu) menuName_->setText(menu);
  // The info line takes a new text of the status record; what the window
  // wrote there itself stays until then.
  // The info line's icon: busy while a background save runs, the stop sign
  // while the kernel shows it, else the information sign.
  if (QLabel* icon = info_ ? info_->parentWidget()->findChild<QLabel*>("ImgInfo") : nullptr) {
    const int kind = SaveThreadRunning() ? kInfoBusy : ShellStatus().stopIcon ? kInfoStop : kInfoPlain;
    // A property not yet set reads as 0, which equals kInfoPlain, so the test for a missing pixmap
    // is what gets the first icon drawn.
    if (icon->property("kind").toInt() != kind || icon->pixmap().isNull()) {
      // Indexed by kind, so the order must follow the kInfo values 0 to 3.
      static const QStyle::StandardPixmap kPixmaps[] = {QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxWarning,
                                                         QStyle::SP_MessageBoxCritical, QStyle::SP_BrowserReload};
      const int h = std::max(12, info_->fontMetrics().height());
      icon->setPixmap(icon->style()->standardIcon(kPixmaps[kind]).pixmap(h, h));
      icon->setProperty("kind", kind);
    }
  }
  if (info_ && ShellStatus().info != lastInfo_) {
    lastInfo_ = ShellStatus().info;
    info_->setText(Show(lastInfo_));
  }
  for (int slot = 1; slot <= 20; ++slot) {
    const TFnKeySlot& s = k.slot[slot];
    QToolButton* b = keys_[slot];
    // isVisibleTo asks whether the key would show if its parent did. isVisible would be false for
    // every key while the window is hidden.
    if (b->isVisibleTo(b->parentWidget()) != s.show) b->setVisible(s.show);
    if (!s.show) continue;
    const QString text = QString::fromLatin1(FnKeyPrefix(int16_t(slot))) + QStringLiteral(" ") + Trimmed(s.label);
    if (b->text() != text) b->setText(text);
    QString hint = Trimmed(s.hint);
    if (s.disabled) hint += (hint.isEmpty() ? "" : "\n") + QString::fromStdString(CommandMissingText());
    if (b->toolTip() != hint) b->setToolTip(hint);
    // Equal values mean that the button and the slot disagree, since one says enabled and the
    // other disabled.
    if (b->isEnabled() == s.disabled) b->setEnabled(!s.disabled);
    // Checkable comes first, because Qt ignores setChecked on a button that is not checkable. A
    // click flips a toggle key by itself, and the next pass puts back what the shell holds.
    if (b->isCheckable() != s.toggle) b->setCheckable(s.toggle);
    if (b->isChecked() != (s.toggle && s.on)) b->setChecked(s.toggle && s.on);
  }
}

bool TPanelBars::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseMove && e->type() != QEvent::Enter) return QObject::eventFilter(watched, e);
  for (int slot = 1; slot <= 20; ++slot) {
    QToolButton* b = keys_[slot];
    if (b != watched) continue;
    const TFnKeySlot& s = FnKeyBar().slot[slot];
    if (s.show && s.picture) ShowPicture(Trimmed(s.label), b->mapToGlobal(QPoint(b->width(), 0)), b->width());
    else HidePicture();
  }
  return QObject::eventFilter(watched, e);
}

void TPanelBars::ShowPicture(const QString& name, QPoint at, int keyWidth) {
  if (!picture_) picture_ = new TFPicto(form_);
  // Without a picture to show, the pop-up is not moved.
  if (!picture_->ShowPicture(name)) return;
  QSize screen(1024, 768);
  if (QScreen* sc = QGuiApplication::primaryScreen()) screen = sc->size();
  int left = at.x() + 5, top = at.y();
  // With a screen 1920 wide, a picture of 300 and a key of 86 ending at 1800, 1620 is less than
  // 1805, so left becomes 1800 - 300 - 86 - 5 = 1409 and the picture ends 5 pixels before the key.
  if (screen.width() - picture_->width() < at.x() + 5) left = at.x() - picture_->width() - keyWidth - 5;
  if (screen.height() - picture_->height() < at.y()) top = at.y() - picture_->height();
  picture_->move(left, top);
}

// The pop-up is not created merely to be hidden; before the first picture this does nothing.
void TPanelBars::HidePicture() {
  if (picture_) picture_->ShowPicture(QString());
}
