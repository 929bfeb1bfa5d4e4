// Element definition records, the lengths typed into them and the measures
// they show (elemdef.h).
#include "kernel/expansion/elements/elemdef.h"

#include <cmath>
#include <cstring>

#include "kernel/base/editlengths.h"
#include "kernel/base/strings.h"
#include "kernel/database/entities.h"
#include "kernel/database/walljunc.h"
#include "kernel/expansion/walls/wallfaces.h"
#include "kernel/geometry/waco.h"
#include "kernel/geometry/wallroof.h"

namespace {

// Holds the texts and flags of an element definition record and works out the measures its fields
// show. Fields and links are numbered from 1, and the accessors turn the number into an array
// index. WallMeasure and PlineMeasure set the value to 0 and then choose the formula by entity
// kind and measure code, so the functions behind WallMeasure may leave it untouched. The length
// readers take a field's text and pass it to EditStrToLen.
bool InRange(int n, int count) { return n >= 1 && n <= count; }

void Copy(PCStr src, PStr out, int cap) { StrFromView(out, cap, StrView(src)); }

// An opening's width along its wall: the chord on arc walls.
float OpeningWidth(const TWaCo& W) { return WaCoLen2Sek(W, std::fabs(W.Front - W.Back)); }

bool OwnerWall(const TEntRec& opening, TEntRec& wall) {
  // The nil test comes before the read, and the kind test makes sure that the wall members are the
  // ones in use. wall may be overwritten even when this gives false.
  return !IsNil(opening.wopen.wall) && EntGet(wall, opening.wopen.wall) && wall.kind == VXEntWall;
}

bool OpeningMeasure(int16_t code, const TEntRec& e, float& v) {
  const TWaCo& W = e.wopen.Bound;
  const int16_t kind = e.wopen.Kind;
  TEntRec wall;
  switch (code) {
    case 3:
      v = e.wopen.Depth;
      return true;
    case 4:
      // The base is shown relative to the wall: 96 on a wall with base 32 gives 64. For kind 3, or
      // without a readable wall, v keeps the 0 set by WallMeasure and the code still counts as
      // known.
      if (kind != 3 && OwnerWall(e, wall)) v = W.Base - wall.wall.Bound.Base;
      return true;
    case 5:
      v = std::fabs(W.Hite - W.Base);
      return true;
    case 6:
      // The same difference as code 4, for kind 3 only, so an opening has a value under one of the
      // two codes.
      if (kind == 3 && OwnerWall(e, wall)) v = W.Base - wall.wall.Bound.Base;
      return true;
    case 7:
      v = e.wopen.FloorOffset;
      return true;
    case 8:
      v = OpeningWidth(W);
      return true;
    case 9: {
      TFaceArea f;
      OpeningFaceArea(e, f);
      v = f.area;
      return true;
    }
    case 10:
      // Uses the opening's own Width, whereas code 11 gives the thickness of the wall around it.
      v = std::fabs(OpeningWidth(W) * (W.Hite - W.Base) * W.Width);
      return true;
    case 11:
      if (kind >= 1 && kind <= 3 && OwnerWall(e, wall)) v = wall.wall.Bound.Width;
      return true;
    case 88:
      if (OwnerWall(e, wall)) v = W.Hite - wall.wall.Bound.Base;
      return true;
    default:
      return false;
  }
}

bool WallOwnMeasure(int16_t code, const TEntRec& e, float& v) {
  const TWaCo& W = e.wall.Bound;
  switch (code) {
    case 3:
      v = e.wall.ExCenter;
      return true;
    case 4:
      v = W.Base;
      return true;
    case 5:
      v = W.Hite - W.Base;
      return true;
    case 8:
      if (WallLength(e, v)) return true;
      // WallLength may have written to v before it failed, so the 0 is restored.
      v = 0;
      return false;
    case 10:
      if (WallVolume(e, v)) return true;
      v = 0;
      return false;
    case 11:
      v = W.Width;
      return true;
    default:
      return false;
  }
}

bool JunctionMeasure(int16_t code, const TEntRec& e, float& v) {
  const TWaCo& W = e.junc.Bound;
  switch (code) {
    case 4:
      v = W.Base;
      return true;
    case 5:
      v = W.Hite - W.Base;
      return true;
    case 8:
      v = W.Front - W.Back;
      return true;
    case 9:
      // The area is made positive, while codes 5 and 8 keep the sign of their differences.
      v = std::fabs((W.Front - W.Back) * (W.Hite - W.Base));
      return true;
    default:
      return false;
  }
}

}  // namespace

void ElemLinkClear(TElemLinkRec& link) {
  link.LinkName = "";
  link.TableName = "";
  link.SecondName = "";
  link.SourceKind = 0;
  link.Key = "";
  link.Drives = 0;
  link.DriveKind = 0;
  link.Removed = 0;
}

void ElemDefInit(TElemDefRec& def, uint8_t mode, int16_t* layout) {
  def.Mode = mode;
  // Only the pointer is kept, so the table must outlive the record, and the kinds already in it
  // are not reset.
  def.Layout = layout;
  for (TElemDefEntry& f : def.Fields) {
    f.OldText = "";
    f.Text = "";
    f.Changed = f.Editable = 0;
    f.InputKind = 0;
  }
  def.Caption = "";
  for (int16_t& r : def.RowLabels) r = kMsgElemRowEmpty;
  for (TElemLinkRec& l : def.Links) ElemLinkClear(l);
}

// A number outside 1 to 33 gives field 1, so the reference is always valid. Writing through it
// with 0 or 34 therefore changes field 1; the functions below that give a text return an empty one
// instead.
TElemDefEntry& ElemField(TElemDefRec& def, int n) { return def.Fields[InRange(n, kElemFields) ? n - 1 : 0]; }
const TElemDefEntry& ElemField(const TElemDefRec& def, int n) {
  return def.Fields[InRange(n, kElemFields) ? n - 1 : 0];
}

int16_t ElemLayoutKind(const TElemDefRec& def, int n) {
  return def.Layout && InRange(n, kElemFields) ? def.Layout[n - 1] : 0;
}

void ElemLayoutSet(TElemDefRec& def, int n, int16_t kind) {
  // Writes to the shared table, so the change also shows in other records that use it.
  if (def.Layout && InRange(n, kElemFields)) def.Layout[n - 1] = kind;
}

TElemLinkRec& ElemLink(TElemDefRec& def, int n) { return def.Links[InRange(n, kElemLinks) ? n - 1 : 0]; }

void ElemDefEntryName(const TElemDefRec& def, int n, PStr out, int cap) {
  if (!InRange(n, kElemFields)) return StrFromView(out, cap, "");
  // At most 80 characters are copied, the size of the field, even if the caller allows more.
  Copy(def.Fields[n - 1].Text, out, cap < 80 ? cap : 80);
}

void ElemListItemName(const TElemDefRec& def, int n, PStr out, int cap) {
  if (!InRange(n, kElemFields)) return StrFromView(out, cap, "");
  Copy(def.Fields[n - 1].OldText, out, cap < 80 ? cap : 80);
}

uint8_t ElemListItemFlag(const TElemDefRec& def, int n) {
  return InRange(n, kElemFields) ? def.Fields[n - 1].Changed : 0;
}

void ElemDefSideRecord(const TElemDefRec& def, int n, TElemLinkRec& out) {
  if (n >= 1 && n <= kElemLinks)
    out = def.Links[n - 1];
  else
    ElemLinkClear(out);
}

void ElemFieldSetText(TElemDefRec& def, int n, PCStr text) {
  if (!InRange(n, kElemFields)) return;
  TElemDefEntry& f = def.Fields[n - 1];
  Copy(text, f.Text, 80);
  // Blanks at the ends do not count: " 2.50 " against an OldText of "2.50" leaves Changed at 0.
  // OldText stays, so typing the old value again takes the mark away.
  f.Changed = TrimBlanks(f.Text.view()) != TrimBlanks(f.OldText.view()) ? 1 : 0;
}

namespace {

// A typed length; false with the value 0 when it cannot be read.
bool TextToLen(PCStr text, float& value) {
  value = 0;
  double v = 0;
  // Parsed into a separate variable, so a failed reading cannot leave a partial number in value.
  if (!EditStrToLen(text, v)) return false;
  value = float(v);
  return true;
}

}  // namespace

bool FieldToLen(const TElemDefRec& def, int n, float& value) {
  ShortStr<80> t;
  ElemDefEntryName(def, n, t, t.cap);
  return TextToLen(t, value);
}

bool ItemToLen(const TElemDefRec& def, int n, float& value) {
  ShortStr<80> t;
  ElemListItemName(def, n, t, t.cap);
  return TextToLen(t, value);
}

bool ItemToLenIfSet(const TElemDefRec& def, int n, float& value) {
  value = 0;
  // Reads the current Text, not OldText. False means either an unmarked field or an unreadable
  // text, with value 0 in both cases.
  return ElemListItemFlag(def, n) && FieldToLen(def, n, value);
}

bool WallMeasure(int16_t code, const TEntRec& ent, float& value) {
  value = 0;
  switch (ent.kind) {
    case VXEntWall:
      return WallOwnMeasure(code, ent, value);
    case VXEntWallOpen:
      return OpeningMeasure(code, ent, value);
    case VXEntWallJunc:
      return JunctionMeasure(code, ent, value);
    default:
      return false;
  }
}

bool PlineMeasure(int16_t code, const TEntRec& ent, float& value) {
  value = 0;
  if (ent.kind != VXEntPln) return false;
  switch (code) {
    case 4:
      value = ent.pln.base;
      return true;
    case 88:
      value = ent.pln.hite;
      return true;
    case 89:
      // The height is code 88 less code 4: a top of 128 and a base of 32 give 96.
      value = ent.pln.hite - ent.pln.base;
      return true;
    default:
      return false;
  }
}
