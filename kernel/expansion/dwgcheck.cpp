// The drawing check (see dwgcheck.h).

#include "kernel/expansion/dwgcheck.h"

#include <cmath>
#include <cstring>
#include <string>

#include "kernel/base/debuglog.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/polyvert.h"

namespace {

// Walks the layers, entities and views of the current drawing and gives back one error code, 0
// when none was noted; the noted codes also go to the debug log. DwgCheck runs the parts in turn:
// CheckLayers leads through CheckLayer to CheckEntityList, EntCheckAt tests a single entity, and
// CheckKindValues comes back to CheckEntityList for the parts of a wall. The walks over layers,
// entities and views are bounded by a count, so links that form a ring still end. Repairs are
// written to the store during the walk, inside the undo step that DwgCheck holds open.
constexpr int16_t kMsgBadAddress = 6209;
constexpr int16_t kMsgEntity = 6211, kMsgEntityIndex = 6212, kMsgEntityNumber = 6213, kMsgLayer = 6214;
constexpr int16_t kMsgSelSet = 6371, kMsgSelSetNumber = 6372;
constexpr int16_t kMsgSound = 6432, kMsgCode = 6441, kMsgCodeEnd = 6442, kMsgNoted = 6444;
constexpr int16_t kMsgUnknownClass = 6440;
constexpr int16_t kMsgCheckStep = 1748;  // the undo step of the repairs

constexpr double kUnitsPerMetre = 32.0 / 0.0254;  // drawing lengths are 1/32 inch
// A fixed ceiling for page numbers, tested by CheckPageValid besides the file's own page count.
constexpr int kCheckPages = 4096;

// The class message of a code.
int16_t ClassOf(int32_t code) {
  // Codes without a case of their own, such as 2 or 6, fall to kMsgUnknownClass. Code 0 gives the
  // same message as kMsgSound.
  switch (code) {
    case 0: return 6432;
    case 1: case 7: case 8: case 9: case 10: case 11: case 27: return 6433;
    case 29: case 30: case 31: case 32: case 33: return 6434;
    case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 50: return 6435;
    case 37: case 38: case 39: case 40: return 6437;
    case 53: return 6438;
    case 28: case 36: case 51: case 52: case 54: return 6439;
    case 3: case 4: case 5: case 12: case 13: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20: case 21: case 22: case 23: case 24: case 25: case 34: case 35: case 56: case 60:
      return 6436;
    default: return kMsgUnknownClass;
  }
}

void Note(int32_t& r, int32_t code) {
  // Code 0 must stop here: CheckNoteError writes a log line for whatever code it gets, so a sound
  // result passed on would be logged as well.
  if (code) CheckNoteError(r, code);
}

void LogMsgInt(int16_t msg, int32_t value) {
  Str255 t;
  MsgAdd(t, 255, msg);
  MsgAddInt(t, 255, value);
  CheckLog(t);
}

// A record rewritten in place by a repair, noted in the check's undo step:
// its links as the record has them (the repaired ones).
bool Repair(TEntRec& e) {
  // The caller changes the links in e first and then calls this, so the record must be a fully
  // read one: EntPutTo writes e back as it stands.
  UndoNoteChanged(e);
  return EntPutTo(e);
}

void LogEntity(const TEntRec& e, int32_t index) {
  Str255 t;
  MsgAdd(t, 255, kMsgEntity);
  MsgAddEntTypeName(t, 255, e.kind, 0);
  MsgAdd(t, 255, kMsgEntityIndex);
  MsgAddInt(t, 255, index);
  CheckLog(t);
}

bool PointsOk(const TVec3* p, int n) {
  bool ok = true;
  // CheckPoint stands before "&& ok" so that it still runs after a failure. With the operands
  // swapped, the points behind the first bad one would not be tested or logged.
  for (int i = 0; i < n; ++i) ok = CheckPoint(p[i]) && ok;
  return ok;
}

bool AllOk(std::initializer_list<float> values) {
  bool ok = true;
  for (float v : values) ok = CheckFloat(v) && ok;
  return ok;
}

bool CheckWaCo(const TWaCo& w) {
  // The values are tested for range first, so the comparisons below work on finite numbers.
  if (!AllOk({w.Nx, w.Ny, w.Axis, w.Width, w.Back, w.Front, w.Base, w.Hite})) return false;
  if (w.IsArc) return std::fabs(w.Axis) >= 1e-6f;
  // A straight boundary needs a usable direction. A unit vector meets this, as (0.6, 0.8) sums to
  // 1.4, while (0, 0) fails. Neither this test nor the arc test above writes a log line of its
  // own.
  return std::fabs(w.Nx) + std::fabs(w.Ny) >= 1.0f;
}

bool CheckVertexValues(const TPolyvertRec& v) { return AllOk({v.point.x, v.point.y, v.bulge}); }

bool VertexListOk(const TLglAddr& first) {
  bool ok = true;
  TPolyvertRec v;
  int guard = 0;
  // The count ends the walk when the next links run in a circle. A vertex that cannot be read ends
  // it too, with the result gathered so far.
  for (TLglAddr a = first; !IsNil(a) && guard < kCheckMaxEntities; ++guard) {
    if (!PolyvertGet(v, a, first)) break;
    ok = CheckVertexValues(v) && ok;
    a = v.next;
  }
  return ok;
}

bool CheckPolyline(TEntRec& e) {
  // An entity without an address of its own is not in the store, so it has no vertex list to
  // follow.
  if (IsNil(e.own)) return true;
  bool ok = VertexListOk(e.pln.firstVert);
  ok = AllOk({e.pln.base, e.pln.hite}) && ok;
  // An unusable first hole address empties the whole inner list. Both ends are cleared together so
  // that no last link is left without a first, and this happens before PlineNextLoop walks the
  // loops below.
  if (!IsNil(e.pln.firstHole) &&
      !(LglAddrValid(e.pln.firstHole) && CheckPageValid(e.file, e.pln.firstHole))) {
    SetNil(e.pln.firstHole);
    SetNil(e.pln.lastHole);
    UndoNoteChanged(e);
    EntUpdate(e);
  }
  TLglAddr cursor = e.own, first, last;
  bool outer = true;
  while (PlineNextLoop(e, cursor, first, last)) {
    // The first loop skips both tests, since the vertices from firstVert were walked above. For
    // later loops the cursor's chain is tested before their vertices are read.
    if (!outer && !CheckChain(cursor, e.file)) break;
    if (!outer) ok = VertexListOk(first) && ok;
    outer = false;
  }
  return ok;
}

int32_t CheckHoleList(TEntRec& e) {
  int32_t r = 0, n = 0;
  TLglAddr prev = kNilAddr;
  for (TLglAddr a = e.ply.firstHole; !IsNil(a) && n < kCheckMaxEntities;) {
    int32_t h = 0;
    TEntRec hole;
    bool stop = false;
    ++n;
    // A damaged address must end the walk, because hole is not filled in then and its next link
    // would be meaningless.
    if (!CheckChain(a, e.file)) {
      Note(h, 55);
      stop = true;
    } else if (HoleGetFrom(hole, a, e.file)) {
      if (!PointsOk(hole.ply.poly, std::min<int>(hole.ply.npnts, kPolyMaxPoints))) Note(h, 20);
      // The second half accepts two nil addresses as equal whatever LglAddrEqual says of them. The
      // back link of the first hole is expected to be nil, since prev starts as nil.
      if (!LglAddrEqual(hole.prev, prev) && !(IsNil(hole.prev) && IsNil(prev))) {
        Note(h, 35);
        hole.prev = prev;
        HolePut(hole);
      }
    } else {
      stop = true;
    }
    if (h) {
      // n counts from 1, so the logged number is the hole's place in the list. Faults of one hole
      // collect in h, and r keeps the code of the first faulty hole.
      LogMsgInt(kMsgEntityNumber, n);
      if (!r) r = h;
    }
    if (stop) break;
    prev = a;
    a = hole.next;
  }
  return r;
}

int32_t CheckPolyPart(TEntRec& e) {
  int32_t r = 0;
  if ((e.kind == VXEntSlb || e.kind == VXEntVod) && !CheckPoint(e.ply.thick)) r = 19;
  // The count is capped so that a damaged npnts cannot lead the loop beyond kPolyMaxPoints.
  // PointsOk runs even when the thickness has failed, but 20 is then not returned in place of 19.
  if (!PointsOk(e.ply.poly, std::min<int>(e.ply.npnts, kPolyMaxPoints)) && !r) r = 20;
  // Voids are skipped because they are the members of such a hole list, not owners of one.
  if (e.kind != VXEntVod) {
    const int32_t h = CheckHoleList(e);
    if (!r) r = h;
  }
  return r;
}

// The kind's own values (codes 12 to 25 and 34).
int32_t CheckKindValues(TEntRec& e) {
  switch (e.kind) {
    case VXEntLin: case VXEntLn3: case VXEntAuxLine:
      // The single & evaluates both sides, so a bad first point does not hide a bad second one in
      // the log. It binds tighter than ?:, which makes the whole test the condition; the other
      // cases using & rely on the same.
      return CheckPoint(e.lin.pt1) & CheckPoint(e.lin.pt2) ? 0 : 12;
    case VXEntMrk:
      return CheckPoint(e.mrk.mrkpnt) & CheckPoint(e.mrk.mrkvec) ? 0 : 13;
    case VXEntCrc: case VXEntArc:
      return CheckPoint(e.arc.Center) & AllOk({e.arc.Radius, e.arc.base, e.arc.hite}) ? 0
             : e.kind == VXEntCrc ? 14 : 15;
    case VXEntEll:
      return AllOk({e.ell.cent.x, e.ell.cent.y, e.ell.rads.x, e.ell.rads.y, e.ell.base, e.ell.hite}) ? 0 : 16;
    case VXEntBez: case VXEntBsp:
      return AllOk({e.bez.base, e.bez.hite}) ? 0 : 17;
    case VXEntTxt:
      return AllOk({e.text.start.x, e.text.start.y, e.text.txtsiz, e.text.ang, e.text.slant, e.text.aspect}) ? 0 : 18;
    case VXEntPly: case VXEntSlb: case VXEntVod:
      return CheckPolyPart(e);
    case VXEntAr3:
      return AllOk({e.sol.rad, e.sol.bang, e.sol.eang}) ? 0 : 21;
    case VXEntPln:
      return CheckPolyline(e) ? 0 : 34;
    case VXEntWall: {
      int32_t r = CheckWaCo(e.wall.Bound) & CheckFloat(e.wall.ExCenter) ? 0 : 22;
      TLglAddr first = e.wall.firstChild, last = e.wall.lastChild, none = kNilAddr;
      // The parts of a wall go through the same list check as the entities of a layer. A nil owner
      // switches off the layer comparison (code 27) there, and a code found in the parts replaces
      // 22.
      const int32_t parts = CheckEntityList(first, last, none);
      if (parts > 0) r = parts;
      return r;
    }
    case VXEntWallOpen:
      return CheckWaCo(e.wopen.Bound) ? 0 : 23;
    case VXEntWallJunc:
      return CheckWaCo(e.junc.Bound) & CheckWaCo(e.junc.Surf) ? 0 : 24;
    case VXEntWallRoof:
      return CheckWaCo(e.roof.Bound) & AllOk({e.roof.plane1, e.roof.plane2, e.roof.plane3, e.roof.plane4}) ? 0 : 25;
    default:
      return 0;
  }
}

bool SetHolds(int16_t n, const TLglAddr& own) {
  // A linear walk through the members of set n. EntHeaderCheck calls it only for sets the entity
  // claims to be in, which keeps the number of walks down.
  TSelSetIter it;
  int guard = 0;
  for (TLglAddr a = SelSetFirst(n, it); !IsNil(a) && guard < kCheckMaxEntities; a = SelSetNext(it), ++guard)
    if (LglAddrEqual(a, own)) return true;
  return false;
}

int32_t EntHeaderCheck(TEntRec& e, int32_t index) {
  int32_t r = 0;
  if (!CheckChain(e.own, e.file)) Note(r, 28);
  // Voids are chained through their hole list, and CheckHoleList tests those links instead.
  if (e.kind != VXEntVod) {
    if (!CheckChain(e.next, e.file)) {
      Note(r, 36);
    } else if (!IsNil(e.next)) {
      TEntRec n;
      if (EntGetHeader(n, e.next)) {
        // The next entity must point back to this one. If A.next is B and B.prev is nil, 1 is
        // noted while checking A, and B is rewritten with prev set to A before the walk reaches B.
        if (!LglAddrEqual(n.prev, e.own)) {
          Note(r, 1);
          // The first read fetched the header alone, so the record is read in full before it is
          // written back. The new prev has to be set after this read, which fills n again.
          if (EntGet(n, e.next)) {
            n.prev = e.own;
            Repair(n);
          }
        }
        if (e.color < 1 || e.color > 256) {
          Note(r, 56);
          if (e.color == 0) {
            e.color = 1;
            Repair(e);
          }
        }
      }
    }
  }
  if (e.kind > 37) Note(r, 3);
  if (e.kind < 1) Note(r, 4);
  if (!CheckFloat(e.factor)) Note(r, 5);
  for (int16_t n = 0; n < 16; ++n) {
    // An entity marked as a member of set n must also be found in that set's own list. For n = 0
    // the log line shows both 0 and 1, the index and the number counted from 1.
    if (!EntInSelSet(n, e) || SetHolds(n, e.own)) continue;
    Note(r, 53);
    Str255 t;
    MsgAdd(t, 255, kMsgSelSet);
    MsgAddInt(t, 255, n);
    MsgAdd(t, 255, kMsgSelSetNumber);
    MsgAddInt(t, 255, n + 1);
    CheckLog(t);
  }
  if (r) LogEntity(e, index);
  return r;
}

int32_t EntCheckAt(TEntRec& e, int32_t index) {
  // An entity without an address skips the link tests, but its attributes and values are still
  // checked.
  int32_t r = IsNil(e.own) ? 0 : EntHeaderCheck(e, index);
  int32_t lastAtr = 0;
  bool any = false;
  TAtrRec atr;
  int guard = 0;
  // atr is read in the loop condition, before the checker repairs its own copy. The repair leaves
  // the next link alone, so atr.next stays good for the step.
  for (TLglAddr a = e.firstAtr; !IsNil(a) && guard < 10000 && AtrGet(a, atr); a = atr.next, ++guard) {
    any = true;
    lastAtr = TAttributeChecker(a).Check(true);
  }
  if (any && lastAtr) {
    // Clearing r lets 60 take the place of a header code, because Note keeps a code that is
    // already there. A kind code found below does not replace 60.
    r = 0;
    Note(r, 60);
  }
  const int32_t k = CheckKindValues(e);
  Note(r, k);
  if (r) LogEntity(e, index);
  return r;
}

}  // namespace

bool CheckFloat(float v) {
  // The finite test comes first and rejects NaN and infinities. The limit applies to the
  // magnitude, so 2^41 itself fails with either sign.
  if (std::isfinite(v) && std::fabs(v) < 2199023255552.0f) return true;  // 2^41
  Str255 t;
  // The line shows a fixed distance, 400,000,000 metres or about 5.04e11 drawing units, and not
  // the value that failed.
  MsgAddDis(t, 255, float(400.0 * 100 * 100 * 100 * kUnitsPerMetre));
  CheckLog(t);
  return false;
}

bool CheckPoint(const TVec3& p) {
  // The three results are taken before they are combined, so each bad coordinate gets its own log
  // line.
  const bool x = CheckFloat(p.x), y = CheckFloat(p.y), z = CheckFloat(p.z);
  return x && y && z;
}

bool CheckPageValid(const TPageFile* file, const TLglAddr& addr) {
  // The page number is compared with the page count before pages is indexed below. A null file
  // fails here.
  if (!file || addr.page >= kCheckPages || addr.page >= file->pageCount) return false;
  return (file->pages[addr.page].flags & kPageInUse) != 0;
}

bool CheckChain(const TLglAddr& addr, TPageFile* file) {
  // Follows the blocks of one record, counted from 1. A nil address passes, so a caller that needs
  // a record must test for nil itself.
  int32_t position = 1;
  TLglAddr a = addr;
  while (!IsNil(a) && position <= 65536) {
    // An invalid address or page is logged with its position in the chain, page and offset. A free
    // or unreachable block just returns false, and the caller notes its own code.
    if (!LglAddrValid(a) || !CheckPageValid(file, a)) {
      Str255 t;
      MsgAdd(t, 255, kMsgBadAddress);
      MsgAddInt(t, 255, position);
      MsgAddStr(t, 255, ",");
      MsgAddInt(t, 255, a.page);
      MsgAddStr(t, 255, ",");
      MsgAddInt(t, 255, a.offset);
      CheckLog(t);
      return false;
    }
    if (!BlockInUse(file, a)) return false;
    const TChunk* c = BlockPtr(file, a, false);
    if (!c) return false;
    a = ChunkLink(*c);
    // The end mark is tested before the next turn, so it is never taken for a block address.
    if (LglAddrEndsChain(a)) break;
    ++position;
  }
  return true;
}

bool IsLayerAddr(const TLglAddr& addr) {
  // Walks the main layer list from its start on each call. An unreadable layer ends the search,
  // and layers behind it then count as not found.
  TLyrRec l;
  int n = 0;
  for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && n < kCheckMaxLayers && GetLyr(a, l); a = l.next, ++n)
    if (LglAddrEqual(a, addr)) return true;
  return false;
}

void CheckErrorText(int32_t code, PStr text, int cap) {
  // Zeroing the length byte empties the text, since MsgAdd appends. Code 0 yields the class
  // message alone, without a number.
  text[0] = 0;
  if (code) {
    MsgAdd(text, cap, kMsgCode);
    MsgAddInt(text, cap, code);
    MsgAdd(text, cap, kMsgCodeEnd);
  }
  MsgAdd(text, cap, ClassOf(code));
}

void CheckNoteError(int32_t& result, int32_t code) {
  // The first code stays in result, while the log line below is written for later codes as well.
  if (result == 0) result = code;
  Str255 t, e;
  MsgAdd(t, 255, kMsgNoted);
  CheckErrorText(code, e, 255);
  MsgAddStr(t, 255, StrView(e));
  CheckLog(t);
}

void CheckLog(PCStr text) { DbgLogLine(text); }

int32_t TAttributeChecker::Check(bool repair) {
  TAtrRec a;
  if (!AtrGet(addr_, a)) return 0;
  int32_t r = 0;
  // Sets a value that is out of range to 0 and marks the attribute as faulty. It changes the copy
  // in a, which reaches the store only through AtrUpdate below.
  auto fix = [&](float& v) {
    if (!CheckFloat(v)) {
      r = 60;
      v = 0;
    }
  };
  switch (a.kind) {
    case 1: fix(a.rl); break;
    case 3: fix(a.Dis); break;
    case 4: fix(a.Ang); break;
    case 5: fix(a.Pnt.x), fix(a.Pnt.y), fix(a.Pnt.z); break;
    case 6:
      if (!IsNil(a.addr) && !LglAddrValid(a.addr)) {
        r = 60;
        SetNil(a.addr);
      }
      break;
    case 2: case 8:
      // str[0] is the length byte, so setting it to 80 cuts the text and leaves its characters
      // alone.
      if (a.s.str[0] > 80) {
        r = 60;
        a.s.str[0] = 80;
      }
      break;
    default:
      break;
  }
  if (!AllOk({a.txtsize, a.txtang, a.txtslant, a.txtaspect}) || !CheckPoint(a.positn)) {
    r = 60;
    // Repeats the limit of CheckFloat without its log line and clears only the damaged values. The
    // two limits must stay equal, or a value that fails above would be written back unchanged.
    for (float* v : {&a.txtsize, &a.txtang, &a.txtslant, &a.txtaspect, &a.positn.x, &a.positn.y, &a.positn.z})
      if (!std::isfinite(*v) || std::fabs(*v) >= 2199023255552.0f) *v = 0;
  }
  // Without repair the code is still returned, but the corrected copy is dropped.
  if (r && repair) AtrUpdate(a);
  return r;
}

int32_t EntCheck(TEntRec& e) { return EntCheckAt(e, 0); }

void EntUpdateIfSound(TEntRec& e) {
  // The check may already have written a repair by itself. It then gives a code other than 0, and
  // the record is not written again here.
  if (EntCheck(e) == 0) EntUpdate(e);
}

int32_t CheckEntityList(TLglAddr& first, TLglAddr& last, TLglAddr& owner) {
  int32_t r = 0, n = 0;
  TPageFile* file = CurDwgFile();
  // n numbers the entities from 1 for the log. e holds the code of the current entity, r that of
  // the first faulty one.
  for (TLglAddr a = first; !IsNil(a) && n < kCheckMaxEntities;) {
    ++n;
    int32_t e = 0;
    TEntRec ent;
    bool stop = false;
    // The record's blocks are tested before EntGet reads through them. Nothing behind a broken
    // address can be reached, so the list ends here.
    if (!CheckChain(a, file)) {
      Note(r, 54);
      break;
    }
    if (!EntGet(ent, a)) {
      Note(e, 7);
      stop = true;
    } else if (!CheckChain(ent.next, file)) {
      Note(e, 36);
      stop = true;
    } else {
      // Runs before the end links are looked at. A repair made in there also changes ent, so a
      // later Repair of the same entity writes both corrections.
      e = EntCheckAt(ent, n);
      // In a list of one entity both are true, so both of its outer links must be nil.
      const bool isFirst = LglAddrEqual(a, first), isLast = LglAddrEqual(a, last);
      auto note = [&](int32_t c) { Note(e, c); };
      if (isFirst && !IsNil(ent.prev)) {
        note(7);
        SetNil(ent.prev);
        Repair(ent);
      }
      if (isLast && !IsNil(ent.next)) {
        note(8);
        // Cut only a link to nothing: an entity behind it that points back
        // still belongs to the list (its end address is the stale one), and
        // cutting would lose it and whatever follows.
        TEntRec after;
        if (!(EntGetHeader(after, ent.next) && LglAddrEqual(after.prev, ent.own))) {
          SetNil(ent.next);
          Repair(ent);
        }
      }
      if (!isFirst && IsNil(ent.prev)) note(9);
      if (!isLast && IsNil(ent.next)) note(10);
      // owner is the layer the entities should name; a nil owner turns the test off, as for wall
      // parts.
      if (!IsNil(owner) && !LglAddrEqual(ent.layer, owner)) note(27);
    }
    if (e) {
      LogMsgInt(kMsgEntityNumber, n);
      if (!r) r = e;
    }
    // The walk ends at the stated last entity even if that one still has a next link.
    if (stop || LglAddrEqual(a, last)) break;
    a = ent.next;
  }
  if (n >= kCheckMaxEntities) Note(r, 11);
  return r;
}

int32_t CheckLayer(const TLglAddr& layer) {
  TLyrRec l;
  if (!GetLyr(layer, l)) return -1;
  // Copies, because CheckEntityList takes its addresses by non-const reference. l.own becomes the
  // owner that each entity's layer field has to match.
  TLglAddr first = l.firstEnt, last = l.lastEnt, own = l.own;
  const int32_t r = CheckEntityList(first, last, own);
  if (r) {
    Str255 t;
    MsgAdd(t, 255, kMsgLayer);
    // The name is a fixed field of kLyrNameLen characters, so its length is passed along.
    MsgAddStr(t, 255, std::string_view(l.name, kLyrNameLen));
    CheckLog(t);
    CheckLog(Str255(""));
    ShowInfoText(t);
  }
  return r;
}

int32_t CheckLayers(TLglAddr& first, TLglAddr& last) {
  int32_t r = 0, n = 0;
  TLyrRec l;
  // A user break is looked for before each layer. The result then covers the layers checked so
  // far.
  for (TLglAddr a = first; !IsNil(a) && n < kCheckMaxLayers && CheckUserBreak() == 0; ++n) {
    if (!GetLyr(a, l)) break;
    const int32_t b = CheckLayer(a);
    if (b > 0) r = b;
    // The outer links of the list should be nil and the inner ones should not. These faults are
    // only noted; the layer records stay as they are.
    const bool isFirst = LglAddrEqual(a, first), isLast = LglAddrEqual(a, last);
    if (isFirst && !IsNil(l.prev)) Note(r, 29);
    if (isLast && !IsNil(l.next)) Note(r, 30);
    if (!isFirst && IsNil(l.prev)) Note(r, 31);
    if (!isLast && IsNil(l.next)) Note(r, 32);
    if (isLast) break;
    a = l.next;
  }
  if (n >= kCheckMaxLayers) Note(r, 33);
  return r;
}

int32_t CheckView(TViewRec& v) {
  int32_t r = 0;
  if (v.kind < 0 || v.kind > 8) Note(r, 37);
  if (!AllOk({v.panX, v.panY})) Note(r, 38);
  if (!CheckFloat(v.storedZoom)) Note(r, 39);
  if (!CheckPoint(v.eye) || !CheckPoint(v.target)) Note(r, 40);
  // A view without a current layer is accepted. An address that is set must occur in the drawing's
  // layer list.
  if (!IsNil(v.curLayer) && !IsLayerAddr(v.curLayer)) Note(r, 41);
  TPageFile* file = CurDwgFile();
  // The whole chain is tested first, because the loop below reads its blocks directly. With a
  // broken chain the view's layer slots are left unread.
  if (!CheckChain(v.lyrFirstBlock, file)) {
    Note(r, 45);
    return r;
  }
  TLglAddr prev = kNilAddr;
  int guard = 0;
  for (TLglAddr a = v.lyrFirstBlock; !IsNil(a) && guard < 100000; ++guard) {
    const TChunk* c = BlockPtr(file, a, false);
    if (!c) break;
    const auto* b = reinterpret_cast<const TViewLyrChunk*>(c);
    const TLglAddr next = b->next.get(), back = b->prev.get();
    if (!LglAddrEqual(back, prev) && !(IsNil(back) && IsNil(prev))) Note(r, 43);
    // The block that ends the chain must also be the one the view names as its last.
    if (LglAddrEndsChain(next) && !LglAddrEqual(a, v.lyrLastBlock)) Note(r, 44);
    for (int k = 0; k < kViewLyrSlots; ++k) {
      const TLglAddr l = b->lyr[k].get();
      // Empty slots are nil and are passed over. Each filled slot costs a walk through the layer
      // list.
      if (!IsNil(l) && !IsLayerAddr(l)) Note(r, 42);
    }
    if (LglAddrEndsChain(next)) break;
    prev = a;
    a = next;
  }
  return r;
}

int32_t CheckViews(TLglAddr& first, TLglAddr& last) {
  int32_t r = 0, n = 0;
  TPageFile* file = CurDwgFile();
  TLglAddr prev = kNilAddr;
  for (TLglAddr a = first; !IsNil(a) && n <= kCheckMaxViews && CheckUserBreak() == 0;) {
    if (!CheckChain(a, file)) {
      Note(r, 51);
      break;
    }
    TViewRec v;
    if (!ViewGet(v, a)) break;
    ++n;
    const int32_t b = CheckView(v);
    if (b > 0) r = b;
    const bool isFirst = LglAddrEqual(a, first), isLast = LglAddrEqual(a, last);
    if (isFirst && !IsNil(v.prev)) Note(r, 46);
    if (isLast && !IsNil(v.next)) Note(r, 47);
    // The previous address is compared exactly here, whereas CheckLayers only asks whether it is
    // nil.
    if (!isFirst && !LglAddrEqual(v.prev, prev)) Note(r, 48);
    if (!isLast && IsNil(v.next)) Note(r, 49);
    if (isLast) break;
    prev = a;
    a = v.next;
  }
  if (n >= kCheckMaxViews) Note(r, 50);
  return r;
}

int32_t CheckStdViews() {
  int32_t r = 0;
  TPageFile* file = CurDwgFile();
  for (int16_t k = 0; k < 4; ++k) {
    const TLglAddr a = ViewSlotGet(Dwg()->viewSlot, k);
    // A slot may be empty. The four views do not depend on each other, so a broken one is noted
    // and the next slot is still tried.
    if (IsNil(a)) continue;
    if (!CheckChain(a, file)) {
      Note(r, 52);
      continue;
    }
    TViewRec v;
    if (!ViewGet(v, a)) continue;
    const int32_t b = CheckView(v);
    if (b > 0 && !r) r = b;
  }
  return r;
}

int32_t DwgCheck() {
  TOpenDrawing* d = Dwg();
  // Opened before the first check, since repairs are noted as they are made, and closed after the
  // last one.
  UndoBeginStep();
  int32_t r = CheckLayers(d->firstLayer, d->lastLayer);
  if (!IsNil(d->scratchLayer)) {
    const int32_t x = CheckLayer(d->scratchLayer);
    if (!r) r = x;
  }
  const int32_t v = CheckViews(d->firstView, d->lastView);
  // Later parts always run, but their code counts only if r is still 0: sound layers with code 46
  // from the views give 46.
  if (!r) r = v;
  const int32_t s = CheckStdViews();
  if (!r) r = s;
  UndoEndStep(kMsgCheckStep);
  return r;
}
