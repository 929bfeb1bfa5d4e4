// Walls, wall dimensions, rooms and statics polylines as blocks with one
// insert each ("W" n, "WALLDIM" n, "Room" n, "Statik" n; the counters run
// from the program's start). Walls and the last record of room and statics
// blocks are written with a zero move vector.
#include <cstdio>
#include <cstring>

#include "exchange/bindings/dxfoutdll.h"
#include "exchange/exportrec.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/expansion/expand.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/matrix.h"
#include "platform/text/numtext.h"

namespace {

bool OpenBlock(const char* word, int32_t n) {
  const DwgDxfWEntries* w = DxfOut();
  const std::string name = word + std::to_string(n);
  return w && w->CreateNewBlock(name.c_str()) != -1;
}

void CloseBlock() {
  if (const DwgDxfWEntries* w = DxfOut()) w->EndBlock();
}

void ExpandInBlock(TEntRec& e) {
  TMat4 unit;
  MatrixUnit(unit);
  ExpandForExport(e, unit);
}

void InsertAtOrigin(TExportEntityRecord& r, const char* word, int32_t n, int16_t attribs) {
  std::memset(&r.u, 0, sizeof r.u);
  r.type = DXFW_INSERT;
  r.hasExtrusion = 1;
  r.extrusion[0] = r.extrusion[1] = 0;
  r.extrusion[2] = 1;
  r.u.insert.scale[0] = r.u.insert.scale[1] = r.u.insert.scale[2] = 1;
  r.u.insert.attribsFollow = attribs;
  const std::string name = word + std::to_string(n);
  std::memcpy(r.u.insert.block, name.data(), std::min<size_t>(name.size(), 33));
}

// Label n of a room: the room command names its labels by message 4681
// and the number ("@POPIS1" in the Czech message file); drawings made with
// other message files name them "@RoomText" and the number. Both are read,
// the command's first.
bool RoomLabel(const TEntRec& room, int n, TAtrRec& a) {
  if (AtrFindNumbered(room, int16_t(n), a)) return true;
  char name[16];
  std::snprintf(name, sizeof name, "@RoomText%d", n);
  return EntAtr(room, name, a);
}

// The label's text as the plan shows it (a measure tag keeps only its
// value), in the drawing's code page.
std::string RoomLabelShown(const TEntRec& room, int n) {
  TAtrRec a;
  if (!RoomLabel(room, n, a)) return "";
  Str255 shown;
  BraceGroupStrip(a.s.str, shown.b, 255);
  return StrStd(shown.b);
}

// A room text attribute as a text entity (position, size, angle, font).
bool RoomText(const TEntRec& room, int n, TEntRec& text) {
  TAtrRec a;
  if (!RoomLabel(room, n, a)) return false;
  std::memset(&text, 0, sizeof text);
  text.kind = VXEntTxt;
  text.text.start = a.positn;
  text.text.start.z = room.pln.base;
  text.text.txtsiz = a.txtsize;
  text.text.ang = a.txtang;
  text.text.slant = a.txtslant;
  text.text.aspect = a.txtaspect != 0 ? a.txtaspect : 1;
  text.text.base = room.pln.base;
  text.text.hite = room.pln.base;
  std::memcpy(text.text.font, a.s.font, sizeof text.text.font);
  return true;
}

std::string Fixed(const unsigned char* s) { return StrStd(s); }

void HandAttribute(TExportEntityRecord& r, const TEntRec& text, const TEntRec& room, const char* tag, int16_t flags,
                   const std::string& value, const char* fontAtr) {
  std::memset(&r.u, 0, sizeof r.u);
  BuildAttributeRecord(r, text, tag, flags, value);
  if (fontAtr) AttributeStyle(r, text, room, fontAtr);
  HandRecord(r);
}

std::string AreaText(const std::string& first) {
  const size_t bar = first.find('|');
  const size_t brace = first.find('}');
  if (first.empty() || bar == std::string::npos || brace == std::string::npos || brace < bar) return "0";
  std::string t = first.substr(bar + 1, brace - bar - 1);
  const size_t blank = t.find(' ');
  if (blank != std::string::npos) t.resize(blank);
  return t.empty() ? "0" : t;
}

void RoomAttributes(TExportEntityRecord& r, const TEntRec& room, int32_t number) {
  TAtrRec link;
  std::string first, second, key;
  const bool linked = EntAtr(room, "DB@ROH_ROOM", link);
  if (linked) {
    if (link.kind == kAtrDbLink) {
      first = Fixed(link.db.dbName);
      second = Fixed(link.db.dbExt);
      key = Fixed(link.db.artName).substr(0, 80);
    } else if (link.kind == kAtrString || link.kind == kAtrDynString) {
      first = Fixed(link.s.str);
    }
  }
  const std::string area = AreaText(first);
  const bool facility = ExportRun().facility;
  // A room of the room command carries no database link: its attributes
  // take the texts its labels show (its name, perimeter and area), where a
  // linked room takes the link's values. Without this its name, the one
  // thing a receiving program needs to tell the rooms apart, was lost.
  TEntRec t;
  TEntRec plain;
  std::memset(&plain, 0, sizeof plain);
  plain.kind = VXEntTxt;
  plain.text.aspect = 1;
  if (RoomText(room, 1, t)) HandAttribute(r, t, room, "A_NAME1", 2, linked ? first : RoomLabelShown(room, 1), "WFFontName1");
  HandAttribute(r, RoomText(room, 1, t) ? t : plain, room, "C_NUMBER_INDEX", 1, std::to_string(number), nullptr);
  if (RoomText(room, 2, t)) {
    Str255 m;
    MsgSet(m, 255, 6153);
    HandAttribute(r, t, room, "C_AREA_BRUTTO", 2,
                  !linked ? RoomLabelShown(room, 2) : facility ? area : m.str() + area, "WFFontName2");
  }
  if (RoomText(room, 3, t)) {
    Str255 m;
    MsgSet(m, 255, 483);
    HandAttribute(r, t, room, "C_PERIMETER", 2,
                  !linked ? RoomLabelShown(room, 3) : facility ? area : m.str() + area, "WFFontName2");
  }
  if (RoomText(room, 4, t)) {
    HandAttribute(r, t, room, "C_NUMBER", 2, linked ? first : RoomLabelShown(room, 4), "WFFontName3");
    const std::string h = plat::NumGeneral(double(Scaled(room.pln.hite - room.pln.base)));
    HandAttribute(r, t, room, "A_HEIGHT", 1, h, nullptr);
    Str255 folder;
    GetPath(18, folder);
    Str255 table(folder.str() + first + "." + second);
    Str255 factor, empty;
    if (!first.empty() &&
        LookupTableValue(table, empty, 0, 80, factor, Str255("FAKTOR"), 80, Str255(key)) == kLookupFound) {
      HandAttribute(r, t, room, "C_FACTOR", 1, factor.str(), nullptr);
      const double net = plat::NumOr(area) * plat::NumOr(factor.str());
      const std::string v = plat::NumGeneral(net);
      HandAttribute(r, t, room, "C_AREA_NETTO", 1, v, nullptr);
      Str255 txt, kat;
      LookupTableValue(table, empty, 0, 80, txt, Str255("DIN277_TXT"), 80, Str255(key));
      LookupTableValue(table, empty, 0, 80, kat, Str255("DIN277_KAT"), 80, Str255(key));
      HandAttribute(r, t, room, "A_USE_KEY", 1, (txt.str() + kat.str()).substr(0, 80), nullptr);
    }
  }
}

void StaticsAttributes(TExportEntityRecord& r, const TEntRec& e) {
  TEntRec t;
  std::memset(&t, 0, sizeof t);
  t.kind = VXEntTxt;
  t.text.aspect = 1;
  RoomText(e, 1, t);
  static const struct {
    const char* atr;
    const char* tag;
    int16_t flags;
  } kRows[] = {{"MattePos", "A_MattePos", 2}, {"MatteMas", "A_MatteMas", 2}, {"MatteTyp", "MatteTyp", 1}};
  for (const auto& row : kRows) {
    TAtrRec a;
    if (!EntAtr(e, row.atr, a)) continue;
    Str255 v;
    AtrValueText(a, v, 255);
    HandAttribute(r, t, e, row.tag, row.flags, v.str(), nullptr);
  }
}

}  // namespace

void SetMoveVecZero() {
  if (const DwgDxfWEntries* w = DxfOut()) w->SetMoveVec(TExportMoveVec{0, 0, 0});
}

void SetMoveVecBack() {
  const DwgDxfWEntries* w = DxfOut();
  if (w && Dwg() && Dwg()->DxfInMoveOn)
    w->SetMoveVec(TExportMoveVec{Dwg()->DxfInMoveVec[0], Dwg()->DxfInMoveVec[1], Dwg()->DxfInMoveVec[2]});
}

TExportEntityRecord* BuildWall(TEntRec& e, TExportEntityRecord* r) {
  TExportRun& run = ExportRun();
  const bool oldNil = run.expLayerNil;
  run.expLayerNil = true;
  run.plineMode = -1;
  SetMoveVecZero();
  const int32_t n = ++BuildingBlockCounters().wall;
  if (OpenBlock("W", n)) {
    ExpandInBlock(e);
    CloseBlock();
  }
  run.expLayerNil = oldNil;
  InsertAtOrigin(*r, "W", n, 0);
  SetMoveVecBack();
  return r;
}

TExportEntityRecord* BuildWallDim(TEntRec& e, TExportEntityRecord* r) {
  TExportRun& run = ExportRun();
  const int32_t n = ++BuildingBlockCounters().wallDim;
  if (OpenBlock("WALLDIM", n)) {
    const TLglAddr oldLayer = run.expLayer;
    const bool oldNil = run.expLayerNil;
    run.expLayer = e.layer;
    run.expLayerNil = false;
    run.plineMode = -1;
    ExpandInBlock(e);
    run.expLayer = oldLayer;
    run.expLayerNil = oldNil;
    CloseBlock();
  }
  InsertAtOrigin(*r, "WALLDIM", n, 0);
  return r;
}

TExportEntityRecord* BuildRoomPolyline(TEntRec& e, TExportEntityRecord* r) {
  TAtrRec a;
  // A room: a polyline linked to the room database, or a room polyline of
  // the room command (polyline kind 1), which carries its labels only.
  const bool room = EntAtr(e, "DB@ROH_ROOM", a) || e.pln.Typ == 1;
  const bool statics = EntAtr(e, "MattePos", a);
  // The polyline's records: the light polyline, then its hatch.
  // The polyline's records: the light polyline, its holes, then its hatch
  // (or solid fill).
  TExportEntityRecord fill;
  const bool filled = !e.hatched && FillSolidHatchRecord(fill, e);
  auto records = [&](TExportEntityRecord& out) -> bool {
    std::memset(&out.u, 0, sizeof out.u);
    FillHeader(out, e);
    if ((e.hatched || filled) && !IsNil(e.firstAtr)) {
      const int16_t type = out.type;
      out.type = DXFW_HATCHMARK;
      HandRecord(out);
      out.type = type;
    }
    FillLwPolyline(out, e, nullptr);
    const bool holes = !IsNil(e.pln.firstHole);
    if (!e.hatched && !filled && !holes) return true;
    HandRecord(out);
    FreeRecordLists(out);
    if (holes) ExportInnerLoops(out, e);
    if (!e.hatched && !filled) return false;
    std::memset(&out.u, 0, sizeof out.u);
    FillHeader(out, e);
    if (filled) {
      FillSolidHatchRecord(out, e);
      return true;
    }
    return FillHatchRecord(out, e);  // the hatch is the last record
  };
  if (!room && !statics) return records(*r) ? r : nullptr;
  auto block = [&](const char* word, int32_t n, bool isRoom) {
    const bool open = OpenBlock(word, n);
    const bool last = records(*r);
    SetMoveVecZero();
    if (last && open) HandRecord(*r);
    SetMoveVecBack();
    if (open) CloseBlock();
    FreeRecordLists(*r);  // the outline's vertex list was handed over
    FillHeader(*r, e);
    InsertAtOrigin(*r, word, n, 1);
    HandRecord(*r);
    if (isRoom) RoomAttributes(*r, e, n);
    else StaticsAttributes(*r, e);
  };
  if (room) block("Room", ++BuildingBlockCounters().room, true);
  if (statics) block("Statik", ++BuildingBlockCounters().statics, false);
  std::memset(&r->u, 0, sizeof r->u);
  r->type = DXFW_SEQEND;
  return r;
}
