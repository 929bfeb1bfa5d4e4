// Selection by sample and criteria (selsample.h).
#include "kernel/expansion/pick/selsample.h"

#include <cmath>
#include <functional>
#include <vector>

#include "kernel/base/keys.h"
#include "kernel/database/attributes.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/geometry/wallparts.h"

namespace {

// Rebuilds a selection set from its first member, the sample, and a form of criteria. Each
// criterion becomes a test on an entity record, passed either to a step that adds candidates of
// the sample's kind or to one that removes members. The flag filter decides which: it is false
// until a criterion has been applied, then true for the rest. The running count follows both
// steps, so it must change only by what the set accepted or gave up.
constexpr int16_t kMsgDbLinkPrefix = 2155;
// Bounds the steps along one chain of parts or holes, so that a chain that loops still ends.
constexpr int kChainGuard = 65536;

// Index 0 is a filler, so criterion numbers 1 to 13 index both tables directly.
const int kOpEntry[kSelectCriteria + 1] = {0, 1, 4, 7, 9, 11, 13, 15, 17, 19, 22, 25, 28, 31};
const int kValueEntry[kSelectCriteria + 1] = {0, 2, 5, 8, 10, 12, 14, 16, 18, 20, 23, 26, 29, 32};

using TPred = std::function<bool(const TEntRec&)>;

// The measure of a candidate by criterion number; false when it has none.
bool Measure(const TEntRec& e, int16_t criterion, float& m) {
  if (e.kind == VXEntPln) {
    // Polylines have their own codes for three criteria, for example criterion 5 asks for code 89;
    // for the others code stays 0 and there is no measure.
    const int16_t code = criterion == 4 ? 4 : criterion == 5 ? 89 : criterion == 6 ? 88 : 0;
    return code != 0 && PlineMeasure(code, e, m);
  }
  return WallMeasure(criterion, e, m);
}

// Walks the parts of every wall on the layers that are on.
void EachWallPart(const std::function<void(TEntRec&)>& f) {
  TEntScan scan;
  ScanInit(scan);
  ScanSetKind(scan, kScanLayersOn);
  ScanAddType(scan, VXEntWall);
  TEntRec wall, part;
  for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(wall, scan)) {
    if (!EntGet(wall, a)) break;
    TLglAddr at = wall.wall.firstChild;
    for (int g = 0; g < kChainGuard && !IsNil(at) && EntGetAt(part, at, wall.file); ++g) {
      // The link is taken before f gets the record by reference, so nothing f does to the record
      // can lead the walk astray.
      const TLglAddr next = part.next;
      f(part);
      at = next;
    }
  }
}

// Every entity like the sample by kind: polylines of its Typ (inner
// polylines for an inner sample), walls, openings of its opening kind,
// junctions.
void EachCandidate(const TEntRec& sample, const std::function<void(TEntRec&)>& f) {
  switch (sample.kind) {
    case VXEntWallOpen:
      EachWallPart([&](TEntRec& p) {
        if (p.kind == VXEntWallOpen && p.wopen.Kind == sample.wopen.Kind) f(p);
      });
      return;
    case VXEntWallJunc:
      EachWallPart([&](TEntRec& p) {
        if (p.kind == VXEntWallJunc) f(p);
      });
      return;
    case VXEntWall:
    case VXEntPln: {
      TEntScan scan;
      ScanInit(scan);
      ScanSetKind(scan, kScanLayersOn);
      ScanAddType(scan, sample.kind);
      // A polyline without a layer is an inner one. Such polylines are reached through the hole
      // chain of the outer polylines that the scan delivers.
      const bool inner = sample.kind == VXEntPln && IsNil(sample.layer);
      TEntRec e, in;
      for (TLglAddr a = ScanFirst(scan); !IsNil(a); a = ScanNext(e, scan)) {
        if (!EntGet(e, a)) break;
        if (sample.kind == VXEntWall) {
          f(e);
          continue;
        }
        if (!inner) {
          if (e.pln.Typ == sample.pln.Typ) f(e);
          continue;
        }
        TLglAddr at = e.pln.firstHole;
        for (int g = 0; g < kChainGuard && !IsNil(at) && EntGetAt(in, at, e.file); ++g) {
          const TLglAddr next = in.next;
          if (in.kind == VXEntPln && IsNil(in.layer) && in.pln.Typ == sample.pln.Typ) f(in);
          at = next;
        }
      }
      return;
    }
    default:
      return;
  }
}

// Adds the candidates the test takes; the count of those added.
int32_t AddStep(int16_t n, const TEntRec& sample, const TPred& take) {
  int32_t added = 0;
  EachCandidate(sample, [&](TEntRec& e) {
    // The test comes first, so only matching entities reach the set, and one that SelSetAdd turns
    // down is not counted.
    if (take(e) && SelSetAdd(n, e)) ++added;
  });
  return added;
}

// Removes the members the test drops; the count of those removed. With
// stopOnBreak the walk ends when the user breaks.
int32_t FilterStep(int16_t n, const TPred& drop, bool stopOnBreak) {
  std::vector<TLglAddr> members;
  TSelSetIter it;
  // The addresses are collected before anything is removed, so that removals cannot disturb the
  // iteration over the set.
  for (TLglAddr a = SelSetFirst(n, it); !IsNil(a); a = SelSetNext(it)) members.push_back(a);
  int32_t removed = 0;
  TEntRec e;
  for (const TLglAddr& a : members) {
    // After a break the members not yet looked at stay in the set and in the count.
    if (stopOnBreak && CheckUserBreak() != 0) break;
    // A member that cannot be read is neither dropped nor counted as removed.
    if (EntGet(e, a) && drop(e) && SelSetRemove(n, e)) ++removed;
  }
  return removed;
}

void LinkAtrName(const TElemLinkRec& link, PStr name) { AtrNameFromMsg(name, kMsgDbLinkPrefix, link.LinkName); }

// Adds the entities like the sample that hold the link, or (filter) drops
// the members that do not.
void SelectOrFilterByLink(int16_t n, const TElemLinkRec& link, const TEntRec& sample, int32_t& count,
                          bool filter) {
  ShortStr<kAtrNameLen> name;
  LinkAtrName(link, name);
  auto has = [&](const TEntRec& e) { return EntMatchesLink(e, link, name); };
  if (!filter) {
    count = AddStep(n, sample, has);
    return;
  }
  count -= FilterStep(n,
                      [&](const TEntRec& e) {
                        if (e.kind == VXEntWallOpen)
                          return sample.kind == VXEntWallOpen && e.wopen.Kind == sample.wopen.Kind && !has(e);
                        return !has(e);
                      },
                      false);
}

void SelectOrFilterByMeasure(int16_t n, int16_t criterion, const TEntRec& sample, int32_t& count, uint8_t op,
                             float value, bool filter) {
  if (!filter) {
    count = AddStep(n, sample, [&](const TEntRec& e) {
      float m = 0;
      // An entity without the measure is not added, whatever the operator.
      return Measure(e, criterion, m) && CompareMeasure(op, value, m);
    });
    return;
  }
  const bool openings = sample.kind == VXEntWallOpen;
  count -= FilterStep(n,
                      [&](const TEntRec& e) {
                        float m = 0;
                        const bool has = Measure(e, criterion, m);
                        if (e.kind == VXEntWallOpen)
                          return !openings || e.wopen.Kind != sample.wopen.Kind || !has ||
                                 !CompareMeasure(op, value, m);
                        // Here a member without the measure stays, and only a measure that fails
                        // the comparison drops it; an opening without the measure is dropped
                        // above.
                        return has && !CompareMeasure(op, value, m);
                      },
                      openings);
}

}  // namespace

int CriterionOpEntry(int i) { return i >= 1 && i <= kSelectCriteria ? kOpEntry[i] : 0; }
int CriterionValueEntry(int i) { return i >= 1 && i <= kSelectCriteria ? kValueEntry[i] : 0; }

uint8_t ParseCompareOp(PCStr t) {
  // The text carries its length in byte 0 and its characters from byte 1.
  const int n = t[0];
  if (n == 0) return 0;
  // b is 0 for a single character, which tells "<" (1) from "<=" (4). "<x" gives 0, while for "="
  // the second character is not looked at.
  const unsigned char a = t[1], b = n >= 2 ? t[2] : 0;
  switch (a) {
    case '=':
      return 2;
    case '<':
      if (b == 0) return 1;
      if (b == '=') return 4;
      if (b == '>') return 6;
      return 0;
    case '>':
      if (b == 0) return 3;
      if (b == '=') return 5;
      return 0;
    default:
      return 0;
  }
}

void ReadSelectCriteria(const TElemDefRec& def, uint8_t criteria[kSelectCriteria]) {
  // The array starts at 0 and the criteria at 1, so criterion i is stored at i - 1.
  for (int i = 1; i <= kSelectCriteria; ++i) criteria[i - 1] = ParseCompareOp(ElemField(def, kOpEntry[i]).Text);
}

bool CompareMeasure(uint8_t op, float x, float m) {
  // With x = 1000 and m = 1000.1 the tolerance is about 0.2, so the two count as equal: codes 2, 4
  // and 5 hold, and 1, 3 and 6 do not.
  const float tol = (std::fabs(x) + std::fabs(m)) / 10000;
  switch (op) {
    case 1:
      return m < x - tol;
    case 2:
      return std::fabs(m - x) <= tol;
    case 3:
      return m > x + tol;
    case 4:
      return m <= x + tol;
    case 5:
      return m >= x - tol;
    case 6:
      return std::fabs(m - x) > tol;
    default:
      return false;
  }
}

bool EntMatchesLink(const TEntRec& e, const TElemLinkRec& link, PCStr name) {
  if (IsNil(e.firstAtr)) return false;
  TAtrRec a;
  // The kind is checked before the db part is read, since an attribute of that name may be of
  // another kind.
  if (!AtrFindFrom(e.file, e.firstAtr, name, a) || a.kind != kAtrDbLink) return false;
  return a.db.dbType == link.SourceKind && StrView(a.db.dbName) == link.TableName.view() &&
         StrView(a.db.artName) == link.Key.view();
}

int32_t SelectSimilar(const TElemDefRec& def, const uint8_t criteria[kSelectCriteria], int16_t n) {
  TSelSetIter it;
  const TLglAddr first = SelSetFirst(n, it);
  TEntRec sample;
  // The sample is read before the set is cleared, because the set is where it comes from. With an
  // empty set or an unreadable first member the set stays as it was and the result is 0.
  if (IsNil(first) || !EntGet(sample, first)) return 0;
  SelSetClear(n);
  int32_t count = 0;
  bool filter = false;
  if (criteria[0] == 2) {
    if (!ElemField(def, 2).Text.empty()) {
      TElemLinkRec link;
      ElemDefSideRecord(def, 1, link);
      SelectOrFilterByLink(n, link, sample, count, false);
    } else {
      // Operator "=" with an empty value takes every candidate of the sample's kind.
      count = AddStep(n, sample, [](const TEntRec&) { return true; });
    }
    filter = true;
  }
  if (criteria[1] == 2 && !ElemField(def, 5).Text.empty()) {
    TElemLinkRec link;
    ElemDefSideRecord(def, 2, link);
    SelectOrFilterByLink(n, link, sample, count, filter);
    filter = true;
  }
  for (int i = 3; i <= kSelectCriteria; ++i) {
    // Once a step has run and nothing is left, later criteria could only remove, so the loop ends.
    if (filter && count <= 0) break;
    float value = 0;
    // A criterion without an operator or a readable length is passed over and leaves filter alone.
    // If criterion 3 has no value and 5 and 6 have one, 5 adds and 6 removes.
    if (criteria[i - 1] == 0 || !FieldToLen(def, kValueEntry[i], value)) continue;
    SelectOrFilterByMeasure(n, int16_t(i), sample, count, criteria[i - 1], value, filter);
    filter = true;
  }
  // If no criterion applied, the set is left empty and nothing is highlighted.
  if (count > 0) HighlightSelSet(n);
  return count;
}
