// Hatch records and hatch lines stored as string attributes of their
// bounding entity: finding, writing, adding and showing them.
#include "kernel/database/hatchattr.h"

#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/entities.h"

namespace {

// Reads and writes an entity's hatch data through its attribute list, picking attributes out by a
// name taken from the message table. The hatch record is looked up on the entity itself first and
// then along its group chain, while writes go only to the entity passed in. Adding an attribute
// involves the entity's firstAtr and lastAtr, so each writer updates the attribute list first and
// the entity record last.
void AtrName(int16_t msg, ShortStr<12>& name) {
  ShortStr<255> t;
  MsgSet(t, 255, msg);
  StrFromView(name, 12, StrView(t));
}

bool FindOwnHatch(const TEntRec& e, TAtrRec& a) {
  if (IsNil(e.firstAtr)) return false;
  ShortStr<12> name;
  AtrName(kMsgHatchAtr, name);
  return AtrFindFrom(e.file, e.firstAtr, name, a);
}

}  // namespace

bool EntFindHatch(const TEntRec& ent, THatch& h) {
  HatchInit(h);
  TAtrRec a;
  if (FindOwnHatch(ent, a)) {
    HatchFromAttr(a, h);
    return true;
  }
  if (ent.last && IsNil(ent.prev)) return false;  // not part of a group
  // The walk uses a copy, so the caller's entity stays as it was.
  TEntRec m = ent;
  if (!EntGetGroupFirst(m)) return false;
  // A damaged chain could loop: a group holds at most every entity of its
  // layer, and the walk stops at the group's end.
  for (int guard = 0; guard < 1000000; ++guard) {
    // The entity's own list was searched above, so it is skipped here.
    if (!LglAddrEqual(m.own, ent.own) && FindOwnHatch(m, a)) {
      HatchFromAttr(a, h);
      return true;
    }
    if (m.last || IsNil(m.next)) return false;
    // m is the target of the read below, so the next address is taken out first.
    TLglAddr nx = m.next;
    if (!EntGetFrom(m, nx, ent.file)) return false;
  }
  return false;
}

bool EntPutHatch(TEntRec& ent, const THatch& h) {
  ShortStr<255> name;
  MsgSet(name, 255, kMsgHatchAtr);
  TAtrRec a;
  bool had = FindOwnHatch(ent, a);
  if (!had) AtrInit(a, kAtrString);
  HatchToAttr(a, h, !had, reinterpret_cast<const char*>(&name[1]), name[0]);
  if (had) {
    if (!AtrUpdate(a)) return false;
  } else {
    a.file = ent.file;
    if (!AtrAddTo(ent.file, a, ent.firstAtr, ent.lastAtr)) return false;
  }
  // Reached only once the attribute is stored, so a failed write leaves the flag unchanged.
  ent.hatched = 0xFF;
  return EntUpdate(ent);
}

bool EntAddHatchLine(TEntRec& ent, THatchLine& line) {
  ShortStr<255> name;
  MsgSet(name, 255, kMsgHatchLineAtr);
  TAtrRec a;
  AtrInit(a, kAtrString);
  HatchLineToAttr(a, line, true, reinterpret_cast<const char*>(&name[1]), name[0]);
  a.file = ent.file;
  if (!AtrAddTo(ent.file, a, ent.firstAtr, ent.lastAtr)) return false;
  return EntUpdate(ent);
}

bool EntGetHatchLine(const TEntRec& ent, int n, THatchLine& line) {
  ShortStr<12> name;
  AtrName(kMsgHatchLineAtr, name);
  TLglAddr at = ent.firstAtr;
  TAtrRec a;
  // Each search resumes behind the last match: n = 2 passes over two hatch lines and returns the
  // third. A negative n matches nothing.
  for (int k = 0; !IsNil(at) && AtrFindFrom(ent.file, at, name, a); ++k) {
    if (k == n) {
      HatchLineFromAttr(a, line);
      return true;
    }
    at = a.next;
  }
  return false;
}

void HatchInfoMenu(const TEntRec& ent) {
  THatch h;
  bool found = EntFindHatch(ent, h);
  if (IDbUiPort* ui = DbUi()) ui->HatchMenu(h, found);
}

void HatchInfoPrompt(const THatch& h) {
  if (IDbUiPort* ui = DbUi()) ui->HatchPrompt(h);
}
