// Value objects (point, 4D vector, matrix, point vector, point matrix), the
// length conversion, kernel texts and the member-table builders.
#include "kernel/base/measures.h"
#include "automation/qxobjects.h"
#include "platform/text/codepage.h"

namespace qx {

using aut::Fail;

// The three builders differ in the invoke kind they set. A property's get and put share name and
// id, so the kind is what separates the two table entries. Only methods carry a help text here.
TMember Method(const char* name, int32_t id, std::vector<TParam> params, aut::THandler h, const char* help) {
  return TMember{name, id, TInvokeKind::Method, std::move(params), help, std::move(h)};
}
TMember PropGet(const char* name, int32_t id, std::vector<TParam> params, aut::THandler h) {
  return TMember{name, id, TInvokeKind::Get, std::move(params), {}, std::move(h)};
}
TMember PropPut(const char* name, int32_t id, std::vector<TParam> params, aut::THandler h) {
  return TMember{name, id, TInvokeKind::Put, std::move(params), {}, std::move(h)};
}

// Joins library name and class with a dot, so "QxPoint" gives kLib followed by ".QxPoint".
// Registration and object constructors both go through here, which keeps the two spellings
// identical.
std::string ProgIdOf(std::string_view className) { return std::string(kLib) + "." + std::string(className); }

// ---- Texts -----------------------------------------------------------------------------

std::string FromKernel(std::string_view oem) { return plat::OemToUtf8(oem); }
std::string FromKernel(PCStr s) { return plat::OemToUtf8(StrView(s)); }

// The cap counts bytes of the converted text, not of the UTF-8 input. Longer text is cut without
// an error, while a character the code page lacks raises one.
std::string ToKernel(std::string_view utf8, size_t cap) {
  bool lossy = false;
  std::string t = plat::Utf8ToOem(utf8, &lossy);
  // Tested before the cut, so an unsupported character fails the call even when it lies beyond the
  // cap.
  if (lossy) Fail(aut::E_INVALIDARG, "text obsahuje znaky, které kódová stránka výkresu neumí");
  if (t.size() > cap) t.resize(cap);
  return t;
}
// The cap must not be negative: the cast to size_t would turn -1 into a huge limit and nothing
// would be cut.
void ToKernel(std::string_view utf8, PStr s, int cap) { StrFromView(s, cap, ToKernel(utf8, size_t(cap))); }

// ---- Lengths -------------------------------------------------------------------------------

double TMeasureConv::Factor() { return double(kMmPerUnit); }
// Converts in double and rounds to float once per coordinate at the end. The vector is changed in
// place, so calling this twice scales it twice.
void TMeasureConv::VecToClient(TVec3& p) {
  double v[3] = {p.x, p.y, p.z};
  for (double& x : v) ToClient(x);
  p = {float(v[0]), float(v[1]), float(v[2])};
}
void TMeasureConv::VecToInternal(TVec3& p) {
  ToInternal(p.x);
  ToInternal(p.y);
  ToInternal(p.z);
}

// ---- Value objects ------------------------------------------------------------------------

int SlotIndex(int16_t index) {
  // Clients count from 1, the arrays from 0: index 4 gives slot 3, while 0 and 5 fail. The callers
  // use the result as an array subscript unchecked, so they rely on Fail not returning.
  if (index < 1 || index > 4) Fail(aut::E_INVALIDARG, "index mimo 1 až 4: " + std::to_string(index));
  return index - 1;
}

namespace {
// Builds one half of a coordinate property, the put or the get, with the slot number captured in
// the handler. Values travel as double but are narrowed to float when put, so 0.1 reads back as
// the nearest float. No length conversion happens here.
template <class T, int N>
TMember Coord(const char* name, int32_t id, int slot, bool put) {
  if (put)
    return PropPut(name, id, {In("Value", kR8)},
                   [slot](aut::TAutoObject& o, TCall& c) { Self<T>(o).v[slot] = float(c.R8(0)); });
  return PropGet(name, id, {Ret(kR8)},
                 [slot](aut::TAutoObject& o, TCall& c) { c.result = TVariant::R8(Self<T>(o).v[slot]); });
}
}  // namespace

// The table is built on the first call and lives until the program ends, so the address handed out
// stays valid for objects and for class registration. The other interface functions work the same
// way.
const TInterface& IfPoint() {
  static const TInterface i{"IQxPoint", "trojrozměrný vektor hodnot double", nullptr,
                            {Coord<TQxPoint, 3>("x", 1, 0, false), Coord<TQxPoint, 3>("x", 1, 0, true),
                             Coord<TQxPoint, 3>("y", 2, 1, false), Coord<TQxPoint, 3>("y", 2, 1, true),
                             Coord<TQxPoint, 3>("z", 3, 2, false), Coord<TQxPoint, 3>("z", 3, 2, true)}};
  return i;
}

const TInterface& IfVec4() {
  static const TInterface i{"IQxVec4", "čtyřrozměrný vektor hodnot double", nullptr,
                            {Coord<TQxVec4, 4>("x", 1, 0, false), Coord<TQxVec4, 4>("x", 1, 0, true),
                             Coord<TQxVec4, 4>("y", 2, 1, false), Coord<TQxVec4, 4>("y", 2, 1, true),
                             Coord<TQxVec4, 4>("z", 3, 2, false), Coord<TQxVec4, 4>("z", 3, 2, true),
                             Coord<TQxVec4, 4>("w", 4, 3, false), Coord<TQxVec4, 4>("w", 4, 3, true)}};
  return i;
}

TQxPoint::TQxPoint() : TQxObject(IfPoint(), ProgIdOf("QxPoint")) {}
TQxVec4::TQxVec4() : TQxObject(IfVec4(), ProgIdOf("QxVec4")) {}

const TInterface& IfMat4x4() {
  static const TInterface i{
      "IQxMat4x4", "matice 4×4 hodnot double", nullptr,
      {PropGet("VecComp", 5, {In("Index", kI2), Ret(kObj, "IQxVec4")},
               [](aut::TAutoObject& o, TCall& c) {
                 const int r = SlotIndex(c.I2(0));
                 // The client gets a new vector filled with copies. Changing its x afterwards
                 // leaves the matrix alone until the vector is put back through VecComp.
                 auto v = std::make_shared<TQxVec4>();
                 double x[4];
                 // Rows lie one after another in the 16 elements: index 4 gives r = 3 and reads
                 // m[12] to m[15]. The conversion below touches the first three of these, leaving
                 // the w component as stored.
                 for (int k = 0; k < 4; ++k) x[k] = Self<TQxMat4x4>(o).m[r * 4 + k];
                 // The translation row shows in centimetres.
                 if (r == 3)
                   for (int k = 0; k < 3; ++k) TMeasureConv::ToClient(x[k]);
                 for (int k = 0; k < 4; ++k) v->v[k] = float(x[k]);
                 c.result = TVariant::Object(v);
               }),
       PropPut("VecComp", 5, {In("Index", kI2), InObj("Value", "IQxVec4")},
               [](aut::TAutoObject& o, TCall& c) {
                 const int r = SlotIndex(c.I2(0));
                 const TObj& v = c.Obj(1);
                 if (!v) Fail(aut::E_POINTER, "chybí vektor");
                 static const char* names[4] = {"x", "y", "z", "w"};
                 // The components are read by property name rather than through a cast to TQxVec4,
                 // so the object only has to answer to x, y, z and w. Index 2 fills m[4] to m[7].
                 for (int k = 0; k < 4; ++k) Self<TQxMat4x4>(o).m[r * 4 + k] = float(v->Get(names[k]).AsR8());
               })}};
  return i;
}
TQxMat4x4::TQxMat4x4() : TQxObject(IfMat4x4(), ProgIdOf("QxMat4x4")) {}

const TInterface& IfPointVec() {
  static const TInterface i{"IQxPointVec", "čtyřrozměrný vektor bodů o třech souřadnicích", nullptr,
                            {Method("Get_Point", 5, {In("Index", kI2), OutObj("PointObj", "IQxPoint")},
                                    [](aut::TAutoObject& o, TCall& c) {
                                      const int k = SlotIndex(c.I2(0));
                                      // Builds a new point from the stored coordinates, so an edit
                                      // to it reaches the vector only through Set_Point.
                                      c.Out(1) = TVariant::Object(PointToObject(Self<TQxPointVec>(o).p[k]));
                                    }),
                             Method("Set_Point", 6, {In("Index", kI2), InObj("PointObj", "IQxPoint")},
                                    [](aut::TAutoObject& o, TCall& c) {
                                      const int k = SlotIndex(c.I2(0));
                                      Self<TQxPointVec>(o).p[k] = PointFromObject(c.Obj(1));
                                    })}};
  return i;
}
TQxPointVec::TQxPointVec() : TQxObject(IfPointVec(), ProgIdOf("QxPointVec")) {}

const TInterface& IfPointMat() {
  static const TInterface i{"IQxPointMat", "matice 4×4 bodů o třech souřadnicích", nullptr,
                            {Method("Get_PointVec", 1, {In("Index", kI2), OutObj("PointVecObj", "IQxPointVec")},
                                    [](aut::TAutoObject& o, TCall& c) {
                                      const int k = SlotIndex(c.I2(0));
                                      // Hands out the stored row object itself, unlike Get_Point,
                                      // which builds a new one. A point set in that row therefore
                                      // changes this matrix too.
                                      c.Out(1) = TVariant::Object(Self<TQxPointMat>(o).rows[k]);
                                    }),
                             Method("Set_PointVec", 2, {In("Index", kI2), InObj("PointVecObj", "IQxPointVec")},
                                    [](aut::TAutoObject& o, TCall& c) {
                                      const int k = SlotIndex(c.I2(0));
                                      // Keeps a reference to the caller's row instead of copying
                                      // its points. The same row set at two indexes is shared by
                                      // both.
                                      Self<TQxPointMat>(o).rows[k] = c.Obj(1);
                                    })}};
  return i;
}
TQxPointMat::TQxPointMat() : TQxObject(IfPointMat(), ProgIdOf("QxPointMat")) {}

// Copies the coordinates as they are; a caller that wants client units has to run VecToClient
// first.
TObj PointToObject(const TVec3& p) {
  auto o = std::make_shared<TQxPoint>();
  o->v[0] = p.x, o->v[1] = p.y, o->v[2] = p.z;
  return o;
}

TVec3 PointFromObject(const TObj& o) {
  // The null test has to come first, since the next line already calls through the pointer.
  // MatrixFromObject keeps the same order.
  if (!o) Fail(aut::E_POINTER, "chybí bod");
  // The type is checked by interface name, not by C++ class, and the coordinates are then read
  // through the properties. Doubles from the client are narrowed to float.
  if (!o->Offers("IQxPoint")) Fail(aut::DISP_E_TYPEMISMATCH, "objekt není bod");
  return TVec3{float(o->Get("x").AsR8()), float(o->Get("y").AsR8()), float(o->Get("z").AsR8())};
}

TObj MatrixToObject(const TMat4& m) {
  auto o = std::make_shared<TQxMat4x4>();
  for (int k = 0; k < 16; ++k) o->m[k] = m.m[k];
  return o;
}

TMat4 MatrixFromObject(const TObj& o) {
  if (!o) Fail(aut::E_POINTER, "chybí matice");
  if (!o->Offers("IQxMat4x4")) Fail(aut::DISP_E_TYPEMISMATCH, "objekt není matice");
  TMat4 m{};
  static const char* names[4] = {"x", "y", "z", "w"};
  for (int r = 0; r < 4; ++r) {
    // Goes through the VecComp property, whose index starts at 1, hence r + 1. Each pass receives
    // a separate four-component row object.
    TObj v = o->Get("VecComp", {TVariant::I2(int16_t(r + 1))}).obj;
    if (!v) Fail(aut::E_POINTER, "chybí řádek matice");
    for (int k = 0; k < 4; ++k) m.m[r * 4 + k] = float(v->Get(names[k]).AsR8());
  }
  return m;
}

// Expects 16 points stored row by row; fewer would be read past the end. Element 6 lands in the
// second row as its third point, because 1 * 4 + 2 = 6.
TObj PointGridToObject(const TVec3* grid16) {
  auto o = std::make_shared<TQxPointMat>();
  for (int r = 0; r < 4; ++r) {
    // Each row needs its own object: the matrix stores pointers, so one reused row would show the
    // last four points in all rows.
    auto row = std::make_shared<TQxPointVec>();
    for (int k = 0; k < 4; ++k) row->p[k] = grid16[r * 4 + k];
    o->rows[r] = row;
  }
  return o;
}

}  // namespace qx
