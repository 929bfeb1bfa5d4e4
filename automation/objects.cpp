// The entity list, CADID list, attribute, symbol definition, layer and
// drawing objects.
#include <algorithm>
#include <cmath>

#include "automation/qxobjects.h"
#include "shell/eventgate.h"
#include "commands/view3d/viewdircmd.h"
#include "commands/draw2d/views/zoomwindow.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbextra.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/save.h"
#include "kernel/database/selsets.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/expansion/extents.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/views.h"
#include "kernel/expansion/transform.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace qx {

using aut::Fail;

// ---- Entity lists -------------------------------------------------------------------------

constexpr size_t kMaxListEntries = 32767;

// Fail ends the call, so a full list stays as it was. The methods that fill a list from the
// drawing go through here too, and a result with more than 32767 entities therefore raises an
// error instead of coming back cut short.
void TQxEntities::Add(TObj o) {
  if (items.size() >= kMaxListEntries) Fail(aut::E_INVALIDARG, "seznam má už 32767 položek");
  items.push_back(std::move(o));
}

namespace {
// Turns a client's zero-based index into a vector index or fails: with three items, 0 to 2 pass
// and -1 or 3 are refused. The sign is tested before the cast, because a negative number cast to
// size_t becomes a very large one.
size_t ListIndex(const std::vector<TObj>& items, int32_t index) {
  if (index < 0 || size_t(index) >= items.size())
    Fail(aut::E_INVALIDARG, "index mimo seznam: " + std::to_string(index));
  return size_t(index);
}
}  // namespace

// The member table is built on the first call and shared by all lists, so the handlers keep no
// state of their own and reach the list through Self. Numbers -4 and 0 are the standard automation
// numbers for the enumerator and the default member. The list serves as its own enumerator:
// _NewEnum returns the same object, and its users share one enumPos.
const TInterface& IfEntities() {
  static const TInterface i{
      "IQxEntities", "", nullptr,
      {PropGet("_NewEnum", -4, {Ret(kObj)}, [](aut::TAutoObject& o, TCall& c) { c.result = TVariant::Object(o.shared_from_this()); }),
       PropGet("Item", 0, {In("Index", kI4), Ret(kObj, "IQxEntity")},
               [](aut::TAutoObject& o, TCall& c) {
                 auto& l = Self<TQxEntities>(o);
                 c.result = TVariant::Object(l.items[ListIndex(l.items, c.I4(0))]);
               }),
       PropGet("Count", 3, {Ret(kI4)},
               [](aut::TAutoObject& o, TCall& c) { c.result = TVariant::I4(int32_t(Self<TQxEntities>(o).items.size())); }),
       Method("Add", 4, {InObj("QxEntity", "IQxEntity")},
              [](aut::TAutoObject& o, TCall& c) {
                if (!c.Obj(0)) Fail(aut::E_POINTER, "chybí entita");
                Self<TQxEntities>(o).Add(c.Obj(0));
              }),
       Method("Remove", 5, {In("Index", kI4)},
              [](aut::TAutoObject& o, TCall& c) {
                auto& l = Self<TQxEntities>(o);
                l.items.erase(l.items.begin() + std::ptrdiff_t(ListIndex(l.items, c.I4(0))));
              }),
       // The enumerator of the list (its shared position).
       Method("Next", 101, {In("celt", kI4), Out("items", kVar), Out("fetched", kI4), Ret(kI4)},
              [](aut::TAutoObject& o, TCall& c) {
                auto& l = Self<TQxEntities>(o);
                const int32_t want = c.I4(0);
                // Takes up to celt items from the shared position on. With 5 items, position 3 and
                // celt 4 it returns 2 items, sets fetched to 2, leaves the position at 5 and
                // answers S_FALSE. A celt of 0 gives an empty list and S_OK. The cast of enumPos
                // in the loop relies on the position never being negative, which is why Skip
                // refuses negative counts.
                if (want < 0) Fail(aut::E_INVALIDARG, "záporný počet");
                auto got = std::make_shared<TQxEntities>();
                while (int32_t(got->items.size()) < want && size_t(l.enumPos) < l.items.size())
                  got->items.push_back(l.items[size_t(l.enumPos++)]);
                c.Out(2) = TVariant::I4(int32_t(got->items.size()));
                c.Out(1) = TVariant::Object(got);
                c.result = TVariant::I4(int32_t(got->items.size()) == want ? aut::S_OK : aut::S_FALSE);
              }),
       Method("Skip", 102, {In("celt", kI4)},
              [](aut::TAutoObject& o, TCall& c) {
                if (c.I4(0) < 0) Fail(aut::E_INVALIDARG, "záporný počet");
                auto& l = Self<TQxEntities>(o);
                // The sum is formed in 64 bits and capped, so a large skip cannot wrap to a
                // negative position. A position past the end is allowed; Next then fetches
                // nothing.
                l.enumPos = int32_t(std::min<int64_t>(int64_t(l.enumPos) + c.I4(0), INT32_MAX));
              }),
       Method("Reset", 103, {}, [](aut::TAutoObject& o, TCall&) { Self<TQxEntities>(o).enumPos = 0; }),
       Method("Clone", 104, {OutObj("enumerator", "IQxEntities")},
              [](aut::TAutoObject& o, TCall& c) {
                // The clone gets its own vector and position, so Add, Remove or Next on one list
                // leaves the other alone. The entity objects inside are the same ones in both
                // lists.
                auto& l = Self<TQxEntities>(o);
                auto n = std::make_shared<TQxEntities>();
                n->items = l.items;
                n->enumPos = l.enumPos;
                c.Out(0) = TVariant::Object(n);
              })}};
  return i;
}
TQxEntities::TQxEntities() : TQxObject(IfEntities(), ProgIdOf("QxEntities")) {}

TObj NewEntities() { return aut::CreateObject(ProgIdOf("QxEntities")); }

// ---- CADID lists (for clients that pass CADIDs into Create_SymbolDef) ---------------------

const TInterface& IfCadids() {
  // The texts are stored as the client gives them and are not checked here for being valid CADIDs.
  // Create_SymbolDef reads such a list through the member names Count and Item with indexes from
  // 0, so renaming either or changing the base would break it.
  static const TInterface i{
      "IQxCadids", "", nullptr,
      {PropGet("Item", 0, {In("Index", kI4), Ret(kStr)},
               [](aut::TAutoObject& o, TCall& c) {
                 auto& l = Self<TQxCadids>(o).items;
                 const int32_t k = c.I4(0);
                 // The same bounds rule as ListIndex, which takes a vector of objects and cannot
                 // serve this list of strings.
                 if (k < 0 || size_t(k) >= l.size()) Fail(aut::E_INVALIDARG, "index mimo seznam");
                 c.result = TVariant::Str(l[size_t(k)]);
               }),
       PropGet("Count", 3, {Ret(kI4)},
               [](aut::TAutoObject& o, TCall& c) { c.result = TVariant::I4(int32_t(Self<TQxCadids>(o).items.size())); }),
       Method("Add", 4, {In("Str", kStr)},
              [](aut::TAutoObject& o, TCall& c) {
                auto& l = Self<TQxCadids>(o).items;
                if (l.size() >= kMaxListEntries) Fail(aut::E_INVALIDARG, "seznam má už 32767 položek");
                l.push_back(c.Str(0));
              }),
       Method("Remove", 5, {In("Index", kI4)},
              [](aut::TAutoObject& o, TCall& c) {
                auto& l = Self<TQxCadids>(o).items;
                const int32_t k = c.I4(0);
                if (k < 0 || size_t(k) >= l.size()) Fail(aut::E_INVALIDARG, "index mimo seznam");
                l.erase(l.begin() + k);
              })}};
  return i;
}
TQxCadids::TQxCadids() : TQxObject(IfCadids(), ProgIdOf("QxCadids")) {}

// ---- Attributes ------------------------------------------------------------------------------

namespace {
// Get_Values and Set_Values share this layout and differ only in direction. Their handlers address
// arguments by position: typ is 0, name 1, pos 4 and the three values 10 to 12. Moving an entry
// here means changing those numbers too.
std::vector<TParam> AttribValueParams(TDir d) {
  std::vector<TParam> p = {{"typ", kI2, d, {}},       {"name", kStr, d, {}},     {"visible", kBool, d, {}},
                           {"state", kU1, d, {}},     {"pos", kObj, d, "IQxPoint"}, {"txtcolour", kI2, d, {}},
                           {"txtsize", kR8, d, {}},   {"txtang", kR8, d, {}},    {"txtslant", kR8, d, {}},
                           {"txtaspect", kR8, d, {}}, {"value1", kVar, d, {}},   {"value2", kVar, d, {}},
                           {"value3", kVar, d, {}}};
  return p;
}

// The outputs of an attribute getter, shifted by one for the name.
void AttribOutputs(const TAtrRec& a, TCall& c) {
  // AtrToOutputs writes typ at its base and the other values directly after it, with no slot for
  // the name. The values therefore go through a scratch call first: typ stays at 0, the name goes
  // to 1, and the position, slot 3 in tmp, lands in output 4.
  TCall tmp;
  tmp.args.resize(13);
  AtrToOutputs(a, tmp, 0);
  c.Out(0) = tmp.args[0];
  c.Out(1) = TVariant::Str(FromKernel(PCStr(a.name)));
  for (size_t k = 1; k < 13; ++k) c.Out(k + 1) = tmp.args[k];
}
}  // namespace

const TInterface& IfAttrib() {
  static const TInterface i{
      "IQxAttrib", "", nullptr,
      {Method("Get_Values", 1, AttribValueParams(TDir::Out),
              [](aut::TAutoObject& o, TCall& c) {
                // Defaults come first, so an object without an address, or one whose attribute can
                // no longer be read, returns an empty name, no position and empty values, without
                // raising an error.
                c.Out(1) = TVariant::Str({});
                c.Out(4) = TVariant::Object(nullptr);
                for (size_t k = 10; k < 13; ++k) c.Out(k) = TVariant{};
                TAtrRec a;
                const TLglAddr at = Self<TQxAttrib>(o).address;
                if (!IsNil(at) && AtrGet(at, a)) AttribOutputs(a, c);
              }),
       // An attribute object bound to a stored attribute writes its values
       // back; one without an address (all that clients can make) has none.
       Method("Set_Values", 2, AttribValueParams(TDir::In),
              [](aut::TAutoObject& o, TCall& c) {
                const TLglAddr at = Self<TQxAttrib>(o).address;
                TAtrRec a;
                // An unbound object returns here without an error, before its arguments are looked
                // at. The checks below apply to bound attributes and come before AtrUpdate, so a
                // refused call leaves the stored attribute unchanged.
                if (IsNil(at) || !AtrGet(at, a)) return;
                const int16_t kind = c.I2(0);
                if (kind < 0 || kind > 8) Fail(aut::E_INVALIDARG, "druh atributu mimo 0 až 8");
                if (!c.Obj(4)) Fail(aut::E_POINTER, "chybí poloha atributu");
                a.kind = kind;
                ToKernel(c.Str(1), a.name, kAtrNameLen);
                TCall in;
                // AtrFromInputs reads the Set_Attribute layout, which has the name at 0 and typ at
                // 1. Here typ is at 0 and the name at 1. Erasing the name and putting an empty
                // slot in front moves typ to 1 and leaves the rest in place: visible stays at 2,
                // pos at 4, value1 at 10. The name was already taken from the untouched arguments
                // above.
                in.args = c.args;
                in.args.erase(in.args.begin() + 1);  // the layout of Set_Attribute from typ on
                in.args.insert(in.args.begin(), TVariant{});
                AtrFromInputs(a, in, 1);
                if (!AtrUpdate(a)) Fail(aut::E_FAIL, "atribut nelze uložit");
              })}};
  return i;
}
TQxAttrib::TQxAttrib() : TQxObject(IfAttrib(), ProgIdOf("QxAttrib")) {}

namespace {
// Attribute access on one list; `store` writes the owner back after a
// change of the list's ends.
void ListGetAttribute(TCall& c, const TLglAddr& first, int16_t notFound) {
  // The outputs get neutral values before the search, so a missing name still returns a defined
  // position and three zero currency values. The caller picks the notFound code: the drawing uses
  // 1, while a symbol definition uses 2 because its 1 means that the definition itself could not
  // be read. Argument 0 is the name, hence the base of 1 for AtrToOutputs.
  c.Out(4) = TVariant::Object(nullptr);
  for (size_t k = 10; k <= 12; ++k) c.Out(k) = TVariant::Cy(0);
  TAtrRec a;
  if (!AtrFind(first, ShortStr<kAtrNameLen>(ToKernel(c.Str(0), kAtrNameLen)), a)) return void(c.Out(13) = TVariant::I2(notFound));
  AtrToOutputs(a, c, 1);
  c.Out(13) = TVariant::I2(0);
}

// Finds the named attribute or adds it, then fills in the values and updates the record. The list
// ends are references, and AtrAdd may change them; store must write those same variables back to
// the owner, so callers pass a function that reads them when it runs. An attribute that cannot be
// added gives the cannotAdd code, whereas a failed update raises an error.
bool ListSetAttribute(TCall& c, TLglAddr& first, TLglAddr& last, const std::function<void()>& store, int16_t cannotAdd) {
  const ShortStr<kAtrNameLen> name(ToKernel(c.Str(0), kAtrNameLen));
  const int16_t kind = c.I2(1);
  // Checked before the search, so a bad kind can neither alter an attribute nor leave a new one
  // behind.
  if (kind < 0 || kind > 8) Fail(aut::E_INVALIDARG, "druh atributu mimo 0 až 8");
  TAtrRec a;
  if (AtrFind(first, name, a)) {
    // An existing attribute takes over the requested kind, so setting it can turn a text into a
    // number.
    a.kind = kind;
  } else {
    AtrInit(a, kind);
    StrFromView(a.name, kAtrNameLen, name.view());
    if (!AtrAdd(a, first, last)) {
      c.Out(13) = TVariant::I2(cannotAdd);
      return false;
    }
    // The owner is written as soon as the record is linked. If the update below fails, the owner's
    // list ends still match the chain.
    store();
  }
  AtrFromInputs(a, c, 1);
  if (!AtrUpdate(a)) Fail(aut::E_FAIL, "atribut nelze uložit");
  store();
  c.Out(13) = TVariant::I2(0);
  return true;
}
}  // namespace

// ---- Symbol definitions -----------------------------------------------------------------------

namespace {
// The order matches the parameters of the two DefaultAttributes methods: Article is entry 0 and
// cost is entry 5. The names are also the keys under which the values are stored in drawings, so a
// changed spelling would no longer find existing attributes.
const char* const kCatalogueNames[6] = {"Artikel", "Hersteller", "Modell Nr", "Bemerk 1", "Bemerk 2", "Kosten"};

// False means that the object is not bound to a definition or that the definition cannot be read.
// The callers do not tell the two apart: Get_Entities leaves its result unset, and the attribute
// methods return code 1.
bool ReadSym(const aut::TAutoObject& o, TSymRec& s) {
  const TLglAddr at = static_cast<const TQxSymbolDef&>(o).address;
  return !IsNil(at) && SymGet(s, at);
}
}  // namespace

const TInterface& IfSymbolDef() {
  static const TInterface i{
      "IQxSymbolDef", "", nullptr,
      {Method("Get_Entities", 1, {Ret(kObj, "IQxEntities")},
              [](aut::TAutoObject& o, TCall& c) {
                TSymRec s;
                if (!ReadSym(o, s)) return;
                // The cast in the loop relies on the program name in NewEntities creating a
                // TQxEntities.
                TObj list = NewEntities();
                TEntScan scan;
                ScanInit(scan);
                // The scan follows the definition's own entity chain, not the layers of the
                // drawing. An entity that cannot be read ends the walk, and the entities collected
                // up to then are returned.
                ScanSetChain(scan, s.firstEnt);
                int guard = 0;
                for (TLglAddr at = ScanFirst(scan); !IsNil(at) && ++guard < 1000000;) {
                  TEntRec e;
                  if (!EntGet(e, at)) break;
                  static_cast<TQxEntities&>(*list).Add(WrapEntity(e, EntCadidText(e)));
                  at = ScanNext(e, scan);
                }
                c.result = TVariant::Object(list);
              }),
       Method("Get_DefaultAttributes", 2,
              {Out("Article", kStr), Out("Producer", kStr), Out("ModelNumber", kStr), Out("note1", kStr),
               Out("note2", kStr), Out("cost", kR8), Out("ResultCode", kI2)},
              [](aut::TAutoObject& o, TCall& c) {
                for (size_t k = 0; k < 5; ++k) c.Out(k) = TVariant::Str({});
                TSymRec s;
                if (!ReadSym(o, s)) return void(c.Out(6) = TVariant::I2(1));
                // A missing attribute is skipped and does not change the result code: the texts
                // keep the empty string set above, and cost is written only when a number is
                // found. The kind is tested because it decides which field of the record holds the
                // value: kinds 2 and 8 are read as text, kind 1 as a number.
                for (size_t k = 0; k < 6; ++k) {
                  TAtrRec a;
                  if (!AtrFind(s.firstAtr, ShortStr<kAtrNameLen>(kCatalogueNames[k]), a)) continue;
                  if (k < 5 && (a.kind == 2 || a.kind == 8)) c.Out(k) = TVariant::Str(FromKernel(PCStr(a.s.str)));
                  if (k == 5 && a.kind == 1) c.Out(5) = TVariant::R8(a.rl);
                }
                c.Out(6) = TVariant::I2(0);
              }),
       Method("Set_DefaultAttributes", 3,
              {In("Article", kStr), In("Producer", kStr), In("ModelNumber", kStr), In("note1", kStr), In("note2", kStr),
               In("cost", kR8), Out("ResultCode", kI2)},
              [](aut::TAutoObject& o, TCall& c) {
                TSymRec s;
                if (!ReadSym(o, s)) return void(c.Out(6) = TVariant::I2(1));
                // Every text is converted before anything is written.
                std::string texts[5];
                for (size_t k = 0; k < 5; ++k) texts[k] = ToKernel(c.Str(k), 80);
                for (size_t k = 0; k < 6; ++k) {
                  const ShortStr<kAtrNameLen> name(kCatalogueNames[k]);
                  TAtrRec a;
                  // An attribute that was found is rewritten in place; otherwise a fresh record is
                  // added under the catalogue name. Either way the kind is forced to 2 for the
                  // five texts and 1 for the cost, so a cost stored earlier as text becomes a
                  // number that Get_DefaultAttributes can read.
                  const bool found = AtrFind(s.firstAtr, name, a);
                  if (!found) AtrInit(a, k < 5 ? 2 : 1);
                  if (k < 5) {
                    a.kind = 2;
                    StrFromView(a.s.str, 80, texts[k]);
                  } else {
                    a.kind = 1;
                    a.rl = float(c.R8(5));
                  }
                  const bool ok = found ? AtrUpdate(a) : SymAddAtrNamed(name, a, s, k == 1 ? 2 : 0, 0);
                  // A failure stops the loop with code 2; attributes handled in earlier passes
                  // have already been written.
                  if (!ok) return void(c.Out(6) = TVariant::I2(2));
                }
                // The definition record is written once, after all six attributes, because adding
                // attributes works on s.
                if (!SymUpdate(s)) return void(c.Out(6) = TVariant::I2(2));
                c.Out(6) = TVariant::I2(0);
              }),
       Method("Get_Attribute", 4, AtrGetParams(),
              [](aut::TAutoObject& o, TCall& c) {
                TSymRec s;
                if (!ReadSym(o, s)) {
                  // Code 1 stands for an unreadable definition; a readable one without the named
                  // attribute gives 2.
                  c.Out(4) = TVariant::Object(nullptr);
                  return void(c.Out(13) = TVariant::I2(1));
                }
                ListGetAttribute(c, s.firstAtr, 2);
              },
              "vrátí hodnoty atributů entity"),
       Method("Set_Attribute", 5, AtrSetParams(),
              [](aut::TAutoObject& o, TCall& c) {
                TSymRec s;
                if (!ReadSym(o, s)) return void(c.Out(13) = TVariant::I2(1));
                // The list ends passed in are fields of s, and the function captures s by
                // reference. SymUpdate therefore writes the ends as AtrAdd left them; a captured
                // copy would write the old ones.
                ListSetAttribute(c, s.firstAtr, s.lastAtr, [&s] {
                  if (!SymUpdate(s)) Fail(aut::E_FAIL, "definici symbolu nelze uložit");
                }, 2);
              },
              "nastaví hodnoty atributů entity")}};
  return i;
}
TQxSymbolDef::TQxSymbolDef() : TQxObject(IfSymbolDef(), ProgIdOf("QxSymbolDef")) {}

// ---- Layers -------------------------------------------------------------------------------------

namespace {
// An object without an address gives false, and the callers then do nothing. An address whose
// layer can no longer be read raises an error instead, so a client holding a deleted layer is told
// about it.
bool ReadLayer(const aut::TAutoObject& o, TLyrRec& l) {
  const TLglAddr at = static_cast<const TQxLayer&>(o).address;
  if (IsNil(at)) return false;
  if (!GetLyr(at, l)) Fail(aut::E_STALEOBJECT, "hladina už neexistuje");
  return true;
}
}  // namespace

const TInterface& IfLayer() {
  static const TInterface i{
      "IQxLayer", "", nullptr,
      {Method("Switch", 1, {In("turnOn", kBool)},
              [](aut::TAutoObject& o, TCall& c) {
                TLyrRec l, cur;
                if (!ReadLayer(o, l)) return;
                // The current layer cannot be switched off: the request is ignored without an
                // error. Switching it on goes through. Layers are compared by address, since cur
                // and l are separate copies of the record.
                const bool isCurrent = GetCurrentLyr(cur) && LglAddrEqual(cur.own, l.own);
                if (isCurrent && !c.Bool(0)) return;
                // Both fields carry the same state and are set together; the count of entities in
                // the drawing reads Visible.
                l.Visible = c.Bool(0) ? 1 : 0;
                l.onoff = l.Visible;
                if (!PutLyr(l)) Fail(aut::E_FAIL, "hladinu nelze uložit");
              }),
       Method("Get_Colour", 2, {Out("Value", kI2)},
              [](aut::TAutoObject& o, TCall& c) {
                TLyrRec l;
                if (ReadLayer(o, l)) c.Out(0) = TVariant::I2(l.color);
              }),
       Method("Set_Colour", 3, {In("Value", kI2)},
              [](aut::TAutoObject& o, TCall& c) {
                TLyrRec l;
                if (!ReadLayer(o, l)) return;
                // Colours outside 1 to 15 are moved to the nearest bound and not refused: 0 is
                // stored as 1 and 20 as 15.
                l.color = std::clamp<int16_t>(c.I2(0), 1, 15);
                if (!PutLyrBlocks(l)) Fail(aut::E_FAIL, "hladinu nelze uložit");
              })}};
  return i;
}
TQxLayer::TQxLayer() : TQxObject(IfLayer(), ProgIdOf("QxLayer")) {}

// ---- The drawing --------------------------------------------------------------------------------

namespace {
// Holds the place of two independent walks between calls: sel for the selection set walk,
// walkAddress and walkCurrentLayer for the walk over entities. The two can be interleaved, but
// starting the same kind of walk again on one object drops its earlier place. Each drawing object
// has its own places.
class TQxDrawing : public TQxObject {
 public:
  TQxDrawing();
  TSelSetIter sel{{0, 0}, 0};
  bool walkCurrentLayer = true;
  TLglAddr walkAddress = kNilAddr;
};

bool DrawingOpen() { return Dwg() && Dwg()->open && Dwg()->file; }
// Methods that start work raise an error without an open drawing. The two methods that continue a
// walk test DrawingOpen themselves and report found as false, so a client's loop simply ends.
void NeedDrawing() {
  if (!DrawingOpen()) Fail(aut::E_FAIL, "není otevřen žádný výkres");
}

// Set 15 is accepted like the others, but Create_SymbolDef clears it and fills it for its own use.
int16_t SelSetArg(const TCall& c, size_t n) {
  const int16_t s = c.I2(n);
  if (s < 0 || s > 15) Fail(aut::E_INVALIDARG, "výběrová množina mimo 0 až 15");
  return s;
}

// The point is converted to internal units before the check, so PointSane judges the value that
// the drawing would receive. The parameter's name is passed in for the error message.
TVec3 CmPointIn(const TCall& c, size_t n, const char* what) {
  TVec3 p = PointFromObject(c.Obj(n));
  TMeasureConv::VecToInternal(p);
  if (!PointSane(p)) Fail(aut::E_INVALIDARG, std::string("nepřípustná souřadnice bodu ") + what);
  return p;
}

// Get_FirstEntity and Get_NextEntity both set up their scans here. A continued walk stays within
// the same layers only if both use the same setting, which is why the drawing object remembers it.
void StartWalk(TEntScan& scan, bool onlyCurrent) {
  ScanInit(scan);
  ScanSetKind(scan, onlyCurrent ? 0 : 1);
}

TObj Wrap(const TEntRec& e) { return WrapEntity(e, EntCadidText(e)); }

// Leaves a margin of one fiftieth of the longer side around the drawing. Extents from (0, 0) to
// (100, 40) give a margin of 2 and a box from (-2, -2) to (102, 42). The same margin is used in
// both directions, and z stays as the extents give it.
void Maximize() {
  TVec3 mn{}, mx{}, centre{};
  DwgExtents(mn, mx, centre, 1);
  const float m = std::max(mx.x - mn.x, mx.y - mn.y) / 50.0f;
  mn.x -= m, mn.y -= m, mx.x += m, mx.y += m;
  ZoomToBox(mn, mx, true);
}
// The drawing's members in groups, in the order they are listed.
std::vector<TMember> Joined(std::initializer_list<std::vector<TMember>> groups) {
  std::vector<TMember> all;
  for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

// The entities by their CADID and the selection sets.
std::vector<TMember> DrawingSelectionMembers() {
  using O = aut::TAutoObject;
  return {
      Method("Get_EntityType", 1, {In("CADID", kStr), Out("EntType", kI2)},
             [](O&, TCall& c) {
               // EntityFromCadid returns 0 on success. Type 0 is the answer for a CADID that leads
               // to no entity; no error is raised.
               c.Out(1) = TVariant::I2(0);
               TEntRec e;
               if (EntityFromCadid(c.Str(0), e) == 0) c.Out(1) = TVariant::I2(e.kind);
             },
             "typ entity určené svým CADID"),
      Method("Get_FirstSelEntity", 2, {In("SelSetNum", kI2), OutObj("QxEnt", "IQxEntity"), Out("found", kBool)},
             [](O& o, TCall& c) {
               c.Out(1) = TVariant::Object(nullptr), c.Out(2) = TVariant::Bool(false);
               auto& d = Self<TQxDrawing>(o);
               const int16_t set = SelSetArg(c, 0);
               NeedDrawing();
               // SelSetFirst leaves its place in d.sel, from which Get_NextSelEntity goes on.
               const TLglAddr at = SelSetFirst(set, d.sel);
               TEntRec e;
               if (!IsNil(at) && EntGet(e, at)) c.Out(1) = TVariant::Object(Wrap(e)), c.Out(2) = TVariant::Bool(true);
             },
             "vrátí první entitu výběrové množiny"),
      Method("Get_NextSelEntity", 3, {In("SelSetNum", kI2), OutObj("QxEnt", "IQxEntity"), Out("found", kBool)},
             [](O& o, TCall& c) {
               c.Out(1) = TVariant::Object(nullptr), c.Out(2) = TVariant::Bool(false);
               auto& d = Self<TQxDrawing>(o);
               // The walk goes on in the set that Get_FirstSelEntity was given; the set number
               // passed to this method is not read. A nil block means that no walk is under way,
               // or that the last one has ended.
               if (IsNil(d.sel.block) || !DrawingOpen()) return;
               const TLglAddr at = SelSetNext(d.sel);
               TEntRec e;
               if (!IsNil(at) && EntGet(e, at)) c.Out(1) = TVariant::Object(Wrap(e)), c.Out(2) = TVariant::Bool(true);
               else SetNil(d.sel.block);  // a walk that lost its place ends
             },
             "vrátí další entitu téže výběrové množiny"),
      Method("Get_Entity", 4, {In("CADID", kStr), {"theEntity", kObj, TDir::InOut, "IQxEntity"}, Out("found", kBool)},
             [](O&, TCall& c) {
               TEntRec e;
               const bool found = EntityFromCadid(c.Str(0), e) == 0;
               c.Out(2) = TVariant::Bool(found);
               // theEntity is an in-out argument and keeps the client's object when nothing is
               // found, so clients must look at found. The new object carries the CADID text
               // exactly as the client wrote it.
               if (found) c.Out(1) = TVariant::Object(WrapEntity(e, c.Str(0)));
             },
             "vrátí entitu určenou svým CADID"),
      Method("Highlight_Entity", 5, {In("CADID", kStr), In("setOn", kBool)},
             [](O&, TCall& c) {
               TEntRec e;
               if (EntityFromCadid(c.Str(0), e) == 0) EntHighlight(c.Bool(1), e, true, true);
             },
             "řídí zvýraznění entity určené svým CADID"),
  };
}

// The view, the count of entities and the walk over them.
std::vector<TMember> DrawingWalkMembers() {
  using O = aut::TAutoObject;
  return {
      Method("Maximize", 6, {}, [](O&, TCall&) { NeedDrawing(); Maximize(); },
             "zobrazí výkres v největší velikosti"),
      Method("Set_Extent", 7, {InObj("minPt", "IQxPoint"), InObj("maxPt", "IQxPoint")},
             [](O&, TCall& c) {
               NeedDrawing();
               TVec3 a = CmPointIn(c, 0, "minPt"), b = CmPointIn(c, 1, "maxPt");
               ZoomToBox(a, b, CurrentViewKind() != 0);
             },
             "určí výřez výkresu"),
      Method("Get_NumberOfEntities", 8, {In("onlyCurrLyr", kBool), Ret(kI4)},
             [](O&, TCall& c) {
               NeedDrawing();
               int32_t sum = 0;
               TLyrRec l;
               // The number comes from the counts kept in the layer records, not from a walk over
               // the entities. The whole drawing counts visible layers alone: with 10 and 7
               // entities on visible layers and 5 on a hidden one the answer is 17. The current
               // layer is counted without looking at its visibility. The guard ends the loop if
               // the layer list should run in a circle.
               if (c.Bool(0)) {
                 if (GetCurrentLyr(l)) sum = l.cnt;
               } else {
                 int guard = 0;
                 for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && GetLyr(at, l) && ++guard < 100000; at = l.next)
                   if (l.Visible) sum += l.cnt;
               }
               c.result = TVariant::I4(sum);
             }),
      // The command loop redraws on Escape, and regenerates the display
      // list first on "u".
      Method("Redraw", 9, {In("RegenDispList", kBool)},
             [](O&, TCall& c) {
               // The character is handed to the command loop, so the redraw is that loop's work
               // and not this call's. Without an event gate nothing happens.
               if (TEventGate* g = EventGate()) g->PutChar(c.Bool(0) ? 117 : 27);
             }),
      Method("Get_FirstEntity", 10, {In("onlyCurrLyr", kBool), OutObj("QxEnt", "IQxEntity"), Out("found", kBool)},
             [](O& o, TCall& c) {
               c.Out(1) = TVariant::Object(nullptr), c.Out(2) = TVariant::Bool(false);
               auto& d = Self<TQxDrawing>(o);
               NeedDrawing();
               d.walkCurrentLayer = c.Bool(0);
               // Cleared before the scan, so that an empty drawing or an unreadable first entity
               // leaves no old place for Get_NextEntity to continue from.
               SetNil(d.walkAddress);
               TEntScan scan;
               StartWalk(scan, d.walkCurrentLayer);
               const TLglAddr at = ScanFirst(scan);
               TEntRec e;
               if (!IsNil(at) && EntGet(e, at)) {
                 d.walkAddress = at;
                 c.Out(1) = TVariant::Object(Wrap(e)), c.Out(2) = TVariant::Bool(true);
               }
             }),
      Method("Get_NextEntity", 11, {OutObj("QxEntity", "IQxEntity"), Out("found", kBool)},
             [](O& o, TCall& c) {
               c.Out(0) = TVariant::Object(nullptr), c.Out(1) = TVariant::Bool(false);
               auto& d = Self<TQxDrawing>(o);
               // Only the address of the last entity is kept between calls, not the scan. No
               // address means that the walk has not begun or is over.
               if (IsNil(d.walkAddress) || !DrawingOpen()) return;
               TEntScan scan;
               StartWalk(scan, d.walkCurrentLayer);
               TEntRec e;
               // Position the scan on the remembered entity: a fresh scan
               // of the same kind, stepped from it.
               if (!EntGet(e, d.walkAddress)) {
                 SetNil(d.walkAddress);
                 return;
               }
               // ScanFirst is called to start the scan and its result is dropped. Setting the
               // layer to that of the remembered entity then lets ScanNext go on from there;
               // otherwise the scan would still stand on the layer where it began.
               ScanFirst(scan);
               scan.layer = e.layer;
               const TLglAddr next = ScanNext(e, scan);
               TEntRec n;
               if (!IsNil(next) && EntGet(n, next)) {
                 d.walkAddress = next;
                 c.Out(0) = TVariant::Object(Wrap(n)), c.Out(1) = TVariant::Bool(true);
               } else {
                 // At the end the place is forgotten, so further calls report found as false until
                 // Get_FirstEntity starts again.
                 SetNil(d.walkAddress);
               }
             }),
      Method("Init", 12, {},
             [](O& o, TCall&) {
               // Puts both walks back to the state of a newly made drawing object.
               auto& d = Self<TQxDrawing>(o);
               SetNil(d.walkAddress);
               SetNil(d.sel.block);
               d.sel.slot = 0;
               d.walkCurrentLayer = true;
             }),
  };
}

// Layers, entities moved and deleted, attributes, saving.
std::vector<TMember> DrawingEditMembers() {
  using O = aut::TAutoObject;
  return {
      Method("Create_Layer", 13, {In("name", kStr), In("colour", kI2), OutObj("Layer", "IQxLayer"), Out("ResultCode", kI2)},
             [](O&, TCall& c) {
               c.Out(2) = TVariant::Object(nullptr);
               NeedDrawing();
               const std::string full = ToKernel(c.Str(0), 255);
               ShortStr<8> name8;
               Str255 longName;
               // The length is counted after conversion to the kernel's text. Up to 8 characters
               // serve directly as the layer's name and no long name is stored. A longer one, such
               // as the 10 characters of Foundation, is kept as the long name, and LyrShortName
               // derives the short one.
               if (full.size() <= 8) {
                 name8 = full;
               } else {
                 longName = full;
                 if (!LyrShortName(longName, name8)) return void(c.Out(3) = TVariant::I2(2));
               }
               const int16_t check = LyrNameCheck(name8, longName);
               if (check != 0) return void(c.Out(3) = TVariant::I2(check));
               TLyrRec l;
               const int16_t added = LyrAddNew(-1, l);
               // Codes from LyrNameCheck are passed on unchanged, while those from LyrAddNew are
               // raised by 10: a 1 comes back as 11.
               if (added != 0) return void(c.Out(3) = TVariant::I2(int16_t(10 + added)));
               std::string padded(name8.view());
               // The name field is a fixed 8 characters filled up with blanks, so Walls is stored
               // with three blanks after it.
               padded.resize(8, ' ');
               std::copy(padded.begin(), padded.end(), l.name);
               l.color = c.I2(1);
               l.Visible = 1;
               l.onoff = 1;
               if (!PutLyr(l)) Fail(aut::E_FAIL, "hladinu nelze uložit");
               if (longName.len() > 0 && !LyrSetLongName(l.own, longName)) Fail(aut::E_FAIL, "dlouhé jméno hladiny nelze uložit");
               auto lo = std::make_shared<TQxLayer>();
               lo->address = l.own;
               c.Out(2) = TVariant::Object(lo);
               c.Out(3) = TVariant::I2(0);
             }),
      Method("Move_Entity", 14, {In("CADID", kStr), In("LayerName", kStr), In("copy", kBool), Out("newCADID", kStr)},
             [](O&, TCall& c) {
               c.Out(3) = TVariant::Str({});
               TEntRec e;
               // An unknown CADID, an empty name or an unknown layer ends the call with an empty
               // newCADID and no error. A layer that exists but may not be changed raises one.
               if (EntityFromCadid(c.Str(0), e) != 0) return;
               TLglAddr target;
               TLyrRec tl;
               const std::string lname = ToKernel(c.Str(1), 255);
               if (lname.empty() || !LyrFind(Str255(lname), target) || !GetLyr(target, tl)) return;
               if (!LyrIsUsable(tl)) Fail(aut::E_FAIL, "cílovou hladinu nelze měnit");
               // The new CADID starts from the client's text, and the parts that change are
               // replaced in it: the layer for a move, the layer and the entity number for a copy.
               TCADID id;
               id.SetText(c.Str(0));
               if (c.Bool(2)) {
                 // The target is made current before the copy is taken, and it stays the current
                 // layer after the call. Moving an entity leaves the current layer alone.
                 LyrSetCurrent(target, true);
                 TEntRec copy;
                 if (!EntCopy(e, copy, 1)) Fail(aut::E_FAIL, "entitu nelze zkopírovat");
                 // Clearing the index makes EntAssignCadid give the copy a number of its own in
                 // place of the source's. EntUpdate then stores it, and SetEntityNumber below puts
                 // it into the returned text.
                 copy.index = 0;
                 if (!EntAssignCadid(copy) || !EntUpdate(copy)) Fail(aut::E_FAIL, "kopii nelze uložit");
                 id.SetLayerPart(c.Str(1));
                 id.SetEntityNumber(copy.index);
               } else {
                 if (!EntMoveToLayer(e, target) || !EntUpdate(e)) Fail(aut::E_FAIL, "entitu nelze přesunout");
                 id.SetLayerPart(c.Str(1));
               }
               c.Out(3) = TVariant::Str(id.GetText());
             }),
      Method("Set_CurrentLayer", 15, {In("LayerName", kStr), Out("ResultCode", kI2)},
             [](O&, TCall& c) {
               NeedDrawing();
               TLglAddr at;
               bool lossy = false;
               // A name that cannot be converted without loss counts as not found. Searching with
               // replaced characters could hit a different layer.
               const std::string n = plat::Utf8ToOem(c.Str(0), &lossy);
               if (lossy || n.empty() || n.size() > 255 || !LyrFind(Str255(n), at)) return void(c.Out(1) = TVariant::I2(1));
               LyrSetCurrent(at, true);
               c.Out(1) = TVariant::I2(0);
             }),
      Method("Delete_Entity", 16, {In("CADID", kStr)},
             [](O&, TCall& c) {
               TEntRec e;
               // A CADID without an entity is ignored, so deleting twice does no harm; a failed
               // deletion raises an error.
               if (EntityFromCadid(c.Str(0), e) == 0 && !EntDelete(e)) Fail(aut::E_FAIL, "entitu nelze smazat");
             }),
      Method("Get_Attribute", 18, AtrGetParams(),
             [](O&, TCall& c) {
               NeedDrawing();
               ListGetAttribute(c, DwgFileAttrFirst(), 1);
             }),
      Method("Set_Attribute", 19, AtrSetParams(),
             [](O&, TCall& c) {
               NeedDrawing();
               // The ends are local copies here. The function captures them by reference and
               // writes them into the drawing after AtrAdd has changed them; without that step the
               // drawing would keep the old ends.
               TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
               ListSetAttribute(c, first, last, [&] { DwgSetFileAttrs(first, last); }, 1);
             }),
      Method("Delete_Attribute", 20, {In("AttrName", kStr), Out("ResultCode", kI2)},
             [](O&, TCall& c) {
               NeedDrawing();
               TLglAddr first = DwgFileAttrFirst(), last = DwgFileAttrLast();
               TAtrRec a;
               if (!AtrFind(first, ShortStr<kAtrNameLen>(ToKernel(c.Str(0), kAtrNameLen)), a))
                 return void(c.Out(1) = TVariant::I2(1));
               if (!AtrDelete(a, first, last)) Fail(aut::E_FAIL, "atribut nelze smazat");
               // AtrDelete adjusts the local ends, which matters when the first, the last or the
               // sole attribute goes. They have to be written back, or the drawing would still
               // point at the deleted record.
               DwgSetFileAttrs(first, last);
               c.Out(1) = TVariant::I2(0);
             }),
      Method("save", 21, {Out("ResultCode", kI2)},
             [](O&, TCall& c) {
               NeedDrawing();
               // Code 0 says that the save thread was started, not that the file is complete.
               c.Out(0) = TVariant::I2(StartSaveThread() == 0 ? 0 : 1);
             }),
  };
}

// Selections taken whole, symbol definitions, arrows and lines drawn, the view kind, the current layer.
std::vector<TMember> DrawingDrawMembers() {
  using O = aut::TAutoObject;
  return {
      Method("Get_SelEntities", 22, {In("SelSetNum", kI2), OutObj("selEntList", "IQxEntities")},
             [](O&, TCall& c) {
               const int16_t set = SelSetArg(c, 0);
               NeedDrawing();
               // Uses a scan of its own, so a running Get_NextSelEntity walk keeps its place. An
               // empty set gives an empty list, not a null object.
               auto list = std::make_shared<TQxEntities>();
               TEntScan scan;
               ScanInit(scan);
               ScanSetSelection(scan, set);
               for (TLglAddr at = ScanFirst(scan); !IsNil(at);) {
                 TEntRec e;
                 if (!EntGet(e, at)) break;
                 list->Add(Wrap(e));
                 at = ScanNext(e, scan);
               }
               c.Out(1) = TVariant::Object(list);
             }),
      Method("Create_SymbolDef", 23,
             {In("name", kStr), In("Catalog", kStr), In("EntCadids", kStrList), InObj("RefPoint", "IQxPoint"),
              In("DelEnts", kBool), OutObj("SymbolDef", "IQxSymbolDef"), Out("ResultCode", kI2)},
             [](O&, TCall& c) {
               c.Out(5) = TVariant::Object(nullptr);
               NeedDrawing();
               // The name names the definition (cut at its first ".") and the
               // symbol file; a name with a folder in it is refused.
               const std::string& name = c.Str(0);
               if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
                 Fail(aut::E_INVALIDARG, "jméno symbolu nesmí obsahovat složku");
               std::string symName = ToKernel(name, 63);
               // Cutting at the first dot turns door.sym into door. A name that begins with a dot
               // has nothing left and is refused below.
               if (const size_t dot = symName.find('.'); dot != std::string::npos) symName.resize(dot);
               if (symName.empty()) Fail(aut::E_INVALIDARG, "prázdné jméno symbolu");
               // The file lies in the drawings' folder.
               Str255 folder;
               GetPath(0, folder);
               // An existing file is never replaced: the call returns 2 before the selection or
               // the drawing is touched.
               if (plat::FileExists(folder.str() + name)) return void(c.Out(6) = TVariant::I2(2));
               std::vector<std::string> ids;
               const TVariant& list = c.Var(2);
               // The CADIDs come either as an array of strings or as an object with Count and
               // Item, such as the CADID list above. Any other value leaves ids empty.
               if (list.vt == aut::VT::StrArray) ids = list.list;
               else if (list.vt == aut::VT::Obj && list.obj) {
                 const int32_t n = list.obj->Get("Count").AsI4();
                 for (int32_t k = 0; k < n; ++k) ids.push_back(list.obj->Get("Item", {TVariant::I4(k)}).AsStr());
               }
               // Converted before set 15 is cleared, so a bad reference point ends the call with
               // the selection intact.
               const TVec3 ref = CmPointIn(c, 3, "RefPoint");
               // Set 15 is the working set that passes the entities to the scan, and whatever a
               // client had selected in it is lost. CADIDs that lead to no entity are skipped
               // without a message.
               SelSetClear(15);
               for (const std::string& id : ids) {
                 TEntRec e;
                 if (EntityFromCadid(id, e) == 0) SelSetAdd(15, e);
               }
               // Each later step runs only while code is still 0, so the first failure decides the
               // result: 3 when the definition cannot be made, 4 when its file cannot be written.
               // The client gets the definition object only after both have worked.
               int16_t code = 0;
               TSymRec sym{};
               TEntScan scan;
               ScanInit(scan);
               ScanSetSelection(scan, 15);
               if (!SymCreateFromScan(sym, scan, ref, ShortStr<63>(symName), c.Bool(4) ? 1 : 0, 0, 0, 0, 0)) code = 3;
               std::string file = name.size() > 4 ? name.substr(0, name.size() - 4) : name;
               if (code == 0 && SymWriteFile(Str255(folder.str() + file), sym) != 0) code = 4;
               if (code == 0) {
                 auto d = std::make_shared<TQxSymbolDef>();
                 d->address = sym.own;
                 c.Out(5) = TVariant::Object(d);
                 // The catalogue page gets the symbol's entry; a page that
                 // cannot take it does not fail the definition.
                 if (!c.Str(1).empty()) CopyAndAppend(Str255(c.Str(1)), Str255(folder.str() + file));
               }
               // Runs after codes 3 and 4 as well as after success, so that no entity stays
               // highlighted from the selection.
               HighlightClearAll(true, true);
               c.Out(6) = TVariant::I2(code);
             }),
      Method("Draw_Arrow", 17, {InObj("firstPnt", "IQxPoint"), InObj("secondPnt", "IQxPoint"), In("colour", kI2), Out("CADID", kStr)},
             [](O&, TCall& c) {
               c.Out(3) = TVariant::Str({});
               NeedDrawing();
               const TVec3 a = CmPointIn(c, 0, "firstPnt"), b = CmPointIn(c, 1, "secondPnt");
               TLyrRec cur;
               if (!GetCurrentLyr(cur) || !LyrIsUsable(cur)) Fail(aut::E_FAIL, "do aktuální hladiny nelze kreslit");
               // The length is measured in x and y alone. Two points that differ only in height,
               // such as (0, 0, 0) and (0, 0, 5), are refused.
               if (std::hypot(b.x - a.x, b.y - a.y) <= 0) Fail(aut::E_INVALIDARG, "šipka nemá délku");
               TEntRec e;
               if (!ViewArrowEntityAdd(a, b, c.I2(2), e)) Fail(aut::E_FAIL, "šipku nelze uložit");
               // Draws the stored arrow at once, without waiting for a redraw.
               DrawEnt(e, 1, 0);
               c.Out(3) = TVariant::Str(EntCadidText(e));
             }),
      Method("Draw_Line", 24, {InObj("firstPnt", "IQxPoint"), InObj("secondPnt", "IQxPoint"), In("colour", kI2), Out("CADID", kStr)},
             [](O&, TCall& c) {
               c.Out(3) = TVariant::Str({});
               NeedDrawing();
               const TVec3 a = CmPointIn(c, 0, "firstPnt"), b = CmPointIn(c, 1, "secondPnt");
               TEntRec e;
               EntInit(e, VXEntLn3);
               e.lin.pt1 = a;
               e.lin.pt2 = b;
               // A copy of the pen, so the colour chosen for this line does not change the
               // drawing's own pen. A colour outside 0 to 15, for example -1, keeps the pen's
               // colour.
               TLineAttr pen = Dwg()->pen;
               if (c.I2(2) >= 0 && c.I2(2) <= 15) pen.color = c.I2(2);
               TLyrRec cur;
               if (!GetCurrentLyr(cur) || !LyrIsUsable(cur)) Fail(aut::E_FAIL, "do aktuální hladiny nelze kreslit");
               if (!EntAdd(e, pen, cur.own)) Fail(aut::E_FAIL, "čáru nelze uložit");
               // EntAdd has already stored the line, but the CADID is assigned to the record in
               // memory afterwards. It needs the update to reach the drawing, where
               // EntityFromCadid can then find it.
               if (!EntAssignCadid(e) || !EntUpdate(e)) Fail(aut::E_FAIL, "čáře nelze dát CADID");
               c.Out(3) = TVariant::Str(EntCadidText(e));
             }),
      PropGet("DisplayMode", 25, {Ret(kI2)}, [](O&, TCall& c) { c.result = TVariant::I2(CurrentViewKind()); }),
      PropPut("DisplayMode", 25, {In("Value", kI2)},
              [](O&, TCall& c) {
                const int16_t m = c.I2(0);
                // Other values, 2 and 4 among them, are ignored without an error. A client can
                // read DisplayMode back to see whether the change took effect.
                if (m == 0 || m == 1 || m == 3 || (m >= 5 && m <= 8)) SetViewKind(m);
              }),
      Method("Get_CurrentLayerName", 26, {Ret(kStr)},
             [](O&, TCall& c) {
               TLyrRec l;
               // The length is given explicitly because the blank-filled name field has no
               // terminator. Without an open drawing the result is left unset.
               if (DrawingOpen() && GetCurrentLyr(l)) c.result = TVariant::Str(FromKernel(std::string_view(l.name, 8)));
             }),
  };
}

}  // namespace

// Members carry explicit numbers, so the order of the groups affects the listing and not the
// numbers: Draw_Arrow is 17 although it is listed after 23.
const TInterface& IfDrawing() {
  static const TInterface i{"IQxDrawing", "", nullptr,
                            Joined({DrawingSelectionMembers(), DrawingWalkMembers(), DrawingEditMembers(),
                                    DrawingDrawMembers()})};
  return i;
}
TQxDrawing::TQxDrawing() : TQxObject(IfDrawing(), ProgIdOf("QxDrawing")) {}

// The class is local to this file, so other code gets its drawing objects from here. Each call
// makes a new one with both walks unstarted.
TObj NewDrawingObject() { return std::make_shared<TQxDrawing>(); }

}  // namespace qx
