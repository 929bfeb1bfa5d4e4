// The reveal dialog (211) and the glazing-bar dialog (196) of the
// construction windows.
// Every caption is Czech: the texts these dialogs were first described with
// are partly German, which the suite's users do not read; each keeps its
// control id, so the dialogs' order and exchange are unchanged.
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <memory>

#include "design/dialogs/services/masssketch.h"
#include "design/dialogs/windows/fensterdlg.h"
#include "libs/designcore/include/designcore.h"

namespace {

// Builds and runs two modal dialogs, one for the reveal around a window construction and one for
// the number and size of its glazing bars. Each constructor creates the controls, registers them
// by id and finally calls UpdateData(false) to fill the fields; OK calls UpdateData(true) to read
// and check them, and a failed check keeps the dialog open. The reveal dialog writes straight into
// the construction record in its accept(). The bar dialog edits a copy, from which
// RunGlazingBarDialog takes four values back. Cancelling therefore leaves the caller's data as it
// was.
QString U(const char* s) { return QString::fromUtf8(s); }

// A number field with its caption, letter and unit label.
struct Row {
  QLabel* caption;
  QLineEdit* edit;
  QLabel* letter;
  QLabel* unit;
};

// The widgets are children of d, so Qt deletes them and Row holds plain pointers. Caption and
// letter get no id and are reached through the Row alone; a unitId of 0 leaves the unit label
// without one too.
Row AddRow(CDesignDialog* d, int id, int unitId, const QString& caption, const QString& letter, int x, int y) {
  Row r{new QLabel(caption, d), new QLineEdit(d), new QLabel(letter, d), new QLabel("cm", d)};
  r.caption->setGeometry(x, y + 2, 90, 20);
  r.edit->setGeometry(x + 90, y, 80, 22);
  r.letter->setGeometry(x + 175, y + 2, 26, 20);
  r.unit->setGeometry(x + 200, y + 2, 30, 20);
  d->AddControl(id, r.edit);
  if (unitId) d->AddControl(unitId, r.unit);
  return r;
}

class CLaibungDlg : public CDesignDialog {
 public:
  // w and its construction may be null; the fields then start at 0 with kind 1690, and accept()
  // has nothing to write to. The rows must exist before the sketches, which take pointers to their
  // widgets.
  CLaibungDlg(QWidget* parent, int32_t unit, FENSTER* w) : CDesignDialog(211, parent), unit_(unit), w_(w) {
    setWindowTitle(U("Ostění"));
    const struct {
      int id;
      const char* text;
    } kinds[] = {{1690, "bez polodrážky"}, {1691, "vnitřní polodrážka"}, {1692, "vnější polodrážka"}};
    int y = 10;
    for (const auto& k : kinds) {
      auto* r = new QRadioButton(U(k.text), this);
      // Qt refuses to uncheck the checked button of an exclusive group, which would defeat the
      // setChecked(false) calls in ShowKind. With exclusion off, a click on the chosen button
      // unchecks it, and ShowKind checks it again.
      r->setAutoExclusive(false);
      r->setGeometry(10, y, 160, 22);
      AddControl(k.id, r);
      // Copied so that the handler holds its own value; kinds is a local array that is gone when
      // the constructor returns.
      const int id = k.id;
      connect(r, &QRadioButton::clicked, this, [this, id] {
        kind_ = id;
        ShowKind();
      });
      y += 24;
    }
    // Labels as this dialog is documented, blanks and colons too: " :" where it is written so.
    rows_[0] = AddRow(this, 1294, 1010, U("Hloubka :"), "(t)", 10, 90);
    rows_[1] = AddRow(this, 1700, 1701, U("vlevo :"), "(l)", 10, 118);
    rows_[2] = AddRow(this, 1703, 1706, U("vpravo :"), "(r)", 10, 146);
    rows_[3] = AddRow(this, 1704, 1705, U("nahoře :"), "(o)", 10, 174);
    rows_[4] = AddRow(this, 1707, 1708, U("dole :"), "(u)", 10, 202);
    // The three sketches share one place; only the chosen kind's shows.
    const int pictures[3] = {1695, 1696, 1697}, bitmaps[3] = {213, 212, 214};
    for (int i = 0; i < 3; ++i) {
      auto* p = new QLabel(this);
      p->setGeometry(250, 10, 170, 240);
      p->setFrameShape(QFrame::Box);
      AddControl(pictures[i], p);
      // Sketch i belongs to kind 1690 + i and picture 1695 + i. All three are bound to the same
      // edits and the same values, so switching the kind loses no input.
      sketches_[i] = std::make_unique<CMassSkizze>(211, this, p, bitmaps[i]);
      CMassSkizze& s = *sketches_[i];
      s.SetTitle(windowTitle());
      s.SetSketchSize(34, 62);
      static const int pos[5][2] = {{31, 46}, {9, 57}, {21, 57}, {26, 30}, {26, 16}};
      // The sketch without a rebate shows the depth alone; the other two show all five rows.
      // Sketch fields count from 1, rows_ and v_ from 0, so row 0 becomes field 1.
      const int n = i == 0 ? 1 : 5;
      s.SetFieldCount(n);
      for (int f = 0; f < n; ++f) {
        s.SetField(f + 1, pos[f][0], pos[f][1], rows_[f].edit, rows_[f].caption, rows_[f].letter, rows_[f].unit,
                   nullptr);
        s.SetDoubleValueAt(f + 1, &v_[f]);
      }
    }
    // Lets eventFilter see these edits gain focus, so that the letter of the active one can be
    // marked.
    for (const Row& r : rows_) r.edit->installEventFilter(this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Storno", this);
    ok->setGeometry(10, 260, 100, 28);
    cancel->setGeometry(120, 260, 100, 28);
    AddControl(1, ok);
    AddControl(2, cancel);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    setFixedSize(430, 300);

    const FENSTER_KONSTRUKTION* k = w_ ? w_->F_pKonstruktion : nullptr;
    if (k) {
      // Record values 1 and 2 become radio ids 1691 and 1692, and anything else becomes 1690.
      // accept() subtracts 1690 again, so an unexpected value such as 5 is stored as 0 after OK.
      kind_ = k->FK_eWandAnschlag == 1 ? 1691 : k->FK_eWandAnschlag == 2 ? 1692 : 1690;
      v_[0] = k->FK_dAnschlagDickeGenerell, v_[1] = k->FK_dAnschlagBreiteLinks;
      v_[2] = k->FK_dAnschlagBreiteRechts, v_[3] = k->FK_dAnschlagBreiteOben;
      v_[4] = k->FK_dAnschlagBreiteUnten;
    }
    // The factor rounded to five places, both ways.
    float f = 1;
    mass_.FactorFromCm(unit_, &f);
    factor_ = pround(f, -5);
    // From here on v_ holds display units. With a factor of 10, a stored 11.5 is shown as 115, and
    // accept() multiplies by 0.1 to get 11.5 back.
    for (double& v : v_) v *= factor_;
    QString text = "cm";
    // When no text is found for the unit, the labels keep the "cm" that AddRow gave them.
    if (mass_.LoadUnitText(unit_, &text))
      for (int id : {1701, 1706, 1705, 1708, 1010}) ControlAs<QLabel>(id)->setText(text);
    ShowKind();
    UpdateData(false);
  }
  // The order of ids must match v_. The limits apply to the displayed number, so with a factor of
  // 10 an entry of 1000 stands for 100 in the record.
  void DoDataExchange(CDataExchange* dx) override {
    const int ids[5] = {1294, 1700, 1703, 1704, 1707};
    for (int i = 0; i < 5; ++i) {
      DDX_ExprDouble(dx, ids[i], v_[i]);
      DDV_MinMaxFloat(dx, ids[i], v_[i], 0, 1000);
    }
  }
  // Brings radio buttons, picture and enabled fields into line with kind_. It relies on the three
  // kind ids being consecutive and in the same order as the pictures.
  void ShowKind() {
    const int pictures[3] = {1695, 1696, 1697};
    for (int i = 0; i < 3; ++i) {
      ControlAs<QAbstractButton>(1690 + i)->setChecked(kind_ == 1690 + i);
      Control(pictures[i])->setVisible(kind_ == 1690 + i);
    }
    // Row 0, the depth, stays usable for each kind; rows 1 to 3 need a rebate.
    const bool rebate = kind_ != 1690;
    for (int i = 1; i < 4; ++i)
      for (QWidget* w : {static_cast<QWidget*>(rows_[i].caption), static_cast<QWidget*>(rows_[i].edit),
                         static_cast<QWidget*>(rows_[i].unit)})
        w->setEnabled(rebate);
    // The bottom width also needs FK_lMitFensterbank to be other than 1. With kind 1692 and that
    // flag at 1, left, right and top can be edited while the bottom is grey. A missing window or
    // construction counts as flag not set.
    const bool bottom = rebate && !(w_ && w_->F_pKonstruktion && w_->F_pKonstruktion->FK_lMitFensterbank == 1);
    for (QWidget* w : {static_cast<QWidget*>(rows_[4].caption), static_cast<QWidget*>(rows_[4].edit),
                       static_cast<QWidget*>(rows_[4].unit)})
      w->setEnabled(bottom);
    // Must come last, because the letters' colours follow the enabled state set above.
    DrawSketches();
  }
  // Every sketch draws its picture, then its fields' letters (blue when
  // usable, grey when not), the focused field's in red.
  void DrawSketches() {
    // Null as long as no child of the dialog has been given the focus; then no letter is marked.
    QWidget* focused = focusWidget();
    for (auto& sk : sketches_) {
      sk->DrawSketch();
      sk->DrawAllValues();
      if (focused) sk->OnEditSetFocus(focused);
    }
  }
  // Reacts to the focus but does not consume it: the event goes on to the base class, so the edit
  // still receives it.
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      for (const Row& r : rows_)
        if (watched == r.edit) {
          for (auto& sk : sketches_) {
            // Drawing all letters first takes the red off the field that had the focus before; the
            // next call then marks the new one.
            sk->DrawAllValues();
            sk->OnEditSetFocus(r.edit);
          }
        }
    return CDesignDialog::eventFilter(watched, e);
  }
  // Nothing reaches the record until all five fields have been read and checked.
  void accept() override {
    if (!UpdateData(true)) return;
    if (FENSTER_KONSTRUKTION* k = w_ ? w_->F_pKonstruktion : nullptr) {
      k->FK_eWandAnschlag = kind_ - 1690;
      // Rounding to five places can turn a very small factor into 0; the test avoids dividing by
      // it.
      const double back = factor_ != 0 ? 1.0 / factor_ : 1.0;
      // One field feeds two record members. The constructor reads FK_dAnschlagDickeGenerell, so a
      // differing FK_dAnschlagTiefe is overwritten on OK.
      k->FK_dAnschlagDickeGenerell = k->FK_dAnschlagTiefe = v_[0] * back;
      // The widths are stored whatever the kind is, so those of a reveal without a rebate stay in
      // the record for a later change of kind.
      k->FK_dAnschlagBreiteLinks = v_[1] * back, k->FK_dAnschlagBreiteRechts = v_[2] * back;
      k->FK_dAnschlagBreiteOben = v_[3] * back, k->FK_dAnschlagBreiteUnten = v_[4] * back;
    }
    CDesignDialog::accept();
  }
  int kind() const { return kind_; }

 private:
  int32_t unit_;
  FENSTER* w_;
  int kind_ = 1690;
  // Depth, left, right, top, bottom: the same order as rows_, the exchange ids and the sketch
  // fields.
  double v_[5] = {};
  double factor_ = 1;
  CMassEinheit mass_;
  Row rows_[5];
  // Declared last and so destroyed first, while v_ and the child widgets the sketches point to
  // still exist.
  std::unique_ptr<CMassSkizze> sketches_[3];
};

// ---- glazing bars -----------------------------------------------------------------------

// The small pictures of the bar layouts (drawn, 30 x 30).
QImage BarPicture(int id) {
  QImage img(30, 30, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(QPen(Qt::black, 1));
  // With a one-pixel pen this frame reaches from 2 to 27, which is why the straight bars below run
  // between those two coordinates.
  p.drawRect(2, 2, 25, 25);
  switch (id) {
    case 202: p.drawLine(2, 10, 27, 10), p.drawLine(2, 19, 27, 19); break;   // horizontal
    case 197: p.drawLine(10, 2, 10, 27), p.drawLine(19, 2, 19, 27); break;   // vertical
    case 201: p.drawLine(6, 20, 23, 20), p.drawLine(10, 13, 19, 13); break;  // parallel
    case 200:
    case 198: p.drawLine(15, 27, 4, 6), p.drawLine(15, 27, 26, 6); break;    // radial
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 = 2880 is a half turn, here the
    // upper half of the ellipse. An id without a case leaves the empty frame.
    case 199: p.drawArc(5, 10, 20, 30, 0, 180 * 16); break;                  // tangential
  }
  return img;
}

class CSprosseneingabeDlg : public CDesignDialog {
 public:
  // Works on its own copy of in. The unit selects label texts and nothing else: the sizes are
  // shown and returned unscaled.
  CSprosseneingabeDlg(QWidget* parent, const SprossenEingabe& in, int32_t unit)
      : CDesignDialog(196, parent), in_(in) {
    setWindowTitle(U("Zadání mřížek") + " (" + QString::fromStdString(in.name) + ")");
    auto* g1 = new QGroupBox(U("Mřížky (vodorovné)"), this);
    auto* g2 = new QGroupBox(U("Mřížky (svislé)"), this);
    g1->setGeometry(10, 10, 200, 90), g2->setGeometry(220, 10, 200, 90);
    AddControl(1662, g1), AddControl(1663, g2);
    // Forms 8 and 9 change pictures and titles, while the two counts still go to horizontal and
    // vertical. Form 8, for example, shows picture 201 for the horizontal count and 200 for the
    // vertical one.
    int first = 202, second = 197;
    if (in.form == 8) first = 201, second = 200, g1->setTitle(DesignText(62033)), g2->setTitle(DesignText(62032));
    if (in.form == 9) first = 199, second = 198, g1->setTitle(DesignText(62031)), g2->setTitle(DesignText(62032));
    auto picture = [this](int id, int bitmap, int x) {
      auto* l = new QLabel(this);
      l->setGeometry(x, 30, 60, 60);
      l->setPixmap(QPixmap::fromImage(BarPicture(bitmap).scaled(60, 60)));
      AddControl(id, l);
    };
    picture(1661, first, 20);
    picture(1664, second, 230);
    auto edit = [this](int id, const QString& label, int x, int y, int unitId) {
      auto* l = new QLabel(label, this);
      l->setGeometry(x, y + 2, 110, 20);
      auto* e = new QLineEdit(this);
      e->setGeometry(x + 110, y, 60, 22);
      AddControl(id, e);
      if (unitId) {
        auto* u = new QLabel("cm", this);
        u->setGeometry(x + 175, y + 2, 30, 20);
        AddControl(unitId, u);
      }
    };
    edit(1658, U("Počet mřížek :"), 90, 40, 0);
    edit(1659, U("Počet mřížek :"), 300, 40, 0);
    // The helper puts the edits right of their labels, at x 200 and 410 with width 60; the first
    // would run into the second group and the second past the dialog's width of 430. They are
    // narrowed and moved below the labels instead.
    Control(1658)->resize(40, 22), Control(1659)->resize(40, 22);
    Control(1658)->move(150, 60), Control(1659)->move(360, 60);
    auto* g3 = new QGroupBox(U("Průřez mřížek"), this);
    g3->setGeometry(10, 106, 410, 70);
    // Puts the frame behind its siblings, so that it cannot cover the fields lying inside it.
    g3->lower();
    edit(1168, U("Šířka :"), 20, 130, 1203);
    edit(1176, U("Tloušťka :"), 220, 130, 1202);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Storno", this);
    auto* help = new QPushButton(U("Nápověda"), this);
    ok->setGeometry(10, 186, 100, 28), cancel->setGeometry(120, 186, 100, 28), help->setGeometry(230, 186, 100, 28);
    AddControl(1, ok), AddControl(2, cancel), AddControl(kHelpId, help);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    setFixedSize(430, 224);
    // Units 0 to 5 have consecutive texts, so unit 2 takes 61790. Any other unit keeps "cm".
    if (unit >= 0 && unit <= 5)
      for (int id : {1203, 1202}) ControlAs<QLabel>(id)->setText(DesignText(61788 + unit));
    UpdateData(false);
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_ExprInt(dx, 1658, in_.horizontal);
    DDV_MinMaxInt(dx, 1658, in_.horizontal, 0, 100);
    DDX_ExprInt(dx, 1659, in_.vertical);
    DDV_MinMaxInt(dx, 1659, in_.vertical, 0, 100);
    DDX_ExprFloat(dx, 1168, in_.width);
    DDV_MinMaxFloat(dx, 1168, in_.width, 0, 2000);
    DDX_ExprFloat(dx, 1176, in_.thickness);
    DDV_MinMaxFloat(dx, 1176, in_.thickness, 0, 2000);
  }
  void accept() override {
    if (UpdateData(true)) CDesignDialog::accept();
  }
  SprossenEingabe in_;
};

}  // namespace

// Returns 1 for OK and 2 for any other way of closing. By then accept() has already updated the
// window's construction.
int RunRevealDialog(QWidget* parent, int32_t unit, FENSTER* window) {
  CLaibungDlg d(parent, unit, window);
  DialogOpened(&d);
  return d.exec() == QDialog::Accepted ? 1 : 2;
}

// in must not be null. On OK the two counts and two sizes are copied back, name and form stay
// untouched; on cancel nothing is written and the result is 2.
int RunGlazingBarDialog(QWidget* parent, SprossenEingabe* in, int32_t unit) {
  CSprosseneingabeDlg d(parent, *in, unit);
  DialogOpened(&d);
  if (d.exec() != QDialog::Accepted) return 2;
  in->horizontal = d.in_.horizontal, in->vertical = d.in_.vertical;
  in->width = d.in_.width, in->thickness = d.in_.thickness;
  return 1;
}
