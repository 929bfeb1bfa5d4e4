// The rafter plan sheet: two pages of fields over pictures of the timber
// construction, loaded from and stored into the host's records through its
// number callbacks.
#include "design/small/rafterplan/rafterplan.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

// Runs a modal two-page sheet whose edits and check boxes are filled from the host's records and
// copied back after OK. The init export sets the global callbacks and scales that SparrenFormat
// and SparrenParse use, so it has to run before the sheet export. Load fills the controls by id, a
// page checks an edit as it loses the focus, and accept checks them all again before Store parses
// them. Characters sent as events gather in the sheet until code 13 and then replace the text of
// the current page's last left edit.
#define RAFTERDLG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library's globals, set by QXINITSPARRENPLAN.
struct Globals {
  uint16_t unit = 0;
  tSparrenFormat format = nullptr;
  tSparrenParse parse = nullptr;
  tSparrenWindow window = nullptr;
  double display = 1, storage = 1;  // D = 1000 / f, S = f x 0.001
} g;

// Longest field text in bytes, without the terminator. The edits' maximum length, the buffer in
// SparrenParse and the limit for outside characters all rely on it.
constexpr size_t kTextMax = 79;

// The string table.
const char* Text(int id) {
  switch (id) {
    case 1: return "VELMAR - konstrukce krovu";
    case 2: return "Šířka krokví";
    case 3: return "Výška krokví";
    case 4: return "Šířka nárožních/úžlabních krokví";
    case 5: return "Výška nárožních/úžlabních krokví";
    case 6: return "Délka zúžení konce";
    case 7: return "Hloubka zúžení konce";
    case 8: return "Maximální odstup krokví";
    case 9: return "Odstup 1. krokve od štítu";
    case 10: return "Odstup vaznice - krokev";
    case 11: return "Šířka pozednice";
    case 12: return "Výška pozednice";
    case 13: return "Šířka střední vaznice";
    case 14: return "Výškové umístění střední vaznice";
    case 15: return "Šířka hřebenové vaznice";
    case 16: return "Výška hřebenové vaznice";
    case 17: return "Výškové umístění střední vaznice";
    case 18: return "Výškové umístění hambálku";
    case 19: return "Odstup pozednice - hrana stěny";
    case 20: return "Šířka hambálku";
    case 21: return "Výška hambálku";
    case 22: return "Chyba syntaxe!";
    case 24: return "Chyba";
  }
  return "";
}

// A control of a page: its id, a check box or an edit, its place in dialog
// units and its tooltip's string id.
struct Place {
  int id;
  bool check;
  int x, y, tip;
};
// Controls are created in this order, which is also Qt's default tab order, so a check box comes
// right before the edits it enables.
const std::vector<Place> kPage1 = {{1027, true, 115, 7, 0},   {1023, false, 127, 7, 2},  {1024, false, 127, 21, 3},
                                   {1025, true, 159, 142, 0}, {1026, false, 171, 142, 6}, {1028, false, 171, 156, 7},
                                   {1029, true, 54, 142, 0},  {1030, false, 66, 142, 4},  {1031, false, 66, 156, 5},
                                   {1032, false, 245, 68, 10}, {1033, false, 230, 7, 8},  {1034, false, 266, 15, 9}};
const std::vector<Place> kPage2 = {{1035, true, 50, 24, 0},   {1039, false, 59, 24, 15},  {1040, false, 59, 38, 16},
                                   {1036, true, 30, 72, 0},   {1042, false, 39, 72, 13},  {1041, false, 39, 86, 14},
                                   {1037, true, 10, 121, 0},  {1043, false, 19, 121, 11}, {1044, false, 19, 135, 12},
                                   {1045, false, 174, 156, 19}, {1046, false, 220, 73, 17}, {1038, true, 252, 115, 0},
                                   {1047, false, 261, 115, 20}, {1048, false, 261, 129, 21}, {1049, false, 261, 73, 18}};
// Check boxes and the edits they enable.
const std::map<int, std::pair<int, int>> kEnables = {{1027, {1023, 1024}}, {1029, {1030, 1031}},
                                                     {1025, {1026, 1028}}, {1035, {1039, 1040}},
                                                     {1037, {1043, 1044}}, {1038, {1047, 1048}},
                                                     {1036, {1042, 1041}}};
// Field texts are the host's, in the ANSI code page.
std::string Ansi(const QString& s) { return plat::Utf8ToAnsi(s.toStdString()); }
QString Shown(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }
QPoint Px(int x, int y) { return QPoint(x * 7 / 4, y * 7 / 4); }  // dialog units, room for a unit after the number

}  // namespace

// Scales a stored number for display and copies the host's text at once, because the host keeps it
// only until its next call. With f = 2000 the factor is 0.5, so 3.0 is shown as 1.5. A missing
// callback or a null text gives an empty string.
std::string SparrenFormat(double value) {
  char* text = nullptr;
  if (g.format) g.format(value * g.display, &text);
  if (!text) return {};
  const size_t n = strnlen(text, kTextMax + 1);
  // A text that does not fit the field is refused: the field stays empty
  // (and OK is blocked until it holds a number), never a cut-off number.
  return n > kTextMax ? std::string() : std::string(text, n);
}

// Reverses SparrenFormat through the host's parser. False means a text that is too long or no
// parser, and *value is then left alone; the callback has no way to report an unreadable text.
bool SparrenParse(const std::string& text, double* value) {
  if (text.size() > kTextMax || !g.parse) return false;
  size_t dots = 0;
  for (char c : text) dots += c == '.';
  // In unit 9 the text 250 becomes 2.5 at a storage factor of 1, while 1.2.5 has two points and is
  // not divided.
  const double divisor = g.unit == 9 && dots <= 1 ? 100.0 : 1.0;
  char buf[kTextMax + 1];
  // The copy takes the terminator along; 79 characters plus that byte fill the buffer exactly.
  std::memcpy(buf, text.c_str(), text.size() + 1);
  char* p = buf;
  double r = 0;
  g.parse(&p, &r);
  *value = r * g.storage / divisor;
  return true;
}

// Both positions are found before the commas are changed, and the comma belongs to the refused
// signs. So ,5 becomes .5 and still fails, since its comma stands at 0 before the digit at 1,
// while 1,5 passes with the digit at 0. The text is changed whatever the result.
bool SparrenCheckText(std::string& text) {
  static const std::string digits = "0123456789.-";
  // The letters and signs of the field's check (in the drawing's code page).
  static const std::string letters =
      "QWERTZUIOP\xDC" "ASDFGHJKL\xD6\xC4YXCVBNMqwertzuiop\xFC" "asdfghjkl\xF6\xE4yxcvbnm,;:_#'<>!\xA7$%&()=?*+/ {[]}\xB4`^\xB0";
  const size_t p = text.find_first_of(digits), l = text.find_first_of(letters);
  size_t at = text.find(',');
  // The first two commas become points and the third cuts the text: 1,5,2,7 ends as 1.5.2.
  for (int n = 0; at != std::string::npos && n < 3; ++n, at = text.find(',', at + 1)) {
    if (n == 2) {
      text.resize(at);
      break;
    }
    text[at] = '.';
  }
  return p != std::string::npos && (l == std::string::npos || l > p);
}

// ---- Pages ---------------------------------------------------------------------------------

class CSparrenPage : public QWidget {
 public:
  // The picture button is created first, so the controls made after it lie on top of it. Picture
  // reads index_, which the initialiser list has already set.
  CSparrenPage(CSparrenplanSheet* sheet, int index, const std::vector<Place>& places)
      : QWidget(sheet), sheet_(sheet), index_(index) {
    picture_ = new QPushButton(this);
    picture_->setObjectName(QString::number(index == 0 ? 1000 : 1022));
    picture_->setFlat(true);
    // Without this a click on the picture would take the focus from an edit and start its check.
    picture_->setFocusPolicy(Qt::NoFocus);
    picture_->setGeometry(QRect(Px(7, 7), QSize(288 * 7 / 4, 167 * 7 / 4)));
    picture_->setIcon(QIcon(Picture()));
    picture_->setIconSize(picture_->size());
    for (const Place& pl : places) {
      QWidget* w;
      if (pl.check) {
        auto* c = new QCheckBox(this);
        c->setGeometry(QRect(Px(pl.x, pl.y), QSize(14, 14)));
        connect(c, &QCheckBox::toggled, this, [this] { Enable(); });
        w = c;
      } else {
        auto* e = new QLineEdit(this);
        e->setGeometry(QRect(Px(pl.x, pl.y), QSize(33 * 7 / 4, 12 * 7 / 4)));
        e->setMaxLength(int(kTextMax));
        e->setToolTip(QString::fromUtf8(Text(pl.tip)));
        e->installEventFilter(this);
        w = e;
      }
      w->setObjectName(QString::number(pl.id));
      controls[pl.id] = w;
    }
    setMinimumSize(Px(302, index == 0 ? 180 : 182).x(), Px(302, index == 0 ? 180 : 182).y());
  }
  QLineEdit* Edit(int id) const { return dynamic_cast<QLineEdit*>(Find(id)); }
  // Null for an id of the other page or of another kind of control. Enable relies on this to skip
  // the pairs in kEnables that belong to the other page.
  QCheckBox* Check(int id) const { return dynamic_cast<QCheckBox*>(Find(id)); }
  QWidget* Find(int id) const {
    auto it = controls.find(id);
    return it == controls.end() ? nullptr : it->second;
  }
  void Enable() {
    for (const auto& [check, edits] : kEnables)
      if (QCheckBox* c = Check(check)) {
        for (int id : {edits.first, edits.second})
          if (QWidget* e = Find(id)) e->setEnabled(c->isChecked());
      }
  }
  // The field's check: a bad text shows the message, and the field gets
  // the focus with all its text selected.
  bool Validate(QLineEdit* e) {
    std::string t = Ansi(e->text());
    const std::string before = t;
    const bool ok = SparrenCheckText(t);
    if (t != before) e->setText(Shown(t));
    if (ok) return true;
    plat::MessageBox(Text(22), Text(24), plat::MB_OK | plat::MB_ICONERROR);
    // With leaving set the sheet turns back to this page first, because the edit has to be visible
    // to take the focus.
    if (leaving) sheet_->tabs()->setCurrentIndex(index_);
    // Moving the focus can send FocusOut to another edit of this page. The flag makes eventFilter
    // ignore it, so no second message comes up and current_ stays.
    validating_ = true;
    e->setFocus();
    e->selectAll();
    validating_ = false;
    leaving = false;
    return false;
  }
  // A text typed from outside becomes the current field's text.
  void TakeOutside(const std::string& text) {
    if (!current_) return;
    current_->setText(Shown(text));
    Validate(current_);
  }
  std::map<int, QWidget*> controls;
  bool leaving = false;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::FocusOut && !validating_) {
      auto* e = static_cast<QLineEdit*>(o);
      // Remembered even when a popup such as the context menu took the focus and no check follows,
      // and also when the check fails, so an outside text can replace a bad one.
      current_ = e;
      // The message box takes the focus too: check once per loss.
      if (static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason) Validate(e);
    }
    return false;
  }

 private:
  // The construction drawn as the page's picture (576 x 334, scaled).
  QPixmap Picture() const {
    QPixmap pm(576, 334);
    pm.fill(QColor(236, 233, 216));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 40), 3));
    const QColor wood(214, 170, 110);
    if (index_ == 0) {
      // Rafters in plan with the hip rafter, and the rafter's end taper.
      for (int x = 40; x <= 420; x += 38) p.fillRect(x, 40, 14, 200, wood), p.drawRect(x, 40, 14, 200);
      // Ends at 434, the right edge of the last rafter, which starts at 420 and is 14 wide.
      p.drawLine(40, 240, 434, 40);
      p.fillRect(300, 250, 200, 30, wood);
      p.drawPolygon(QPolygon({QPoint(300, 250), QPoint(500, 250), QPoint(520, 265), QPoint(500, 280), QPoint(300, 280)}));
    } else {
      // A section: the roof's two sides with wall plates, the middle and
      // ridge purlins and the collar beam.
      p.drawLine(40, 300, 288, 40);
      p.drawLine(288, 40, 536, 300);
      for (QRect r : {QRect(40, 270, 40, 30), QRect(496, 270, 40, 30), QRect(120, 180, 32, 40), QRect(424, 180, 32, 40),
                      QRect(272, 50, 32, 40), QRect(150, 150, 276, 18)})
        p.fillRect(r, wood), p.drawRect(r);
      p.fillRect(20, 300, 536, 20, QColor(180, 180, 180));
    }
    return pm;
  }
  CSparrenplanSheet* sheet_;
  int index_;
  QPushButton* picture_;
  QLineEdit* current_ = nullptr;
  bool validating_ = false;
};

// ---- Sheet ------------------------------------------------------------------------------------

CSparrenplanSheet::CSparrenplanSheet() {
  setWindowTitle(QString::fromUtf8(Text(1)));
  tabs_ = new QTabWidget(this);
  pages_[0] = new CSparrenPage(this, 0, kPage1);
  pages_[1] = new CSparrenPage(this, 1, kPage2);
  tabs_->addTab(pages_[0], "Krokve");
  tabs_->addTab(pages_[1], "Vaznice");
  // Connected after both addTab calls, because adding the first tab already emits currentChanged.
  // With two pages, 1 - i is the one just left.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { pages_[1 - i]->leaving = true; });
  // OK and Storno only: there is no Apply button.
  auto* ok = new QPushButton("OK", this);
  auto* cancel = new QPushButton("Storno", this);
  ok->setDefault(true);
  buttons_ = {{1, ok}, {2, cancel}};
  ok->setObjectName("1"), cancel->setObjectName("2");
  connect(ok, &QPushButton::clicked, this, &CSparrenplanSheet::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  auto* box = new QVBoxLayout(this);
  box->addWidget(tabs_);
  box->addLayout(row);
}

CSparrenplanSheet::~CSparrenplanSheet() = default;

QWidget* CSparrenplanSheet::Control(int id) const {
  auto b = buttons_.find(id);
  if (b != buttons_.end()) return b->second;
  for (CSparrenPage* p : pages_)
    if (QWidget* w = p->Find(id)) return w;
  return nullptr;
}

namespace {
// The double fields and where they live in the records.
struct Field {
  int id;
  double* value;
};
// Binds each edit id to the double it shows, in one table for both directions. The pointers go
// into the arguments, so these must outlive the vector. Each id needs an edit in kPage1 or kPage2,
// since Load and Store use the result of Control without a null test.
std::vector<Field> Doubles(tSparrenEnde& e, tSparrenOptionen& o, tHolzQuerschnitte& q, double& wall, double& purlin) {
  return {{1026, &e.taperLength}, {1028, &e.taperDepth}, {1046, &o.middlePurlinHeight}, {1049, &o.collarBeamHeight},
          {1033, &o.maxRafterSpacing}, {1034, &o.firstRafterFromGable}, {1023, &q.rafterW}, {1024, &q.rafterH},
          {1047, &q.collarW}, {1048, &q.collarH}, {1030, &q.hipW}, {1031, &q.hipH}, {1043, &q.plateW},
          {1044, &q.plateH}, {1042, &q.middleW}, {1041, &q.middleH}, {1039, &q.ridgeW}, {1040, &q.ridgeH},
          {1045, &wall}, {1032, &purlin}};
}
struct Flag {
  int id;
  int32_t* value;
};
std::vector<Flag> Flags(tSparrenEnde& e, tSparrenOptionen& o) {
  return {{1025, &e.taper},     {1027, &o.rafterSize},  {1038, &o.collarBeam},  {1029, &o.hipRafters},
          {1037, &o.wallPlate}, {1035, &o.ridgePurlin}, {1036, &o.middlePurlin}};
}
}  // namespace

void CSparrenplanSheet::Load(const tSparrenEnde& e0, const tSparrenOptionen& o0, const tHolzQuerschnitte& q0,
                             double wall0, double purlin0) {
  tSparrenEnde e = e0;
  tSparrenOptionen o = o0;
  tHolzQuerschnitte q = q0;
  double wall = wall0, purlin = purlin0;
  for (const Field& f : Doubles(e, o, q, wall, purlin))
    static_cast<QLineEdit*>(Control(f.id))->setText(Shown(SparrenFormat(*f.value)));
  // Any nonzero flag ticks the box, and Store later writes it back as 1.
  for (const Flag& f : Flags(e, o)) static_cast<QCheckBox*>(Control(f.id))->setChecked(*f.value != 0);
  // A box that was and stays unticked emits no toggled, so its edits would stay enabled without
  // these calls.
  pages_[0]->Enable(), pages_[1]->Enable();
}

bool CSparrenplanSheet::Store(tSparrenEnde& e, tSparrenOptionen& o, tHolzQuerschnitte& q, double& wall,
                              double& purlin) {
  // Read everything first: the records change only when every text reads.
  tSparrenEnde e2 = e;
  tSparrenOptionen o2 = o;
  tHolzQuerschnitte q2 = q;
  double wall2 = wall, purlin2 = purlin;
  // Greyed edits are read as well, so they too must hold a passing text.
  for (const Field& f : Doubles(e2, o2, q2, wall2, purlin2)) {
    std::string t = Ansi(static_cast<QLineEdit*>(Control(f.id))->text());
    // The check comes first because it turns commas into points: 0,9 reaches the host's parser as
    // 0.9.
    if (!SparrenCheckText(t) || !SparrenParse(t, f.value)) return false;
  }
  for (const Flag& f : Flags(e2, o2)) *f.value = static_cast<QCheckBox*>(Control(f.id))->isChecked() ? 1 : 0;
  // The copies began as the caller's records, so members without a control keep their values
  // through the whole-struct assignment.
  e = e2, o = o2, q = q2, wall = wall2, purlin = purlin2;
  return true;
}

void CSparrenplanSheet::accept() {
  // OK is refused while a field's text does not pass its check.
  for (int i = 0; i < 2; ++i)
    for (const auto& [id, w] : pages_[i]->controls)
      if (auto* e = dynamic_cast<QLineEdit*>(w)) {
        std::string t = Ansi(e->text());
        if (!SparrenCheckText(t)) {
          // The maps go by ascending id and page 1 comes first, so the first bad edit decides. Its
          // page is shown before Validate moves the focus there, and the return keeps it to one
          // message.
          tabs_->setCurrentIndex(i);
          pages_[i]->Validate(e);
          return;
        }
      }
  QDialog::accept();
}

bool CSparrenplanSheet::event(QEvent* e) {
  if (e->type() == CSparrenCharEvent::kType) {
    const uint32_t code = static_cast<CSparrenCharEvent*>(e)->wparam;
    if (code != 13) {
      // Characters past the 79th are dropped. The low byte is kept as a code page character, which
      // Shown converts later.
      if (outside_.size() < kTextMax) outside_.push_back(char(code & 0xFF));
    } else {
      pages_[tabs_->currentIndex()]->TakeOutside(outside_);
      outside_.clear();
    }
    return true;
  }
  return QDialog::event(e);
}

// ---- Exports ----------------------------------------------------------------------------------

RAFTERDLG_EXPORT void QXINITSPARRENPLAN(double f, int32_t unitCode, tSparrenFormat format, tSparrenParse parse,
                                        tSparrenWindow window) {
  g.unit = uint16_t(unitCode & 0xFFFF);
  g.format = format, g.parse = parse, g.window = window;
  // With f = 2000 display is 0.5 and storage is 2, so the two factors cancel out over showing and
  // reading.
  g.display = f != 0 ? 1000.0 / f : 1.0;
  g.storage = f * 0.001;
}

RAFTERDLG_EXPORT int32_t QXSPARRENPLAN(void*, tSparrenEnde* e, tSparrenOptionen* o, tHolzQuerschnitte* q,
                                       double* wallPlateDistance, double* purlinRafterDistance) {
  // A missing record, callback or QApplication gives 0, the same result as Storno. The window
  // callback may be null, so it is tested at each use.
  if (!qApp || !e || !o || !q || !wallPlateDistance || !purlinRafterDistance || !g.format || !g.parse) return 0;
  CSparrenplanSheet sheet;
  sheet.Load(*e, *o, *q, *wallPlateDistance, *purlinRafterDistance);
  sheet.show();
  // The host gets the window before exec blocks, so it can reach the sheet while the dialog runs.
  if (g.window) g.window(&sheet);
  const bool ok = sheet.exec() == QDialog::Accepted &&
                  sheet.Store(*e, *o, *q, *wallPlateDistance, *purlinRafterDistance);
  // Runs after OK and Storno alike and before the sheet is destroyed, so the host can drop its
  // pointer in time.
  if (g.window) g.window(nullptr);
  return ok ? 1 : 0;
}
