// The title block dialog and its two Vardo pages. Controls are placed by
// position, as the joined pages expect.
#include "design/dialogs/sheets/titleblock/titledialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "design/dialogs/sheets/sheetcontrols.h"
#include "design/dialogs/sheets/titleblock/titlelayout.h"
#include "libs/designconn/include/designconn.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"

namespace {


// The display check boxes: id, caption (as stored), member.
struct Flag {
  int id;
  const char* caption;
  int32_t CSchriftfeld::*member;
};
// The order fixes the place in the dialog: the constructor lays these out in two columns by index,
// with only 1308 on a row of its own. Captions are CP1250 bytes. "\xE8" "arami" is split because a
// hex escape takes every hex digit after it and would swallow the "a".
const Flag kFlags[] = {
    {1294, "s r\xE1me\xE8kem", &CSchriftfeld::frame},       {1290, "se st\xEDny", &CSchriftfeld::shadows},
    {1292, "s obr\xE1zky", &CSchriftfeld::bitmaps},  {1291, "s texty", &CSchriftfeld::texts},
    {1463, "s obrysy", &CSchriftfeld::outlines}, {1293, "s \xE8" "arami", &CSchriftfeld::lines},
    {1308, "raz\xEDtko nezobrazovat", &CSchriftfeld::hidden},
};
// Ids of the controls on the dialog's own first tab, handed to InitJoins together with kSide. In
// kSide, 1 and 2 are the OK and Storno buttons.
const int kOwnPage[] = {1589, 1289, 1590, 1294, 1290, 1292, 1291, 1463, 1293,
                        1308, 1591, 1592, 1309, 1310, 1464, 1466, 1465};
const int kSide[] = {1063, 1, 2, 1064, 57670};

// Exchanges one check box with an int32_t, in the direction dx->save gives. Any nonzero value
// shows as checked and is saved as 1, so a stored 5 comes back as 1 after one round. Without the
// control the value stays as it is.
void Check(CDataExchange* dx, int id, int32_t& value) {
  auto* c = dx->dialog->ControlAs<QAbstractButton>(id);
  if (!c) return;
  if (dx->save) value = c->isChecked() ? 1 : 0;
  else c->setChecked(value != 0);
}

// Exchanges a multi-line text with its CP1250 form. "a\r\nb" is shown as two lines and saved as
// the same bytes; a carriage return without a line feed is dropped on the way in, so it does not
// return on save.
void Plain(CDataExchange* dx, int id, std::string& value) {
  auto* e = dx->dialog->ControlAs<QPlainTextEdit>(id);
  if (!e) return;
  if (dx->save) {
    // Line breaks are stored as carriage return and line feed.
    QString t = e->toPlainText();
    t.replace("\n", "\r\n");
    value = TextAnsi(t);
  } else {
    QString t = AnsiText(value);
    t.remove(QChar('\r'));
    e->setPlainText(t);
  }
}

}  // namespace

// The preview: the title block at one pixel per unit, 3 pixels in.
class CPreviewFrame : public QFrame {
 public:
  // Keeps a pointer and no copy: each paint reads the block as it is then, so Redraw() only has to
  // ask for an update. The block must outlive the frame.
  CPreviewFrame(CSchriftfeld* s, QWidget* parent) : QFrame(parent), s_(s) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.fillRect(rect().adjusted(2, 2, -2, -2), palette().window());
    // Height and width are derived from the type, so they are brought up to date before the layout
    // is drawn.
    s_->UpdateSize();
    p.translate(3, 3);
    DrawTitleBlock(*s_, p, false, false);
  }

 private:
  CSchriftfeld* s_;
};

// A variable, not a function, so the modal run can be replaced by assigning another function.
// RunTitleBlockDialog compares the result with QDialog::Accepted.
int (*runTitleBlockDialog)(CSchriftfeldDlg* d) = [](CSchriftfeldDlg* d) { return d->exec(); };

// ---- the page "Vardo" ----------------------------------------------------------

CKopffeldDlg::CKopffeldDlg(CSchriftfeldDlg* owner, QWidget* parent) : CDesignDialog(102, parent), owner_(owner) {
  // A dialog is a top-level window by default. The plain widget flag embeds the page in the
  // dialog, where InsertVardoPages places it over the tab area.
  setWindowFlags(Qt::Widget);
  auto label = [this](const char* text, int x, int y, int w) {
    auto* l = new QLabel(AnsiText(text), this);
    l->setGeometry(x, y, w, 20);
    return l;
  };
  label("Ozna\xE8" "en\xED projektu:", 8, 4, 200);
  auto* designation = PlaceControl(this, 1467, new QPlainTextEdit(this), 8, 24, 260, 40);
  auto* numbers = new QGroupBox(AnsiText("\xC8\xEDslov\xE1n\xED"), this);
  numbers->setGeometry(4, 70, 268, 52);
  PlaceControl(this, 1600, new QLabel(AnsiText("Intern\xED \xE8.:"), this), 10, 92, 60, 20);
  auto* internal = PlaceControl(this, 1669, new QLineEdit(this), 70, 92, 60, 20);
  label("\xC8. v\xFDkresu:", 140, 92, 60);
  auto* plan = PlaceControl(this, 1670, new QLineEdit(this), 200, 92, 60, 20);
  internal->setMaxLength(10);
  plan->setMaxLength(10);
  auto* floorGroup = new QGroupBox(AnsiText("Ozna\xE8" "en\xED podla\x9E\xED"), this);
  floorGroup->setGeometry(4, 126, 268, 70);
  auto* floor = PlaceControl(this, 1671, new QLineEdit(this), 10, 146, 256, 20);
  auto* current = PlaceControl(this, 1311, new QCheckBox(AnsiText("pou\x9E\xEDt aktu\xE1ln\xED ozna\xE8" "en\xED"), this), 10, 170, 256, 20);
  auto* head = new QGroupBox(AnsiText("Z\xE1hlav\xED"), this);
  head->setGeometry(4, 200, 268, 136);
  const struct { int id; const char* caption; } rows[] = {
      {1663, "Titul:"}, {1664, "Jm\xE9no:"}, {1665, "Ulice:"}, {1666, "Obec:"}, {1667, "Telefon:"}};
  for (int i = 0; i < 5; ++i) {
    label(rows[i].caption, 10, 220 + 22 * i, 60);
    auto* e = PlaceControl(this, rows[i].id, new QLineEdit(this), 70, 220 + 22 * i, 196, 20);
    ApplyOnLeave(rows[i].id, [this] {
      // The comma puts both calls under the one condition: when the exchange fails, neither the
      // block nor the preview is touched.
      if (UpdateData(true)) owner_->FromPages(), owner_->Redraw();
    });
    (void)e;
  }
  ApplyOnLeave(1467, [this] {
    if (UpdateData(true)) owner_->FromPages(), owner_->Redraw();
  });
  for (int id : {1669, 1670})
    ApplyOnLeave(id, [this] {
      if (UpdateData(true)) owner_->FromPages(), owner_->Redraw();
    });
  // A designation that differs from the host's floor name switches useCurrentFloor off, and the
  // second exchange shows the cleared box. It does not work in reverse: typing the floor name
  // again leaves the box unticked.
  ApplyOnLeave(1671, [this] {
    if (!UpdateData(true)) return;
    if (texts[CSchriftfeld::kFloorDesignation] != owner_->block()->floorName) {
      useCurrentFloor = 0;
      UpdateData(false);
    }
    owner_->FromPages();
    owner_->Redraw();
  });
  // Ticking the box overwrites the typed designation with the floor name; unticking keeps the
  // text. The signal is clicked, which setChecked does not emit, so the UpdateData(false) inside
  // cannot start this handler again.
  connect(current, &QCheckBox::clicked, this, [this] {
    if (!UpdateData(true)) return;
    if (useCurrentFloor) texts[CSchriftfeld::kFloorDesignation] = owner_->block()->floorName;
    UpdateData(false);
    owner_->FromPages();
    owner_->Redraw();
  });
  (void)designation, (void)floor;
  resize(280, 340);
}

// Uses the default texts of the captions kIntNo and kOrderNo. They come from the string table and
// not from the block's captions, so a caption changed in the ini does not show here.
void CKopffeldDlg::SetNumberLabel(bool internal) {
  if (auto* l = ControlAs<QLabel>(1600)) l->setText(AnsiText(LoadStringID(internal ? 62042 : 62156)));
}

void CKopffeldDlg::DoDataExchange(CDataExchange* dx) {
  // Indexed by CSchriftfeld::PageText, which is not the order on screen: entry 2, kHeaderName, is
  // 1664, and entry 3, kHeaderCity, is 1666. A change to the enum must be made here too, or texts
  // land in the wrong fields.
  static const int ids[CSchriftfeld::kPageTexts] = {1671, 1669, 1664, 1666, 1670, 1665, 1667, 1663, 1467};
  for (int i = 0; i < CSchriftfeld::kPageTexts; ++i) {
    // 1467 is the one multi-line field of this page, so it needs the line break conversion.
    if (ids[i] == 1467) Plain(dx, ids[i], texts[size_t(i)]);
    else DDX_TextString(dx, ids[i], texts[size_t(i)]);
  }
  Check(dx, 1311, useCurrentFloor);
}

// ---- the page "Vardo Ext." -------------------------------------------------------

CUnterschriftDlg::CUnterschriftDlg(CSchriftfeldDlg* owner, QWidget* parent) : CDesignDialog(252, parent), owner_(owner) {
  setWindowFlags(Qt::Widget);
  auto* group = PlaceControl(this, 1802, new QGroupBox(AnsiText("Pole podpis\xF9"), this), 4, 4, 268, 150);
  (void)group;
  const struct { int id; const char* caption; int x, y; } checks[] = {
      {1803, "Stavebn\xEDk", 10, 24}, {1804, "te\xE8kovan\xE1 \xE8\xE1ra", 10, 46},
      {1805, "Dolo\x9Eka (v\xFDkres nen\xED\nsou\xE8\xE1st\xED smlouvy)", 10, 68},
      {1806, "Architekt", 140, 24}, {1807, "te\xE8kovan\xE1 \xE8\xE1ra", 140, 46}};
  for (const auto& c : checks) {
    // 1805 has a caption of two lines, hence its greater width and height.
    auto* b = PlaceControl(this, c.id, new QCheckBox(AnsiText(c.caption), this), c.x, c.y, c.id == 1805 ? 250 : 126, c.id == 1805 ? 40 : 20);
    connect(b, &QCheckBox::clicked, this, [this] {
      if (UpdateData(true)) owner_->FromPages(), owner_->Redraw();
    });
  }
  PlaceControl(this, 1812, new QGroupBox(this), 4, 158, 268, 2);
  PlaceControl(this, 1809, new QGroupBox(AnsiText("Intern\xED \xE8. <-> \xE8. zak\xE1zky"), this), 4, 164, 268, 52);
  auto* r1 = PlaceControl(this, 1810, new QRadioButton(AnsiText("Intern\xED \xE8.:"), this), 10, 184, 120, 20);
  auto* r2 = PlaceControl(this, 1811, new QRadioButton(AnsiText("\xC8. zak\xE1zky:"), this), 140, 184, 120, 20);
  PlaceControl(this, 1813, new QGroupBox(this), 4, 220, 268, 2);
  PlaceControl(this, 1814, new QGroupBox(AnsiText("M\xEC\xF8\xEDtko"), this), 4, 226, 268, 48);
  auto* sc = PlaceControl(this, 1815, new QCheckBox(AnsiText("zobrazit \xE8\xEDslo m\xEC\xF8\xEDtka"), this), 10, 246, 250, 20);
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(r1), static_cast<QAbstractButton*>(r2),
                             static_cast<QAbstractButton*>(sc)})
    connect(b, &QAbstractButton::clicked, this, [this] {
      if (UpdateData(true)) owner_->FromPages(), owner_->Redraw();
    });
  resize(280, 340);
}

void CUnterschriftDlg::DoDataExchange(CDataExchange* dx) {
  Check(dx, 1803, client);
  Check(dx, 1804, clientDotted);
  Check(dx, 1805, clause);
  Check(dx, 1807, architectDotted);
  Check(dx, 1806, architect);
  Check(dx, 1815, showScale);
  auto* r1 = ControlAs<QRadioButton>(1810);
  auto* r2 = ControlAs<QRadioButton>(1811);
  // Index 0 is the internal number, 1 the order number. On loading, only the chosen button is set:
  // both have this page as their parent, so Qt unticks the other.
  if (dx->save) numberIndex = r2->isChecked() ? 1 : 0;
  else (numberIndex ? r2 : r1)->setChecked(true);
}

// ---- the dialog ---------------------------------------------------------------------

CSchriftfeldDlg::CSchriftfeldDlg(CSchriftfeld* s, void* connection, QWidget* parent)
    : CJoiningDialog(kTemplate, parent, connection), s_(s) {
  // The menu's word for the block, "razítko", in every label: "Rozpiska" (a
  // parts list) stays the name of its ini section only.
  setWindowTitle(QString::fromUtf8("Razítko výkresu"));
  PlaceControl(this, 1589, new QLabel(AnsiText("Typ raz\xEDtka:"), this), 16, 16, 120, 20);
  auto* types = PlaceControl(this, kTypeList, new QComboBox(this), 136, 14, 160, 24);
  PlaceControl(this, 1590, new QGroupBox(AnsiText("Zobrazen\xED"), this), 12, 44, 290, 150);
  for (size_t i = 0; i < std::size(kFlags); ++i) {
    const Flag& f = kFlags[i];
    // Index 5 (1293) is odd and in row 2, so it gets x 160 and y 64 + 30 * 2 = 124. 1308 has a
    // fixed place below the grid.
    const int x = f.id == 1308 ? 20 : (i % 2 ? 160 : 20), y = f.id == 1308 ? 164 : 64 + 30 * int(i / 2);
    auto* b = PlaceControl(this, f.id, new QCheckBox(AnsiText(f.caption), this), x, y, f.id == 1308 ? 270 : 136, 22);
    // Writes the one member straight into the block, without an exchange of the date and text
    // fields.
    connect(b, &QCheckBox::clicked, this, [this, f](bool on) {
      s_->*f.member = on ? 1 : 0;
      Redraw();
    });
  }
  PlaceControl(this, 1591, new QGroupBox(AnsiText("Datum"), this), 12, 200, 290, 80);
  PlaceControl(this, 1592, new QLabel(AnsiText("Datum: "), this), 20, 222, 60, 22);
  auto* date = PlaceControl(this, kDate, new QLineEdit(this), 84, 222, 120, 22);
  // Ten characters hold exactly "DD.MM.YYYY".
  date->setMaxLength(CSchriftfeld::kMaxDate);
  auto* today = PlaceControl(this, kUseToday, new QCheckBox(AnsiText("pou\x9E\xEDt aktu\xE1ln\xED datum"), this), 20, 250, 270, 22);
  auto* edit = PlaceControl(this, kEditProject, new QPushButton(AnsiText("Upravit \xFA" "daje projektu..."), this), 12, 290, 290, 26);
  PlaceControl(this, kExtraLabel, new QLabel(AnsiText("Dopl\xF2uj\xED" "c\xED text:"), this), 12, 322, 290, 20);
  PlaceControl(this, kExtra, new QPlainTextEdit(this), 12, 342, 290, 44);
  preview_ = PlaceControl(this, kPreview, new CPreviewFrame(s_, this), 312, 12, 300, 374);
  auto* ok = PlaceControl(this, 1, new QPushButton(AnsiText("OK"), this), 622, 12, 110, 26);
  auto* storno = PlaceControl(this, 2, new QPushButton(AnsiText("Storno"), this), 622, 44, 110, 26);
  auto* defaults = PlaceControl(this, kDefaults, new QPushButton(AnsiText("Jako v\xFD" "choz\xED"), this), 622, 76, 110, 26);
  auto* help = PlaceControl(this, kHelpId, new QPushButton(AnsiText("N\xE1pov\xEC" "da"), this), 622, 108, 110, 26);
  tabs()->setGeometry(4, 4, 304, 390);
  resize(744, 398);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(storno, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults, &QPushButton::clicked, this, [this] { OnSaveDefaults(); });
  connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(edit, &QPushButton::clicked, this, [this] { OnEditProject(); });
  // Ticking replaces the typed date with today's, and the second exchange puts it in the field.
  // Unticking leaves the date there to be edited.
  connect(today, &QCheckBox::clicked, this, [this] {
    if (!UpdateData(true)) return;
    if (s_->useToday) s_->date = s_->today;
    UpdateData(false);
    Redraw();
  });
  // Any other date than today's must switch useToday off: Save() writes no date text while it is
  // set, so the typed date would be missing from the stored block.
  ApplyOnLeave(kDate, [this] {
    if (!UpdateData(true)) return;
    Redraw();
    if (s_->date != s_->today) {
      s_->useToday = 0;
      if (auto* c = ControlAs<QCheckBox>(kUseToday)) c->setChecked(false);
    }
  });
  ApplyOnLeave(kExtra, [this] {
    UpdateData(true);
    Redraw();
  });

  // Initialisation.
  if (s_->useCurrentFloor) s_->page[CSchriftfeld::kFloorDesignation] = s_->floorName;
  // The state Storno returns to. It is taken after the current floor name has been filled in, so
  // that text survives a Storno.
  kept_ = s_->Keep();
  for (int id : {61880, 61881, 61882, 61906, 61907}) types->addItem(AnsiText(LoadStringID(id)));
  // The list holds types 0 to 4 only. For Vardo, type 5, nothing is selected, and the type cannot
  // be chosen here.
  types->setCurrentIndex(s_->type >= 0 && s_->type <= 4 ? s_->type : -1);
  // Connected only after the list is filled: the first item added to an empty combo box becomes
  // current, and the handler could then turn a block of type 2 into type 0. It also uses the Vardo
  // pages, which are created further down.
  connect(types, &QComboBox::currentIndexChanged, this, [this](int i) { OnTypeChanged(i); });
  ShowExtra();
  InitJoins(std::vector<int>(std::begin(kOwnPage), std::end(kOwnPage)), std::vector<int>(std::begin(kSide), std::end(kSide)));
  head_ = new CKopffeldDlg(this, this);
  sign_ = new CUnterschriftDlg(this, this);
  head_->hide();
  sign_->hide();
  if (s_->type == CSchriftfeld::kVardo) InsertVardoPages();
  edit->setVisible(s_->type != CSchriftfeld::kVardo);
  UpdateData(false);
}

CSchriftfeldDlg::~CSchriftfeldDlg() = default;

void CSchriftfeldDlg::DoDataExchange(CDataExchange* dx) {
  for (const Flag& f : kFlags) Check(dx, f.id, s_->*f.member);
  DDX_TextString(dx, kDate, s_->date);
  // Checked on save only, against the length of the converted text.
  if (dx->save && s_->date.size() > size_t(CSchriftfeld::kMaxDate)) dx->Fail(Control(kDate));
  Check(dx, kUseToday, s_->useToday);
  Plain(dx, kExtra, s_->extraText);
}

void CSchriftfeldDlg::Redraw() {
  if (preview_) preview_->update();
}

// The extra text can be edited for types 2 and 4 only, while the first tab is in front. Hiding the
// field does not clear the text: Save() stores it for every type but Vardo.
void CSchriftfeldDlg::ShowExtra() {
  const bool on = (s_->type == 2 || s_->type == 4) && currentTab == 0;
  for (int id : {int(kExtraLabel), int(kExtra)})
    if (QWidget* w = Control(id)) w->setVisible(on);
}

// Works on the child widgets, so the pages themselves and their tabs stay. Both pages must exist.
void CSchriftfeldDlg::EnablePages(bool on) {
  for (CDesignDialog* page : {static_cast<CDesignDialog*>(head_), static_cast<CDesignDialog*>(sign_)})
    for (QWidget* w : page->findChildren<QWidget*>()) w->setEnabled(on);
}

void CSchriftfeldDlg::OnTypeChanged(int index) {
  // An unchanged index and the empty selection (-1) are ignored. Pending edits are taken over
  // before the type changes; if that exchange fails, the block keeps its old type.
  if (index == s_->type || index < 0 || !UpdateData(true)) return;
  s_->type = index;
  s_->UpdateSize();
  ShowExtra();
  // The index comes from the list and is never Vardo, so the button is always shown here.
  if (QWidget* edit = Control(kEditProject)) edit->setVisible(true);
  // Vardo pages already inserted stay in the tab bar but can no longer be edited.
  EnablePages(false);
  Redraw();
}

void CSchriftfeldDlg::InsertVardoPages() {
  // A second run would insert the tabs twice and count them again in ownTabCount.
  if (vardoInserted_ || !head_ || !sign_) return;
  if (joinedCount == 0) EnlargeForTabs();
  const QRect area = tabs()->DisplayArea();
  // Built on the first call, because a QPixmap needs the running GUI application, which does not
  // exist yet during static initialisation.
  static const QIcon icon = [] {
    QPixmap pm(16, 16);
    pm.fill(QColor(70, 110, 160));
    return QIcon(pm);
  }();
  {
    // Inserting tabs can change the current index. Signals are held back so that no page switch
    // runs while ownTabCount and vardoInserted_ still have their old values. Tabs that stood at
    // index 1 and above move up by two.
    const QSignalBlocker block(tabs()->bar());
    tabs()->bar()->insertTab(1, icon, AnsiText("Vardo"));
    tabs()->bar()->insertTab(2, icon, AnsiText("Vardo Ext."));
  }
  for (CDesignDialog* page : {static_cast<CDesignDialog*>(head_), static_cast<CDesignDialog*>(sign_)}) {
    page->setGeometry(area);
    page->hide();
  }
  ownTabCount += 2;
  vardoInserted_ = true;
  ToPages();
  {
    // The switch is made silently, then OnTabSelChange() is called once by hand, after ToPages()
    // has filled the pages.
    const QSignalBlocker block(tabs()->bar());
    tabs()->bar()->setCurrentIndex(1);
  }
  OnTabSelChange();
  tabs()->show();
  // The controls are siblings of the tab widget, not its children, so it has to lie beneath them
  // or it would cover them.
  tabs()->lower();
}

// Index 0 is the dialog's own page, 1 and 2 are the Vardo pages once inserted, and the rest is
// left to the base class. Hiding a Vardo page collects its edits into the block; showing one
// refills both pages from it.
void CSchriftfeldDlg::ShowPage(int index, bool show) {
  if (index == 0) {
    CJoiningDialog::ShowPage(0, show);
    if (show) {
      // Runs after the base class so that the type has the last word on whether these controls are
      // visible.
      ShowExtra();
      if (QWidget* edit = Control(kEditProject)) edit->setVisible(s_->type != CSchriftfeld::kVardo);
    }
    return;
  }
  if (vardoInserted_ && (index == 1 || index == 2)) {
    CDesignDialog* page = index == 1 ? static_cast<CDesignDialog*>(head_) : static_cast<CDesignDialog*>(sign_);
    if (!show) {
      page->UpdateData(true);
      FromPages();
    } else {
      ToPages();
    }
    page->setVisible(show);
    if (show) page->raise();
    return;
  }
  CJoiningDialog::ShowPage(index, show);
}

// The members the pages edit, as pairs (title block, page).
template <class F>
void PageMembers(CSchriftfeld* s, CKopffeldDlg* h, CUnterschriftDlg* g, F&& f) {
  // Both sides are passed by reference, so this one list serves FromPages() and ToPages(); a new
  // flag of the same sense needs just a line here. The page texts and the number choice are copied
  // separately by both.
  f(s->useCurrentFloor, h->useCurrentFloor);
  f(s->clientField, g->client);
  f(s->clientDotted, g->clientDotted);
  f(s->clause, g->clause);
  f(s->architectDotted, g->architectDotted);
  f(s->architectField, g->architect);
  f(s->showScale, g->showScale);
}

// Copies the pages' members, not their controls, into the block, so a page with fresh input needs
// UpdateData(true) first. numberIndex runs opposite to the flag: index 0 gives useInternalNumber
// 1, index 1 gives 0.
void CSchriftfeldDlg::FromPages() {
  if (!head_ || !sign_) return;
  s_->page = head_->texts;
  PageMembers(s_, head_, sign_, [](int32_t& block, int32_t& page) { block = page; });
  s_->useInternalNumber = sign_->numberIndex == 0 ? 1 : 0;
  head_->SetNumberLabel(s_->useInternalNumber != 0);
}

// The reverse of FromPages(), and it also refreshes the controls. Input not yet exchanged on
// either page is overwritten.
void CSchriftfeldDlg::ToPages() {
  if (!head_ || !sign_) return;
  head_->texts = s_->page;
  PageMembers(s_, head_, sign_, [](int32_t& block, int32_t& page) { page = block; });
  sign_->numberIndex = s_->useInternalNumber ? 0 : 1;
  head_->SetNumberLabel(s_->useInternalNumber != 0);
  head_->UpdateData(false);
  sign_->UpdateData(false);
}

void CSchriftfeldDlg::OnEditProject() {
  if (!s_->editProject) return;
  // Zeroed, so a text the host does not fill in stays null and is held as "not set" instead of
  // keeping its former value.
  SchriftfeldPerson client{}, architect{};
  SchriftfeldProjekt project{};
  // SetInfo() makes owned copies before these local records go away. The three null arguments
  // leave file name, floor name and scale unchanged.
  if (s_->editProject(&client, &architect, &project)) s_->SetInfo(&client, &architect, &project, nullptr, nullptr, nullptr);
  Redraw();
}

// Writes the block's current settings to the family ini, under the keys ReadDefaults() reads.
// Vardo page input is taken into the block first, but its texts and flags are not among the values
// written. A later Storno restores the block, not the ini.
void CSchriftfeldDlg::OnSaveDefaults() {
  if (vardoInserted_) {
    head_->UpdateData(true);
    sign_->UpdateData(true);
    FromPages();
  }
  if (UpdateData(true)) {
    DcIni* ini = mini_open(nullptr, GetIniPath(), DC_INI_WRITE);
    if (ini) {
      const std::string section = LoadStringID(61908);
      const struct { int id; int32_t value; } longs[] = {
          {61909, s_->type},         {61910, s_->frame},    {61911, s_->shadows},
          {61912, s_->bitmaps},      {61913, s_->texts},    {61914, s_->outlines},
          {61915, s_->lines},        {61916, s_->hidden},   {61917, s_->useToday}};
      for (const auto& l : longs) {
        const std::string key = LoadStringID(l.id);
        // The type is written as a number, the flags as 0 or 1. A type of 5 does not survive as a
        // default: the constructor of CSchriftfeld turns anything above 4 into 0.
        mini_write_long(ini, section.c_str(), key.c_str(), l.id == 61909 ? l.value : (l.value ? 1 : 0));
      }
      std::string key = LoadStringID(61918);
      mini_write_string(ini, section.c_str(), key.c_str(), s_->date.c_str());
      std::string extra = s_->extraText;
      // An ini value is a single line, so "a\r\nb" is written as "a\2\1b". ReadDefaults() converts
      // back only when it finds a \1, so both sides must change together.
      if (extra.find('\n') != std::string::npos)
        for (char& ch : extra) {
          if (ch == '\n') ch = '\1';
          else if (ch == '\r') ch = '\2';
        }
      key = LoadStringID(61919);
      mini_write_string(ini, section.c_str(), key.c_str(), extra.c_str());
      mini_close(&ini);  // a file that cannot be written is reported by the ini layer
    }
  }
  lmConDlgAsStandard(this);
}

// Vardo input still in the controls is collected first. If the dialog's own exchange fails, it
// stays open. The block was edited in place, so nothing has to be copied on OK.
void CSchriftfeldDlg::accept() {
  if (vardoInserted_) {
    head_->UpdateData(true);
    sign_->UpdateData(true);
    FromPages();
  }
  if (!UpdateData(true)) return;
  CJoiningDialog::accept();
}

void CSchriftfeldDlg::reject() {
  CJoiningDialog::reject();
  // Everything the run changed goes back, the Vardo pages' values and
  // fetched project data included.
  s_->Restore(kept_);
}

// Edits *s directly and returns true for OK. After Storno the settings are back as kept, and false
// is returned.
bool RunTitleBlockDialog(CSchriftfeld* s, void* connection) {
  CSchriftfeldDlg d(s, connection);
  return runTitleBlockDialog(&d) == QDialog::Accepted;
}
