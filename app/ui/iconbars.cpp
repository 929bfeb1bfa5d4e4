// The icon bars built from menu files.
#include "app/ui/iconbars.h"

#include "shell/eventgate.h"
#include "shell/menufile.h"
#include "shell/shelltexts.h"
#include "shell/statustexts.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

constexpr int16_t kMsgUnavailable = 7610, kMsgAskBesideDrawing = 7611, kMsgMacroUntrusted = 7612,
                  kMsgAskCaption = 7613;
constexpr int kMsgShowSection = 4711;  // window message of "callmenu"
constexpr const char* kStartSection = "MAINMENU";

QString Ansi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
QString Msg(int16_t n) { return QString::fromStdString(plat::OemToUtf8(MsgTextTrimmed(n))); }

TEventGate* Gate() {
  TEventGate* g = EventGate();
  return g ? g : EventGateCreate();
}

// The picture of a button whose own picture is missing: a framed square
// with a dot.
const QPixmap& DefaultPicture() {
  static const QPixmap picture = [] {
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 1.5));
    g.drawRect(QRectF(3.5, 3.5, 17, 17));
    g.setBrush(QColor(90, 90, 90));
    g.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    return p;
  }();
  return picture;
}

// The section name "callmenu" hands to its bar.
class TShowSectionEvent : public QEvent {
 public:
  explicit TShowSectionEvent(std::string section)
      : QEvent(QEvent::Type(QEvent::User + kMsgShowSection)), section_(std::move(section)) {}
  const std::string& Section() const { return section_; }

 private:
  std::string section_;
};

std::string BaseOf(const std::string& fileName) {
  const std::string s = plat::SlashPath(fileName);
  const size_t slash = s.find_last_of('/');
  std::string base = slash == std::string::npos ? s : s.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base.erase(dot);
  return base;
}

std::string FolderOf(const std::string& fileName) {
  const std::string s = plat::SlashPath(fileName);
  const size_t slash = s.find_last_of('/');
  return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// ---- TIconsState --------------------------------------------------------------------------

TIconsState::TIconsState() {
  // GetPath records the entry it read; a running command must not see that.
  const int16_t saved = KernelGlobals ? KernelGlobals->LastPathEntry : 0;
  Str255 p;
  GetPath(23, p);
  SetFolder(plat::SlashPath(p.str()));
  if (KernelGlobals) KernelGlobals->LastPathEntry = saved;
}

TIconsState::~TIconsState() {
  // The buttons belong to the bar; when the bar goes first they are gone.
  if (bar_) Clear();
}

void TIconsState::SetToolbar(QToolBar* bar) {
  if (bar != bar_) {
    bar_ = bar;
    ownTitle_ = bar ? bar->windowTitle() : QString();
  }
}

void TIconsState::SetFolder(const std::string& folder) {
  std::string f = plat::SlashPath(folder);
  if (!f.empty() && f.back() != '/') f += '/';
  if (!plat::AnsiSameText(f, folder_)) folder_ = f;
}

void TIconsState::LoadForDrawing(const std::string& fileName) {
  if (!bar_) return;
  const std::string base = BaseOf(fileName);
  if (plat::AnsiSameText(base, baseName_)) return;
  baseName_ = base;
  const std::string folder = FolderOf(fileName);
  if (!folder.empty()) SetFolder(folder);
  bar_->setUpdatesEnabled(false);
  Clear();
  if (!base.empty()) {
    const std::string found = MenuFileFind(folder_, base);
    LoadSection(found.empty() ? folder_ + base + ".MNU" : found, kStartSection);
  }
  bar_->setUpdatesEnabled(true);
}

void TIconsState::ShowSection(const std::string& section) { LoadSection(menuFile_, section); }

void TIconsState::LoadSection(const std::string& file, const std::string& section) {
  if (!bar_) return;
  section_ = section;
  menuFile_ = file;
  trusted_ = MenuFileTrusted(file);
  bar_->setUpdatesEnabled(false);
  Clear();
  TMenuSection s;
  const bool ok = MenuLoadSection(file, section, s);
  caption_ = s.caption;
  // A section without its own "Name" is captioned with the section's name,
  // an internal word ("MAINMENU"): the bar then keeps the title it was made
  // with, which the display menu lists.
  bar_->setWindowTitle(caption_ == section || caption_.empty() ? ownTitle_ : Ansi(caption_));
  itemCount_ = s.itemCount;
  error_ = s.error;
  if (ok && itemCount_ > 0) {
    itemSections_ = std::move(s.itemSections);
    items_ = std::move(s.items);
    BuildButtons();
  }
  bar_->setUpdatesEnabled(true);
}

void TIconsState::BuildButtons() {
  if (!bar_) return;
  std::map<int32_t, QButtonGroup*> groups;
  for (size_t i = 0; i < items_.size(); ++i) {
    const TMenuItemState& item = items_[i];
    if (item.separator) {
      bar_->addSeparator()->setObjectName(QString("IconSeparator%1").arg(i));
      buttons_.push_back(nullptr);
      continue;
    }
    auto* b = new QToolButton(bar_);
    b->setObjectName(QString("IconButton%1").arg(i));
    b->setProperty("tag", int(i));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    QPixmap picture;
    std::string file;
    if (!item.image.empty() && plat::FindFileNoCase(folder_ + plat::SlashPath(item.image), &file))
      picture.load(QString::fromStdString(plat::NativePath(file)));
    if (picture.isNull()) picture = DefaultPicture();
    b->setIcon(QIcon(picture));
    b->setIconSize(picture.size());
    b->setFixedSize(picture.width() + 8, picture.height() + 8);
    if (item.group > 0) {
      b->setCheckable(true);
      QButtonGroup*& g = groups[item.group];
      if (!g) g = new QButtonGroup(b);
      g->addButton(b);
      b->setChecked(item.down != 0);
    }
    QString tip = Ansi(item.hint);
    if (!MenuItemAvailable(item, trusted_)) {
      // Only a command text that an untrusted file may not run keeps it
      // from acting, or a command this build lacks.
      bool macroOnly = !item.actions.empty();
      for (const auto& [key, value] : item.actions)
        if (!MenuActionAvailable(key, value, true)) macroOnly = false;
      const QString why = Msg(macroOnly ? kMsgMacroUntrusted : kMsgUnavailable);
      tip = tip.isEmpty() ? why : tip + "\n" + why;
      b->setEnabled(false);
    }
    b->setToolTip(tip);
    const int tag = int(i);
    QObject::connect(b, &QToolButton::clicked, b, [this, tag] { ButtonClick(tag); });
    bar_->addWidget(b)->setObjectName(QString("IconAction%1").arg(i));
    buttons_.push_back(b);
  }
}

void TIconsState::ButtonClick(int tag) {
  if (tag < 0 || size_t(tag) >= items_.size()) return;
  TMenuActionContext c;
  c.gate = Gate();
  c.trusted = trusted_;
  c.folder = FolderOf(menuFile_);
  c.section = section_;
  if (sectionsFollow_ && bar_) {
    QToolBar* bar = bar_;
    c.showSection = [bar](const std::string& s) { QCoreApplication::postEvent(bar, new TShowSectionEvent(s)); };
  }
  // A copy: a section switch may rebuild the items meanwhile.
  const TMenuItemState item = items_[size_t(tag)];
  MenuRunItem(item, c);
}

QToolButton* TIconsState::Button(int tag) const {
  return tag >= 0 && size_t(tag) < buttons_.size() ? buttons_[size_t(tag)] : nullptr;
}

bool TIconsState::ButtonDown(int tag) const {
  QToolButton* b = Button(tag);
  return b && b->isChecked();
}

bool TIconsState::ToggleButton(int tag) {
  QToolButton* b = Button(tag);
  if (!b) return false;
  b->setCheckable(true);
  // Inverted even when it is the one down button of its group.
  QButtonGroup* g = b->group();
  const bool exclusive = g && g->exclusive();
  if (g) g->setExclusive(false);
  b->setChecked(!b->isChecked());
  if (g) g->setExclusive(exclusive);
  return b->isChecked();
}

void TIconsState::Clear() {
  items_.clear();
  itemSections_.clear();
  buttons_.clear();
  if (bar_) {
    const QList<QAction*> actions = bar_->actions();
    for (QAction* a : actions) {
      bar_->removeAction(a);
      delete a;
    }
    for (QToolButton* b : bar_->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
      if (b->property("tag").isValid()) delete b;
  }
}

// ---- TQxIconBar ---------------------------------------------------------------------------

TQxIconBar::TQxIconBar(QWidget* parent) : QToolBar(parent) {
  state_.SetToolbar(this);
  state_.SetSectionsFollow(true);
}

bool TQxIconBar::event(QEvent* e) {
  if (e->type() == QEvent::Type(QEvent::User + kMsgShowSection)) {
    state_.ShowSection(static_cast<TShowSectionEvent*>(e)->Section());
    return true;
  }
  return QToolBar::event(e);
}

// ---- TQxIconBars --------------------------------------------------------------------------

TQxIconBars::TQxIconBars(QMainWindow* window) : QObject(window), window_(window) {}

TQxIconBars::~TQxIconBars() { FreeBars(); }

void TQxIconBars::SetFolder(const std::string& folder) {
  if (plat::AnsiSameText(folder, folder_) || !plat::DirectoryExists(folder)) return;
  folder_ = folder;
  FreeBars();
  LoadFolder(folder);
}

void TQxIconBars::LoadFolder(const std::string& folder) {
  std::string f = plat::SlashPath(folder);
  if (!f.empty() && f.back() != '/') f += '/';
  window_->setUpdatesEnabled(false);
  plat::SearchRec rec;
  int row = 0, rows = 1;  // the width of the bars in the current row, the rows
  for (uint32_t r = plat::FindFirst(f + "*.MNU", 0, &rec); r == 0; r = plat::FindNext(&rec)) {
    if (rec.name.empty() || !IsLetter(rec.name[0])) continue;
    const std::string base = BaseOf(rec.name);
    auto* bar = new TQxIconBar(window_);
    bar->setObjectName(QString::fromStdString(IconBarComponentName(base)));
    bar->SetFolder(f);
    bar->LoadForDrawing(base);
    // A bar that would not fit beside the others starts the second row; the
    // icon bars take at most two, so the work window keeps its height.
    const int width = bar->sizeHint().width();
    if (row > 0 && rows < 2 && row + width > window_->width()) {
      window_->addToolBarBreak(Qt::TopToolBarArea);
      row = 0;
      ++rows;
    }
    row += width;
    window_->addToolBar(Qt::TopToolBarArea, bar);
    const int tag = Count();
    bar->setProperty("tag", tag);
    connect(bar, &QToolBar::visibilityChanged, this, [this, bar](bool visible) {
      if (!visible) BarClosed(bar);
    });
    bars_.emplace_back(base, bar);
    if (!bar->State().LastError().empty())
      plat::MessageBox(bar->State().LastError(), "", plat::MB_OK | plat::MB_ICONERROR);
  }
  plat::FindClose(&rec);
  window_->setUpdatesEnabled(true);
}

void TQxIconBars::SetMenuItem(QMenu* menu) {
  if (!menu) return;
  menu_ = menu;
  menu->clear();
  if (bars_.empty()) {
    menu->setEnabled(false);
    return;
  }
  for (size_t i = 0; i < bars_.size(); ++i) {
    // The list names each bar by its caption ("Kóty a měření"); its menu
    // file's name ("KOTOVANI") is the bar's identifier only.
    const QString caption = bars_[i].second ? bars_[i].second->windowTitle() : QString();
    QAction* a = menu->addAction(caption.isEmpty() ? Ansi(bars_[i].first) : caption);
    a->setObjectName(QString("MIIconBar%1").arg(i));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, a] { MenuItemClick(a); });
  }
  RefreshMenuChecks();
  // The marks follow the bars however they were shown or hidden.
  connect(menu, &QMenu::aboutToShow, this, [this] { RefreshMenuChecks(); });
  menu->setEnabled(true);
}

void TQxIconBars::RefreshMenuChecks() {
  if (!menu_) return;
  const QList<QAction*> items = menu_->actions();
  for (int i = 0; i < Count() && i < items.size(); ++i) items[i]->setChecked(Bar(i)->isVisibleTo(window_));
}

void TQxIconBars::MenuItemClick(QAction* item) {
  if (!menu_ || !item) return;
  const int i = int(menu_->actions().indexOf(item));
  if (i < 0) return;
  // The check mark has turned with the click already.
  if (TQxIconBar* bar = Bar(i)) bar->setVisible(item->isChecked());
}

void TQxIconBars::BarClosed(TQxIconBar* bar) {
  if (!menu_ || !bar) return;
  // A bar hides with its window too; only a bar the user closed loses its mark.
  if (!window_->isVisible()) return;
  const int tag = bar->property("tag").toInt();
  if (QAction* a = menu_->actions().value(tag)) a->setChecked(false);
}

void TQxIconBars::FreeBars() {
  for (auto& [name, bar] : bars_) {
    bar->disconnect(this);  // going, not closed by the user
    delete bar;
  }
  bars_.clear();
  menu_ = nullptr;
}

TQxIconBar* TQxIconBars::Bar(const std::string& baseName) const {
  for (const auto& [name, bar] : bars_)
    if (plat::AnsiSameText(name, baseName)) return bar;
  return nullptr;
}

std::string IconBarComponentName(const std::string& baseName) {
  std::string name = "IB";
  for (char c : baseName) name += (IsLetter(c) || (c >= '0' && c <= '9')) ? c : '_';
  return name;
}

// ---- The context icon bar -----------------------------------------------------------------

namespace {
TIconsState* g_context = nullptr;
}  // namespace

TIconsState* ContextIcons() { return g_context; }

void ContextIconsCreate(QToolBar* bar) {
  ContextIconsFree();
  g_context = new TIconsState;
  g_context->SetToolbar(bar);
}

void ContextIconsFree() {
  delete g_context;
  g_context = nullptr;
}

void ContextIconsLoadForDrawing(const std::string& drawingFile) {
  TIconsState* s = g_context;
  if (!s || !s->Toolbar()) return;
  const std::string base = BaseOf(drawingFile);
  if (plat::AnsiSameText(base, s->BaseName())) return;
  // A menu file that came with the drawing adds buttons that type keys and
  // open files: the user is asked first, wherever the drawing lies; its
  // command texts run only when it lies in a folder of the program.
  const std::string found = base.empty() ? std::string() : MenuFileFind(FolderOf(drawingFile), base);
  if (!found.empty()) {
    const std::string text = FormatResText(plat::OemToChar(MsgTextTrimmed(kMsgAskBesideDrawing)), {found});
    if (plat::MessageBox(text, plat::OemToChar(MsgTextTrimmed(kMsgAskCaption)),
                         plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES) {
      // Not asked again for this name; another drawing's name asks anew.
      s->Clear();
      s->SetBaseName(base);
      s->Toolbar()->setVisible(false);
      return;
    }
  }
  s->LoadForDrawing(found.empty() ? drawingFile : found);
  if (!s->LastError().empty()) plat::MessageBox(s->LastError(), "", plat::MB_OK | plat::MB_ICONERROR);
  s->Toolbar()->setVisible(!s->Items().empty());
}
