// Both editor classes in the automation object model ("Edit2D.Edit2DMain",
// "Edit2D.ZiZode2D"), so that scripts reach them in process and, through
// the session-bus bridge, from outside. Members keep the type library's ids;
// out values come back as out arguments. The editor's binding to a widget
// and its run loop stay with the in-process host.
#include <memory>

#include "platform/automation/automation.h"
#include "sketchsrv/editmain.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/zizode.h"

namespace sketch {
namespace {

using aut::TCall;
using aut::TDir;
using aut::TInvokeKind;
using aut::TParamType;
using aut::TVariant;

// One automation object over one editor object, which it holds counted.
template <typename Impl, typename Iface>
class TEditorAutoObject final : public aut::TAutoObject {
 public:
  // The interface table is kept by reference and must outlive the object; both tables passed in
  // are function-local statics, so they do. The program id is taken by value and moved into place.
  TEditorAutoObject(const aut::TInterface& iface, std::string progId)
      : iface_(iface), progId_(std::move(progId)), impl_(new Impl()) {
    // This is the one count the object holds on its editor object, and the destructor's Release
    // gives it back. The pair must stay balanced, and impl_ is never deleted directly.
    impl_->AddRef();
  }
  ~TEditorAutoObject() override { impl_->Release(); }
  const aut::TInterface& Interface() const override { return iface_; }
  const std::string& ProgId() const override { return progId_; }
  // Hands out a plain reference without adding a count, so it is valid only while this automation
  // object lives. The handlers use it within a single call and keep nothing.
  Iface& Object() { return *impl_; }

 private:
  const aut::TInterface& iface_;
  std::string progId_;
  Impl* impl_;
};

using TMainObject = TEditorAutoObject<TEdit2DMain, edit2d::IEdit2DMain>;
using TZiZodeObject = TEditorAutoObject<TZiZode2D, edit2d::IZiZode2D>;

// The cast is unchecked. It holds because the factory in Edit2DAutomationRegister pairs
// TMainObject with MainInterface(), so handlers from that table meet that type. Attaching the
// table to another class would make this undefined behaviour; the same goes for ZZ and its table.
edit2d::IEdit2DMain& Main(aut::TAutoObject& o) { return static_cast<TMainObject&>(o).Object(); }
edit2d::IZiZode2D& ZZ(aut::TAutoObject& o) { return static_cast<TZiZodeObject&>(o).Object(); }

// In and Out parameters share one zero-based numbering, in the order of the member's list, and the
// handlers use those positions. Reordering a list therefore means changing the indexes in its
// handler too.
aut::TParam In(const char* name, TParamType t) { return {name, t, TDir::In, {}}; }
aut::TParam Out(const char* name, TParamType t) { return {name, t, TDir::Out, {}}; }
aut::TParam Ret(TParamType t) { return {"result", t, TDir::RetVal, {}}; }
constexpr auto I2 = TParamType::I2;
constexpr auto I4 = TParamType::I4;
constexpr auto R8 = TParamType::R8;
constexpr auto Str = TParamType::Str;

// Members of both tables are built here, always as methods. The id is what callers may have bound
// to, so a new member needs a number not yet used in its table, and existing ones must keep
// theirs.
aut::TMember M(const char* name, int32_t id, std::vector<aut::TParam> params, aut::THandler h) {
  return {name, id, TInvokeKind::Method, std::move(params), {}, std::move(h)};
}

// The table is built on the first call and lives until the program ends. Each call returns the
// same object, which matters because the registration keeps its address and the automation objects
// keep a reference to it.
const aut::TInterface& MainInterface() {
  static const aut::TInterface iface{
      "IEdit2DMain",
      "rozhraní objektu Edit2DMain",
      nullptr,
      {
          M("e2D_MayIRun", 39, {In("major_version", I2), In("minor_version", I2), In("version_str", Str), Ret(I4)},
            [](aut::TAutoObject& o, TCall& c) {
              // Arguments 0 and 1 are the version numbers and 2 is the version string; the Ret
              // entry in the list is filled through c.result.
              c.result = TVariant::I4(Main(o).e2D_MayIRun(c.I2(0), c.I2(1), c.Str(2).c_str()));
            }),
          M("e2D_SetSwpPath", 24, {In("swpPath", Str)},
            [](aut::TAutoObject& o, TCall& c) { Main(o).e2D_SetSwpPath(c.Str(0).c_str()); }),
          M("e2D_SetIniName", 22, {In("iniName", Str)},
            [](aut::TAutoObject& o, TCall& c) { Main(o).e2D_SetIniName(c.Str(0).c_str()); }),
          M("e2D_GetCommandLine", 21, {Out("txt", Str)},
            [](aut::TAutoObject& o, TCall& c) {
              std::string s;
              Main(o).e2D_GetCommandLine(s);
              c.Out(0) = TVariant::Str(s);
            }),
          M("e2D_GetInputLine", 26, {Out("txt", Str), Out("strpnt", I2)},
            [](aut::TAutoObject& o, TCall& c) {
              std::string s;
              // Starts at zero so that a defined position goes out even if the editor leaves the
              // argument unwritten. The other handlers initialise their locals for the same
              // reason.
              int16_t pos = 0;
              Main(o).e2D_GetInputLine(s, &pos);
              c.Out(0) = TVariant::Str(s);
              c.Out(1) = TVariant::I2(pos);
            }),
          M("e2D_GetUndoRedo", 29, {Out("UndoPossible", I2), Out("RedoPossible", I2)},
            [](aut::TAutoObject& o, TCall& c) {
              int16_t u = 0, r = 0;
              Main(o).e2D_GetUndoRedo(&u, &r);
              c.Out(0) = TVariant::I2(u);
              c.Out(1) = TVariant::I2(r);
            }),
          M("e2D_strAddClrName", 35, {Out("str", Str), In("ColorNr", I2)},
            [](aut::TAutoObject& o, TCall& c) {
              std::string s;
              // The out string comes first in this member's list, so the colour number is argument
              // 1 and the answer goes to slot 0.
              Main(o).e2D_strAddClrName(s, c.I2(1));
              c.Out(0) = TVariant::Str(s);
            }),
          M("e2D_todis", 32, {In("str", Str), Out("dis", R8), Ret(I4)},
            [](aut::TAutoObject& o, TCall& c) {
              double d = 0;
              // The out value is written whatever the return value says; the caller has to look at
              // the result to judge it. If the call leaves d alone, 0 goes out.
              c.result = TVariant::I4(Main(o).e2D_todis(c.Str(0).c_str(), &d));
              c.Out(1) = TVariant::R8(d);
            }),
          M("e2D_tostr", 33, {In("dis", R8), Out("str", Str)},
            [](aut::TAutoObject& o, TCall& c) {
              std::string s;
              Main(o).e2D_tostr(c.R8(0), s);
              c.Out(1) = TVariant::Str(s);
            }),
          M("e2D_GetDistLine", 40, {Out("str", Str)},
            [](aut::TAutoObject& o, TCall& c) {
              std::string s;
              Main(o).e2D_GetDistLine(s);
              c.Out(0) = TVariant::Str(s);
            }),
          M("e2D_KeyPress", 13, {In("Key", I4)},
            [](aut::TAutoObject& o, TCall& c) { Main(o).e2D_KeyPress(uint32_t(c.I4(0))); }),
          M("e2D_Break", 28, {}, [](aut::TAutoObject& o, TCall&) { Main(o).e2D_Break(); }),
          M("e2D_FileSave", 10, {}, [](aut::TAutoObject& o, TCall&) { Main(o).e2D_FileSave(); }),
          M("e2D_Close", 8, {In("save", I4), Ret(I2)},
            [](aut::TAutoObject& o, TCall& c) { c.result = TVariant::I2(Main(o).e2D_Close(c.I4(0))); }),
          M("e2D_MacroCommand", 9, {In("mode", I4), In("sFileName", Str)},
            [](aut::TAutoObject& o, TCall& c) { Main(o).e2D_MacroCommand(uint16_t(c.I4(0)), c.Str(1).c_str()); }),
          M("e2D_SetDoMirr", 37, {In("mirr", I2)},
            [](aut::TAutoObject& o, TCall& c) { Main(o).e2D_SetDoMirr(c.I2(0)); }),
          M("e2D_SetMirrNextStep", 38, {In("mirr", I2)},
            [](aut::TAutoObject& o, TCall& c) { Main(o).e2D_SetMirrNextStep(c.I2(0)); }),
      }};
  return iface;
}

// A start whose out values are n 16-bit words.
template <void (edit2d::IZiZode2D::*F)(int16_t*, int16_t*, int16_t*)>
void Start3(aut::TAutoObject& o, TCall& c) {
  // The member to call is a template argument, so each start gets its own plain function that fits
  // the handler type. It suits only members with exactly three 16-bit out values, listed first.
  int16_t a = 0, b = 0, d = 0;
  (ZZ(o).*F)(&a, &b, &d);
  c.Out(0) = TVariant::I2(a), c.Out(1) = TVariant::I2(b), c.Out(2) = TVariant::I2(d);
}

// Serves members without arguments or result, such as the cancels, so the call record is ignored
// and c.result stays untouched.
template <void (edit2d::IZiZode2D::*F)()>
void Plain(aut::TAutoObject& o, TCall&) {
  (ZZ(o).*F)();
}

// Ids need to be unique only within one table: 26 and 33 also occur in MainInterface, for other
// members. An id means nothing without its interface.
const aut::TInterface& ZiZodeInterface() {
  using Z = edit2d::IZiZode2D;
  static const aut::TInterface iface{
      "IZiZode2D",
      "rozhraní objektu ZiZode2D",
      nullptr,
      {
          M("bt2D_StartMove", 18, {Out("select", I2), Out("movcopy", I2), Out("movdrag", I2)},
            &Start3<&Z::bt2D_StartMove>),
          M("bt2D_ChangeMoveSelection", 19, {In("select", I2), In("movcopy", I2), In("movdrag", I2)},
            [](aut::TAutoObject& o, TCall& c) { ZZ(o).bt2D_ChangeMoveSelection(c.I2(0), c.I2(1), c.I2(2)); }),
          M("bt2D_CancelMove", 20, {}, &Plain<&Z::bt2D_CancelMove>),
          M("bt2D_StartMirr", 25, {Out("select", I2), Out("mirrcopy", I2)},
            [](aut::TAutoObject& o, TCall& c) {
              int16_t s = 0, m = 0;
              // Only two out values here, so Start3 does not fit and the handler unpacks them
              // itself.
              ZZ(o).bt2D_StartMirr(&s, &m);
              c.Out(0) = TVariant::I2(s), c.Out(1) = TVariant::I2(m);
            }),
          M("bt2D_ChangeMirrSelection", 26, {In("select", I2), In("mirrcopy", I2)},
            [](aut::TAutoObject& o, TCall& c) { ZZ(o).bt2D_ChangeMirrSelection(c.I2(0), c.I2(1)); }),
          M("bt2D_CancelMirr", 27, {}, &Plain<&Z::bt2D_CancelMirr>),
          M("bt2D_StartEras", 31, {Out("select", I2)},
            [](aut::TAutoObject& o, TCall& c) {
              int16_t s = 0;
              ZZ(o).bt2D_StartEras(&s);
              c.Out(0) = TVariant::I2(s);
            }),
          M("bt2D_CancelEras", 33, {}, &Plain<&Z::bt2D_CancelEras>),
          M("bt2D_StartTrennlinie", 51, {}, &Plain<&Z::bt2D_StartTrennlinie>),
          M("bt2D_CancelTrennlinie", 52, {}, &Plain<&Z::bt2D_CancelTrennlinie>),
          M("bt2D_StartWandlinie", 54, {}, &Plain<&Z::bt2D_StartWandlinie>),
          M("bt2D_CancelWandlinie", 55, {}, &Plain<&Z::bt2D_CancelWandlinie>),
          M("bt2D_SaveIniFile", 4,
            {In("ansicht", I2), In("massstab", I2), In("auxlines", I2), In("init_button", I4), Ret(I2)},
            [](aut::TAutoObject& o, TCall& c) {
              // The fourth argument is 32 bits wide while the first three are 16; each accessor
              // has to match the type declared in the list above.
              c.result = TVariant::I2(ZZ(o).bt2D_SaveIniFile(c.I2(0), c.I2(1), c.I2(2), c.I4(3)));
            }),
      }};
  return iface;
}

}  // namespace
}  // namespace sketch

// Registers both classes with the automation layer (once per process); the
// host, or a program that serves the bus, calls it after loading the
// library.
extern "C" void Edit2DAutomationRegister() {
  using namespace sketch;
  // Looking up the first class is enough, since both are registered in the same call. A repeated
  // call returns here, which lets Edit2DBusStart call this without knowing whether the host
  // already did.
  if (aut::FindClass(edit2d::kProgIdEdit2DMain)) return;
  // The factory makes a new automation object each time it runs, and with it a new editor object;
  // nothing is shared between two objects but the interface table.
  aut::RegisterClass({edit2d::kProgIdEdit2DMain, "objekt Edit2DMain", &MainInterface(),
                      [] { return std::make_shared<TMainObject>(MainInterface(), edit2d::kProgIdEdit2DMain); }});
  aut::RegisterClass({edit2d::kProgIdZiZode2D, "objekt ZiZode2D", &ZiZodeInterface(),
                      [] { return std::make_shared<TZiZodeObject>(ZiZodeInterface(), edit2d::kProgIdZiZode2D); }});
}

#ifdef AD_EDITOR_BUS
#include <cstring>

#include "automation/dbus/bridge.h"

namespace {
// Holds the running server between start and stop. It is empty until a start has succeeded and
// again after a stop.
std::unique_ptr<qx::TBusServer>& BusServer() {
  static std::unique_ptr<qx::TBusServer> server;
  return server;
}
}  // namespace

// Serves the automation classes, both editor classes among them, on the
// session bus under the service name; 1 on success, else 0 with the reason
// in error (cap bytes with the terminating zero). Needs the host's Qt
// application object.
extern "C" int32_t Edit2DBusStart(const char* service, char* error, int32_t cap) {
  // Registration comes first so that both classes are known by the time the server starts.
  Edit2DAutomationRegister();
  qx::TBridgeOptions options;
  // A null or empty service name keeps the default set in TBridgeOptions.
  if (service && *service) options.service = service;
  options.libraries.push_back("Edit2D");
  // The server stays local until it has started. On failure it is destroyed on return, and
  // whatever BusServer() holds is left as it was.
  auto server = std::make_unique<qx::TBusServer>();
  std::string why;
  if (!server->Start(options, why)) {
    // The caller may pass a null buffer or a zero size and then gets only the 0.
    if (error && cap > 0) {
      std::strncpy(error, why.c_str(), size_t(cap - 1));
      // strncpy writes no terminating zero when the text fills the space, so it is set here. With
      // cap 8, "no bus here" becomes "no bus " and the zero.
      error[cap - 1] = 0;
    }
    return 0;
  }
  BusServer() = std::move(server);
  return 1;
}

extern "C" void Edit2DBusStop() {
  // Stops the server before destroying it. Without a running server both lines do nothing, so a
  // second stop does no harm.
  if (BusServer()) BusServer()->Stop();
  BusServer().reset();
}
#endif
