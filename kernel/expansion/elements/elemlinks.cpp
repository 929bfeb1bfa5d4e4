// The link side of element definition records (elemlinks.h).
#include "kernel/expansion/elements/elemlinks.h"

#include <cstring>
#include <string>

#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kMsgDbLinkPrefix = 2155;
// Shared by the whole answer and each field cut from it: AnswerField writes with this capacity, so
// every buffer passed to it or to OneField must hold this many characters.
constexpr int kAnswerCap = 80;

// Table names and extensions name files: platform texts (ANSI).
void Upper(PCStr in, PStr out, int cap) { StrFromView(out, cap, plat::AnsiUpper(StrView(in))); }

// Bounds are inclusive. The kind is tested first, so wopen is read only for wall openings.
bool IsOpening(const TEntRec& e, int lo, int hi) {
  return e.kind == VXEntWallOpen && e.wopen.Kind >= lo && e.wopen.Kind <= hi;
}

// Copies only where the link points; LinkName, Drives and DriveKind stay as the caller set them.
// The second name is upper-cased, while table name and key keep their stored case.
void TakeAttr(const TAtrRec& a, TElemLinkRec& rec) {
  rec.TableName = StrView(a.db.dbName);
  Upper(a.db.dbExt, rec.SecondName.b, rec.SecondName.cap);
  rec.SourceKind = a.db.dbType;
  rec.Key = StrView(a.db.artName);
}

// Runs the query of the fields (a list ending in its separator, or one
// name) on the link; false when it cannot run.
bool RunLinkQuery(const TElemLinkRec& rec, PCStr fields, bool list, PStr answer) {
  answer[0] = 0;
  // The name is joined to a folder path below, so one that does not pass as a plain table name
  // ends the query before anything is opened.
  if (!DataQueryPlainTableName(rec.TableName.view())) return false;
  TDataQuery q;
  DataQueryInit(q);
  if (list)
    DataQuerySetFields(q, fields);
  else
    DataQuerySetFieldList(q, fields);
  // The source is folder plus table name. For any SourceKind other than 1 the folder is empty and
  // the table name stands alone; SecondName takes no part.
  ShortStr<255> source;
  LinkSourcePath(rec, source, source.cap);
  StrAppend(source, source.cap, rec.TableName);
  DataQuerySetSource(q, source, rec.SourceKind);
  DataQuerySetKey(q, rec.Key);
  DataQueryOpen(q);
  return DataQueryRun(q, kAnswerCap, answer) == 0;
}

// Field n of the answer (the separator is its last character).
void AnswerField(PCStr answer, int n, PStr out) { StrField(answer, 0, n, out, kAnswerCap); }

// Leaves v untouched when the text is not a number, so callers choose the fallback. With a unit
// factor of 10, "2.5" gives 25.
bool ParseLength(PCStr text, float& v) {
  float x = 0;
  if (StrToReal(text, x) != 0) return false;
  v = x * DbLinkUnitFactor();
  return true;
}

// A one-field query of link n; false when the link was removed or the
// query could not run.
bool OneField(const TElemDefRec& def, int link, int16_t fieldMsg, PStr field) {
  field[0] = 0;
  TElemLinkRec rec;
  // The link comes from the definition record, not from the entity's attributes.
  ElemDefSideRecord(def, link, rec);
  if (rec.Removed) return false;
  ShortStr<40> name;
  GetMsgText16(fieldMsg, name, name.cap);
  ShortStr<kAnswerCap> answer;
  if (!RunLinkQuery(rec, name, false, answer)) return false;
  AnswerField(answer, 1, field);
  return true;
}

}  // namespace

void Link1Name(const TEntRec& ent, PStr out) { EntSubtypeName(ent, out, 8); }

void Link2Name(const TEntRec& ent, PStr out) {
  out[0] = 0;
  if (IsOpening(ent, 3, 3))
    GetMsgText16(kMsgLinkWindow, out, 8);
  else if (IsOpening(ent, 1, 2))
    GetMsgText16(kMsgLinkDoor, out, 8);
}

void Link3Name(PStr out) { GetMsgText16(kMsgLinkRunning, out, 8); }

// Each part passes through an 8-character buffer before joining: "walls" and "dbf" give
// "WALLS.DBF". The dot is written even when the second part is empty.
void LinkQualifiedName(PCStr table, PCStr second, PStr out, int cap) {
  ShortStr<8> t, s;
  Upper(table, t, t.cap);
  Upper(second, s, s.cap);
  StrFromView(out, cap, t.str() + "." + s.str());
}

bool EntLinkAtrFind(const TEntRec& ent, PCStr linkName, TAtrRec& atr) {
  if (IsNil(ent.firstAtr)) return false;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, kMsgDbLinkPrefix, linkName);
  // An entity without its own file is looked up in the current drawing.
  TPageFile* file = ent.file ? ent.file : CurDwgFile();
  // An attribute with the right name but another kind counts as not found, so atr may be used only
  // after a true result.
  return AtrFindFrom(file, ent.firstAtr, name, atr) && atr.kind == kAtrDbLink;
}

void EntLinkText(const TEntRec& ent, bool keyFlag, PCStr linkName, PStr out, int cap) {
  TAtrRec a;
  // An empty link name is refused first; otherwise the search would run on the message prefix
  // alone.
  const bool found = linkName[0] != 0 && EntLinkAtrFind(ent, linkName, a);
  if (keyFlag) {
    StrFromView(out, cap, found ? StrView(a.db.artName) : std::string_view(" "));
    return;
  }
  if (found && a.db.dbType != 0)
    LinkQualifiedName(a.db.dbName, a.db.dbExt, out, cap);
  else
    StrFromView(out, cap, "");
}

void EntLink1Text(const TEntRec& ent, bool keyFlag, PStr out, int cap) {
  ShortStr<8> name;
  Link1Name(ent, name);
  EntLinkText(ent, keyFlag, name, out, cap);
}

void EntLink2Text(const TEntRec& ent, bool keyFlag, PStr out, int cap) {
  StrFromView(out, cap, "");
  // Keeps other entities apart from openings without a link: with keyFlag set, the former get an
  // empty text, the latter the " " of EntLinkText.
  if (!IsOpening(ent, 1, 3)) return;
  ShortStr<8> name;
  Link2Name(ent, name);
  EntLinkText(ent, keyFlag, name, out, cap);
}

void EntLink3Text(const TEntRec& ent, bool keyFlag, PStr out, int cap) {
  ShortStr<8> name;
  Link3Name(name);
  EntLinkText(ent, keyFlag, name, out, cap);
}

void EntLink1Description(const TEntRec& ent, PStr out, int cap) {
  StrFromView(out, cap, "");
  ShortStr<8> name;
  Link1Name(ent, name);
  TAtrRec a;
  // Only the entity's own attribute counts here; unlike LinkRecordFill, there is no fallback to
  // the drawing's definition.
  if (name.empty() || !EntLinkAtrFind(ent, name, a)) return;
  LookupTableField(a.db.artName, KindNameIndex(name), out, cap);
}

bool DrawingLinkAtrFind(PCStr linkName, TAtrRec& atr) {
  if (!linkName || linkName[0] == 0 || !CurDwgFile()) return false;
  const TLglAddr first = DwgFileAttrFirst();
  if (IsNil(first)) return false;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, kMsgDbLinkPrefix, linkName);
  return AtrFind(first, name, atr) && atr.kind == kAtrDbLink;
}

bool DrawingHasLink3() {
  ShortStr<8> name;
  Link3Name(name);
  TAtrRec a;
  return DrawingLinkAtrFind(name, a);
}

void LinkRecordFromDrawing(TElemLinkRec& rec) {
  TAtrRec a;
  // rec.LinkName is the search key, so it must be filled before the call.
  if (DrawingLinkAtrFind(rec.LinkName, a)) TakeAttr(a, rec);
}

void LinkRecordFill(const TEntRec& ent, int n, TElemLinkRec& rec) {
  // Clearing comes first, so a number outside 1..3 leaves a cleared record, and so do the source
  // fields when no attribute is found.
  ElemLinkClear(rec);
  switch (n) {
    case 1:
      Link1Name(ent, rec.LinkName);
      // DriveKind by entity: 1 wall, 2 opening of Kind 3, 3 opening of Kind 1 or 2, 4 polyline of
      // Typ 2 with a layer. Anything else drives nothing through link 1.
      if (ent.kind == VXEntWall)
        rec.DriveKind = 1;
      else if (IsOpening(ent, 3, 3))
        rec.DriveKind = 2;
      else if (IsOpening(ent, 1, 2))
        rec.DriveKind = 3;
      else if (ent.kind == VXEntPln && ent.pln.Typ == 2 && !IsNil(ent.layer))
        rec.DriveKind = 4;
      rec.Drives = rec.DriveKind != 0 ? 1 : 0;
      break;
    case 2:
      if (IsOpening(ent, 1, 3)) rec.Drives = 1, rec.DriveKind = 5;
      Link2Name(ent, rec.LinkName);
      break;
    case 3:
      Link3Name(rec.LinkName);
      break;
    default:
      return;
  }
  if (rec.LinkName.empty()) return;
  TAtrRec a;
  // The two sources are never mixed: an attribute on the entity supplies all four values, and the
  // drawing is asked only when there is none.
  if (EntLinkAtrFind(ent, rec.LinkName, a))
    TakeAttr(a, rec);
  else
    LinkRecordFromDrawing(rec);
}

int16_t LinkFieldKind(PCStr linkName, const TEntRec& ent) {
  TAtrRec a;
  // The short circuit leaves in a the attribute that was found, the entity's first. If the entity
  // has source kind 0 and the drawing 1, the result is 0.
  if (linkName[0] != 0 && (EntLinkAtrFind(ent, linkName, a) || DrawingLinkAtrFind(linkName, a)))
    return a.db.dbType == 0 ? 0 : 3;
  return 3;
}

void LayoutKindFromLink(TElemDefRec& def, const TElemLinkRec& rec, int fieldNo) {
  if (rec.LinkName.empty()) return;
  // Same 0 or 3 rule as LinkFieldKind, but taken from the filled record without a new lookup.
  ElemLayoutSet(def, fieldNo, rec.SourceKind != 0 ? 3 : 0);
}

void LinkSourcePath(const TElemLinkRec& rec, PStr out, int cap) {
  StrFromView(out, cap, "");
  if (rec.SourceKind != 1) return;
  ShortStr<255> p;
  GetPath(18, p);
  StrFromView(out, cap, p.view());
}

bool LinkQuery5910And5911(const TElemDefRec& def, float& width, float& height) {
  width = height = 0;
  TElemLinkRec rec;
  ElemDefSideRecord(def, 1, rec);
  if (rec.Removed) return false;
  ShortStr<20> w, h;
  GetMsgText16(kMsgFieldWidth, w, w.cap);
  GetMsgText16(kMsgFieldHeight, h, h.cap);
  // The trailing comma is required, as RunLinkQuery takes a list ending in its separator. The
  // order fixes the answer: field 1 is the width, field 2 the height. Two 20-character names and
  // two commas make 42 characters, within the 60.
  const ShortStr<60> list(w.str() + "," + h.str() + ",");
  ShortStr<kAnswerCap> answer, f1, f2;
  if (!RunLinkQuery(rec, list, true, answer)) return false;
  AnswerField(answer, 1, f1);
  AnswerField(answer, 2, f2);
  // A measure that cannot be read becomes 0 and the result is still true. True means the query
  // ran, not that both values are usable.
  if (!ParseLength(f1, width)) width = 0;
  if (!ParseLength(f2, height)) height = 0;
  return true;
}

bool LinkQuery2398(const TElemDefRec& def, float& value) {
  value = 0;
  ShortStr<kAnswerCap> f;
  if (!OneField(def, 1, kMsgFieldThickness, f)) return false;
  if (!ParseLength(f, value)) value = 0;
  return true;
}

bool LinkQuery6517(const TElemDefRec& def, PStr text, int cap) {
  StrFromView(text, cap, "");
  ShortStr<kAnswerCap> f;
  if (!OneField(def, 1, kMsgFieldLabel, f)) return false;
  StrFromView(text, cap, f.view());
  return true;
}

bool LinkQuery5911(const TElemDefRec& def, float& value) {
  value = 0;
  ShortStr<kAnswerCap> f;
  if (!OneField(def, 1, kMsgFieldHeight, f)) return false;
  // Stricter than the other length queries: a height that cannot be read makes the whole call
  // false.
  if (ParseLength(f, value)) return true;
  value = 0;
  return false;
}

bool LinkQuery5907Marker(const TElemDefRec& def) {
  TElemLinkRec rec;
  ElemDefSideRecord(def, 1, rec);
  // Without a key there is no row to look up, so no query is run.
  if (rec.Key.empty()) return false;
  ShortStr<kAnswerCap> f;
  if (!OneField(def, 1, kMsgFieldKind, f)) return false;
  ShortStr<40> marker;
  GetMsgText16(kMsgFixedSizeMarker, marker, marker.cap);
  // The marker may stand anywhere in the field, in the same letter case. An empty marker must be
  // excluded, because find would match it at position 0 of any text.
  return !marker.empty() && f.view().find(marker.view()) != std::string_view::npos;
}

bool LinkQuery6394(const TElemDefRec& def, float& value) {
  value = 0;
  ShortStr<kAnswerCap> f;
  // The depth comes from link 2, the one only openings have; the other queries read link 1.
  if (!OneField(def, 2, kMsgFieldDepth, f)) return false;
  if (!ParseLength(f, value)) value = 0;
  return true;
}
