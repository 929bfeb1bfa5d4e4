// The element data dialog (editdatadlg.h).
#include "app/ui/editdatadlg.h"

#include <algorithm>
#include <iterator>

#include "shell/elemactions.h"
#include "shell/eventgate.h"
#include "app/ui/restable.h"
#include "kernel/base/messages.h"
#include "kernel/base/keys.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsets.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Shows the data of a selected element in a floating window and edits them, or search criteria, in
// a modal run of the same window. EditDataAction fills change_ or select_, ShowRecord puts the
// record into the widgets, RunModal waits, TakeAll brings the texts back and Refresh returns to
// the floating view. During a run each TDataEdit calls back into EntryAction, EntryExit or
// ChooseLink, which work on the active record and redraw from it. criteriaSet_ tells whether the
// criteria take precedence in the floating view. Record texts are OEM and are converted on the way
// in and out.
constexpr const char* kSection = "EDITDATADLG";
constexpr int kDefaultWidth = 270, kDefaultHeight = 501;
constexpr int kRows = 16;
constexpr uint16_t kVkTab = 9, kVkEnter = 13, kVkEscape = 27, kVkDelete = 46, kVkF1 = 112,
                   kVkF2 = 113, kVkF10 = 121;
constexpr int kResHintSelect = 3400, kResHintChange = 3401;
constexpr unsigned char kOemBoxBar = 179;

// Row r (1..16): its operator entry (0 none) and its value entry.
constexpr int kRowCombo[kRows + 1] = {0, 1, 0, 4, 0, 7, 9, 11, 13, 15, 17, 19, 22, 25, 28, 31, 0};
// Entries count across both columns: row 3 has operator entry 4 and value entry 5. Entries 21, 24,
// 27 and 30 are in neither table and have no widget, so a loop over all entries must test for
// null.
constexpr int kRowEdit[kRows + 1] = {0, 2, 3, 5, 6, 8, 10, 12, 14, 16, 18, 20, 23, 26, 29, 32, 33};
// The entries whose leaving runs their field kind's calculation.
constexpr int kExitEntries[] = {8, 10, 12, 14, 16, 18, 20, 23};
// The entries with a link button.
constexpr int kLinkEntries[] = {2, 5, 32};

const TResourceString kTexts[] = {
    {kResHintSelect, "Vyberte typ stavebního elementu <tab>"},
    {kResHintChange, "Změna aktivního elementu <backspace>"},
};

QString Res(int id) { return QString::fromStdString(plat::AnsiToUtf8(TableText<kTexts>(id))); }

std::string MsgOem(int16_t n) {
  ShortStr<255> t;
  GetMsgText16(n, t, t.cap);
  return t.str();
}

QString Oem(std::string_view s) { return QString::fromStdString(plat::OemToUtf8(s)); }
std::string ToOem(const QString& s) { return plat::Utf8ToOem(s.toStdString()); }

QString Trimmed(std::string_view oem) { return Oem(oem).trimmed(); }

// The combo choices of a value kind.
QStringList Choices(int16_t kind) {
  // The empty choice comes first in each list, so index 0 means no operator.
  if (kind == 4) return {"", "=", ">", "<", ">=", "<=", "<>"};
  if (kind == 5) return {"", "="};
  return {""};
}

// Row label text: characters 6 to 18 of the message, cut before a box bar.
QString RowLabel(int16_t msg) {
  if (msg == 0) return {};
  const std::string t = MsgOem(msg);
  // The size test keeps substr from starting past the end of a short message, which would throw.
  std::string part = t.size() > 5 ? t.substr(5, 13) : std::string();
  if (const size_t bar = part.find(char(kOemBoxBar)); bar != std::string::npos) part.resize(bar);
  return Oem(part);
}

uint16_t VirtualKey(const QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab: return kVkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkEnter;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Delete: return kVkDelete;
    default: break;
  }
  // Qt numbers F1 to F12 in sequence: F10 gives 112 + 9 = 121, which is kVkF10.
  if (e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12) return uint16_t(kVkF1 + (e->key() - Qt::Key_F1));
  return 0;
}

// The field action of a key in an entry's field.
int16_t KeyAction(uint16_t vk) {
  switch (vk) {
    case kVkBack: return kActChoose;
    case kVkDelete: return kActDelete;
    case kVkF1: return kActClear;
    case kVkF2: return kActTemplate;
    // EntryAction takes a negative action as none and lets the key go on to normal editing.
    default: return -1;
  }
}

QIcon LinkIcon() {
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QPen(Qt::black, 1.5));
  g.drawEllipse(QRectF(1, 3, 6, 6));
  g.drawEllipse(QRectF(5, 3, 6, 6));
  return QIcon(p);
}

// The one dialog behind the free functions at the end; null until EditDataCreate and again after
// EditDataDestroy.
TDlgEditData* g_dialog = nullptr;

}  // namespace

// ---- TDataEdit --------------------------------------------------------------------------------

TDataEdit::TDataEdit(QWidget* parent) : QLineEdit(parent) {}

void TDataEdit::SetLinkButton(bool on) {
  // Records are shown again and again, so a call that changes nothing must not add a second icon.
  if (on == HasLinkButton()) return;
  if (on) {
    link_ = addAction(LinkIcon(), QLineEdit::TrailingPosition);
    link_->setObjectName("LinkButton");
    QObject::connect(link_, &QAction::triggered, this, [this] {
      if (OnButtonClick) OnButtonClick();
    });
  } else {
    removeAction(link_);
    delete link_;
    // HasLinkButton reads this pointer, so it must be null once the action is gone.
    link_ = nullptr;
  }
}

bool TDataEdit::HasLinkButton() const { return link_ != nullptr; }

void TDataEdit::keyPressEvent(QKeyEvent* e) {
  const uint16_t vk = VirtualKey(e);
  // The owner gets the key first, even in a read-only field, and a true answer ends its handling
  // here. A key that VirtualKey does not know comes as 0.
  if (OnEditFieldEvent && OnEditFieldEvent(vk)) {
    e->accept();
    return;
  }
  if (vk == kVkEnter) {
    focusNextChild();
    e->accept();
    return;
  }
  const QString t = e->text();
  // Only a single typed character is filtered; control codes, such as the 8 of Backspace, and Ctrl
  // shortcuts go on to QLineEdit.
  if (t.size() == 1 && t[0].unicode() > 28 && !(e->modifiers() & Qt::ControlModifier)) {
    if (isReadOnly()) return;
    QString c = t == "," ? QString(".") : t;
    const std::string oem = ToOem(c);
    // The character must convert to one OEM byte and be listed in allowed_; an empty list refuses
    // every character.
    if (oem.size() != 1 || allowed_.find(oem[0]) == std::string::npos) {
      e->accept();
      return;
    }
    // The event still carries the comma, so the point is inserted here instead of by the base
    // class.
    if (c != t) {
      insert(c);
      e->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

void TDataEdit::focusOutEvent(QFocusEvent* e) {
  // Qt finishes its own focus work first, since OnExit may rewrite the text of this and other
  // fields.
  QLineEdit::focusOutEvent(e);
  if (OnExit) OnExit();
}

// ---- TDlgEditData -----------------------------------------------------------------------------

TDlgEditData::TDlgEditData(QWidget* parent) : TQxForm(parent) {
  setObjectName("DlgEditData");
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ToolBar = new QToolBar(this);
  ToolBar->setObjectName("ToolBar");
  ChangeEntities = ToolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "");
  ChangeEntities->setObjectName("ChangeEntities");
  SelectEntities = ToolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), "");
  SelectEntities->setObjectName("SelectEntities");
  connect(ChangeEntities, &QAction::triggered, this, [] {
    if (TEventGate* g = EventGate()) g->PutChar(8);
  });
  // Character 9 is also what FormKeyDown sends for Tab, so the button and the key start the same
  // thing.
  connect(SelectEntities, &QAction::triggered, this, [] {
    if (TEventGate* g = EventGate()) g->PutChar(9);
  });

  auto* grid = new QGridLayout;
  grid->setColumnStretch(2, 1);
  int combos = 0;
  for (int r = 1; r <= kRows; ++r) {
    labels_[r] = new QLabel(this);
    labels_[r]->setObjectName(QString("Label%1").arg(r));
    grid->addWidget(labels_[r], r, 0);
    if (const int c = kRowCombo[r]) {
      auto* box = new QComboBox(this);
      // Combo names count the combos alone, while edits are named by entry number: row 3 holds
      // ComboBox2 and Edit5.
      box->setObjectName(QString("ComboBox%1").arg(++combos));
      box->setEditable(false);
      // The filter lets FormKeyDown see a key before the focused field does.
      box->installEventFilter(this);
      combos_[c] = box;
      grid->addWidget(box, r, 1);
    }
    const int n = kRowEdit[r];
    auto* edit = new TDataEdit(this);
    edit->setObjectName(QString("Edit%1").arg(n));
    edit->installEventFilter(this);
    edit->OnEditFieldEvent = [this, n](uint16_t vk) { return EntryAction(n, vk); };
    if (std::find(std::begin(kExitEntries), std::end(kExitEntries), n) != std::end(kExitEntries))
      edit->OnExit = [this, n] { EntryExit(n); };
    if (std::find(std::begin(kLinkEntries), std::end(kLinkEntries), n) != std::end(kLinkEntries))
      edit->OnButtonClick = [this, n] { ChooseLink(n); };
    edits_[n] = edit;
    grid->addWidget(edit, r, 2);
  }

  PUserInfo = new QFrame(this);
  PUserInfo->setObjectName("PUserInfo");
  PUserInfo->setFrameShape(QFrame::StyledPanel);
  ImgInfo = new QLabel(PUserInfo);
  ImgInfo->setObjectName("ImgInfo");
  ImgInfo->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
  LUserInfo = new QLabel(PUserInfo);
  LUserInfo->setObjectName("LUserInfo");
  LUserInfo->setWordWrap(true);
  auto* info = new QHBoxLayout(PUserInfo);
  info->addWidget(ImgInfo, 0, Qt::AlignTop);
  info->addWidget(LUserInfo, 1);
  PUserInfo->hide();

  ButtonOK = new QPushButton("OK", this);
  ButtonOK->setObjectName("ButtonOK");
  ButtonCancel = new QPushButton(QString::fromUtf8("Zrušit"), this);
  ButtonCancel->setObjectName("ButtonCancel");
  ButtonOK->hide();
  ButtonCancel->hide();
  // Otherwise QDialog could make one of them the default button that Enter presses.
  ButtonOK->setAutoDefault(false);
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);

  auto* layout = new QVBoxLayout(this);
  // The stored size holds, however small.
  layout->setSizeConstraint(QLayout::SetNoConstraint);
  layout->addWidget(ToolBar);
  layout->addLayout(grid);
  layout->addWidget(PUserInfo);
  layout->addStretch();
  layout->addLayout(buttons);

  // FormCreate: the place, the records, no link buttons, the hints.
  ReadIni();
  // Both records are needed, so if one allocation fails, what was obtained is given back. Refresh
  // and EditDataAction do nothing unless both records are there.
  if (ElemItemListAlloc(list_) && !(ElemDataAlloc(change_, list_, 1) && ElemDataAlloc(select_, list_, 0))) {
    ElemDataFree(change_);
    ElemItemListFree(list_);
  }
  for (int n : kLinkEntries) edits_[n]->SetLinkButton(false);
  ChangeEntities->setToolTip(Res(kResHintChange));
  SelectEntities->setToolTip(Res(kResHintSelect));
}

TDlgEditData::~TDlgEditData() {
  // The edits outlive this part of the dialog while Qt tears its children
  // down; a focus change then must not call back into it.
  for (TDataEdit* ed : edits_)
    if (ed) {
      ed->OnEditFieldEvent = nullptr;
      ed->OnButtonClick = nullptr;
      ed->OnExit = nullptr;
      ed->removeEventFilter(this);
    }
  for (QComboBox* box : combos_)
    if (box) box->removeEventFilter(this);
  // The records were allocated with list_, so they go before it.
  ElemDataFree(select_);
  ElemDataFree(change_);
  ElemItemListFree(list_);
  // The widget base still exists in this destructor, so position and size can be read.
  WriteIni();
}

void TDlgEditData::ReadIni() {
  // A value missing from the ini file keeps its default, and without an ini file name all four do.
  // The position defaults to where the window already is.
  int left = x(), top = y(), width = kDefaultWidth, height = kDefaultHeight;
  if (!MainIniFileName().empty()) {
    plat::IniFile ini(MainIniFileName());
    left = ini.ReadInteger(kSection, "Left", left);
    top = ini.ReadInteger(kSection, "Top", top);
    width = ini.ReadInteger(kSection, "Width", width);
    height = ini.ReadInteger(kSection, "Height", height);
  }
  move(left, top);
  resize(width, height);
}

void TDlgEditData::WriteIni() {
  if (MainIniFileName().empty()) return;
  plat::IniFile ini(MainIniFileName());
  ini.WriteInteger(kSection, "Left", x());
  ini.WriteInteger(kSection, "Top", y());
  ini.WriteInteger(kSection, "Width", width());
  ini.WriteInteger(kSection, "Height", height());
}

TDataEdit* TDlgEditData::Edit(int entry) const { return entry >= 1 && entry <= 33 ? edits_[entry] : nullptr; }
QComboBox* TDlgEditData::Combo(int entry) const { return entry >= 1 && entry <= 33 ? combos_[entry] : nullptr; }
QLabel* TDlgEditData::Label(int row) const { return row >= 1 && row <= kRows ? labels_[row] : nullptr; }

void TDlgEditData::EditDataShow() {
  if (isHidden()) show();
  // The parent window is made active again, so that the floating data window does not keep the
  // keyboard.
  if (QWidget* w = parentWidget()) w->activateWindow();
}

void TDlgEditData::EditDataHide() {
  if (isVisible()) hide();
}

// ---- Keys -------------------------------------------------------------------------------------

bool TDlgEditData::FormKeyDown(uint16_t vk) {
  // The keys differ between the two states. Floating, Backspace and Tab become characters for the
  // event gate; in a modal run they are left to the fields, Escape cancels and F10 accepts.
  const bool mode = ModeRunning();
  switch (vk) {
    case kVkBack:
    case kVkTab:
      if (mode) return false;
      if (TEventGate* g = EventGate()) g->PutChar(uint8_t(vk));
      return true;
    case kVkEscape:
      // Floating, Escape must not close the window either.
      if (mode) reject();
      return true;
    case kVkF10:
      if (!mode) return false;
      accept();
      return true;
    default:
      return false;
  }
}

// The form sees its keys before Qt's focus chain: with none of its fields
// focused, Tab would otherwise only move the focus to the first one.
bool TDlgEditData::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress && FormKeyDown(VirtualKey(static_cast<QKeyEvent*>(e)))) return true;
  return TQxForm::event(e);
}

bool TDlgEditData::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && FormKeyDown(VirtualKey(static_cast<QKeyEvent*>(e)))) return true;
  return TQxForm::eventFilter(watched, e);
}

void TDlgEditData::closeEvent(QCloseEvent* e) {
  // Closing the floating window is passed on to the program as F10 with kShiftShift; during a
  // modal run no key is sent.
  if (!ModeRunning())
    if (TEventGate* g = EventGate()) g->InjectKey(kVkF10, kShiftShift);
  TQxForm::closeEvent(e);
}

bool TDlgEditData::EntryAction(int entry, uint16_t vk) {
  const int16_t action = KeyAction(vk);
  TElemData* rec = Active();
  // False sends the key on to the field's normal editing.
  if (action < 0 || !rec || !ModeRunning()) return false;
  const int16_t kind = ElemField(*rec, entry).InputKind;
  if (kind == 1 && action == kActChoose) {
    ChooseLink(entry);
    return true;
  }
  // The typed text must be in the record first: the action works on the record, and RefreshEdits
  // then overwrites every edit from it.
  TakeEntry(*rec, entry, false);
  if (!ElemDataFieldAction(*rec, entry, action)) return false;
  RefreshEdits(*rec);
  return true;
}

void TDlgEditData::EntryExit(int entry) {
  TElemData* rec = Active();
  if (!rec || !ModeRunning()) return;
  TakeEntry(*rec, entry, false);
  ElemDataFieldAction(*rec, entry, kActLeave);
  RefreshEdits(*rec);
}

void TDlgEditData::ChooseLink(int entry) {
  TElemData* rec = Active();
  if (!rec || !ModeRunning()) return;
  if (ElemDataLinkChoose(*rec, entry) == kLinkNoCatalogue) ShowInfo(Oem(MsgOem(kMsgNoCatalogue)));
  RefreshEdits(*rec);
}

void TDlgEditData::ShowInfo(const QString& text) {
  // An empty text hides the whole panel, which is how a former notice is cleared.
  LUserInfo->setText(text);
  PUserInfo->setVisible(!text.isEmpty());
}

// ---- Showing and taking records ---------------------------------------------------------------

void TDlgEditData::ShowRecord(TElemData& rec, bool editable) {
  setWindowTitle(Oem(rec.Caption.view()));
  for (int r = 1; r <= kRows; ++r) labels_[r]->setText(RowLabel(rec.RowLabels[r - 1]));
  if (editable)
    for (int l = 1; l <= kElemLinks; ++l) ElemLink(rec, l).Removed = 0;
  const QPalette face = palette();
  for (int i = 1; i <= kElemFields; ++i) {
    TElemDefEntry& f = ElemField(rec, i);
    const int16_t kind = ElemLayoutKind(rec, i);
    if (editable) {
      // The starting text is kept so that a cancelled criteria run can put it back.
      f.OldText = f.Text.view();
      f.Changed = 0;
    }
    if (TDataEdit* ed = edits_[i]) {
      ed->setText(Oem(f.Text.view()));
      // During an edit an empty editable field must show so that it can be filled in; in the
      // floating view empty fields are hidden.
      ed->setVisible(editable ? (f.Editable || !f.Text.empty()) : !f.Text.empty());
      // Kind 3 gets its value through the link button, so its text cannot be typed.
      const bool writable = editable && f.Editable && kind != 3;
      ed->setReadOnly(!writable);
      QPalette p = face;
      p.setColor(QPalette::Base, writable ? QColor(255, 255, 255) : face.color(QPalette::Button));
      ed->setPalette(p);
      ShortStr<255> hint, chars;
      ValueKindHint(editable ? kind : 1, hint);
      ValueKindChars(kind, chars);
      ed->setToolTip(Trimmed(hint.view()));
      ed->SetCharAllowed(editable ? chars.str() : std::string());
      ed->SetLinkButton(editable && f.Editable && kind == 3);
      ed->setCursorPosition(0);
    }
    if (QComboBox* box = combos_[i]) {
      box->clear();
      box->addItems(Choices(kind));
      // An operator that the list does not hold leaves the empty choice selected.
      box->setCurrentIndex(0);
      const int at = box->findText(Oem(f.Text.view()));
      if (at >= 0) box->setCurrentIndex(at);
      box->setVisible(f.Editable != 0);
      box->setEnabled(editable && f.Editable);
    }
  }
}

void TDlgEditData::RefreshEdits(TElemData& rec) {
  // This redraws the edits in the middle of a run. It leaves OldText, Changed, the combos and the
  // link buttons alone, so the editing can go on and still be cancelled.
  const QPalette face = palette();
  for (int i = 1; i <= kElemFields; ++i) {
    TDataEdit* ed = edits_[i];
    if (!ed) continue;
    const TElemDefEntry& f = ElemField(rec, i);
    const int16_t kind = ElemLayoutKind(rec, i);
    ed->setText(Oem(f.Text.view()));
    ed->setVisible(f.Editable || !f.Text.empty());
    const bool writable = f.Editable && kind != 3;
    ed->setReadOnly(!writable);
    QPalette p = face;
    p.setColor(QPalette::Base, writable ? QColor(255, 255, 255) : face.color(QPalette::Button));
    ed->setPalette(p);
  }
}

void TDlgEditData::TakeEntry(TElemData& rec, int entry, bool combos) {
  QString text;
  // An entry has a combo or an edit, never both. With combos false a combo entry therefore ends in
  // the return below, and its record text stays.
  if (combos && combos_[entry]) text = combos_[entry]->currentText();
  else if (edits_[entry]) text = edits_[entry]->text();
  else return;
  const ShortStr<80> t(ToOem(text));
  ElemFieldSetText(rec, entry, t);
}

void TDlgEditData::TakeAll(TElemData& rec, bool combos) {
  for (int i = 1; i <= kElemFields; ++i) TakeEntry(rec, i, combos);
}

// ---- The three calls --------------------------------------------------------------------------

bool TDlgEditData::ReadFirst(int16_t set, TElemData& rec, TEntRec* first) {
  TSelSetIter it{};
  const TLglAddr a = SelSetFirst(set, it);
  TEntRec e{};
  if (IsNil(a) || !EntGet(e, a)) return false;
  if (first) *first = e;
  return ElemDataReadByKind(rec, e);
}

void TDlgEditData::Refresh(int16_t set, bool read) {
  if (!change_ || !select_) return;
  // The count picks the view: one element shows its data, or the criteria if they are set; several
  // show the criteria record; none shows the criteria with ChangeEntities off, or just the notice.
  const int32_t c = GetSelSetCount(set);
  if (c == 1) {
    SelectEntities->setEnabled(true);
    ChangeEntities->setEnabled(true);
    if (read) {
      // A fresh reading drops the criteria, so that the element itself is shown below. With read
      // false, criteria that are set win.
      criteriaSet_ = false;
      ReadFirst(set, *change_);
    }
    ShowRecord(criteriaSet_ ? *select_ : *change_, false);
  } else if (c > 1) {
    SelectEntities->setEnabled(true);
    ChangeEntities->setEnabled(true);
    ShowRecord(*select_, false);
  } else if (criteriaSet_) {
    ShowRecord(*select_, false);
    ChangeEntities->setEnabled(false);
  }
  // With nothing identified the window still says what it is and why it
  // shows no data (it showed no caption and no labels).
  const bool nothing = c < 1 && !criteriaSet_;
  if (nothing) {
    setWindowTitle(QString::fromUtf8("Data prvku"));
    for (int r = 1; r <= kRows; ++r) labels_[r]->clear();
    for (int i = 1; i <= kElemFields; ++i)
      if (edits_[i]) edits_[i]->hide();
  }
  // Catalogue values cannot be chosen without the catalogue: the data shown
  // are the element's own.
  ShowInfo(nothing ? QString::fromUtf8("Není identifikován žádný prvek: okno ukáže data prvku, který identifikujete.")
           : ElemCatalogueAvailable() ? QString()
                                      : Oem(MsgOem(kMsgNoCatalogue)));
  show();
  if (QWidget* w = parentWidget()) w->activateWindow();
}

bool TDlgEditData::RunModal() {
  ButtonOK->show();
  ButtonCancel->show();
  ChangeEntities->setEnabled(false);
  SelectEntities->setEnabled(false);
  IcrNotify(this, 1);
  const bool ok = exec() == QDialog::Accepted;
  ButtonOK->hide();
  ButtonCancel->hide();
  // Both are enabled here; the Refresh that EditDataAction runs next may turn ChangeEntities off
  // again.
  ChangeEntities->setEnabled(true);
  SelectEntities->setEnabled(true);
  for (int n : kLinkEntries) edits_[n]->SetLinkButton(false);
  IcrNotify(nullptr, 0);
  return ok;
}

bool TDlgEditData::EditDataAction(int16_t set, int16_t action) {
  if (!change_ || !select_) return false;
  switch (action) {
    case 0:
      Refresh(set, true);
      return false;
    case 1: {
      changeMode_ = true;
      TEntRec first{};
      const int32_t c = GetSelSetCount(set);
      // At least one readable element is needed. The mode flag is already set, so this way out
      // must clear it too.
      if (c < 1 || !ReadFirst(set, *change_, &first)) {
        changeMode_ = false;
        return false;
      }
      // Several elements may differ in their values, so the first one only gives the kind and the
      // fields start blank.
      if (c > 1) {
        ElemDataClearByKind(*change_, first);
        for (TElemDefEntry& f : change_->Fields) {
          f.OldText = "";
          f.Text = "";
          f.Changed = 0;
        }
      }
      ShowRecord(*change_, true);
      // Qt applies a window's modal state when it is shown, so a visible window has to be hidden
      // before exec.
      EditDataHide();
      const bool ok = RunModal();
      if (ok) {
        // Operators belong to the criteria, so the combos are not taken here.
        TakeAll(*change_, false);
        if (criteriaSet_)
          for (int i = 1; i <= kElemFields; ++i) {
            const TElemDefEntry& f = ElemField(*change_, i);
            if (!f.Changed) continue;
            // Changed values go into the criteria too, so that these follow the elements after the
            // change.
            ElemFieldSetText(*select_, i, f.Text);
            ElemField(*select_, i).Editable = f.Editable;
          }
      }
      changeMode_ = false;
      // After a cancel change_ may hold half-done edits, so the element is read again. With
      // criteria set it is not, since reading would drop them; after OK change_ already holds the
      // new texts.
      Refresh(set, !ok && !criteriaSet_);
      return ok;
    }
    case 2: {
      selectMode_ = true;
      // While no criteria are set, a single selected element gives the starting values; once they
      // are set, the criteria are edited further.
      if (GetSelSetCount(set) == 1 && !criteriaSet_) ReadFirst(set, *select_);
      ShowRecord(*select_, true);
      EditDataHide();
      const bool ok = RunModal();
      if (ok) {
        TakeAll(*select_, true);
        criteriaSet_ = true;
      } else {
        for (TElemDefEntry& f : select_->Fields) {
          // Field actions may already have changed the record during the run, so a cancel puts
          // back the texts that ShowRecord saved.
          f.Text = f.OldText.view();
          f.Changed = 0;
        }
      }
      selectMode_ = false;
      // read is false because a reading would reset criteriaSet_.
      Refresh(set, false);
      return ok;
    }
    default:
      return false;
  }
}

// ---- The program's one dialog -----------------------------------------------------------------

TDlgEditData* EditDataCreate(QWidget* parent) {
  // A second call returns the dialog already there and ignores its parent argument.
  if (!g_dialog) g_dialog = new TDlgEditData(parent);
  return g_dialog;
}

void EditDataDestroy() {
  delete g_dialog;
  // With null the free functions do nothing, and EditDataCreate can make a new dialog.
  g_dialog = nullptr;
}

TDlgEditData* EditDataDialog() { return g_dialog; }

void EditDataShow() {
  if (g_dialog) g_dialog->EditDataShow();
}

void EditDataHide() {
  if (g_dialog) g_dialog->EditDataHide();
}

bool EditDataAction(int16_t set, int16_t action) { return g_dialog && g_dialog->EditDataAction(set, action); }
