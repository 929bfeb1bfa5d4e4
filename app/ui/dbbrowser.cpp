// The component table browser (see dbbrowser.h).
#include "app/ui/dbbrowser.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "shell/elemactions.h"
#include "commands/building/catalogue/compdb.h"
#include "app/ui/countwords.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "shell/fnkeys.h"
#include "shell/gdtcall.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "pictures/pof/pof.h"
#include "platform/text/numtext.h"
#include "platform/image/image.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/trim.h"

using namespace catalogue;

namespace {

// The way back, for text typed into an edit, is plat::CharToOem(plat::Utf8ToAnsi(...)), as
// PostEdit and TFDBRowEdit::Value do it. Table texts stay in OEM everywhere else in this file and
// are converted only for showing.
QString FromOem(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(plat::OemToChar(s))); }
constexpr const char* kSection = "DBBROWSER";

// True when `text` begins with `prefix`, ignoring case. The length test comes first so that a
// short text is not compared with a longer prefix; an empty prefix matches everything.
bool PrefixNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return plat::OemSameText(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The grid's cells: the row of the current record on red, every other row
// on white, the text drawn over it as usual.
class TCurrentRowDelegate : public QStyledItemDelegate {
 public:
  // The grid is also the delegate's parent, so it deletes the delegate and grid_ cannot outlive
  // its target.
  explicit TCurrentRowDelegate(QTableWidget* grid) : QStyledItemDelegate(grid), grid_(grid) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->fillRect(option.rect, index.row() == grid_->currentRow() ? QColor(255, 0, 0) : QColor(255, 255, 255));
    // The copy drops the selected and focus states and the background brush; with them the style
    // would draw its own highlight over the red or white just filled in.
    QStyleOptionViewItem o(option);
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = Qt::NoBrush;
    // Both text roles are black, so the current row reads the same as the others.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::HighlightedText})
      o.palette.setColor(role, Qt::black);
    QStyledItemDelegate::paint(p, o, index);
  }

 private:
  QTableWidget* grid_;
};

}  // namespace

// The question asked before a record is deleted. It returns a reference to one function kept for
// the program's life, so a caller can put another in place of the message box and DeleteCurrent
// will use it.
std::function<bool(const QString&)>& TFDBBrowser::Confirm() {
  static std::function<bool(const QString&)> f = [](const QString& t) {
    return QMessageBox::question(QApplication::activeWindow(), "Potvrzení", t) == QMessageBox::Yes;
  };
  return f;
}

// The file choice behind the Open button, replaceable in the same way as Confirm(). An empty
// result means nothing was chosen.
std::function<std::string(const std::string&)>& TFDBBrowser::ChooseTable() {
  static std::function<std::string(const std::string&)> f = [](const std::string& folder) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                        QString::fromStdString(folder), "DBase (*.dbf)")
        .toStdString();
  };
  return f;
}

// Builds the form without opening a table: the tool bar, the two pages with the picture panel
// beside them, the colour swatches and buttons, and the status line. The mode's controls start
// hidden and SetMode shows them. The constructor then connects the buttons, starts the search
// timer and restores the window's place from the main INI file. OpenTable must follow before there
// is anything to browse.
TFDBBrowser::TFDBBrowser(QWidget* parent) : TQxForm(parent) {
  setObjectName("FDBBrowser");
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto tool = [&](const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setStatusTip(hint);  // the long hint goes to the status bar
    b->setFocusPolicy(Qt::NoFocus);  // the keys stay with the grid
    bar->addWidget(b);
    return b;
  };
  TBBOpen = tool("TBBOpen", "Otevřít", "Otevřít databázový soubor");
  TBBInsert = tool("TBBInsert", "Vložit", "Vložit nový záznam");
  TBBEdit = tool("TBBEdit", "Upravit", "Editovat aktuální záznam");
  TBBDelete = tool("TBBDelete", "Vymazat", "Vymazat aktuální záznam");
  bar->addStretch(1);
  top->addLayout(bar);
  DBGrid = new QTableWidget(this);
  DBGrid->setObjectName("DBGrid");
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid->installEventFilter(this);
  DBGrid->setItemDelegate(new TCurrentRowDelegate(DBGrid));
  // Page 0 browses, page 1 edits the current record; the picture panel
  // stands beside them in picture mode.
  NB = new QTabWidget(this);
  NB->setObjectName("NB");
  NB->addTab(DBGrid, QString::fromUtf8("Procházet"));
  auto* scroll = new QScrollArea(NB);
  scroll->setObjectName("ScrollBox");
  scroll->setWidgetResizable(true);
  // An empty page to start with; BuildEditPage replaces it once the fields of a table are known.
  scroll->setWidget(new QWidget(scroll));
  NB->addTab(scroll, "Edit");
  NB->tabBar()->setEnabled(false);  // the pages change through the buttons
  auto* middle = new QHBoxLayout;
  middle->addWidget(NB, 1);
  PPofPanel = new QWidget(this);
  PPofPanel->setObjectName("PPofPanel");
  PPofPanel->setFixedWidth(85);
  auto* pof = new QVBoxLayout(PPofPanel);
  pof->setContentsMargins(0, 0, 0, 0);
  auto label = [this](QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
  };
  IPof = label(PPofPanel, "IPof");
  IPof->setFixedSize(85, 85);
  IPof->setScaledContents(true);
  LMaterial = label(PPofPanel, "LMaterial");
  LFileSize = label(PPofPanel, "LFileSize");
  LFileDate = label(PPofPanel, "LFileDate");
  LFileTime = label(PPofPanel, "LFileTime");
  for (QLabel* l : {IPof, LMaterial, LFileSize, LFileDate, LFileTime}) pof->addWidget(l);
  pof->addStretch(1);
  PPofPanel->hide();
  middle->addWidget(PPofPanel);
  top->addLayout(middle, 1);
  auto* bottom = new QHBoxLayout;
  auto swatch = [this](const char* name) {
    auto* f = new QFrame(this);
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setFixedSize(60, 30);
    f->setAutoFillBackground(true);
    return f;
  };
  LVelmarFarbe = label(this, "LVelmarFarbe");
  LVelmarFarbe->setText("Velmar - barva");
  LFarbName = label(this, "LFarbName");
  auto* colourNames = new QVBoxLayout;
  colourNames->addWidget(LVelmarFarbe);
  colourNames->addWidget(LFarbName);
  Shape1 = swatch("Shape1");
  LPenFarbe = label(this, "LPenFarbe");
  LPenFarbe->setText("Barva pera ");
  LColumn = label(this, "LColumn");
  auto* penNames = new QVBoxLayout;
  penNames->addWidget(LPenFarbe);
  penNames->addWidget(LColumn);
  Shape2 = swatch("Shape2");
  bottom->addLayout(colourNames);
  bottom->addWidget(Shape1);
  bottom->addLayout(penNames);
  bottom->addWidget(Shape2);
  for (QWidget* w : std::initializer_list<QWidget*>{LVelmarFarbe, LFarbName, Shape1, LPenFarbe, LColumn, Shape2})
    w->hide();
  bottom->addStretch(1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BtnOk");
  ok->setDefault(true);
  ok->setToolTip("Potvrdit");
  ok->setStatusTip(QString::fromUtf8("Potvrdit aktuální operaci"));
  auto* cancel = new QPushButton("Storno", this);
  cancel->setObjectName("BtnCancel");
  cancel->setToolTip("Storno");
  cancel->setStatusTip(QString::fromUtf8("Opustit aktuální operaci"));
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  top->addLayout(bottom);
  // The status bar's three panels: messages and hints, the state's name
  // (centred, nine wide letters wide), the record count.
  auto* statusBar = new QHBoxLayout;
  auto panel = [&](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
  };
  Status = panel("StatusBar");
  // The label's own width is ignored, so a long message or hint cannot push the window wider.
  Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  StatePanel = panel("StatePanel");
  StatePanel->setAlignment(Qt::AlignCenter);
  StatePanel->setFixedWidth(fontMetrics().horizontalAdvance("WMWMWMWMW") + 8);
  CountPanel = panel("CountPanel");
  statusBar->addWidget(Status, 1);
  statusBar->addWidget(StatePanel);
  statusBar->addWidget(CountPanel);
  top->addLayout(statusBar);
  // The two buttons serve both pages. While editing they post or drop the edit and the form stays
  // open; while browsing they close it, OK with 1 and Storno with 2. BrowseInMode takes only 1 as
  // a choice.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (Editing()) PostEdit();
    else done(1);
  });
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (Editing()) CancelEdit();
    else done(2);
  });
  connect(TBBEdit, &QToolButton::clicked, this, [this] { EditCurrent(); });
  connect(DBGrid, &QTableWidget::currentCellChanged, this, [this] {
    // The whole viewport is repainted because the delegate colours a full row, both the one left
    // and the one entered.
    DBGrid->viewport()->update();  // the red row follows the current record
    ShowPreview();
  });
  connect(DBGrid, &QTableWidget::cellDoubleClicked, this, [this] { done(1); });
  connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
  connect(TBBDelete, &QToolButton::clicked, this, [this] { DeleteCurrent(); });
  connect(TBBInsert, &QToolButton::clicked, this, [this] { InsertCurrent(); });
  connect(TBBOpen, &QToolButton::clicked, this, [this] {
    Status->setText("Prosím vyberte databázový soubor.");
    // The replaceable function may also be empty, which counts as no choice.
    const std::string f = ChooseTable() ? ChooseTable()(ComponentDb().GetDirectory()) : std::string();
    if (f.empty()) return;
    // Without a slash, find_last_of gives npos and slash + 1 wraps to 0, so the folder is empty
    // and the whole text is the name.
    const size_t slash = f.find_last_of('/');
    if (!OpenTable(f.substr(0, slash + 1), f.substr(slash + 1)))
      QMessageBox::critical(this, QString(), QString("Tabulku \"%1\" nelze otevřít!").arg(QString::fromStdString(f)));
  });
  // Half a second is the beat by which TimerTick forgets the letters typed for a search.
  timer_.setInterval(500);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
  timer_.start();
  StateChanged();
  plat::IniFile ini(MainIniFileName());
  resize(ini.ReadInteger(kSection, "Width", 640), ini.ReadInteger(kSection, "Height", 480));
  // The position is restored only when one was saved; otherwise the window system places the form.
  if (ini.ValueExists(kSection, "Left")) move(ini.ReadInteger(kSection, "Left", 0), ini.ReadInteger(kSection, "Top", 0));
}

// Saves the place under the same keys the constructor reads, however the form was closed.
TFDBBrowser::~TFDBBrowser() {
  plat::IniFile ini(MainIniFileName());
  ini.WriteInteger(kSection, "Left", x());
  ini.WriteInteger(kSection, "Top", y());
  ini.WriteInteger(kSection, "Width", width());
  ini.WriteInteger(kSection, "Height", height());
}

// Opens a table of the shared ComponentDb() and shows it. The folder has to be set before the name
// is opened. On failure the grid and the buttons are still brought into line with the table's
// state and the result is false. On success the rows are sorted by the first field and the edit
// page is built anew. The mode must be set before the call, because the starting row and the
// preview depend on it.
bool TFDBBrowser::OpenTable(const std::string& folder, const std::string& name) {
  TDM& dm = ComponentDb();
  dm.SetDirectory(folder);
  dm.OpenTable(name);
  // This status gets one second attempt, after being reset; any status other than kDmOk after that
  // is a failure.
  if (dm.Status == kDmIndexDeleted) {
    dm.Status = kDmOk;
    dm.OpenTable(name);
  }
  if (dm.Status != kDmOk || !dm.TblMain().Active()) {
    Fill();
    StateChanged();
    return false;
  }
  // Tables named with the prefix "Z_" in either case, such as "z_list.dbf", are shown without the
  // Open button, so the user cannot switch from them to another table.
  const bool linkTable = name.size() >= 2 && (name[0] == 'Z' || name[0] == 'z') && name[1] == '_';
  TBBOpen->setVisible(!linkTable);
  Refill(0);
  BuildEditPage();
  NB->setCurrentIndex(0);
  // Forgetting the last picture makes the preview below read its file again even when the new
  // table names the same one.
  lastPicture_.clear();
  // A colour table starts at the row of the pen it is compared with.
  if (mode_ == kModeColour && penIndex_ > 0) GotoRecord(penIndex_);
  ShowPreview(true);
  setWindowTitle(QString("DB editor - [%1]").arg(FromOem(dm.GetDirectory() + dm.GetTableName())));
  Status->setText(QString::fromUtf8("Připraven"));
  StateChanged();
  DBGrid->setFocus();  // Up and Down move the current record at once
  return true;
}

// Writes the records to the grid in the order of order_, where grid row r shows record order_[r].
// Whoever changes order_ must call this afterwards, since RecNo() translates the current row
// through it.
void TFDBBrowser::Fill() {
  TDmTable& t = ComponentDb().TblMain();
  // Without the block, clearing and resizing the grid could report a change of current cell and
  // start a preview on a half-filled grid.
  const QSignalBlocker block(DBGrid);
  DBGrid->clear();
  if (!t.Active()) {
    DBGrid->setRowCount(0);
    DBGrid->setColumnCount(0);
    CountPanel->clear();
    return;
  }
  const int fields = t.table->FieldCount();
  DBGrid->setColumnCount(fields);
  DBGrid->setRowCount(int(order_.size()));
  QStringList heads;
  for (int f = 0; f < fields; ++f) heads << FromOem(t.table->Field(f).name);
  DBGrid->setHorizontalHeaderLabels(heads);
  for (int r = 0; r < int(order_.size()); ++r)
    for (int f = 0; f < fields; ++f) {
      std::string v;
      dbGetValue(t, order_[size_t(r)], t.table->Field(f).name, v);
      DBGrid->setItem(r, f, new QTableWidgetItem(FromOem(v)));
    }
  CountPanel->setText(QString::fromStdString(DataItemsText(int32_t(order_.size()))));
  // The panel is as wide as its present text plus 30 pixels, so it follows the number of digits in
  // the count.
  CountPanel->setFixedWidth(CountPanel->fontMetrics().horizontalAdvance(CountPanel->text()) + 30);
}

// Record numbers start at 1 and rows at 0, and sorting separates them further: with order_ = {3,
// 1, 2}, record 1 stands in row 1. The result is -1 for a record that is not listed.
int TFDBBrowser::RowOfRecord(int recNo) const {
  const auto it = std::find(order_.begin(), order_.end(), recNo);
  return it == order_.end() ? -1 : int(it - order_.begin());
}

// Moves the grid's current cell and the table's own position together. An unlisted record changes
// neither.
bool TFDBBrowser::GotoRecord(int recNo) {
  const int row = RowOfRecord(recNo);
  if (row < 0) return false;
  // currentColumn() is -1 while the grid has no current cell, hence the lower bound of 0.
  DBGrid->setCurrentCell(row, std::max(0, DBGrid->currentColumn()));
  return dbGotoRecNo(ComponentDb().TblMain(), recNo);
}

// Goes to the first record whose first field equals `text`, ignoring case. The search follows
// order_, so among duplicates the one shown highest wins.
bool TFDBBrowser::LocateFirstField(const std::string& text) {
  TDmTable& t = ComponentDb().TblMain();
  if (!t.Active() || t.table->FieldCount() == 0) return false;
  for (int rec : order_) {
    std::string v;
    dbGetValue(t, rec, t.table->Field(0).name, v);
    if (plat::OemSameText(v, text)) return GotoRecord(rec);
  }
  return false;
}

// The record number behind the current row, or 0 when there is none; callers test for a value
// above 0.
int TFDBBrowser::RecNo() const {
  const int row = DBGrid->currentRow();
  return row >= 0 && row < int(order_.size()) ? order_[size_t(row)] : 0;
}

std::string TFDBBrowser::FirstFieldText() const {
  TDmTable& t = ComponentDb().TblMain();
  std::string v;
  if (t.Active() && t.table->FieldCount() > 0 && RecNo() > 0) dbGetValue(t, RecNo(), t.table->Field(0).name, v);
  return v;
}

std::string TFDBBrowser::TableName() const { return ComponentDb().GetTableName(); }
std::string TFDBBrowser::Directory() const { return ComponentDb().GetDirectory(); }

// Adds a letter to the search text and moves to the first row whose current column begins with it.
// Typing "b" and "e" quickly goes first to a row in "b", then to one in "be". With no match the
// current row stays, but the letter is kept, so the next one extends the same text.
void TFDBBrowser::TypeSearch(char c) {
  if (c < 32 || c > 126) return;
  search_ += c;
  // Tells the next timer tick that a key has arrived since the last one.
  typed_ = true;
  TDmTable& t = ComponentDb().TblMain();
  if (!t.Active()) return;
  const int col = std::max(0, DBGrid->currentColumn());
  for (int row = 0; row < int(order_.size()); ++row) {
    std::string v;
    dbGetValue(t, order_[size_t(row)], t.table->Field(col).name, v);
    if (PrefixNoCase(v, search_)) {
      DBGrid->setCurrentCell(row, col);
      return;
    }
  }
}

// The first tick after a key only lowers the mark and the second clears the text. A pause of
// between half a second and a second therefore starts a new search, depending on where in the beat
// the last key fell.
void TFDBBrowser::TimerTick() {
  if (typed_) typed_ = false;
  else search_.clear();
}

// Sorts order_ by one column and refills the grid. It makes sure the field has an index, but the
// order shown comes from keys built here from the field's values, numbers and texts alike compared
// as strings. The current record stays current although its row may change.
bool TFDBBrowser::SortBy(int column) {
  TDmTable& t = ComponentDb().TblMain();
  if (!t.Active() || column < 0 || column >= t.table->FieldCount()) return false;
  // Remembered as a record number, because the row number means something else after the sort.
  const int keep = RecNo();
  const std::string field = t.table->Field(column).name;
  if (!dbEnsureIndex(t, field)) {
    Status->setText("Tabulku nebylo možné setřídit!");
    return false;
  }
  std::vector<std::pair<std::string, int>> keys;
  for (int rec : order_) {
    std::string v;
    dbGetValue(t, rec, field, v);
    const char type = t.table->Field(column).type;
    if (type == 'N' || type == 'F') {
      // The table's numbers have a point whatever the locale; the key is
      // "%020.6f" of the value lifted above every negative one.
      v = plat::NumFixed(plat::NumOr(v) + 1e12, 6);
      // Every key needs the same length for a text comparison to order numbers. The value 5
      // becomes "1000000000005.000000", which is 20 characters; -3 becomes "999999999997.000000",
      // which is 19, and gets a leading zero, so it sorts before 5.
      if (v.size() < 20) v.insert(0, 20 - v.size(), '0');
    } else {
      // Upper case on both sides makes the order of texts independent of case.
      v = plat::OemUpper(v);
    }
    keys.emplace_back(v, rec);
  }
  // Being stable, the sort leaves records with equal keys in the order they had. After Refill that
  // is the record order; after a click on another heading it is the previous sorting.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].second;
  Fill();
  if (keep > 0) GotoRecord(keep);
  else if (!order_.empty()) DBGrid->setCurrentCell(0, column);
  // The sorted column becomes the current one. TypeSearch then looks in it, and later refills,
  // which pass the current column, keep the same sorting.
  DBGrid->setCurrentCell(std::max(0, DBGrid->currentRow()), column);
  Status->setText(QString("Tabulka je seřazena podle \"%1\".").arg(FromOem(field)));
  return true;
}

// Deletes the current record after a confirmation. False covers no record, a refusal and a failed
// deletion alike, and the grid is untouched in each of these cases.
bool TFDBBrowser::DeleteCurrent() {
  const int rec = RecNo();
  if (rec <= 0) return false;
  if (!Confirm()(QString("Má být datová položka \"%1\" skutečně vymazána?").arg(FromOem(FirstFieldText()))))
    return false;
  // Here zero is success, the opposite of dbInsertRecord in PostEdit.
  if (dbDeleteRecord(ComponentDb().TblMain(), rec) != 0) return false;
  // Results kept from earlier link queries may still hold the deleted record, so they are dropped
  // after each successful change of the table.
  DbLinkCacheClear();
  Refill(std::max(0, DBGrid->currentColumn()));
  return true;
}

// Starts again from the table's record count: with three records order_ becomes 1, 2, 3 before
// SortBy arranges it and fills the grid. It is for changes that may alter which records the table
// lists.
void TFDBBrowser::Refill(int column) {
  order_.clear();
  for (int r = 1; r <= ComponentDb().RecordCount(); ++r) order_.push_back(r);
  SortBy(column);
}

bool TFDBBrowser::ShowDeletedRecords() {
  if (!dbShowDeleted(ComponentDb().TblMain())) return false;
  Refill(std::max(0, DBGrid->currentColumn()));
  return true;
}

// Packing can renumber the records, so order_ must not be used again before Refill has rebuilt it.
bool TFDBBrowser::PackTable() {
  if (dbPackTable(ComponentDb().TblMain()) != 0) return false;
  DbLinkCacheClear();
  Refill(std::max(0, DBGrid->currentColumn()));
  return true;
}

// Stores a copy of the current record under a new key without the user's help. InsertCurrent loads
// the current values into the edits, the key replaces the first of them, and PostEdit makes the
// usual checks. If it refuses, the edit is cancelled so that the form is not left on the edit
// page.
bool TFDBBrowser::InsertCopy(const std::string& key) {
  if (!InsertCurrent()) return false;
  edits_.front()->setText(FromOem(key));
  if (PostEdit()) return true;
  CancelEdit();
  return false;
}

// The keys mean different things on the two pages. While editing, Enter posts, Escape cancels and
// the arrows walk through the fields; while browsing, Enter chooses, Escape closes, Backspace
// edits, Insert adds and printable characters search.
void TFDBBrowser::keyPressEvent(QKeyEvent* e) {
  if (Editing()) {
    const auto at = std::find(edits_.begin(), edits_.end(), focusWidget());
    // When the focus is on none of the edits the walk starts from the first.
    const int i = at == edits_.end() ? 0 : int(at - edits_.begin()), n = int(edits_.size());
    switch (e->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: PostEdit(); return;
      case Qt::Key_Escape: CancelEdit(); return;
      // Adding n before subtracting keeps the index from going negative, so the walk wraps: with 4
      // fields, Up from field 0 gives (0 + 4 - 1) % 4 = 3, and Down from field 3 gives 0.
      case Qt::Key_Up: if (n) edits_[size_t((i + n - 1) % n)]->setFocus(); return;
      case Qt::Key_Down: if (n) edits_[size_t((i + 1) % n)]->setFocus(); return;
      case Qt::Key_Home: if (n && (e->modifiers() & Qt::AltModifier)) edits_.front()->setFocus(); return;
      case Qt::Key_End: if (n && (e->modifiers() & Qt::AltModifier)) edits_.back()->setFocus(); return;
      default: return TQxForm::keyPressEvent(e);
    }
  }
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: done(1); return;
    // A result of its own, different from the Storno button's 2; BrowseInMode treats both as
    // nothing chosen.
    case Qt::Key_Escape: done(3); return;
    case Qt::Key_Backspace: EditCurrent(); return;
    case Qt::Key_Insert: InsertCurrent(); return;
    default: break;
  }
  // Tested before the search below, so that Ctrl+D and Ctrl+P act as commands whatever text the
  // key event carries.
  if (e->modifiers() & Qt::ControlModifier) {
    if (e->key() == Qt::Key_D) return void(ShowDeletedRecords());
    if (e->key() == Qt::Key_P) return void(PackTable());
  }
  const QString t = e->text();
  // The same range as in TypeSearch, tested before the cast to char, so a letter outside ASCII is
  // not cut down to some other character.
  if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() <= 126) {
    TypeSearch(char(t[0].unicode()));
    return;
  }
  TQxForm::keyPressEvent(e);
}

bool TFDBBrowser::event(QEvent* e) {
  // A control's long hint, shown while the pointer is over it.
  if (e->type() == QEvent::StatusTip) {
    Status->setText(static_cast<QStatusTipEvent*>(e)->tip());
    return true;
  }
  return TQxForm::event(e);
}

// Turns the comma of the numeric keypad into a point in the edit fields, since the table's numbers
// are written with a point. A comma from the main keyboard is left alone. Returning true stops the
// original key, which would otherwise add the comma as well.
bool TFDBBrowser::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && Editing()) {
    auto* key = static_cast<QKeyEvent*>(e);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && key->text() == "," && ((key->modifiers() & Qt::KeypadModifier) || NumpadDecimalDown())) {
      edit->insert(".");
      return true;
    }
  }
  return TQxForm::eventFilter(watched, e);
}

// The state is worked out from the open table, the page shown and inserting_ rather than stored,
// so those must be set before StateChanged is called.
int TFDBBrowser::DataState() const {
  if (!ComponentDb().TblMain().Active()) return kStateInactive;
  if (Editing()) return inserting_ ? kStateInsert : kStateEdit;
  return kStateBrowse;
}

// The names stand in the order of the state values, which index the array. A number outside it
// gives an empty text.
QString TFDBBrowser::StateName(int state) {
  static const char* const names[] = {"Neaktivní", "Zobrazení", "Úpravy", "Vkládání", "Hledat", "Přepočítat"};
  return state >= 0 && state < int(std::size(names)) ? QString::fromUtf8(names[state]) : QString();
}

// Has to be called after each change of page or table; nothing else updates the buttons and the
// state panel. Records can be changed only from browsing, while another table may be opened also
// when none is open.
void TFDBBrowser::StateChanged() {
  const int state = DataState();
  for (QToolButton* b : {TBBInsert, TBBEdit, TBBDelete}) b->setEnabled(state == kStateBrowse);
  TBBOpen->setEnabled(state == kStateBrowse || state == kStateInactive);
  StatePanel->setText(StateName(state));
}

// ---- Edit page -----------------------------------------------------------------------------------

void TFDBBrowser::BuildEditPage() {
  // One edit is made for each field, in field order, so edits_[f] belongs to Field(f).
  // OpenEditPage and PostEdit rely on that.
  auto* scroll = static_cast<QScrollArea*>(NB->widget(1));
  auto* page = new QWidget(scroll);
  auto* form = new QFormLayout(page);
  // The pointers go first, because the edits they point to are deleted with the old page at the
  // end.
  edits_.clear();
  TDmTable& t = ComponentDb().TblMain();
  if (t.Active()) {
    const int wide = fontMetrics().horizontalAdvance('W');
    for (int f = 0; f < t.table->FieldCount(); ++f) {
      const TCatField& field = t.table->Field(f);
      auto* ed = new QLineEdit(page);
      ed->setObjectName(QString("DBEd%1").arg(f));
      if (field.length > 0) {
        ed->setMaxLength(field.length);
        // Wide enough for the field in capital Ws, within limits. With a W of 10 pixels and a form
        // 640 wide, 3 characters give 30, raised to 50, and 100 characters give 1000, cut to 480.
        // The inner max keeps the upper limit from falling below the lower one in a narrow window,
        // which std::clamp does not allow.
        ed->setFixedWidth(std::clamp(field.length * wide, 50, std::max(50, width() - 160)));
      }
      form->addRow(FromOem(field.name) + ":", ed);
      // Lets eventFilter see the keypad comma before the edit does.
      ed->installEventFilter(this);
      edits_.push_back(ed);
    }
  }
  scroll->setWidget(page);  // the old page is deleted
}

// The page shown is the only record of whether an edit is under way, so switching the page starts
// or ends it.
bool TFDBBrowser::Editing() const { return NB->currentIndex() == 1; }

QLineEdit* TFDBBrowser::FieldEdit(int field) const {
  return field >= 0 && field < int(edits_.size()) ? edits_[size_t(field)] : nullptr;
}

bool TFDBBrowser::EditCurrent() { return OpenEditPage(false); }
bool TFDBBrowser::InsertCurrent() { return OpenEditPage(true); }

// The edit page on the current record's fields: edited in place, or, for an
// insert, as the start of a new record.
bool TFDBBrowser::OpenEditPage(bool insert) {
  TDmTable& t = ComponentDb().TblMain();
  // An insert needs a current record too, because its values are the starting point of the new
  // one.
  if (DataState() != kStateBrowse || RecNo() <= 0) return false;
  // Kept apart from the grid's current row: for an edit it is the record to overwrite, for an
  // insert the one copied from.
  editRec_ = RecNo();
  // A different number of edits means the page was built for another set of fields.
  if (int(edits_.size()) != t.table->FieldCount()) BuildEditPage();
  if (edits_.empty()) return false;
  for (int f = 0; f < int(edits_.size()); ++f) {
    std::string v;
    dbGetValue(t, editRec_, t.table->Field(f).name, v);
    edits_[size_t(f)]->setText(FromOem(v));
    edits_[size_t(f)]->setModified(false);
  }
  // Set before StateChanged, which reads it to tell an insert from an edit.
  inserting_ = insert;
  NB->setCurrentIndex(1);
  edits_.front()->setFocus();
  StateChanged();
  return true;
}

// Drops the edit without touching the table. The typed texts stay in the edits, but OpenEditPage
// overwrites them the next time.
void TFDBBrowser::CancelEdit() {
  if (!edits_.empty()) edits_.front()->setModified(false);
  inserting_ = false;
  NB->setCurrentIndex(0);
  DBGrid->setFocus();
  StateChanged();
}

// Writes the edit page to the table, as a new record or over editRec_, and returns to the grid on
// that record. When it returns false after a message, the page stays open with the typed texts so
// that the user can correct them.
bool TFDBBrowser::PostEdit() {
  TDmTable& t = ComponentDb().TblMain();
  if (!Editing() || !t.Active() || editRec_ <= 0) return false;
  std::vector<std::string> texts;
  for (QLineEdit* ed : edits_) texts.push_back(plat::CharToOem(plat::Utf8ToAnsi(ed->text().toStdString())));
  // The first field is the key: another record of it is refused.
  const std::string first = t.table->Field(0).name;
  for (int r = 1; r <= ComponentDb().RecordCount() && !texts.empty(); ++r) {
    std::string v;
    // An edited record may keep its own key, so it is skipped. During an insert editRec_ is the
    // record copied from, which must be compared: a copy with its key unchanged is refused.
    // Records whose key cannot be read are passed over.
    if ((r == editRec_ && !inserting_) || dbGetValue(t, r, first, v) < 0) continue;
    // Compared in upper case under code page 852, so two keys that differ only in case count as
    // the same.
    if (plat::UpperText(852, v) == plat::UpperText(852, texts[0])) {
      QMessageBox::information(this, QString(),
                               QString::fromUtf8("Zadání s označením \"%1\" již existuje.").arg(edits_.front()->text()));
      edits_.front()->setFocus();
      return false;
    }
  }
  if (inserting_) {
    std::vector<std::string> fields;
    for (int f = 0; f < t.table->FieldCount(); ++f) fields.push_back(t.table->Field(f).name);
    if (!dbInsertRecord(t, fields, texts)) {
      QMessageBox::critical(this, QString(), QString::fromUtf8("Záznam nelze zapsat."));
      return false;
    }
    // A new record stands at the end of the table, so its number is the new count. Listing it here
    // spares a full Refill; SortBy then moves it to its place.
    order_.push_back(ComponentDb().RecordCount());
    editRec_ = order_.back();
    inserting_ = false;
  } else if (const int r = dbSetRecord(t, editRec_, texts); r < 0) {
    // The value -5 means that a text does not fit its field and gets its own message; the other
    // negative results share the general one.
    QMessageBox::critical(this, QString(),
                          r == -5 ? QString::fromUtf8("Hodnota se do pole nevejde; záznam zůstal, jak byl.")
                                  : QString::fromUtf8("Záznam nelze zapsat; zůstal, jak byl."));
    return false;
  }
  DbLinkCacheClear();
  const int rec = editRec_;
  SortBy(std::max(0, DBGrid->currentColumn()));
  // The row is looked up again by record number, since a changed value in the sorted column may
  // have moved it.
  GotoRecord(rec);
  NB->setCurrentIndex(0);
  DBGrid->setFocus();
  StateChanged();
  // Forced, because the record can be the same as before while its colour values are new.
  ShowPreview(true);
  return true;
}

// ---- Colour and picture modes -----------------------------------------------------------------

void TFDBBrowser::SetMode(int mode) {
  // Setting the current mode again does nothing, so the preview is not redrawn for it.
  if (mode == mode_) return;
  mode_ = mode;
  const bool colour = mode == kModeColour, picture = mode == kModePicture;
  for (QWidget* w : std::initializer_list<QWidget*>{Shape1, LVelmarFarbe, LFarbName, LPenFarbe, LColumn})
    w->setVisible(colour);
  // The second swatch compares the record with a pen and has no use without one.
  Shape2->setVisible(colour && penIndex_ != -1);
  PPofPanel->setVisible(picture);
  lastPicture_.clear();
  ShowPreview(true);
}

// Sets the pen the colour table is compared with; anything negative means none and is stored as
// -1. The upper limit 225 stays just below the scratch entry 226, so 300 becomes 225 and the pen
// cannot be the entry that ShowColourPreview overwrites. A valueKind of 2 says the components are
// fractions of 1.
void TFDBBrowser::SetColourPen(int penIndex, int valueKind) {
  penIndex_ = penIndex < 0 ? -1 : std::min(penIndex, 225);
  valueKind_ = valueKind;
  if (mode_ == kModeColour) Shape2->setVisible(penIndex_ != -1);
}

// Called whenever the current row changes. `force` matters only to the colour preview; the picture
// preview goes by lastPicture_ instead.
void TFDBBrowser::ShowPreview(bool force) {
  if (mode_ == kModeColour) ShowColourPreview(force);
  else if (mode_ == kModePicture) ShowPicturePreview();
}

namespace {

constexpr int16_t kScratchColour = 226;  // the palette entry a record's colour is shown in
constexpr int kPathPictures = 28;         // the folder of the picture tables' pictures

// A picture file (".BMP", else ".POF") as an image; false when it cannot be read.
bool LoadPreviewPicture(const std::string& file, QImage& out) {
  image::TRaster r;
  // The last four characters, or the whole name when it is shorter, decide the format; everything
  // but ".POF" is read as a bitmap.
  std::string upper = file.substr(file.size() >= 4 ? file.size() - 4 : 0);
  upper = plat::UpperText(plat::kAsciiCase, upper);
  if (upper == ".POF") {
    if (pof::PofReadFile(file, r) != image::kOk) return false;
  } else {
    QFile f(QString::fromStdString(plat::NativePath(file)));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // At most 64 MiB are read (64 << 20 = 67108864 bytes), which bounds the memory a huge file can
    // take.
    const QByteArray bytes = f.read(64 << 20);
    if (image::ReadBmp(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), r) != image::kOk)
      return false;
  }
  if (r.width <= 0 || r.height <= 0) return false;
  // The raster is copied pixel by pixel through Rgb(), so the image has one format whatever the
  // file held.
  out = QImage(r.width, r.height, QImage::Format_RGB32);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      uint8_t cr = 0, cg = 0, cb = 0;
      r.Rgb(x, y, cr, cg, cb);
      out.setPixel(x, y, qRgb(cr, cg, cb));
    }
  return true;
}

// The window role shows because each swatch was created with its background filled automatically.
void Paint(QFrame* f, const QColor& c) {
  QPalette p = f->palette();
  p.setColor(QPalette::Window, c);
  f->setPalette(p);
}

void Paint(QFrame* f, int16_t index) {
  int16_t r = 0, g = 0, b = 0;
  GdtGetPaletteRgb(index, r, g, b);
  Paint(f, QColor(r & 255, g & 255, b & 255));
}

}  // namespace

// Shows the current record's colour. Without a pen, Shape1 shows the palette entry whose number is
// in the first field. With a pen, Shape2 shows the components stored in fields 3 to 5 and Shape1
// the pen's own palette colour beside it. A table with fewer than 6 fields has no such components
// and is left without a preview.
void TFDBBrowser::ShowColourPreview(bool force) {
  TDmTable& t = ComponentDb().TblMain();
  const int rec = RecNo();
  if (!t.Active() || rec <= 0 || t.table->FieldCount() < 6) return;
  auto text = [&](int f) {
    std::string v;
    dbGetValue(t, rec, t.table->Field(f).name, v);
    return v;
  };
  int c = std::atoi(text(0).c_str());
  if (c == 1) c = 0;
  int16_t pr = 0, pg = 0, pb = 0;
  // A number outside the palette leaves the three components at 0; the test further down
  // recognises it by its range.
  if (c >= 0 && c <= 255) GdtGetPaletteRgb(int16_t(c), pr, pg, pb);
  if (penIndex_ == -1) {
    if (c >= 0 && c <= 255) Paint(Shape1, int16_t(c));
    for (QWidget* w : std::initializer_list<QWidget*>{Shape2, LPenFarbe, LColumn}) w->hide();
    return;
  }
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    const std::string v = text(3 + i);
    double d = 0;  // the table's point, whatever the locale
    if (v.empty() || plat::NumParse(v, d) == 0) return;  // a component that cannot be read
    // Fractions are scaled and rounded, so 0.5 gives 127.5 and then 128. Other values are taken as
    // 0 to 255 already and lose their decimals.
    rgb[i] = valueKind_ == 2 ? int(std::lround(d * 255)) : int(d);
  }
  if (force || c < 0 || c > 255 || rgb[0] != (pr & 255) || rgb[1] != (pg & 255) || rgb[2] != (pb & 255)) {
    // The record's own colour goes into the scratch entry, where the
    // program's drawing shows it too.
    GdtSetPaletteRgb(kScratchColour, int16_t(rgb[0]), int16_t(rgb[1]), int16_t(rgb[2]));
    GdtRealizePalette();
  }
  Paint(Shape2, QColor(rgb[0] & 255, rgb[1] & 255, rgb[2] & 255));
  // Only the first eight characters are shown; OEM text has one byte per character, so the cut
  // cannot split one.
  LColumn->setText(FromOem(text(1).substr(0, 8)));
  ShortStr<16> name;
  ColorNameText(int16_t(penIndex_), true, name, name.cap);
  LFarbName->setText(FromOem(name.str()));
  Paint(Shape1, int16_t(penIndex_));
  for (QWidget* w : std::initializer_list<QWidget*>{Shape2, LPenFarbe, LColumn}) w->show();
}

// Shows the picture belonging to the current record, with its file's name, size, date and time.
// The field named by pictureField_ must be filled in for a picture to appear, while the file name
// comes from the eleventh field.
void TFDBBrowser::ShowPicturePreview() {
  TDmTable& t = ComponentDb().TblMain();
  const int rec = RecNo();
  std::string named, name;
  const bool hasField = t.Active() && rec > 0 && !pictureField_.empty() &&
                        dbGetValue(t, rec, pictureField_, named) >= 0 && !named.empty();
  if (hasField && t.table->FieldCount() > 10) dbGetValue(t, rec, t.table->Field(10).name, name);
  auto hide = [this] {
    for (QWidget* w : std::initializer_list<QWidget*>{IPof, LMaterial, LFileSize, LFileDate, LFileTime}) w->hide();
  };
  if (!hasField || name.empty()) {
    hide();
    // Forgotten together with hiding the labels. Otherwise, on returning to the same picture, the
    // comparison with lastPicture_ would end the method early and the labels would stay hidden.
    lastPicture_.clear();
    return;
  }
  ShortStr<255> folder;
  GetPath(kPathPictures, folder);
  // A name from the table is taken only as a bare file name in the folder.
  std::string base = plat::OemToChar(name);
  if (base.find_first_of("/\\:") != std::string::npos || base == "..") {
    hide();
    lastPicture_.clear();
    return;
  }
  base = folder.str() + base;
  std::string file;
  // A bitmap is preferred to a POF file. With neither present the POF name is kept, and the
  // existence test below then hides the preview.
  if (!plat::FindFileNoCase(base + ".BMP", &file) && !plat::FindFileNoCase(base + ".POF", &file)) file = base + ".POF";
  if (file == lastPicture_) return;
  // Noted before loading, so a file that cannot be read is not tried again for each following row
  // that names it.
  lastPicture_ = file;
  QImage picture;
  const bool shown = plat::FileExists(file) && LoadPreviewPicture(file, picture);
  if (!shown) return hide();
  IPof->setPixmap(QPixmap::fromImage(picture));
  const QString n = QString::fromStdString(plat::AnsiToUtf8(file));
  LMaterial->setText(n.mid(n.lastIndexOf('/') + 1));
  const QFileInfo info(QString::fromStdString(plat::NativePath(file)));
  // The space separates date from time; value() gives an empty text if a part is missing, as for a
  // file without a valid time.
  const QStringList when = info.lastModified().toString("d.M.yyyy hh:mm:ss").split(' ');
  LFileDate->setText(when.value(0));
  LFileTime->setText(when.value(1));
  LFileSize->setText(QString::fromStdString(FileSizeText(info.size())));
  for (QWidget* w : std::initializer_list<QWidget*>{IPof, LMaterial, LFileSize, LFileDate, LFileTime}) w->show();
}

// ---- Front function ------------------------------------------------------------------------------

namespace {

// The front functions' common course; `prepare` sets the form's mode.
int16_t BrowseInMode(PStr table, int tableCap, int16_t& keyCode, uint8_t& flag, int valueCap, PStr value,
                     int16_t& recNo, const std::function<void(TFDBBrowser&)>& prepare) {
  std::string ref(StrView(table));
  // Trailing blanks are cut off and the shortened name goes back to the caller, whatever the
  // outcome of the browsing.
  ref.resize(plat::TrimTextRightOf(ref, " ").size());
  StrFromView(table, tableCap, ref);
  if (ref.find('~') != std::string::npos) {
    bool found = false;
    ShortStr<255> resolved;
    ResolveShortTableName(ShortStr<255>(ref), found, resolved, resolved.cap);
    // A name with a tilde that cannot be resolved is used as it stands.
    if (found) ref = resolved.str();
  }
  std::string path = plat::OemToChar(ref);
  for (char& c : path)
    if (c == '\\') c = '/';
  const size_t slash = path.find_last_of('/');
  // The text "DATA\PENS.DBF" splits into the folder "DATA/" and the name "PENS.DBF"; a bare name
  // is looked for in the current component folder.
  const std::string folder = slash == std::string::npos ? ComponentDb().GetDirectory() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  // The results are set to "cancelled" first, so each early return below reports it. The return
  // value is 0 either way; callers tell the outcome from keyCode, 27 or 13, and from flag.
  keyCode = 27;
  flag = 1;
  // The info line follows the browser: starting, nothing chosen, or the
  // value handed back.
  auto info = [](const std::string& utf8) { ShowInfoText(Str255(plat::Utf8ToOem(utf8))); };
  info("DB editor je inicializován...");
  TFDBBrowser form(QApplication::activeWindow());
  // Must come before OpenTable, which uses the mode and the pen for its starting row and first
  // preview.
  if (prepare) prepare(form);
  if (!form.OpenTable(folder, plat::CharToOem(name))) {
    QMessageBox::critical(QApplication::activeWindow(), QString(),
                          QString("Tabulku \"%1\" nelze otevřít!").arg(FromOem(ref)));
    info("Nebyly provedeny žádné změny.");
    return 0;
  }
  // A record number takes precedence over a value. A value that is not found only brings a
  // message, and the browser opens all the same.
  if (recNo != 0) {
    form.GotoRecord(recNo);
  } else if (!StrView(value).empty() && !form.LocateFirstField(std::string(StrView(value)))) {
    QMessageBox::information(QApplication::activeWindow(), QString(),
                             QString("Element \"%1\" nebylo možné nalézt!").arg(FromOem(std::string(StrView(value)))));
  }
  if (form.exec() != 1 || form.RecNo() <= 0) {
    info("Nebyly provedeny žádné změny.");
    return 0;
  }
  StrFromView(value, valueCap, form.FirstFieldText());
  // The value is already OEM text, so only the words around it are converted.
  ShowInfoText(Str255(plat::Utf8ToOem("Element \"") + std::string(StrView(value)) + plat::Utf8ToOem("\" je přidělen.")));
  recNo = int16_t(form.RecNo());
  // The table chosen last is the one the record belongs to.
  StrFromView(table, tableCap, plat::CharToOem(form.Directory()) + form.TableName());
  keyCode = 13;
  flag = 0;
  return 0;
}

}  // namespace

int16_t BrowseTableRecord(PStr table, int tableCap, int16_t& keyCode, uint8_t& flag, int valueCap, PStr value,
                          int16_t& recNo) {
  return BrowseInMode(table, tableCap, keyCode, flag, valueCap, value, recNo, nullptr);
}

int16_t BrowsePictureTable(PStr table, int tableCap, PCStr pictureField, int16_t& keyCode, uint8_t& flag,
                           int valueCap, PStr value, int16_t& recNo) {
  const std::string field(StrView(pictureField));
  return BrowseInMode(table, tableCap, keyCode, flag, valueCap, value, recNo, [&field](TFDBBrowser& f) {
    // The field is set before the mode, because SetMode draws a preview at once. The same holds
    // for the pen in BrowseColourTable.
    f.SetPictureField(field);
    f.SetMode(TFDBBrowser::kModePicture);
  });
}

int16_t BrowseColourTable(PStr table, int tableCap, int16_t penIndex, int16_t valueKind, int16_t& keyCode,
                          uint8_t& flag, int valueCap, PStr value, int16_t& recNo) {
  return BrowseInMode(table, tableCap, keyCode, flag, valueCap, value, recNo, [&](TFDBBrowser& f) {
    f.SetColourPen(penIndex, valueKind);
    f.SetMode(TFDBBrowser::kModeColour);
  });
}

namespace {

// Fits the browser to the catalogue's call. The path is copied because BrowseTableRecord writes
// the chosen table back into it, and that goes to fileName. The record number 0 makes it look the
// element up by `key`.
int16_t ElemBrowse(PCStr tablePath, PStr key, int keyCap, int32_t, PStr fileName, int nameCap, int16_t& closeKey) {
  ShortStr<255> table(StrView(tablePath));
  int16_t rec = 0;
  uint8_t flag = 1;
  BrowseTableRecord(table, table.cap, closeKey, flag, keyCap, key, rec);
  StrFromView(fileName, nameCap, table.view());
  return 0;
}

}  // namespace

// Connects the dialogs to the hooks through which the rest of the program calls them; with false,
// each hook is set to null again.
void DbBrowserInstall(bool on) {
  ElemCatalogue().browse = on ? &ElemBrowse : nullptr;
  ElemCatalogue().browseRecord = on ? &BrowseTableRecord : nullptr;
  ElemCatalogue().browsePicture = on ? &BrowsePictureTable : nullptr;
  ElemCatalogue().browseColour = on ? &BrowseColourTable : nullptr;
  SetComponentRowEditor(on ? &ComponentRowEditDialog : nullptr);
}

// ---- Row editor ------------------------------------------------------------------------------

TFDBRowEdit::TFDBRowEdit(QWidget* parent) : TQxForm(parent) {
  setObjectName("FDBRowEdit");
  auto* top = new QVBoxLayout(this);
  ValueLabel = new QLabel(this);
  ValueEdit = new QLineEdit(this);
  ValueEdit->setObjectName("EdValue");
  top->addWidget(ValueLabel);
  top->addWidget(ValueEdit);
  // Stays empty until Open adds a row for each field of the table.
  fields_ = new QFormLayout;
  top->addLayout(fields_);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BtnOk");
  auto* cancel = new QPushButton("Storno", this);
  cancel->setObjectName("BtnCancel");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  top->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Finish(true); });
  connect(cancel, &QPushButton::clicked, this, [this] { Finish(false); });
}

// Opens the table and fills the form with the row whose first field is `key`. When no such row
// exists, the form shows a new one with only the key filled in and Store inserts it. The shared
// database stays set to the table's folder, which the caller has to put back.
bool TFDBRowEdit::Open(const std::string& table, int16_t key, int16_t form, const std::string& value) {
  std::string path = table;
  for (char& c : path)
    if (c == '\\') c = '/';
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? ComponentDb().GetDirectory() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  TDM& dm = ComponentDb();
  dm.SetDirectory(folder);
  dm.OpenTable(plat::CharToOem(name));
  if (dm.Status == kDmIndexDeleted) {
    dm.Status = kDmOk;
    dm.OpenTable(plat::CharToOem(name));
  }
  TDmTable& t = dm.TblMain();
  if (dm.Status != kDmOk || !t.Active() || t.table->FieldCount() < 1) {
    QMessageBox::critical(QApplication::activeWindow(), QString(),
                          QString::fromUtf8("Tabulku \"%1\" nelze otevřít!").arg(QString::fromStdString(plat::AnsiToUtf8(name))));
    return false;
  }
  key_ = std::to_string(key);
  names_.clear();
  stored_.clear();
  FieldEdits.clear();
  recNo_ = 0;
  const int fields = t.table->FieldCount();
  for (int f = 0; f < fields; ++f) names_.push_back(t.table->Field(f).name);
  // The row whose first field holds the key (as a number or as a text).
  for (int r = 1; r <= dm.RecordCount() && !recNo_; ++r) {
    std::string v;
    if (dbGetValue(t, r, names_[0], v) < 0) continue;
    v = std::string(plat::TrimTextLeftOf(v, " "));
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // A number counts only when it takes up the whole text: for key 7, "7" and "007" match but
    // "7A" does not.
    if (v == key_ || (end != v.c_str() && *end == 0 && n == key)) recNo_ = r;
  }
  for (int f = 0; f < fields; ++f) {
    std::string v;
    if (recNo_) dbGetValue(t, recNo_, names_[size_t(f)], v);
    else if (f == 0) v = key_;
    // Kept as read, so that Store can tell which fields were changed.
    stored_.push_back(v);
    auto* e = new QLineEdit(FromOem(v), this);
    e->setObjectName(QString("Ed%1").arg(FromOem(names_[size_t(f)])));
    // The key identifies the row and cannot be altered here; Store relies on it and starts at the
    // second field.
    if (f == 0) e->setReadOnly(true);
    fields_->addRow(FromOem(names_[size_t(f)]), e);
    FieldEdits.push_back(e);
  }
  ValueLabel->setText(FromOem(FnKeyBar().prompt));
  ValueEdit->setText(FromOem(value));
  setWindowTitle(QString("%1 - %2 (%3)").arg(QString::fromStdString(plat::AnsiToUtf8(name)), FromOem(key_)).arg(form));
  ValueEdit->setFocus();
  ValueEdit->selectAll();
  return true;
}

std::string TFDBRowEdit::Value() const { return plat::CharToOem(plat::Utf8ToAnsi(ValueEdit->text().toStdString())); }

// Inserts the row if Open found none; otherwise writes only the fields whose text differs from the
// stored one, stopping at the first that fails. It reports success through its result and shows
// the message for a failure itself.
bool TFDBRowEdit::Store() {
  TDmTable& t = ComponentDb().TblMain();
  bool ok = t.Active();
  std::vector<std::string> texts;
  for (size_t f = 0; f < FieldEdits.size(); ++f)
    texts.push_back(plat::CharToOem(plat::Utf8ToAnsi(FieldEdits[f]->text().toStdString())));
  if (ok && !recNo_) {
    ok = dbInsertRecord(t, names_, texts);
  } else {
    for (size_t f = 1; ok && f < texts.size(); ++f)
      if (texts[f] != stored_[f]) ok = dbSetValue(t, recNo_, names_[f], texts[f]) > 0;
  }
  if (!ok)
    QMessageBox::critical(this, QString(), QString::fromUtf8("Řádek tabulky nebylo možné uložit."));
  return ok;
}

// The results follow the key codes: 27 for leaving, 13 for storing. If storing fails the form
// stays open with the typed texts.
void TFDBRowEdit::Finish(bool ok) {
  if (!ok) return done(27);
  if (Store()) done(13);
}

void TFDBRowEdit::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Finish(true); return;
    case Qt::Key_Escape: Finish(false); return;
    default: TQxForm::keyPressEvent(e);
  }
}

// The mouse can finish the form as well: the middle button stores, the right one leaves.
void TFDBRowEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) return Finish(true);
  if (e->button() == Qt::RightButton) return Finish(false);
  TQxForm::mouseReleaseEvent(e);
}

// Edits one row of a table and returns 13 when done or 27 when left; `text` takes the typed value
// only with 13. A key of 0 opens the whole table in the colour browser instead.
int16_t ComponentRowEditDialog(const std::string& table, int16_t key, int16_t form, std::string& text) {
  TDM& dm = ComponentDb();
  // The database folder of the program is the caller's again afterwards.
  const std::string folder = dm.GetDirectory();
  if (key == 0) {
    // The whole pen table, in the colour browser: each row's colour beside
    // the palette's; form 2 keeps its components as reals. Its edits are
    // stored as they are made, so leaving it any way counts as done; only a
    // table that cannot be opened does not.
    ShortStr<255> ref(plat::CharToOem(table));
    ShortStr<80> value;
    int16_t end = 27, rec = 0;
    uint8_t flag = 1;
    // The pen -1 means no comparison. The chosen value and record are received in local variables
    // and dropped, since only the edits matter here.
    BrowseColourTable(ref, ref.cap, -1, form == 2 ? 2 : 0, end, flag, value.cap, value, rec);
    const bool open = dm.Status == kDmOk && dm.TblMain().Active();
    dm.SetDirectory(folder);
    return open ? 13 : 27;
  }
  TFDBRowEdit f(QApplication::activeWindow());
  int16_t end = 27;
  if (f.Open(table, key, form, text) && f.exec() == 13) {
    text = f.Value();
    end = 13;
  }
  dm.SetDirectory(folder);
  return end;
}
