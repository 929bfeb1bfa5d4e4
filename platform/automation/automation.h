#pragma once
// The in-process automation layer: objects with named members and dispatch
// ids, variant arguments, errors with description and source, class
// factories by ProgID, the count of live objects made through them, and
// single-sink event connections.
//
// A class describes its interface once, as a table of members (name, dispid,
// kind, parameters with types and directions); the tables of all classes
// are the type library. Calls go through Invoke, which checks the argument
// count and coerces each argument to its declared type (ranges included)
// before the member's handler runs, so handlers see only well-typed values.
// Outside callers (the bus bridge) reach objects only through Invoke.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace aut {

// ---- Result codes --------------------------------------------------------------
constexpr int32_t S_OK = 0;
constexpr int32_t S_FALSE = 1;
constexpr int32_t E_UNEXPECTED = int32_t(0x8000FFFF);
constexpr int32_t E_NOTIMPL = int32_t(0x80004001);
constexpr int32_t E_NOINTERFACE = int32_t(0x80004002);
constexpr int32_t E_POINTER = int32_t(0x80004003);
constexpr int32_t E_FAIL = int32_t(0x80004005);
constexpr int32_t E_INVALIDARG = int32_t(0x80070057);
constexpr int32_t DISP_E_MEMBERNOTFOUND = int32_t(0x80020003);
constexpr int32_t DISP_E_TYPEMISMATCH = int32_t(0x80020005);
constexpr int32_t DISP_E_UNKNOWNNAME = int32_t(0x80020006);
constexpr int32_t DISP_E_OVERFLOW = int32_t(0x8002000A);
constexpr int32_t DISP_E_BADPARAMCOUNT = int32_t(0x8002000E);
constexpr int32_t CONNECT_E_NOCONNECTION = int32_t(0x80040200);
constexpr int32_t CONNECT_E_ADVISELIMIT = int32_t(0x80040201);
constexpr int32_t REGDB_E_CLASSNOTREG = int32_t(0x80040154);
// An object whose record is gone (deleted, or its place reused).
constexpr int32_t E_STALEOBJECT = int32_t(0x80040008);

// A failed call: the code, its description and the ProgID of the class that
// raised it (filled in by Invoke when empty).
class EAutoError : public std::runtime_error {
 public:
  EAutoError(int32_t code, const std::string& description, std::string source = {})
      : std::runtime_error(description), code_(code), source_(std::move(source)) {}
  int32_t Code() const { return code_; }
  const std::string& Source() const { return source_; }
  void SetSource(const std::string& s) { source_ = s; }

 private:
  int32_t code_;
  std::string source_;
};

class TAutoObject;
using TObj = std::shared_ptr<TAutoObject>;

// ---- Variants ----------------------------------------------------------------------
enum class VT : uint8_t { Empty, Null, Bool, I2, I4, U1, R8, Cy, Str, Obj, StrArray };
const char* VtName(VT vt);

// A value of a call. Texts are Unicode (UTF-8); VARIANT_BOOL true is -1.
struct TVariant {
  VT vt = VT::Empty;
  int64_t i = 0;   // Bool (0 / -1), I2, I4, U1, Cy (units of 1/10000)
  double r = 0;    // R8
  std::string s;   // Str
  TObj obj;        // Obj (may be nil: a nil reference)
  std::vector<std::string> list;  // StrArray

  static TVariant Bool(bool b) { TVariant v; v.vt = VT::Bool; v.i = b ? -1 : 0; return v; }
  static TVariant I2(int16_t x) { TVariant v; v.vt = VT::I2; v.i = x; return v; }
  static TVariant I4(int32_t x) { TVariant v; v.vt = VT::I4; v.i = x; return v; }
  static TVariant U1(uint8_t x) { TVariant v; v.vt = VT::U1; v.i = x; return v; }
  static TVariant R8(double x) { TVariant v; v.vt = VT::R8; v.r = x; return v; }
  static TVariant Cy(double x) { TVariant v; v.vt = VT::Cy; v.i = int64_t(x * 10000); return v; }
  static TVariant Str(std::string x) { TVariant v; v.vt = VT::Str; v.s = std::move(x); return v; }
  static TVariant Object(TObj o) { TVariant v; v.vt = VT::Obj; v.obj = std::move(o); return v; }
  static TVariant NullValue() { TVariant v; v.vt = VT::Null; return v; }

  // Conversions as a call's argument takes them; raise DISP_E_TYPEMISMATCH
  // (not a number, a text that is no number) or DISP_E_OVERFLOW (out of range).
  int16_t AsI2() const;
  int32_t AsI4() const;
  uint8_t AsU1() const;
  double AsR8() const;
  bool AsBool() const;
  std::string AsStr() const;
};

// ---- Members and interfaces --------------------------------------------------------
enum class TInvokeKind : uint8_t { Method = 1, Get = 2, Put = 4 };
enum class TDir : uint8_t { In, Out, InOut, RetVal };

// Declared parameter type; Variant takes any value, Obj an object of the
// named interface (or nil).
enum class TParamType : uint8_t { Bool, I2, I4, U1, R8, Str, Variant, Obj, StrList };

struct TParam {
  std::string name;
  TParamType type;
  TDir dir = TDir::In;
  std::string iface;  // for Obj: the interface the object must offer ("" any)
};

struct TCall;
using THandler = std::function<void(TAutoObject& self, TCall& call)>;

struct TMember {
  std::string name;
  int32_t dispid;
  TInvokeKind kind;
  std::vector<TParam> params;
  std::string help;
  THandler handler;
};

// An interface: its name, the interface it extends, help text and members.
struct TInterface {
  std::string name;
  std::string help;
  const TInterface* base = nullptr;
  std::vector<TMember> members;

  const TMember* Find(int32_t dispid, TInvokeKind kind) const;
  // The dispid of a member name (compared without case); -1... none: false.
  bool IdOfName(std::string_view name, int32_t& dispid) const;
  // Every member, the base's first.
  void Collect(std::vector<const TMember*>& out) const;
};

// The arguments of one call, in declaration order (the retval excluded);
// out parameters start as the caller passed them, or as the type's empty
// value. Handlers read inputs with the typed getters and set outputs.
struct TCall {
  std::vector<TVariant> args;
  TVariant result;
  const TMember* member = nullptr;

  int16_t I2(size_t n) const { return int16_t(args.at(n).i); }
  int32_t I4(size_t n) const { return int32_t(args.at(n).i); }
  uint8_t U1(size_t n) const { return uint8_t(args.at(n).i); }
  double R8(size_t n) const { return args.at(n).r; }
  bool Bool(size_t n) const { return args.at(n).i != 0; }
  const std::string& Str(size_t n) const { return args.at(n).s; }
  const TObj& Obj(size_t n) const { return args.at(n).obj; }
  const TVariant& Var(size_t n) const { return args.at(n); }
  TVariant& Out(size_t n) { return args.at(n); }
};

// ---- Objects -----------------------------------------------------------------------
class TAutoObject : public std::enable_shared_from_this<TAutoObject> {
 public:
  TAutoObject() = default;
  TAutoObject(const TAutoObject&) = delete;
  TAutoObject& operator=(const TAutoObject&) = delete;
  virtual ~TAutoObject();

  virtual const TInterface& Interface() const = 0;
  virtual const std::string& ProgId() const = 0;
  // True when the object offers the interface (its own or one it extends).
  bool Offers(std::string_view iface) const;

  // Calls a member: checks the argument count (trailing parameters may be
  // left out), coerces every argument, runs the handler inside the error
  // guard. Exceptions become EAutoError: E_UNEXPECTED unless they carry a
  // code; the source is the class's ProgID.
  TCall Invoke(int32_t dispid, TInvokeKind kind, const std::vector<TVariant>& args);
  // Invoke by member name.
  TCall Call(std::string_view name, TInvokeKind kind, const std::vector<TVariant>& args = {});
  TCall Call(std::string_view name, const std::vector<TVariant>& args = {}) {
    return Call(name, TInvokeKind::Method, args);
  }
  TVariant Get(std::string_view name, const std::vector<TVariant>& args = {}) {
    return Call(name, TInvokeKind::Get, args).result;
  }
  void Put(std::string_view name, const std::vector<TVariant>& args) { Call(name, TInvokeKind::Put, args); }

  // Made through a class factory: counted among the live objects.
  bool Counted() const { return counted_; }
  void MarkCounted();

 private:
  bool counted_ = false;
};

// Objects made through the factories and still alive.
int32_t LiveObjectCount();
// Told when the count falls back to 0 (the program started for a client
// then ends).
void SetLastReleaseHook(std::function<void()> hook);

// ---- Classes -----------------------------------------------------------------------
using TFactory = std::function<TObj()>;
struct TClassInfo {
  std::string progId;  // "Velmar32.QxPoint"
  std::string help;
  const TInterface* iface = nullptr;
  TFactory make;
  bool createOnly = true;  // not predeclared
};
void RegisterClass(TClassInfo info);
void UnregisterAllClasses();
const TClassInfo* FindClass(std::string_view progId);
std::vector<const TClassInfo*> AllClasses();
// A new object of a class, counted; REGDB_E_CLASSNOTREG when unknown.
TObj CreateObject(std::string_view progId);

// The description of an interface as text, one member a line:
//   "<dispid> <get|put|method> <name>(<dir> <type> <name>, ...)" .
std::string TypeInfoText(const TInterface& iface);

// ---- Events ------------------------------------------------------------------------
// A client's event sink: told each event by name and dispid with its
// arguments. Failures of the sink are the sink's own (they are dropped).
class IEventSink {
 public:
  virtual ~IEventSink() = default;
  virtual void OnEvent(int32_t dispid, const std::string& name, const std::vector<TVariant>& args) = 0;
};

// One connection point of the single-sink kind: Advise a second time while
// connected is refused with CONNECT_E_ADVISELIMIT; Unadvise with a wrong
// cookie with CONNECT_E_NOCONNECTION.
class TConnectionPoint {
 public:
  int32_t Advise(std::shared_ptr<IEventSink> sink);  // the cookie
  void Unadvise(int32_t cookie);
  std::shared_ptr<IEventSink> Sink() const { return sink_; }
  std::function<void(std::shared_ptr<IEventSink>)> onChange;

 private:
  std::shared_ptr<IEventSink> sink_;
  int32_t cookie_ = 0;
  static inline int32_t next_ = 0;
};

// Helpers for handlers.
[[noreturn]] void Fail(int32_t code, const std::string& description);
// The object argument as the class T (nil: E_POINTER naming what was asked
// for; another class: DISP_E_TYPEMISMATCH).
template <class T>
T& ObjAs(const TObj& o, const char* what) {
  if (!o) Fail(E_POINTER, std::string("chybí objekt: ") + what);
  T* t = dynamic_cast<T*>(o.get());
  if (!t) Fail(DISP_E_TYPEMISMATCH, std::string("objekt nenabízí ") + what);
  return *t;
}

}  // namespace aut
