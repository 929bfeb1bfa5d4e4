// The in-process automation layer: variants, member tables, Invoke with its
// argument checks, class factories, the live-object count and connections.
#include "platform/automation/automation.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "platform/text/codepage.h"

namespace aut {

namespace {
// Runs calls on in-process objects by member name or dispatch id. CreateObject makes an object
// through its registered factory and counts it; Call turns a name into an id, and Invoke looks the
// member up in the interface table, brings each argument to its declared type and runs the handler
// on the result. Failures travel as EAutoError: Fail throws one without a source, and Invoke adds
// the ProgID on the way out. The class list, the live count and the last-release hook are shared
// by the whole process; the count rises in MarkCounted and falls in the destructor, which calls
// the hook at zero.
int32_t gLive = 0;
std::function<void()> gLastRelease;
// A local static is built at first use, so classes can be registered even while other files'
// globals are still being constructed.
std::vector<TClassInfo>& Classes() {
  static std::vector<TClassInfo> c;
  return c;
}
// Folds byte by byte and only ASCII letters: an accented UTF-8 letter matches only in the same
// case.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    x = char(plat::CharUpper(plat::kAsciiCase, uint8_t(x)));
    y = char(plat::CharUpper(plat::kAsciiCase, uint8_t(y)));
    if (x != y) return false;
  }
  return true;
}
}  // namespace

void Fail(int32_t code, const std::string& description) { throw EAutoError(code, description); }

const char* VtName(VT vt) {
  switch (vt) {
    case VT::Empty: return "empty";
    case VT::Null: return "null";
    case VT::Bool: return "bool";
    case VT::I2: return "short";
    case VT::I4: return "long";
    case VT::U1: return "byte";
    case VT::R8: return "double";
    case VT::Cy: return "currency";
    case VT::Str: return "string";
    case VT::Obj: return "object";
    case VT::StrArray: return "string array";
  }
  return "?";
}

// ---- Variant conversions ---------------------------------------------------------

namespace {
// The common path of the integer getters: every source type becomes an int64 first, then the
// target's range is checked. Empty counts as 0; Null, objects and string arrays are a type
// mismatch.
int64_t WholeNumber(const TVariant& v, int64_t lo, int64_t hi) {
  int64_t n = 0;
  switch (v.vt) {
    case VT::Empty: n = 0; break;
    case VT::Bool: case VT::I2: case VT::I4: case VT::U1: n = v.i; break;
    // Currency is held in units of 1/10000 and halves round away from zero: 25000 is 2.5 and gives
    // 3.
    case VT::Cy: n = int64_t(std::llround(double(v.i) / 10000.0)); break;
    case VT::R8: {
      if (!std::isfinite(v.r)) Fail(DISP_E_OVERFLOW, "číslo mimo rozsah");
      // Rounds before the range check, so for a byte 255.4 passes as 255 while 255.6 becomes 256
      // and overflows. The check must precede the cast, since casting a double that int64 can't
      // hold is undefined.
      const double r = std::nearbyint(v.r);
      if (r < double(lo) || r > double(hi)) Fail(DISP_E_OVERFLOW, "číslo mimo rozsah");
      n = int64_t(r);
      break;
    }
    case VT::Str: {
      const std::string t = v.s;
      char* end = nullptr;
      // strtoll sets errno only on failure, so a value left by an earlier call would make a good
      // number look bad. The end pointer must reach the terminator: "12" passes, "12x" and "1.5"
      // do not.
      errno = 0;
      const long long x = std::strtoll(t.c_str(), &end, 10);
      if (t.empty() || errno != 0 || !end || *end != 0) Fail(DISP_E_TYPEMISMATCH, "text není celé číslo");
      n = x;
      break;
    }
    default: Fail(DISP_E_TYPEMISMATCH, std::string("hodnota typu ") + VtName(v.vt) + " není číslo");
  }
  if (n < lo || n > hi) Fail(DISP_E_OVERFLOW, "číslo mimo rozsah");
  return n;
}
}  // namespace

int16_t TVariant::AsI2() const { return int16_t(WholeNumber(*this, -32768, 32767)); }
int32_t TVariant::AsI4() const {
  return int32_t(WholeNumber(*this, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
uint8_t TVariant::AsU1() const { return uint8_t(WholeNumber(*this, 0, 255)); }
bool TVariant::AsBool() const {
  // Tested directly, because rounding in WholeNumber would turn 0.4 into false.
  if (vt == VT::R8) return r != 0;
  return WholeNumber(*this, std::numeric_limits<int64_t>::min() / 2, std::numeric_limits<int64_t>::max() / 2) != 0;
}
double TVariant::AsR8() const {
  switch (vt) {
    case VT::Empty: return 0;
    case VT::Bool: case VT::I2: case VT::I4: case VT::U1: return double(i);
    case VT::Cy: return double(i) / 10000.0;
    case VT::R8: return r;
    case VT::Str: {
      // The point as decimal separator, whatever the locale; a comma too.
      std::string t = s;
      for (char& c : t)
        if (c == ',') c = '.';
      std::istringstream in(t);
      in.imbue(std::locale::classic());
      double x = 0;
      in >> x;
      // Reading must stop exactly at the end of the text: "1,5" gives 1.5, but "1.234,5" has two
      // points after the replacement and is refused.
      if (t.empty() || in.fail() || !in.eof()) Fail(DISP_E_TYPEMISMATCH, "text není číslo");
      return x;
    }
    default: Fail(DISP_E_TYPEMISMATCH, std::string("hodnota typu ") + VtName(vt) + " není číslo");
  }
}
std::string TVariant::AsStr() const {
  switch (vt) {
    case VT::Empty: return {};
    case VT::Str: return s;
    case VT::Bool: return i ? "-1" : "0";
    case VT::I2: case VT::I4: case VT::U1: return std::to_string(i);
    case VT::R8: case VT::Cy: {
      std::ostringstream o;
      o.imbue(std::locale::classic());
      // Fifteen significant digits hide binary noise, so 0.1 prints as "0.1"; the classic locale
      // keeps the point. A currency of 12345 units prints as "1.2345".
      o.precision(15);
      o << AsR8();
      return o.str();
    }
    default: Fail(DISP_E_TYPEMISMATCH, std::string("hodnota typu ") + VtName(vt) + " není text");
  }
}

// ---- Interfaces --------------------------------------------------------------------

const TMember* TInterface::Find(int32_t dispid, TInvokeKind kind) const {
  // Own members are searched before the base's, so a member with the same dispid and kind replaces
  // the inherited one. The kind must match too, as a property's get and put can share a dispid.
  for (const TMember& m : members)
    if (m.dispid == dispid && m.kind == kind) return &m;
  return base ? base->Find(dispid, kind) : nullptr;
}

bool TInterface::IdOfName(std::string_view name, int32_t& dispid) const {
  for (const TMember& m : members)
    if (SameText(m.name, name)) {
      dispid = m.dispid;
      return true;
    }
  return base && base->IdOfName(name, dispid);
}

void TInterface::Collect(std::vector<const TMember*>& out) const {
  // The pointers lead into the interfaces' member vectors and hold only while those tables stay
  // unchanged.
  if (base) base->Collect(out);
  for (const TMember& m : members) out.push_back(&m);
}

// ---- Objects -----------------------------------------------------------------------

TAutoObject::~TAutoObject() {
  // Runs after the derived part is destroyed, so the hook can't use the object. Objects that were
  // never counted leave the count alone.
  if (counted_ && --gLive == 0 && gLastRelease) gLastRelease();
}

void TAutoObject::MarkCounted() {
  // Counting twice would leave the total one too high, as the destructor subtracts only once, and
  // the hook would then never be called.
  if (counted_) return;
  counted_ = true;
  ++gLive;
}

bool TAutoObject::Offers(std::string_view iface) const {
  for (const TInterface* i = &Interface(); i; i = i->base)
    if (SameText(i->name, iface)) return true;
  return false;
}

namespace {
// Gives the handler a value whose variant type matches the declaration, which the unchecked
// getters of TCall rely on. Raises a type mismatch or overflow when the value doesn't fit.
TVariant Coerce(const TVariant& v, const TParam& p) {
  switch (p.type) {
    case TParamType::Bool: return TVariant::Bool(v.AsBool());
    case TParamType::I2: return TVariant::I2(v.AsI2());
    case TParamType::I4: return TVariant::I4(v.AsI4());
    case TParamType::U1: return TVariant::U1(v.AsU1());
    case TParamType::R8: return TVariant::R8(v.AsR8());
    case TParamType::Str: return TVariant::Str(v.AsStr());
    case TParamType::Variant: return v;
    case TParamType::Obj: {
      if (v.vt == VT::Empty || v.vt == VT::Null) return TVariant::Object(nullptr);
      if (v.vt != VT::Obj) Fail(DISP_E_TYPEMISMATCH, "parametr " + p.name + " čeká objekt");
      if (v.obj && !p.iface.empty() && !v.obj->Offers(p.iface))
        Fail(DISP_E_TYPEMISMATCH, "parametr " + p.name + " čeká objekt " + p.iface);
      return v;
    }
    case TParamType::StrList: {
      // An object or Empty passes unchanged, so a handler with a StrList parameter must look at
      // the variant's type before using the list.
      if (v.vt == VT::StrArray || v.vt == VT::Obj || v.vt == VT::Empty) return v;
      Fail(DISP_E_TYPEMISMATCH, "parametr " + p.name + " čeká seznam textů");
    }
  }
  return v;
}

// Variant and StrList have no typed empty value and start as an Empty variant.
TVariant EmptyOf(const TParam& p) {
  switch (p.type) {
    case TParamType::Bool: return TVariant::Bool(false);
    case TParamType::I2: return TVariant::I2(0);
    case TParamType::I4: return TVariant::I4(0);
    case TParamType::U1: return TVariant::U1(0);
    case TParamType::R8: return TVariant::R8(0);
    case TParamType::Str: return TVariant::Str({});
    case TParamType::Obj: return TVariant::Object(nullptr);
    default: return {};
  }
}
}  // namespace

TCall TAutoObject::Invoke(int32_t dispid, TInvokeKind kind, const std::vector<TVariant>& args) {
  const TMember* m = Interface().Find(dispid, kind);
  if (!m) throw EAutoError(DISP_E_MEMBERNOTFOUND, "neznámý člen " + std::to_string(dispid), ProgId());
  TCall call;
  call.member = m;
  // The return value is no argument of the caller: with two inputs and a retval, at most two
  // arguments are accepted.
  size_t declared = 0;
  for (const TParam& p : m->params)
    if (p.dir != TDir::RetVal) ++declared;
  if (args.size() > declared)
    throw EAutoError(DISP_E_BADPARAMCOUNT, m->name + ": příliš mnoho parametrů", ProgId());
  try {
    size_t n = 0;
    for (const TParam& p : m->params) {
      if (p.dir == TDir::RetVal) {
        call.result = EmptyOf(p);
        continue;
      }
      if (n < args.size()) {
        // An out parameter keeps what the caller passed when it fits the
        // type; anything else starts it empty.
        if (p.dir == TDir::Out) {
          try {
            call.args.push_back(Coerce(args[n], p));
          } catch (const EAutoError&) {
            call.args.push_back(EmptyOf(p));
          }
        } else {
          call.args.push_back(Coerce(args[n], p));
        }
      } else if (p.dir == TDir::In && p.type != TParamType::Variant && p.type != TParamType::Obj) {
        // Only Variant and Obj inputs may be left out, and arrive as Empty and nil. Out and inout
        // parameters may be missing as well.
        throw EAutoError(DISP_E_BADPARAMCOUNT, m->name + ": chybí parametr " + p.name);
      } else {
        call.args.push_back(EmptyOf(p));
      }
      // Counts the parameters other than the retval, so n stays in step with args wherever the
      // retval is declared.
      ++n;
    }
    // Objects stay alive while their member runs, whatever the member
    // releases.
    TObj keep = shared_from_this();
    m->handler(*this, call);
  } catch (EAutoError& e) {
    // An error that already has a source keeps it, so a failure in a nested Invoke still names the
    // inner class.
    if (e.Source().empty()) e.SetSource(ProgId());
    throw;
  } catch (const std::exception& e) {
    throw EAutoError(E_UNEXPECTED, e.what(), ProgId());
  } catch (...) {
    throw EAutoError(E_UNEXPECTED, "neočekávaná chyba", ProgId());
  }
  return call;
}

// When the name has no member of the asked kind, the method of that id is tried, so Get can also
// run a method and return its result. If there is none either, Invoke raises
// DISP_E_MEMBERNOTFOUND.
TCall TAutoObject::Call(std::string_view name, TInvokeKind kind, const std::vector<TVariant>& args) {
  int32_t id = 0;
  if (!Interface().IdOfName(name, id))
    throw EAutoError(DISP_E_UNKNOWNNAME, "neznámé jméno " + std::string(name), ProgId());
  // A name may stand for a get and a put of one property, or a method.
  const TInvokeKind k = Interface().Find(id, kind) ? kind : TInvokeKind::Method;
  return Invoke(id, k, args);
}

int32_t LiveObjectCount() { return gLive; }
// Replaces the earlier hook; an empty function turns the notice off.
void SetLastReleaseHook(std::function<void()> hook) { gLastRelease = std::move(hook); }

// ---- Classes -----------------------------------------------------------------------

void RegisterClass(TClassInfo info) {
  // Registering a ProgID again, in any case, overwrites its entry in place instead of adding a
  // second.
  for (TClassInfo& c : Classes())
    if (SameText(c.progId, info.progId)) {
      c = std::move(info);
      return;
    }
  Classes().push_back(std::move(info));
}
void UnregisterAllClasses() { Classes().clear(); }

// The pointer leads into the class vector: don't keep it across RegisterClass or
// UnregisterAllClasses, which can move or destroy the entries.
const TClassInfo* FindClass(std::string_view progId) {
  for (const TClassInfo& c : Classes())
    if (SameText(c.progId, progId)) return &c;
  return nullptr;
}

std::vector<const TClassInfo*> AllClasses() {
  std::vector<const TClassInfo*> out;
  for (const TClassInfo& c : Classes()) out.push_back(&c);
  return out;
}

TObj CreateObject(std::string_view progId) {
  const TClassInfo* c = FindClass(progId);
  if (!c || !c->make) throw EAutoError(REGDB_E_CLASSNOTREG, "třída není registrována: " + std::string(progId));
  TObj o = c->make();
  if (!o) throw EAutoError(E_FAIL, "objekt nevznikl: " + std::string(progId));
  // Counted only once the factory has delivered, so a failed creation doesn't change the count.
  o->MarkCounted();
  return o;
}

namespace {
const char* TypeName(TParamType t) {
  switch (t) {
    case TParamType::Bool: return "bool";
    case TParamType::I2: return "short";
    case TParamType::I4: return "long";
    case TParamType::U1: return "byte";
    case TParamType::R8: return "double";
    case TParamType::Str: return "string";
    case TParamType::Variant: return "variant";
    case TParamType::Obj: return "object";
    case TParamType::StrList: return "strings";
  }
  return "?";
}
const char* DirName(TDir d) {
  switch (d) {
    case TDir::In: return "in";
    case TDir::Out: return "out";
    case TDir::InOut: return "inout";
    case TDir::RetVal: return "retval";
  }
  return "?";
}
}  // namespace

// Lists inherited members first. A get with dispid 3 and a long return value reads "3 get
// Width(retval long w)"; a parameter with a named interface shows that name instead of its type.
std::string TypeInfoText(const TInterface& iface) {
  std::ostringstream o;
  o << "interface " << iface.name;
  if (iface.base) o << " : " << iface.base->name;
  if (!iface.help.empty()) o << " \"" << iface.help << "\"";
  o << "\n";
  std::vector<const TMember*> all;
  iface.Collect(all);
  for (const TMember* m : all) {
    o << m->dispid << ' '
      << (m->kind == TInvokeKind::Get ? "get" : m->kind == TInvokeKind::Put ? "put" : "method") << ' ' << m->name
      << '(';
    for (size_t i = 0; i < m->params.size(); ++i) {
      const TParam& p = m->params[i];
      o << (i ? ", " : "") << DirName(p.dir) << ' ' << (p.iface.empty() ? TypeName(p.type) : p.iface.c_str())
        << ' ' << p.name;
    }
    o << ")\n";
  }
  return o.str();
}

// ---- Connections -------------------------------------------------------------------

int32_t TConnectionPoint::Advise(std::shared_ptr<IEventSink> sink) {
  if (!sink) Fail(E_POINTER, "chybí příjemce událostí");
  if (sink_) Fail(CONNECT_E_ADVISELIMIT, "k objektu je už připojen příjemce událostí");
  sink_ = std::move(sink);
  // The counter is shared by all connection points and starts at 1, so a cookie from another point
  // or from an earlier connection doesn't match here.
  cookie_ = ++next_;
  // Called after the sink and cookie are stored, so the listener already sees the new state;
  // Unadvise likewise clears both first.
  if (onChange) onChange(sink_);
  return cookie_;
}

void TConnectionPoint::Unadvise(int32_t cookie) {
  if (!sink_ || cookie != cookie_) Fail(CONNECT_E_NOCONNECTION, "takové připojení není");
  sink_.reset();
  cookie_ = 0;
  if (onChange) onChange(nullptr);
}

}  // namespace aut
