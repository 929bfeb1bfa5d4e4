// Elements chosen by search data (1133, elemdataselect.h).
#include "commands/building/identify/elemdataselect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/elemdata.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/highlight.h"
#include "platform/text/codepage.h"

namespace {

// Finds the building elements whose own data satisfy the comparisons of a search record and puts
// them into a selection set. The criteria are parsed once from the operator fields; then the
// drawing is walked for entities like the picked one, and each has its data read into a fresh
// record and compared field by field. The command unpacks the picked element's address, the set
// number and the search record from its argument, does all its work in the first step and shows
// the count.
constexpr int16_t kCmdElemDataSelect = 1133;
constexpr int kGuard = 1 << 20;  // a damaged chain ends the walk here

std::string FieldText(const TElemDefRec& d, int n) { return TrimBlanks(ElemField(d, n).Text.view()); }

// The text must equal an operator exactly, so callers pass it trimmed. Empty or unknown text gives
// None, which ElemDataMatches skips.
TElemCompare ParseCompare(const std::string& op) {
  static const struct {
    const char* text;
    TElemCompare op;
  } kOps[] = {{"=", TElemCompare::Equal},       {">", TElemCompare::Greater},
              {"<", TElemCompare::Less},        {">=", TElemCompare::GreaterEqual},
              {"<=", TElemCompare::LessEqual},  {"<>", TElemCompare::NotEqual}};
  for (const auto& o : kOps)
    if (op == o.text) return o.op;
  return TElemCompare::None;
}

bool Length(const std::string& text, double& v) { return EditStrToLen(ShortStr<80>(text), v); }

// Compares as lengths only when both texts parse as lengths, else as texts. With a tolerance of 1,
// 10 against 10.5 is Equal, GreaterEqual and LessEqual, but neither Greater nor Less, so each
// operator stays the exact opposite of its counterpart.
bool Compare(TElemCompare op, const std::string& have, const std::string& want) {
  double a = 0, b = 0;
  if (Length(have, a) && Length(want, b)) {
    const double tol = SizeTolerance(float(a), float(b));
    switch (op) {
      case TElemCompare::Equal: return std::fabs(a - b) <= tol;
      case TElemCompare::NotEqual: return std::fabs(a - b) > tol;
      case TElemCompare::Greater: return a > b + tol;
      case TElemCompare::Less: return a < b - tol;
      case TElemCompare::GreaterEqual: return a >= b - tol;
      case TElemCompare::LessEqual: return a <= b + tol;
      case TElemCompare::None: return true;
    }
  }
  // Texts (an empty value too: "=" with nothing after it finds the elements
  // whose field is empty): equal or not, without regard to case by the
  // drawing's code page; they have no order.
  if (op == TElemCompare::Equal) return plat::OemUpper(have) == plat::OemUpper(want);
  if (op == TElemCompare::NotEqual) return plat::OemUpper(have) != plat::OemUpper(want);
  return false;
}

// Polylines must also share their type, so a picked room never brings in ceilings or columns.
bool Like(const TEntRec& e, const TEntRec& like) {
  if (e.kind != like.kind) return false;
  return e.kind != VXEntPln || e.pln.Typ == like.pln.Typ;
}

bool IsElement(const TEntRec& e) {
  return e.kind == VXEntWall || e.kind == VXEntWallOpen || e.kind == VXEntWallJunc ||
         (e.kind == VXEntPln && e.pln.Typ >= 1 && e.pln.Typ <= 3);
}

// The candidates on the layers that are on: the layers' entities, and for
// openings and junctions the parts of their walls.
std::vector<TLglAddr> Candidates(const TEntRec& like) {
  std::vector<TLglAddr> out;
  // Openings and junctions are reached through their walls: the scan looks for walls and the inner
  // loop follows each wall's chain of parts.
  const bool part = like.kind == VXEntWallOpen || like.kind == VXEntWallJunc;
  TEntScan scan{};
  ScanInit(scan);
  ScanSetKind(scan, 1);
  ScanAddType(scan, part ? int16_t(VXEntWall) : like.kind);
  TEntRec e{};
  for (TLglAddr at = ScanFirst(scan); !IsNil(at) && out.size() < size_t(kGuard) && EntGet(e, at);
       at = ScanNext(e, scan)) {
    if (!part) {
      if (Like(e, like)) out.push_back(at);
      continue;
    }
    TEntRec p{};
    TLglAddr pa = e.wall.firstChild;
    // The chain holds parts of several kinds, hence the test on each. pa moves on only after the
    // push, so the address stored is that of the part just read.
    for (int g = 0; !IsNil(pa) && g < kGuard && EntGet(p, pa); ++g, pa = p.next)
      if (Like(p, like)) out.push_back(pa);
  }
  return out;
}

struct TElemSelectState {
  int16_t state;
};

// Its work is done on Enter; every mode leaves the state at 0.
int16_t CmdElemDataSelect(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TElemSelectState, TStatePlace::kAligned> kPrompts{
      [](TElemSelectState&, void* arg) -> int16_t {
        const auto* a = static_cast<const TElemSelectArgRec*>(arg);
        if (!a || !a->rec) return kResultDone;
        TLglAddr at{};
        // The address travels as the bits of an integer argument and is copied back unchanged, not
        // converted.
        std::memcpy(&at, &a->value, sizeof(at));
        TEntRec like{};
        if (IsNil(at) || !EntGet(like, at)) return kResultDone;
        HighlightClearAll(true, true);
        // The set starts with the picked element alone, but SelByElemData clears it again, so that
        // element stays only if it matches too.
        SelSetClear(a->word);
        SelSetAdd(a->word, like);
        // The count is shown as a 16-bit number: 40000 elements found show as 32767.
        ShowCountInfo(int16_t(std::min<int32_t>(SelByElemData(a->word, like, *a->rec), INT16_MAX)));
        return kResultDone;
      },
      [](TElemSelectState& s) -> int16_t { return s.state = 0, kResultDone; },
      [](TElemSelectState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

}  // namespace

void SelCriteria(const TElemDefRec& search, TElemCriteria& out) {
  for (int i = 0; i < kElemCriteria; ++i) {
    const int f = kElemCriteriaFields[size_t(i)];
    // The select record comes filled with the picked element's values and its
    // combos empty: only a chosen operator makes a criterion.
    out[size_t(i)] = ParseCompare(FieldText(search, f));
  }
}

// All criteria must hold. With no operator chosen, every element whose data can be read matches.
bool ElemDataMatches(const TElemDefRec& search, const TElemCriteria& criteria, const TEntRec& ent) {
  if (!IsElement(ent)) return false;
  TElemLayout layout{};
  TElemDefRec own;
  ElemDefInit(own, 1, layout);
  if (!ElemDataReadByKind(own, ent)) return false;
  for (int i = 0; i < kElemCriteria; ++i) {
    const TElemCompare op = criteria[size_t(i)];
    // The value sits one field after its operator: operator field 4 compares value field 5.
    const int v = kElemCriteriaFields[size_t(i)] + 1;
    if (op != TElemCompare::None && !Compare(op, FieldText(own, v), FieldText(search, v))) return false;
  }
  return true;
}

int32_t SelByElemData(int16_t n, const TEntRec& like, const TElemDefRec& search) {
  TElemCriteria criteria{};
  SelCriteria(search, criteria);
  SelSetClear(n);
  // The list of addresses is complete before the first element is added, so the walk never runs
  // while the set is changing. Each entity is then read afresh.
  for (const TLglAddr& at : Candidates(like)) {
    TEntRec e{};
    if (EntGet(e, at) && ElemDataMatches(search, criteria, e)) SelSetAdd(n, e);
  }
  HighlightSelSet(n);
  return SelSetCount(n);
}

void RegisterElemDataSelect() { RegisterCommand(kCmdElemDataSelect, CmdElemDataSelect); }
