#pragma once
// The program's automation classes ("Velmar32.<Class>") over the in-process
// automation layer: shared pieces of the value, record and drawing objects.
//
// Record objects (entity, layer, symbol definition, attribute) hold only the
// logical address of their record and read it afresh on every call. An
// entity object also remembers the CADID number and layer its record had
// when it was handed out: a record that no longer reads, or reads with
// another CADID or layer (deleted, its place reused), fails the call with
// E_STALEOBJECT instead of touching whatever lies there now. An object with
// the nil address (one a client created itself) answers with cleared
// outputs and changes nothing.

#include <string>
#include <string_view>

#include "kernel/database/records.h"
#include "platform/automation/automation.h"

namespace qx {

using aut::TCall;
using aut::TDir;
using aut::TInterface;
using aut::TInvokeKind;
using aut::TMember;
using aut::TObj;
using aut::TParam;
using aut::TParamType;
using aut::TVariant;

// ---- Building member tables --------------------------------------------------------
inline TParam In(const char* n, TParamType t) { return {n, t, TDir::In, {}}; }
inline TParam Out(const char* n, TParamType t) { return {n, t, TDir::Out, {}}; }
inline TParam InObj(const char* n, const char* iface) { return {n, TParamType::Obj, TDir::In, iface}; }
inline TParam OutObj(const char* n, const char* iface) { return {n, TParamType::Obj, TDir::Out, iface}; }
inline TParam Ret(TParamType t, const char* iface = "") { return {"retval", t, TDir::RetVal, iface}; }
constexpr TParamType kBool = TParamType::Bool, kI2 = TParamType::I2, kI4 = TParamType::I4,
                     kU1 = TParamType::U1, kR8 = TParamType::R8, kStr = TParamType::Str,
                     kVar = TParamType::Variant, kObj = TParamType::Obj, kStrList = TParamType::StrList;

TMember Method(const char* name, int32_t id, std::vector<TParam> params, aut::THandler h, const char* help = "");
TMember PropGet(const char* name, int32_t id, std::vector<TParam> params, aut::THandler h);
TMember PropPut(const char* name, int32_t id, std::vector<TParam> params, aut::THandler h);

constexpr const char* kLib = "Velmar32";
std::string ProgIdOf(std::string_view className);  // "Velmar32." + class

// ---- Objects -----------------------------------------------------------------------
class TQxObject : public aut::TAutoObject {
 public:
  TQxObject(const TInterface& iface, std::string progId) : iface_(iface), progId_(std::move(progId)) {}
  const TInterface& Interface() const override { return iface_; }
  const std::string& ProgId() const override { return progId_; }

 private:
  const TInterface& iface_;
  std::string progId_;
};

template <class T>
T& Self(aut::TAutoObject& o) {
  return static_cast<T&>(o);
}

// ---- Texts ---------------------------------------------------------------------------
// Kernel texts (the drawing's OEM code page) to Unicode and back; a text
// with letters the code page cannot hold is refused (E_INVALIDARG), it is
// never stored changed.
std::string FromKernel(std::string_view oem);
std::string FromKernel(PCStr s);
std::string ToKernel(std::string_view utf8, size_t cap);
void ToKernel(std::string_view utf8, PStr s, int cap);

// ---- Lengths --------------------------------------------------------------------------
// Between internal units (1/32 inch) and centimetres through the kernel's
// single-precision millimetres per unit.
struct TMeasureConv {
  static double Factor();
  static void ToClient(double& v) { v = v * Factor() / 10.0; }
  static void VecToClient(TVec3& p);
  static void ToInternal(float& v) { v = float(double(v) * 10.0 / Factor()); }
  static void VecToInternal(TVec3& p);
};

// ---- Value objects --------------------------------------------------------------------
class TQxPoint : public TQxObject {
 public:
  TQxPoint();
  float v[3] = {};
};
class TQxVec4 : public TQxObject {
 public:
  TQxVec4();
  float v[4] = {};
};
class TQxMat4x4 : public TQxObject {
 public:
  TQxMat4x4();
  float m[16] = {};
};
class TQxPointVec : public TQxObject {
 public:
  TQxPointVec();
  TVec3 p[4] = {};
};
class TQxPointMat : public TQxObject {
 public:
  TQxPointMat();
  TObj rows[4];
};
TObj PointToObject(const TVec3& p);
// Read through the object's own IQxPoint members; nil raises E_POINTER.
TVec3 PointFromObject(const TObj& o);
TObj MatrixToObject(const TMat4& m);
TMat4 MatrixFromObject(const TObj& o);
TObj PointGridToObject(const TVec3* grid16);
// An index 1..4 of the value objects; anything else E_INVALIDARG.
int SlotIndex(int16_t index);

// ---- CADIDs ----------------------------------------------------------------------------
class TCADID {
 public:
  std::string GetText() const { return text_; }
  void SetText(std::string t) { text_ = std::move(t); }
  std::string DrawingPart() const;
  std::string LayerPart() const;
  // -1 with fewer than two ":"; a number part that is no integer raises
  // DISP_E_TYPEMISMATCH.
  int32_t EntityNumber() const;
  void Split(std::string& drawing, std::string& layer, int32_t& number) const;
  void SetLayerPart(const std::string& layer);
  void SetEntityNumber(int32_t n);

 private:
  std::string text_;
};

// The entity's CADID text (Unicode): empty without a readable layer or for
// a layer shown as "INVALID*".
std::string EntCadidText(const TEntRec& e);
// 0 found (e filled), 1 empty text, 2 other drawing, 3 no such layer, 4 no
// such entity.
int16_t EntityFromCadid(const std::string& cadid, TEntRec& e);

// ---- Entity objects --------------------------------------------------------------------
class TQxEntity : public TQxObject {
 public:
  TQxEntity(const TInterface& iface, std::string progId) : TQxObject(iface, std::move(progId)) {}
  void Bind(const TEntRec& e, std::string cadid);
  void Clear();
  const std::string& Cadid() const { return cadid_; }
  const TLglAddr& Address() const { return addr_; }
  bool Bound() const { return !IsNil(addr_); }
  // Reads the record: false for the nil address (outputs stay cleared);
  // E_STALEOBJECT when the record is gone or another entity's now.
  bool Read(TEntRec& e) const;
  // Writes a changed copy back. A coordinate of implausible magnitude or a
  // layer that cannot take the change fails the call (nothing is stored).
  void Write(TEntRec& e) const;

 private:
  std::string cadid_;
  TLglAddr addr_ = {0, 0};
  int32_t index_ = 0;
  TLglAddr layer_ = {0, 0};
};

// A new object of the class for the record's kind, as its own interface.
TObj WrapEntity(const TEntRec& e, const std::string& cadid);
TObj WrapEntityAs(const TEntRec& e, const std::string& cadid, std::string_view className);
// The plain entity object (IQxEntity) for the record.
TObj WrapPlainEntity(const TEntRec& e, const std::string& cadid);
// Every typed entity class: its name and interface.
struct TEntityClass {
  const char* className;
  const TInterface* iface;
};
std::vector<TEntityClass> EntityClasses();

// ---- Interfaces by name -------------------------------------------------------------
const TInterface& IfEntity();
const TInterface& IfPoint();
const TInterface& IfVec4();
const TInterface& IfMat4x4();
const TInterface& IfPointVec();
const TInterface& IfPointMat();
const TInterface& IfEntities();
const TInterface& IfAttrib();
const TInterface& IfCadids();
const TInterface& IfSymbolDef();
const TInterface& IfLayer();
const TInterface& IfDrawing();
const TInterface& IfApplication();
const TInterface& IfServer();
const TInterface& IfServerEvents();
const TInterface& IfPolylineVertex();

// ---- Lists, attributes, symbol definitions, layers ---------------------------------------
class TQxEntities : public TQxObject {
 public:
  TQxEntities();
  std::vector<TObj> items;
  int32_t enumPos = 0;
  void Add(TObj o);  // E_INVALIDARG past 32,767 entries
};
TObj NewEntities();  // through the factory: counted

class TQxCadids : public TQxObject {
 public:
  TQxCadids();
  std::vector<std::string> items;
};

class TQxAttrib : public TQxObject {
 public:
  TQxAttrib();
  TLglAddr address = {0, 0};
};

class TQxSymbolDef : public TQxObject {
 public:
  TQxSymbolDef();
  TLglAddr address = {0, 0};
};

class TQxLayer : public TQxObject {
 public:
  TQxLayer();
  TLglAddr address = {0, 0};
};

class TQxPolylineVertex : public TQxObject {
 public:
  TQxPolylineVertex();
  TLglAddr own = {0, 0}, first = {0, 0}, last = {0, 0};
};

// Attribute access on a list (entity, drawing, symbol definition): the
// members' handlers share it.
struct TAtrList {
  TLglAddr* first;
  TLglAddr* last;
};
// Fills outputs 1..13 of a Get_Attribute call from the attribute record.
void AtrToOutputs(const TAtrRec& a, TCall& c, size_t firstOut);
// Sets the record from the inputs at firstIn (typ, visible, state, pos,
// txtcolour, txtsize, txtang, txtslant, txtaspect, value1..3).
void AtrFromInputs(TAtrRec& a, const TCall& c, size_t firstIn);
std::vector<TParam> AtrGetParams();
std::vector<TParam> AtrSetParams();

// The class table: every class of the type library registered with the
// automation layer (also the entity classes, whose objects clients may
// create with the nil address).
void RegisterVelmarClasses();

}  // namespace qx
