// CADID texts, the entity base object (IQxEntity) and the attribute access
// that entity, drawing and symbol-definition objects share.
#include <cstdlib>

#include "automation/qxobjects.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/expansion/redraw/highlight.h"
#include "platform/text/codepage.h"

namespace qx {

using aut::Fail;

// ---- TCADID ------------------------------------------------------------------------------

std::string TCADID::DrawingPart() const {
  // The drawing is what stands before the first colon of drawing:layer:number; a text without a
  // colon has none.
  const size_t a = text_.find(':');
  return a == std::string::npos ? std::string() : text_.substr(0, a);
}

std::string TCADID::LayerPart() const {
  const size_t a = text_.find(':');
  // Both colons must be there, or the layer is empty. In "Plan:Walls:12" they stand at 4 and 10,
  // so the 10 - 4 - 1 = 5 characters from position 5 give "Walls".
  if (a == std::string::npos) return {};
  const size_t b = text_.find(':', a + 1);
  return b == std::string::npos ? std::string() : text_.substr(a + 1, b - a - 1);
}

int32_t TCADID::EntityNumber() const {
  const size_t a = text_.find(':');
  // A text without two colons yields -1 and no error, but a number part that is there must be a
  // whole integer: an empty part, trailing text as in "12x" or a value beyond 32 bits raises a
  // type mismatch.
  if (a == std::string::npos) return -1;
  const size_t b = text_.find(':', a + 1);
  if (b == std::string::npos) return -1;
  const std::string n = text_.substr(b + 1);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an old value would be taken for a
  // failure. The explicit limits in the test matter where long is wider than 32 bits.
  errno = 0;
  const long v = std::strtol(n.c_str(), &end, 10);
  if (n.empty() || errno != 0 || *end != 0 || v < INT32_MIN || v > INT32_MAX)
    Fail(aut::DISP_E_TYPEMISMATCH, "číslo CADID není celé číslo: " + n);
  return int32_t(v);
}

void TCADID::Split(std::string& drawing, std::string& layer, int32_t& number) const {
  drawing = DrawingPart();
  layer = LayerPart();
  // This step can throw; drawing and layer have been filled by then.
  number = EntityNumber();
}

void TCADID::SetLayerPart(const std::string& layer) {
  int32_t n = -1;
  // A number part that is no integer must not block the change of layer: the error is swallowed
  // and the number becomes -1. "Plan:Walls:x" with the layer "Roof" turns into "Plan:Roof:-1".
  try {
    n = EntityNumber();
  } catch (const aut::EAutoError&) {
  }
  text_ = DrawingPart() + ":" + layer + ":" + std::to_string(n);
}

// The other two parts are taken from the old text, and missing ones come out empty: number 5 set
// on an empty text gives "::5".
void TCADID::SetEntityNumber(int32_t number) { text_ = DrawingPart() + ":" + LayerPart() + ":" + std::to_string(number); }

// ---- CADID texts and look-up ---------------------------------------------------------------

std::string EntCadidText(const TEntRec& e) {
  // An empty result means that the entity has no usable CADID: it has no layer, no drawing is
  // there, the layer cannot be read, or its display name is empty or begins with INVALID in any
  // case.
  if (IsNil(e.layer) || !Dwg()) return {};
  TLyrRec l;
  if (!GetLyr(e.layer, l)) return {};
  Str255 shown;
  LyrDisplayName(l, shown);
  const std::string_view s = shown.view();
  if (s.empty() || plat::OemUpper(s).rfind("INVALID", 0) == 0) return {};
  // The drawing's name is a file name (ANSI); the layer's name is drawing text.
  return plat::AnsiToUtf8(Dwg()->name.view()) + ":" + FromKernel(s) + ":" + std::to_string(e.index);
}

int16_t EntityFromCadid(const std::string& cadid, TEntRec& e) {
  // Codes: 0 found and copied to e, 1 empty text, 2 not the open drawing, 3 no such layer, 4 no
  // such entity. A malformed number is not a code, since Split throws for it.
  if (cadid.empty()) return 1;
  TCADID id;
  id.SetText(cadid);
  std::string dwg, layer;
  int32_t number = 0;
  id.Split(dwg, layer, number);
  if (!Dwg() || !Dwg()->open) return 2;
  bool lossy = false;
  const std::string dwgAnsi = plat::Utf8ToAnsi(dwg, &lossy);
  // A name that ANSI cannot hold is refused before the comparison, because its altered form might
  // match by chance. Upper case on both sides makes "plan" and "PLAN" the same drawing.
  if (lossy || plat::AnsiUpper(dwgAnsi) != plat::AnsiUpper(Dwg()->name.view())) return 2;
  const std::string layerOem = plat::Utf8ToOem(layer, &lossy);
  TLglAddr at;
  // The length is tested before the ShortStr is built, as 255 characters are the most it holds.
  if (lossy || layerOem.empty() || layerOem.size() > 255 || !LyrFind(ShortStr<255>(layerOem), at)) return 3;
  TLyrRec l;
  if (!GetLyr(at, l)) return 3;
  // Number 0 is looked up neither here nor in the walls and ends as code 4. The layer's name is
  // taken from its record, not from the text given.
  if (number != 0 && EntFindByLayerCadid(e, l.name, number)) return 0;
  // Parts inside the walls of the layer (openings, junctions) are in no
  // layer list of their own.
  int guard = 0;
  // The layer's list is walked entity by entity, and at a wall also the chain of its parts. The
  // counters keep a chain that runs back into itself from looping for ever. An unreadable list
  // entry ends the search with code 4; an unreadable part merely moves it on to the next wall.
  for (TLglAddr w = l.firstEnt; !IsNil(w) && ++guard < 10000000;) {
    TEntRec wall;
    if (!EntGet(wall, w)) break;
    if (wall.kind == VXEntWall) {
      int parts = 0;
      for (TLglAddr p = wall.wall.firstChild; !IsNil(p) && ++parts < 100000;) {
        TEntRec part;
        if (!EntGet(part, p)) break;
        if (part.index == number && number != 0) {
          e = part;
          return 0;
        }
        p = part.next;
      }
    }
    w = wall.next;
  }
  return 4;
}

// ---- The entity object ---------------------------------------------------------------------

void TQxEntity::Bind(const TEntRec& e, std::string cadid) {
  // Address, index and layer together identify the record for Read; the text serves the CADID
  // property and the error messages.
  cadid_ = std::move(cadid);
  addr_ = e.own;
  index_ = e.index;
  layer_ = e.layer;
}

void TQxEntity::Clear() {
  cadid_.clear();
  // A nil address marks an object bound to nothing, for which Read returns false.
  addr_ = {0, 0};
  index_ = 0;
  layer_ = {0, 0};
}

bool TQxEntity::Read(TEntRec& e) const {
  if (IsNil(addr_)) return false;
  // The address alone proves little, as the record found there may be another one, so index and
  // layer must match too. An entity moved to another layer therefore counts as gone for this
  // object. Unlike the unbound case, this one throws.
  if (!EntGet(e, addr_) || e.index != index_ || !LglAddrEqual(e.layer, layer_))
    Fail(aut::E_STALEOBJECT, "entita " + cadid_ + " už neexistuje");
  return true;
}

void TQxEntity::Write(TEntRec& e) const {
  TLyrRec l;
  // The layer is tested before the record is stored, so a layer that cannot be read or changed
  // refuses the edit. An entity with a nil layer skips the test.
  if (!IsNil(e.layer) && (!GetLyr(e.layer, l) || !LyrIsUsable(l)))
    Fail(aut::E_FAIL, "hladinu entity " + cadid_ + " nelze měnit");
  if (!EntUpdate(e)) Fail(aut::E_FAIL, "entitu " + cadid_ + " nelze uložit");
}

// ---- Attributes ----------------------------------------------------------------------------

std::vector<TParam> AtrGetParams() {
  // Positions matter: the name is 0, typ 1, the three values 10 to 12 and ResultCode 13.
  // AtrToOutputs works from offset 1 and the handlers write Out(13), so an inserted parameter
  // would shift them all.
  return {In("AttrName", kStr),    Out("typ", kI2),       Out("visible", kBool), Out("state", kU1),
          OutObj("pos", "IQxPoint"), Out("txtcolour", kI2), Out("txtsize", kR8),   Out("txtang", kR8),
          Out("txtslant", kR8),    Out("txtaspect", kR8), Out("value1", kVar),   Out("value2", kVar),
          Out("value3", kVar),     Out("ResultCode", kI2)};
}
std::vector<TParam> AtrSetParams() {
  // The order is that of AtrGetParams with the directions turned, which lets AtrFromInputs work
  // from the same offset.
  return {In("AttrName", kStr),     In("typ", kI2),        In("visible", kBool), In("state", kU1),
          InObj("pos", "IQxPoint"), In("txtcolour", kI2),  In("txtsize", kR8),   In("txtang", kR8),
          In("txtslant", kR8),      In("txtaspect", kR8),  In("value1", kVar),   In("value2", kVar),
          In("value3", kVar),       Out("ResultCode", kI2)};
}

void AtrToOutputs(const TAtrRec& a, TCall& c, size_t o) {
  c.Out(o) = TVariant::I2(a.kind);
  c.Out(o + 1) = TVariant::Bool(a.visible != 0);
  c.Out(o + 2) = TVariant::U1(a.state);
  c.Out(o + 3) = TVariant::Object(PointToObject(a.positn));
  c.Out(o + 4) = TVariant::I2(a.txtcolor);
  c.Out(o + 5) = TVariant::R8(a.txtsize);
  c.Out(o + 6) = TVariant::R8(a.txtang);
  c.Out(o + 7) = TVariant::R8(a.txtslant);
  c.Out(o + 8) = TVariant::R8(a.txtaspect);
  // The three values are addressed as one array, from output 10 on when o is 1. A kind without a
  // case leaves them as ClearAtrOutputs set them.
  TVariant* v = &c.Out(o + 9);
  switch (a.kind) {
    case 0: v[0] = TVariant::I4(a.ival); break;
    case 1: v[0] = TVariant::R8(a.rl); break;
    case 2: v[0] = TVariant::Str(FromKernel(a.s.str)); break;
    case 3: v[0] = TVariant::R8(a.Dis); break;
    case 4: v[0] = TVariant::R8(a.Ang); break;
    case 5:
      v[0] = TVariant::R8(a.Pnt.x), v[1] = TVariant::R8(a.Pnt.y), v[2] = TVariant::R8(a.Pnt.z);
      break;
    case 7:
      v[0] = TVariant::I4(a.db.dbType);
      v[1] = TVariant::Str(FromKernel(a.db.artName));
      break;
    case 8:
      v[0] = TVariant::Str(FromKernel(a.s.str));
      v[1] = TVariant::Str(FromKernel(a.s.font));
      break;
    default: break;
  }
}

// The kind is not read here: the caller must have set a.kind, because it decides which field
// receives the values. Parameter i itself is typ, so reading starts at i + 1.
void AtrFromInputs(TAtrRec& a, const TCall& c, size_t i) {
  a.visible = c.Bool(i + 1) ? 1 : 0;
  a.state = c.U1(i + 2);
  // Without a point object the position becomes the origin; an old position is not kept.
  a.positn = c.Obj(i + 3) ? PointFromObject(c.Obj(i + 3)) : TVec3{0, 0, 0};
  a.txtcolor = c.I2(i + 4);
  a.txtsize = float(c.R8(i + 5));
  a.txtang = float(c.R8(i + 6));
  a.txtslant = float(c.R8(i + 7));
  a.txtaspect = float(c.R8(i + 8));
  const TVariant& v1 = c.Var(i + 9);
  const TVariant& v2 = c.Var(i + 10);
  const TVariant& v3 = c.Var(i + 11);
  switch (a.kind) {
    case 0: a.ival = v1.AsI2(); break;
    case 1: a.rl = float(v1.AsR8()); break;
    case 2: ToKernel(v1.AsStr(), a.s.str, 80); break;
    case 3: a.Dis = float(v1.AsR8()); break;
    case 4: a.Ang = float(v1.AsR8()); break;
    case 5:
      // A null first value leaves the point as it was, whatever the other two hold.
      if (v1.vt != aut::VT::Null) a.Pnt = TVec3{float(v1.AsR8()), float(v2.AsR8()), float(v3.AsR8())};
      break;
    case 7:
      a.db.dbType = v1.AsI2();
      ToKernel(v2.AsStr(), a.db.artName, 80);
      break;
    case 8:
      ToKernel(v1.AsStr(), a.s.str, 80);
      ToKernel(v2.AsStr(), a.s.font, 8);
      break;
    default: break;
  }
}

namespace {
void ClearAtrOutputs(TCall& c) {
  // This runs before the entity is read, so a call that ends with code 1 or 2 still hands back a
  // nil position and three zero values.
  c.Out(4) = TVariant::Object(nullptr);
  for (int k = 10; k <= 12; ++k) c.Out(size_t(k)) = TVariant::Cy(0);
}

// ok is false for an object bound to nothing, and e then holds no entity. For a stale object the
// function does not return, since Read throws.
TEntRec ReadOrNothing(aut::TAutoObject& o, bool& ok) {
  TEntRec e;
  ok = Self<TQxEntity>(o).Read(e);
  return e;
}
}  // namespace

// ---- IQxEntity ------------------------------------------------------------------------------

const TInterface& IfEntity() {
  // Built once, on the first call; the typed interfaces keep its address as their base, so it has
  // to stay in place.
  static const TInterface i{
      "IQxEntity", "obecná entita", nullptr,
      {
          PropGet("CADID", 1, {Ret(kStr)},
                  [](aut::TAutoObject& o, TCall& c) { c.result = TVariant::Str(Self<TQxEntity>(o).Cadid()); }),
          Method("Highlight", 2, {In("setOn", kBool)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (ok) EntHighlight(c.Bool(0), e, true, true);
                 },
                 "řídí zvýraznění entity"),
          Method("Get_Attribute", 3, AtrGetParams(),
                 [](aut::TAutoObject& o, TCall& c) {
                   ClearAtrOutputs(c);
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   // Code 1 means an object without an entity, 2 an attribute that is not there
                   // and 0 success. The void cast lets the handler assign and leave in one
                   // statement.
                   if (!ok) return void(c.Out(13) = TVariant::I2(1));
                   TAtrRec a;
                   if (!AtrFind(e.firstAtr, ShortStr<kAtrNameLen>(ToKernel(c.Str(0), kAtrNameLen)), a))
                     return void(c.Out(13) = TVariant::I2(2));
                   AtrToOutputs(a, c, 1);
                   c.Out(13) = TVariant::I2(0);
                 },
                 "vrátí hodnoty atributů entity"),
          Method("Set_Attribute", 4, AtrSetParams(),
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (!ok) return void(c.Out(13) = TVariant::I2(1));
                   const ShortStr<kAtrNameLen> name(ToKernel(c.Str(0), kAtrNameLen));
                   const int16_t kind = c.I2(1);
                   if (kind < 0 || kind > 8) Fail(aut::E_INVALIDARG, "druh atributu mimo 0 až 8");
                   TAtrRec a;
                   if (AtrFind(e.firstAtr, name, a)) {
                     // The new kind is set before AtrFromInputs runs, so that the values go to the
                     // fields of that kind.
                     a.kind = kind;
                   } else {
                     AtrInit(a, kind);
                     StrFromView(a.name, kAtrNameLen, name.view());
                     if (!AtrAdd(a, e.firstAtr, e.lastAtr)) return void(c.Out(13) = TVariant::I2(2));
                     // AtrAdd works on the chain ends held in the copy e, so the entity is stored
                     // here to keep the new attribute reachable.
                     if (!EntUpdateInPlace(e)) Fail(aut::E_FAIL, "entitu nelze uložit");
                   }
                   AtrFromInputs(a, c, 1);
                   if (!AtrUpdate(a)) Fail(aut::E_FAIL, "atribut nelze uložit");
                   Self<TQxEntity>(o).Write(e);
                   c.Out(13) = TVariant::I2(0);
                 },
                 "nastaví hodnoty atributů entity"),
          Method("Get_Colour", 5, {Out("colour", kI2)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (ok) c.Out(0) = TVariant::I2(e.color);
                 },
                 "vrátí barvu entity"),
          Method("Set_Colour", 6, {In("colour", kI2)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (!ok) return;
                   e.color = c.I2(0);
                   Self<TQxEntity>(o).Write(e);
                 },
                 "nastaví barvu entity"),
          Method("Get_EntType", 7, {Out("EntType", kI2)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (ok) c.Out(0) = TVariant::I2(e.kind);
                 },
                 "vrátí typ entity"),
          Method("Get_NextEntity", 8, {OutObj("Ent", "IQxEntity")},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   TEntRec n;
                   // At the end of the chain, or when the neighbour cannot be read, the output
                   // stays as it was. WrapEntity chooses the class by the neighbour's own kind.
                   if (ok && !IsNil(e.next) && EntGet(n, e.next)) c.Out(0) = TVariant::Object(WrapEntity(n, EntCadidText(n)));
                 },
                 "vrátí další entitu v řetězu entit"),
          Method("Get_PrevEntity", 9, {OutObj("Ent", "IQxEntity")},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   TEntRec n;
                   if (ok && !IsNil(e.prev) && EntGet(n, e.prev)) c.Out(0) = TVariant::Object(WrapEntity(n, EntCadidText(n)));
                 },
                 "vrátí předchozí entitu v řetězu entit"),
          Method("Get_LineProps", 10,
                 {Out("lineType", kI2), Out("linewidth", kI2), Out("linefactor", kR8), Out("lineovershut", kR8)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (!ok) return;
                   c.Out(0) = TVariant::I2(e.linetype);
                   c.Out(1) = TVariant::I2(e.width);
                   c.Out(2) = TVariant::R8(e.factor);
                   c.Out(3) = TVariant::R8(e.ovrshut);
                 },
                 "vrátí vlastnosti čáry entity"),
          Method("Set_LineProps", 11,
                 {In("lineType", kI2), In("linewidth", kI2), In("linefactor", kR8), In("lineovershut", kR8)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (!ok) return;
                   e.linetype = c.I2(0);
                   e.width = c.I2(1);
                   e.factor = float(c.R8(2));
                   e.ovrshut = float(c.R8(3));
                   // The test follows the narrowing to float, so it judges the values that would
                   // be stored. On refusal just the local copy has changed.
                   if (!FloatSane(e.factor) || !FloatSane(e.ovrshut)) Fail(aut::E_INVALIDARG, "nepřípustná hodnota čáry");
                   Self<TQxEntity>(o).Write(e);
                 },
                 "nastaví vlastnosti čáry entity"),
          Method("Delete_Attribute", 2003, {In("name", kStr), Out("ResultCode", kI2)},
                 [](aut::TAutoObject& o, TCall& c) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (!ok) return void(c.Out(1) = TVariant::I2(1));
                   TAtrRec a;
                   if (!AtrFind(e.firstAtr, ShortStr<kAtrNameLen>(ToKernel(c.Str(0), kAtrNameLen)), a))
                     return void(c.Out(1) = TVariant::I2(2));
                   if (!AtrDelete(a, e.firstAtr, e.lastAtr)) Fail(aut::E_FAIL, "atribut nelze smazat");
                   // Removing the first or last attribute moves the chain ends held in e, hence
                   // the entity is stored after it.
                   if (!EntUpdateInPlace(e)) Fail(aut::E_FAIL, "entitu nelze uložit");
                   c.Out(1) = TVariant::I2(0);
                 }),
          Method("Delete", 2004, {},
                 [](aut::TAutoObject& o, TCall&) {
                   bool ok;
                   TEntRec e = ReadOrNothing(o, ok);
                   if (!ok) return;
                   if (!EntDelete(e)) Fail(aut::E_FAIL, "entitu nelze smazat");
                   // Further calls now find an object bound to nothing and pass quietly, where
                   // they would otherwise raise the stale error.
                   Self<TQxEntity>(o).Clear();
                 }),
      }};
  return i;
}

}  // namespace qx
