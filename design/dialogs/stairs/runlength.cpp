// The run length dialog (216): where a change of a polygonal stair's run
// length goes, and the move of the run polygon's ends.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

#include "design/dialogs/stairs/treppendlg.h"

namespace {

// Moves point `at` by `by` along the segment from `from`, away from it.
// False when the segment is degenerate or a shortening would reach the
// neighbouring point.
bool MoveEnd(float* p, int at, int from, double by) {
  const double dx = double(p[2 * at]) - p[2 * from], dy = double(p[2 * at + 1]) - p[2 * from + 1];
  // Direction and length are taken before either coordinate is written, so the y step still uses
  // the old segment. From (1, 0) to (3, 0) with by 0.5 the length is 2 and the point goes to (3.5,
  // 0).
  const double length = std::hypot(dx, dy);
  // The first test also keeps the divisions below from a zero length. With length 2, by -2 is
  // refused, while by -1.5 leaves a segment of 0.5.
  if (length < 0.00001 || length + by <= 0.00001) return false;
  p[2 * at] = float(p[2 * at] + dx / length * by);
  p[2 * at + 1] = float(p[2 * at + 1] + dy / length * by);
  return true;
}

}  // namespace

// The start goes first, so with two points the end moves along a segment whose start has already
// shifted. After a false result the array may hold a moved start beside an unmoved end, so the
// caller has to discard it.
bool MoveRunEnds(float* points, int32_t n, double startBy, double endBy) {
  // Without a segment there is no direction to move in, so only a request for no change succeeds.
  if (!points || n < 2) return std::fabs(startBy) <= 0.0001 && std::fabs(endBy) <= 0.0001;
  bool ok = true;
  if (std::fabs(startBy) > 0.0001 && !MoveEnd(points, 0, 1, startBy)) return false;
  if (std::fabs(endBy) > 0.0001) ok = MoveEnd(points, n - 1, n - 2, endBy);
  return ok;
}

CLauflaengeDlg::CLauflaengeDlg(QWidget* parent, int32_t unit, TREPPE* stair, float change)
    : CDesignDialog(216, parent), stair_(stair), change_(change) {
  setWindowTitle(QString::fromUtf8("Změna délky ramene"));
  CMassEinheit mass;
  float f = 1;
  mass.FactorFromCm(unit, &f);
  // Only the shown number is converted; change_ stays in centimetres for the checks and for
  // accept.
  shownChange = change * f;
  auto label = [this](int id, const char* text, int y) {
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setGeometry(10, y, 440, 22);
    AddControl(id, l);
  };
  label(1326, "Právě provedená změna vyžaduje změnu délky ramene.", 10);
  auto* caption = new QLabel(QString::fromUtf8("Změna délky o :"), this);
  caption->setGeometry(10, 40, 150, 22);
  AddControl(1723, caption);
  auto* edit = new QLineEdit(FieldNumber(double(shownChange), 6), this);
  edit->setGeometry(165, 40, 90, 22);
  edit->setEnabled(false);
  AddControl(1724, edit);
  QString unitText = "cm";
  mass.LoadUnitText(unit, &unitText);
  auto* u = new QLabel(unitText, this);
  u->setGeometry(260, 42, 40, 20);
  AddControl(1725, u);
  label(1716, "Zvolte, jak se má délka změnit:", 72);
  const char* texts[3] = {"Zachovat nástup", "Zachovat výstup", "Souměrně"};

  const StairCalls& s = Stairs();
  lengthsKnown = s.PolyLaengen && stair_ && s.PolyLaengen(stair_, &atEnd, &atStart) == 1;
  if (!lengthsKnown) {
    enabled[0] = enabled[1] = enabled[2] = false;
  } else if (change_ < -0.0001) {
    // Keeping the start makes the end give up all of m: with m 100 and atEnd 80 the first choice
    // is disabled (100 > 80.1). The centred choice takes half of m from each end.
    const double m = -double(change_);
    if (m > atEnd + 0.1) enabled[0] = false, choice = kKeepEnd;
    if (m > atStart + 0.1) enabled[1] = false, choice = kCentred;
    if (m / 2 > atEnd + 0.1 || m / 2 > atStart + 0.1) enabled[2] = false, choice = 0;
  }
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(texts[i]), this);
    // Under Qt's own exclusivity setChecked(false) could not clear the checked button, so the
    // click handler keeps the single choice itself.
    r->setAutoExclusive(false);
    r->setGeometry(20, 100 + 26 * i, 300, 22);
    r->setEnabled(enabled[i]);
    AddControl(kKeepStart + i, r);
    const int id = kKeepStart + i;
    connect(r, &QRadioButton::clicked, this, [this, id] {
      choice = id;
      // A click on the button already chosen toggles it off; this sets it again. setChecked emits
      // no clicked, so the handler doesn't re-enter.
      for (int k = 0; k < 3; ++k) ControlAs<QRadioButton>(kKeepStart + k)->setChecked(choice == kKeepStart + k);
    });
    r->setChecked(choice == id);
  }
  AddOkCancel(this, 240, 186);
  resize(460, 224);
  setFixedSize(size());
}

void CLauflaengeDlg::accept() {
  // With unknown lengths nothing can be checked, so nothing is moved.
  const StairCalls& s = Stairs();
  if (lengthsKnown && choice && s.GetPolygon && s.SetPolygon) {
    double start = 0, end = 0;
    if (choice == kKeepStart) end = change_;
    if (choice == kKeepEnd) start = change_;
    if (choice == kCentred) start = end = double(change_ * 0.5f);
    int32_t mode = 0, n = 0;
    // Room for 30 points of x and y, which is why the count is fetched and checked before the call
    // that fills the array.
    float points[60] = {};
    // The polygon entries speak metres; the change is in centimetres.
    if (s.GetPolygon(stair_, &mode, &n, nullptr) && n >= 2 && n <= 30 && s.GetPolygon(stair_, &mode, &n, points)) {
      // The move works on the local copy, so a refusal leaves the stair's polygon alone and the
      // dialog open for another choice.
      if (MoveRunEnds(points, n, start / 100, end / 100)) {
        s.SetPolygon(stair_, mode, n, points);
        s.PolyLaengen(stair_, &atEnd, &atStart);
      } else {
        DesignMessage(this, DesignText(9100));
        return;
      }
    }
  }
  CDesignDialog::accept();
}
