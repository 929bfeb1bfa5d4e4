// The component table browser (see dbbrowser.h).
#include "app/ui/dbbrowser.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/shell/elemactions.h"
#include "commands/building/catalogue/compdb.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "app/shell/fnkeys.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

using namespace catalogue;

namespace {

QString FromOem(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(plat::OemToChar(s))); }
constexpr const char* kSection = "DBBROWSER";

bool PrefixNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  return plat::OemSameText(std::string_view(text).substr(0, prefix.size()), prefix);
}

}  // namespace

std::function<bool(const QString&)>& TFDBBrowser::Confirm() {
  static std::function<bool(const QString&)> f = [](const QString& t) {
    return QMessageBox::question(QApplication::activeWindow(), "Potvrzení", t) == QMessageBox::Yes;
  };
  return f;
}

std::function<std::string(const std::string&)>& TFDBBrowser::ChooseTable() {
  static std::function<std::string(const std::string&)> f = [](const std::string& folder) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                        QString::fromStdString(folder), "DBase (*.dbf)")
        .toStdString();
  };
  return f;
}

TFDBBrowser::TFDBBrowser(QWidget* parent) : TQxForm(parent) {
  setObjectName("FDBBrowser");
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  auto tool = [&](const char* name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    bar->addWidget(b);
    return b;
  };
  TBBOpen = tool("TBBOpen", "Otevřít", "Otevřít databázový soubor");
  TBBInsert = tool("TBBInsert", "Vložit", "Vložit nový záznam");
  TBBDelete = tool("TBBDelete", "Vymazat", "Vymazat aktuální záznam");
  bar->addStretch(1);
  top->addLayout(bar);
  DBGrid = new QTableWidget(this);
  DBGrid->setObjectName("DBGrid");
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid->installEventFilter(this);
  top->addWidget(DBGrid, 1);
  auto* bottom = new QHBoxLayout;
  Status = new QLabel(this);
  Status->setObjectName("StatusBar");
  bottom->addWidget(Status, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("BtnOk");
  ok->setDefault(true);
  auto* cancel = new QPushButton("Storno", this);
  cancel->setObjectName("BtnCancel");
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  top->addLayout(bottom);
  connect(ok, &QPushButton::clicked, this, [this] { done(1); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
  connect(DBGrid, &QTableWidget::cellDoubleClicked, this, [this] { done(1); });
  connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { SortBy(c); });
  connect(TBBDelete, &QToolButton::clicked, this, [this] { DeleteCurrent(); });
  connect(TBBInsert, &QToolButton::clicked, this, [this] { InsertCopy(FirstFieldText() + "_1"); });
  connect(TBBOpen, &QToolButton::clicked, this, [this] {
    Status->setText("Prosím vyberte databázový soubor.");
    const std::string f = ChooseTable() ? ChooseTable()(ComponentDb().GetDirectory()) : std::string();
    if (f.empty()) return;
    const size_t slash = f.find_last_of('/');
    if (!OpenTable(f.substr(0, slash + 1), f.substr(slash + 1)))
      QMessageBox::critical(this, QString(), QString("Tabulku \"%1\" nelze otevřít!").arg(QString::fromStdString(f)));
  });
  timer_.setInterval(500);
  connect(&timer_, &QTimer::timeout, this, [this] { TimerTick(); });
  timer_.start();
  plat::IniFile ini(MainIniFileName());
  resize(ini.ReadInteger(kSection, "Width", 640), ini.ReadInteger(kSection, "Height", 480));
  if (ini.ValueExists(kSection, "Left")) move(ini.ReadInteger(kSection, "Left", 0), ini.ReadInteger(kSection, "Top", 0));
}

TFDBBrowser::~TFDBBrowser() {
  plat::IniFile ini(MainIniFileName());
  ini.WriteInteger(kSection, "Left", x());
  ini.WriteInteger(kSection, "Top", y());
  ini.WriteInteger(kSection, "Width", width());
  ini.WriteInteger(kSection, "Height", height());
}

bool TFDBBrowser::OpenTable(const std::string& folder, const std::string& name) {
  TDM& dm = ComponentDb();
  dm.SetDirectory(folder);
  dm.OpenTable(name);
  if (dm.Status == kDmIndexDeleted) {
    dm.Status = kDmOk;
    dm.OpenTable(name);
  }
  if (dm.Status != kDmOk || !dm.TblMain().Active()) return false;
  const bool linkTable = name.size() >= 2 && (name[0] == 'Z' || name[0] == 'z') && name[1] == '_';
  TBBOpen->setVisible(!linkTable);
  order_.clear();
  for (int r = 1; r <= dm.RecordCount(); ++r) order_.push_back(r);
  SortBy(0);
  setWindowTitle(QString("DB editor - [%1]").arg(FromOem(dm.GetDirectory() + dm.GetTableName())));
  return true;
}

void TFDBBrowser::Fill() {
  TDmTable& t = ComponentDb().TblMain();
  const QSignalBlocker block(DBGrid);
  DBGrid->clear();
  if (!t.Active()) return;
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
  Status->setText(QString("%1 datových položek").arg(order_.size()));
}

int TFDBBrowser::RowOfRecord(int recNo) const {
  const auto it = std::find(order_.begin(), order_.end(), recNo);
  return it == order_.end() ? -1 : int(it - order_.begin());
}

bool TFDBBrowser::GotoRecord(int recNo) {
  const int row = RowOfRecord(recNo);
  if (row < 0) return false;
  DBGrid->setCurrentCell(row, std::max(0, DBGrid->currentColumn()));
  return dbGotoRecNo(ComponentDb().TblMain(), recNo);
}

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

void TFDBBrowser::TypeSearch(char c) {
  if (c < 32 || c > 126) return;
  search_ += c;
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

void TFDBBrowser::TimerTick() {
  if (typed_) typed_ = false;
  else search_.clear();
}

bool TFDBBrowser::SortBy(int column) {
  TDmTable& t = ComponentDb().TblMain();
  if (!t.Active() || column < 0 || column >= t.table->FieldCount()) return false;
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
      char buf[32];
      std::snprintf(buf, sizeof buf, "%020.6f", std::atof(v.c_str()) + 1e12);
      v = buf;
    } else {
      v = plat::OemUpper(v);
    }
    keys.emplace_back(v, rec);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < keys.size(); ++i) order_[i] = keys[i].second;
  Fill();
  if (keep > 0) GotoRecord(keep);
  else if (!order_.empty()) DBGrid->setCurrentCell(0, column);
  DBGrid->setCurrentCell(std::max(0, DBGrid->currentRow()), column);
  Status->setText(QString("Tabulka je seřazena podle \"%1\".").arg(FromOem(field)));
  return true;
}

bool TFDBBrowser::DeleteCurrent() {
  const int rec = RecNo();
  if (rec <= 0) return false;
  if (!Confirm()(QString("Má být datová položka \"%1\" skutečně vymazána?").arg(FromOem(FirstFieldText()))))
    return false;
  if (dbDeleteRecord(ComponentDb().TblMain(), rec) != 0) return false;
  DbLinkCacheClear();
  order_.clear();
  for (int r = 1; r <= ComponentDb().RecordCount(); ++r) order_.push_back(r);
  SortBy(std::max(0, DBGrid->currentColumn()));
  return true;
}

bool TFDBBrowser::InsertCopy(const std::string& key) {
  TDmTable& t = ComponentDb().TblMain();
  if (!t.Active() || RecNo() <= 0) return false;
  const std::string first = t.table->Field(0).name;
  std::string existing;
  if (dbGetValueByKey(t, first, key, existing, first) == 0) {
    QMessageBox::information(this, QString(),
                             QString("Zadání s označením \"%1\" již existuje.").arg(FromOem(key)));
    return false;
  }
  std::vector<std::string> fields, texts;
  for (int f = 0; f < t.table->FieldCount(); ++f) {
    std::string v;
    dbGetValue(t, RecNo(), t.table->Field(f).name, v);
    fields.push_back(t.table->Field(f).name);
    texts.push_back(f == 0 ? key : v);
  }
  if (!dbInsertRecord(t, fields, texts)) return false;
  DbLinkCacheClear();
  order_.push_back(ComponentDb().RecordCount());
  const int rec = order_.back();
  SortBy(std::max(0, DBGrid->currentColumn()));
  GotoRecord(rec);
  return true;
}

void TFDBBrowser::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: done(1); return;
    case Qt::Key_Escape: done(3); return;
    case Qt::Key_Insert: InsertCopy(FirstFieldText() + "_1"); return;
    default: break;
  }
  const QString t = e->text();
  if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() <= 126) {
    TypeSearch(char(t[0].unicode()));
    return;
  }
  TQxForm::keyPressEvent(e);
}

// ---- Front function ------------------------------------------------------------------------------

int16_t BrowseTableRecord(PStr table, int tableCap, int16_t& keyCode, uint8_t& flag, int valueCap, PStr value,
                          int16_t& recNo) {
  std::string ref(StrView(table));
  while (!ref.empty() && ref.back() == ' ') ref.pop_back();
  StrFromView(table, tableCap, ref);
  if (ref.find('~') != std::string::npos) {
    bool found = false;
    ShortStr<255> resolved;
    ResolveShortTableName(ShortStr<255>(ref), found, resolved, resolved.cap);
    if (found) ref = resolved.str();
  }
  std::string path = plat::OemToChar(ref);
  for (char& c : path)
    if (c == '\\') c = '/';
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? ComponentDb().GetDirectory() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

  keyCode = 27;
  flag = 1;
  TFDBBrowser form(QApplication::activeWindow());
  if (!form.OpenTable(folder, plat::CharToOem(name))) {
    QMessageBox::critical(QApplication::activeWindow(), QString(),
                          QString("Tabulku \"%1\" nelze otevřít!").arg(FromOem(ref)));
    return 0;
  }
  if (recNo != 0) {
    form.GotoRecord(recNo);
  } else if (!StrView(value).empty() && !form.LocateFirstField(std::string(StrView(value)))) {
    QMessageBox::information(QApplication::activeWindow(), QString(),
                             QString("Element \"%1\" nebylo možné nalézt!").arg(FromOem(std::string(StrView(value)))));
  }
  if (form.exec() != 1 || form.RecNo() <= 0) return 0;
  StrFromView(value, valueCap, form.FirstFieldText());
  recNo = int16_t(form.RecNo());
  // The table chosen last is the one the record belongs to.
  StrFromView(table, tableCap, plat::CharToOem(form.Directory()) + form.TableName());
  keyCode = 13;
  flag = 0;
  return 0;
}

namespace {

int16_t ElemBrowse(PCStr tablePath, PStr key, int keyCap, int32_t, PStr fileName, int nameCap, int16_t& closeKey) {
  ShortStr<255> table(StrView(tablePath));
  int16_t rec = 0;
  uint8_t flag = 1;
  BrowseTableRecord(table, table.cap, closeKey, flag, keyCap, key, rec);
  StrFromView(fileName, nameCap, table.view());
  return 0;
}

}  // namespace

void DbBrowserInstall(bool on) {
  ElemCatalogue().browse = on ? &ElemBrowse : nullptr;
  ElemCatalogue().browseRecord = on ? &BrowseTableRecord : nullptr;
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
    const size_t a = v.find_first_not_of(' ');
    v = a == std::string::npos ? std::string() : v.substr(a);
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (v == key_ || (end != v.c_str() && *end == 0 && n == key)) recNo_ = r;
  }
  for (int f = 0; f < fields; ++f) {
    std::string v;
    if (recNo_) dbGetValue(t, recNo_, names_[size_t(f)], v);
    else if (f == 0) v = key_;
    stored_.push_back(v);
    auto* e = new QLineEdit(FromOem(v), this);
    e->setObjectName(QString("Ed%1").arg(FromOem(names_[size_t(f)])));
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

void TFDBRowEdit::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) return Finish(true);
  if (e->button() == Qt::RightButton) return Finish(false);
  TQxForm::mouseReleaseEvent(e);
}

int16_t ComponentRowEditDialog(const std::string& table, int16_t key, int16_t form, std::string& text) {
  TDM& dm = ComponentDb();
  // The database folder of the program is the caller's again afterwards.
  const std::string folder = dm.GetDirectory();
  if (key == 0) {
    // The whole table, in the table browser.
    std::string path = table;
    for (char& c : path)
      if (c == '\\') c = '/';
    const size_t slash = path.find_last_of('/');
    TFDBBrowser b(QApplication::activeWindow());
    const bool open = b.OpenTable(slash == std::string::npos ? folder : path.substr(0, slash + 1),
                                  plat::CharToOem(slash == std::string::npos ? path : path.substr(slash + 1)));
    if (open) b.exec();
    else
      QMessageBox::critical(QApplication::activeWindow(), QString(),
                            QString::fromUtf8("Tabulku \"%1\" nelze otevřít!").arg(QString::fromStdString(plat::AnsiToUtf8(table))));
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
