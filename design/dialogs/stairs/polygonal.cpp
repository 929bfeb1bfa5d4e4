// The polygonal spiral stair dialogs (see treppendlg.h).
#include <QLineEdit>

#include <cmath>

#include "design/dialogs/stairs/treppendlg.h"

namespace {

// Widening a float brings its error along: 0.1f becomes 0.10000000149 as a double. Rounding to six
// decimals gives 0.1 again, so the railing dialog does not show the stray digits.
double Round6(double v) { return std::round(v * 1e6) / 1e6; }

// The stair's values in centimetres, as the stair library reports them.
bool Read(TREPPE* t, TreppenInfo* info) {
  const StairCalls& s = Stairs();
  *info = {};
  // The last argument gives the direction: 1 reads the stair into info, 0 writes info into the
  // stair. When the call is absent or fails the result is false, and info was cleared beforehand.
  return s.EvalInfo && s.EvalInfo(t, info, 1) != 0;
}

}  // namespace

CPolyStairDialog::~CPolyStairDialog() = default;

// Keeps what the dialog has no field for, the round flag and the polygon, for StoreToInfo and
// RestoreOriginals to use later.
void CPolyStairDialog::TakeOpening() {
  TreppenInfo info{};
  if (Read(stair(), &info)) openingRound = info.RundePfosten;
  const StairCalls& s = Stairs();
  int32_t n = 0;
  openingPolygon.clear();
  // The first call passes no buffer and only asks for the number of points. From 2 to 30 are
  // accepted, and each takes two floats, so 4 points need 8. If the second call fails the buffer
  // is emptied, which makes RestoreOriginals leave the polygon alone.
  if (s.GetPolygon && s.GetPolygon(stair(), &openingMode, &n, nullptr) && n >= 2 && n <= 30) {
    openingPolygon.assign(size_t(2 * n), 0.f);
    if (!s.GetPolygon(stair(), &openingMode, &n, openingPolygon.data())) openingPolygon.clear();
  }
}

// The base fills the record first, so the held value replaces whatever it put into this member.
void CPolyStairDialog::StoreToInfo(TreppenInfo* out) const {
  CTreppenDialog::StoreToInfo(out);
  out->RundePfosten = openingRound;  // held unchanged: the dialog has no box for it
}

// Takes the edits, converts them to centimetres, lets the library compute the stair and shows what
// came out. Input that cannot be taken ends it before the stair is touched.
void CPolyStairDialog::Recalculate() {
  if (!UpdateData(true)) return;
  const StairCalls& s = Stairs();
  TreppenInfo local{};
  StoreToInfo(&local);
  mass().ConvertStairData(&local, unit(), 0);
  // The copy must be taken before EvalInfo writes into the stair, as it is the only way back after
  // a failed test.
  const TREPPE kept = *stair();
  if (s.EvalInfo) s.EvalInfo(stair(), &local, 0);
  // A stair that cannot be computed goes back to what it was.
  if (s.TestPolyOK && s.TestPolyOK(stair()) != 0) {
    DesignMessage(this, DesignText(62072));
    *stair() = kept;
  } else if (controller()) {
    // Reached only when the test did not refuse the stair, so the controller is not handed a
    // rejected one.
    controller()->SetHandle(stair());
  }
  // Runs after a refusal too, and then brings the restored stair's values back into the fields.
  if (Read(stair(), &local)) {
    mass().ConvertStairData(&local, unit(), 1);
    for (const StairField& f : desc().fields) {
      // A field has either a float or an integer member, and the null pointer marks the one it
      // lacks.
      if (f.f) values.*f.f = local.*f.f;
      if (f.i) values.*f.i = local.*f.i;
    }
    // The polygonal kinds have no field for this length, so the loop above does not carry it.
    values.LaengeAntritt = local.LaengeAntritt;
  }
  values.Optimal = 0;
  Show();
}

// The length dialog works on the copy. The stair is replaced only on acceptance, so cancelling
// leaves it as it was.
bool CPolyStairDialog::RunLengthChange(TREPPE* copy, float change) {
  CLauflaengeDlg d(nullptr, unit(), copy, change);
  DialogOpened(&d);
  if (d.exec() != QDialog::Accepted) return false;
  *stair() = *copy;
  return true;
}

// Returns 1 only when a changed going was accepted. Unchanged or invalid input gives 0 without
// opening the length dialog.
int CPolyStairDialog::ConfirmGoingChange() {
  // Has to be saved first, because UpdateData overwrites it with the typed value.
  const float kept = values.Auftritt;
  if (!UpdateData(true) || std::fabs(values.Auftritt - kept) <= 0.0001f) return 0;
  TREPPE copy = *stair();
  TreppenInfo info{};
  Read(&copy, &info);
  float toCm = 1;
  mass().FactorToCm(unit(), &toCm);
  // There is one tread fewer than risers. With 16 risers and a going of 28 cm the run is 15 * 28 =
  // 420; if the stair now measures 405, the change is 15.
  const float change = float(values.Steigungen - 1) * values.Auftritt * toCm - info.LaengeAntritt;
  if (QWidget* going = Control(1003)) going->setFocus();
  const bool taken = RunLengthChange(&copy, change);
  if (!taken) values.Auftritt = kept;
  Show();
  return taken ? 1 : 0;
}

void CPolyStairDialog::FieldLeft(int id) {
  // Leaving the going recalculates only after a confirmed change; leaving another field always
  // does.
  if (id != 1003 || ConfirmGoingChange()) Recalculate();
}

void CPolyStairDialog::Optimize() {
  values.Optimal = 1;
  const StairCalls& s = Stairs();
  TREPPE copy = *stair();
  TreppenInfo info{};
  bool taken = false;
  // The riser count 0 lets the library choose it.
  if (s.EvalInfo && s.OptimaleSteigungsmasze && Read(&copy, &info)) {
    info.Steigungen = 0;
    s.EvalInfo(&copy, &info, 0);
    if (s.OptimaleSteigungsmasze(&copy)) {
      TreppenInfo before{}, after{};
      Read(stair(), &before);
      Read(&copy, &after);
      // Both lengths come from the library in centimetres, so the difference needs no conversion.
      // Below 1e-6 the copy is taken over without asking the user.
      const float change = after.LaengeAntritt - before.LaengeAntritt;
      if (std::fabs(change) < 1e-6f) {
        *stair() = copy;
        taken = true;
      } else {
        taken = RunLengthChange(&copy, change);
      }
    }
  }
  if (taken && Read(stair(), &info)) {
    float f = 1;
    mass().FactorFromCm(unit(), &f);
    // The riser count is a plain number and is not scaled; the lengths after it go from
    // centimetres to the dialog's unit.
    values.Steigungen = info.Steigungen;
    values.Auftritt = info.Auftritt * f;
    values.Steigung = info.Steigung * f;
    values.LaengeAntritt = info.LaengeAntritt * f;
    // Must come before Recalculate, which starts by reading the edits and would otherwise take the
    // old numbers back.
    Show();
    Recalculate();
  }
  // Recalculate clears this as well, but it is not reached when the proposal is declined and it
  // returns early on invalid input.
  values.Optimal = 0;
}

void CPolyStairDialog::RestoreOriginals() {
  const StairCalls& s = Stairs();
  // Four floats are the two points TakeOpening requires at least, so an empty buffer skips the
  // call. The stored size is halved to get the point count.
  if (s.SetPolygon && openingPolygon.size() >= 4)
    s.SetPolygon(stair(), openingMode, int32_t(openingPolygon.size() / 2), openingPolygon.data());
  CTreppenDialog::RestoreOriginals();
}

void CPolyStairDialog::SaveAsDefault() {
  // The values of the last recalculation, written by the stair library.
  char** names = nullptr;
  int32_t count = 0;
  // Both assignments hang on the one condition. With no controller or no usable list, the library
  // is given null and 0 and not a half-filled pair.
  if (!controller() || controller()->GetTextures(&names, &count) == 0 || !names || count < 0) names = nullptr, count = 0;
  const StairCalls& s = Stairs();
  if (s.SchreibeStandard) s.SchreibeStandard(desc().kind, stair(), names, int32_t(count));
  lmConDlgAsStandard(this);
}

// Edits a copy of the left railing and, once accepted, writes it to both sides, so the right
// record takes on the left one's values.
void CPolyStairDialog::EditRailingDetails() {
  TREPPE* t = stair();
  GelaenderRecord railing = t->GelaenderLinks;
  const bool timber = desc().kind == 14;
  CGelaendereingabeDlg d(nullptr, &railing, unit());
  d.wangeEditierbar = timber ? 1 : 0;
  d.knickeAnordnen = t->lPolyWert4 == 1 ? 1 : 0;
  d.knickLinks = Round6(t->fPolyWert1);
  d.knickRechts = Round6(t->fPolyWert6);
  d.pfosten = posts;
  d.wangeBreite = Round6(t->fPolyWert2);
  d.wangeDicke = Round6(t->fPolyWert3);
  d.wangeAbstand = Round6(t->fPolyWert5);
  DialogOpened(&d);
  if (d.exec() != QDialog::Accepted) return;
  t->GelaenderLinks = t->GelaenderRechts = railing;
  t->lPolyWert4 = d.knickeAnordnen ? 1 : 0;
  t->fPolyWert1 = float(d.knickLinks);
  t->fPolyWert6 = float(d.knickRechts);
  // The stringer values go back only for kind 14, where the dialog lets them be edited.
  if (timber) {
    t->fPolyWert2 = float(d.wangeBreite);
    t->fPolyWert3 = float(d.wangeDicke);
    t->fPolyWert5 = float(d.wangeAbstand);
  }
  // The railing is already in the stair when Recalculate takes its fallback copy, so a refused
  // calculation does not undo the railing.
  Recalculate();
  // Comes last, so the flag ends as false whatever the recalculation did to it.
  edited() = false;
}

// The timber dialog takes its three texture combos as handled, moving
// nothing; the concrete one handles none.
int32_t CPolyStairDialog::SetData(uint32_t, uint32_t id, const void*) {
  return desc().kind == 14 && (id == 1010 || id == 1012 || id == 1014) ? 1 : 0;
}
// Gives the same answer as SetData and never writes to v, so a result of 1 does not mean a value
// was delivered.
int32_t CPolyStairDialog::GetData(uint32_t a, uint32_t id, void* v) { return SetData(a, id, v); }
