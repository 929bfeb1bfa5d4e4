// The automation server object, TComConnInfo, the event queue and the
// kernel's hooks.
#include "automation/comserver.h"

#include <deque>

#include "shell/autoclient.h"
#include "shell/cmdloop.h"
#include "automation/qxobjects.h"
#include "commands/view3d/viewdircmd.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layerops.h"
#include "kernel/expansion/redraw/views.h"

namespace qx {

// Carries entity, layer, view and quit events from the kernel's hooks to one client sink. A hook
// checks that a client is listening, a fire routine packs the arguments, and FireEvent queues them
// with the sink in force at that moment; FlushEvents delivers them in order later. The single
// record returned here joins the parts: server objects write its sink, the application object
// writes its options, and the hooks read both. InstallKernelHooks opens this path and
// RemoveKernelHooks closes it.
TComConnInfo& ComConnInfo() {
  static TComConnInfo info;
  return info;
}

const char* ComEventName(int32_t id) {
  // Indexed by event id, with an empty text at 0 so that id 1 lands on its own name. The order has
  // to follow TComEvent; an id outside 1..10 gives an empty text, not null.
  static const char* const names[] = {"",         "OnEntityClicked", "OnSelectionFinished", "OnDrawingClosed",
                                      "OnViewDirecDefined", "OnQuit", "OnEntityDeleted", "OnEntityCopied",
                                      "OnEntityCreated", "OnDisplayModeChanged", "OnLayerStateChanged"};
  return id >= 1 && id <= 10 ? names[id] : "";
}

const aut::TInterface& IfServerEvents() {
  using aut::TDir;
  auto ev = [](const char* n, int32_t id, std::vector<aut::TParam> p) {
    return aut::TMember{n, id, aut::TInvokeKind::Method, std::move(p), {}, nullptr};
  };
  // Ids and parameter order must match what the fire routines queue: OnSelectionFinished, for one,
  // takes the set number and then six coordinates, minimum point first.
  static const aut::TInterface i{
      "IVelmarComServerEvents", "rozhraní událostí objektu ComServer", nullptr,
      {ev("OnEntityClicked", 1, {In("CADID", kStr)}),
       ev("OnSelectionFinished", 2,
          {In("SelSetNum", kI2), In("minPtx", kR8), In("minPty", kR8), In("minPtz", kR8), In("maxPtx", kR8),
           In("maxPty", kR8), In("maxPtz", kR8)}),
       ev("OnDrawingClosed", 3, {In("saved", kBool), In("oldDwgName", kStr), In("newDwgName", kStr)}),
       ev("OnViewDirecDefined", 4,
          {In("Pt1x", kR8), In("Pt1y", kR8), In("Pt1z", kR8), In("Pt2x", kR8), In("Pt2y", kR8), In("Pt2z", kR8),
           In("CADID", kStr)}),
       ev("OnQuit", 5, {}),
       ev("OnEntityDeleted", 6, {In("CADID", kStr)}),
       ev("OnEntityCopied", 7, {In("OrigEnt_CADID", kStr), In("CopiedEnt_CADID", kStr)}),
       ev("OnEntityCreated", 8, {In("CADID", kStr)}),
       ev("OnDisplayModeChanged", 9, {In("oldMode", kI2), In("newMode", kI2)}),
       ev("OnLayerStateChanged", 10, {In("name", kStr), In("newState", kI2)})}};
  return i;
}

const aut::TInterface& IfServer() {
  static const aut::TInterface i{"IVelmarComServer", "rozhraní volání objektu ComServer", nullptr, {}};
  return i;
}

// ---- The server object ------------------------------------------------------------------------

TVelmarComServer::TVelmarComServer() {
  cp_.onChange = [this](std::shared_ptr<aut::IEventSink> s) { EventSinkChanged(std::move(s)); };
}

// Clears the record only while it still holds this object's sink, so a newer server object stays
// connected when an older one dies.
TVelmarComServer::~TVelmarComServer() {
  // The server object dies: its client hears no more.
  if (cp_.Sink() && ComConnInfo().EventsSink == cp_.Sink()) ComConnInfo().EventsSink.reset();
}

const aut::TInterface& TVelmarComServer::Interface() const { return IfServer(); }
const std::string& TVelmarComServer::ProgId() const {
  static const std::string id = ProgIdOf("VelmarComServer");
  return id;
}

int32_t TVelmarComServer::Advise(std::shared_ptr<aut::IEventSink> sink) { return cp_.Advise(std::move(sink)); }
void TVelmarComServer::Unadvise(int32_t cookie) { cp_.Unadvise(cookie); }

void TVelmarComServer::EventSinkChanged(std::shared_ptr<aut::IEventSink> sink) {
  // The record is the process's one: the last server object whose sink
  // changed decides where events go.
  ComConnInfo().EventsSink = std::move(sink);
}

// ---- The queue ------------------------------------------------------------------------------------

namespace {
// Holds its own reference to the sink: an event queued before the client disconnected still has a
// live receiver, and a later change of sink does not redirect it.
struct TPending {
  std::shared_ptr<aut::IEventSink> sink;
  int32_t id;
  std::vector<aut::TVariant> args;
};
std::deque<TPending>& Queue() {
  static std::deque<TPending> q;
  return q;
}
// Empty until a poster is set; events then wait in the queue until someone calls FlushEvents.
std::function<void()>& Poster() {
  static std::function<void()> p;
  return p;
}
bool gFlushing = false;
}  // namespace

void SetEventPoster(std::function<void()> post) { Poster() = std::move(post); }
size_t PendingEvents() { return Queue().size(); }

void FireEvent(int32_t id, std::vector<aut::TVariant> args) {
  const auto& sink = ComConnInfo().EventsSink;
  // Nothing is kept for later, so a client that connects afterwards does not hear earlier events.
  if (!sink) return;
  // Read before the push, so the poster is asked only when the queue stops being empty: three
  // events from one command cause one post. During a flush none is needed, as the running loop
  // also takes entries added meanwhile.
  const bool first = Queue().empty();
  Queue().push_back({sink, id, std::move(args)});
  if (first && !gFlushing && Poster()) Poster()();
}

void FlushEvents() {
  if (gFlushing) return;  // a client's call from inside its handler
  gFlushing = true;
  while (!Queue().empty()) {
    // Taken out of the queue before the sink is called, because the handler may fire further
    // events and a throwing handler must not get the same event again.
    TPending p = std::move(Queue().front());
    Queue().pop_front();
    try {
      p.sink->OnEvent(p.id, ComEventName(p.id), p.args);
    } catch (...) {
      // A failing sink loses the event; the drawing is not touched.
    }
  }
  // Reached even after a throwing sink, since the loop catches everything; a flag left set would
  // block every later flush.
  gFlushing = false;
}

// ---- Fire routines ---------------------------------------------------------------------------------

void FireEntityEvent(const TEntRec& e, int16_t code, bool cancelled) {
  if (!ComConnInfo().EventsSink) return;
  // A cancelled pick has no entity, so this comes before the CADID is read; the client gets the
  // word CANCELLED in place of an id.
  if (code == kEntEventClicked && cancelled) return FireEvent(kOnEntityClicked, {TVariant::Str("CANCELLED")});
  const std::string id = EntCadidText(e);
  // An entity without a CADID raises no event, since the client could not tell which one is meant.
  if (id.empty()) return;
  if (code == kEntEventCreated) FireEvent(kOnEntityCreated, {TVariant::Str(id)});
  else if (code == kEntEventDeleted) FireEvent(kOnEntityDeleted, {TVariant::Str(id)});
  else if (code == kEntEventClicked) FireEvent(kOnEntityClicked, {TVariant::Str(id)});
}

void FireLayerState(PCStr name, int16_t code) {
  // Only the on and off codes pass; they reach the client as state 1 and 2.
  if (code != kLyrEventOn && code != kLyrEventOff) return;
  FireEvent(kOnLayerStateChanged, {TVariant::Str(FromKernel(name)), TVariant::I2(code == kLyrEventOn ? 1 : 2)});
}

void FireDisplayModeChanged(int16_t oldKind, int16_t newKind) {
  FireEvent(kOnDisplayModeChanged, {TVariant::I2(oldKind), TVariant::I2(newKind)});
}

void FireDrawingClosed(int16_t code, bool saved, const std::string& oldName, const std::string& newName) {
  // A gate on the caller's code: any value but 111 queues nothing.
  if (code != 111) return;
  FireEvent(kOnDrawingClosed, {TVariant::Bool(saved), TVariant::Str(oldName), TVariant::Str(newName)});
}

void FireQuit(int16_t code) {
  if (code == 101) FireEvent(kOnQuit, {});
}

// ---- Kernel hooks ------------------------------------------------------------------------------------

namespace {
// Needs both a sink in the record and at least one live automation object.
bool Listening() { return aut::LiveObjectCount() > 0 && ComConnInfo().EventsSink; }

void OnEntEvent(int16_t code, const TEntRec& e) {
  if (Listening()) FireEntityEvent(e, code, false);
}
// The hook gets the code first and the name second, the reverse of FireLayerState.
void OnLayerState(int16_t code, PCStr name) {
  if (Listening()) FireLayerState(name, code);
}
void OnViewKind(int16_t oldKind, int16_t newKind) {
  if (Listening()) FireDisplayModeChanged(oldKind, newKind);
}
// The view-direction command's client: the options of ActivateViewDirecMenu
// and the event with the eye, the target and the marker's CADID.
TViewDirClient ViewDirClient() {
  TViewDirClient c;
  // The options are read when the command asks, not when the client is installed, so values stored
  // by a later ActivateViewDirecMenu are seen.
  c.connected = [] { return Listening(); };
  c.colour = [] { return ComConnInfo().ViewDirColour; };
  c.inputMode = [] { return ComConnInfo().ViewDirInputMode; };
  c.cadidText = [](const TEntRec& e) { return EntCadidText(e); };
  c.defined = [](const TVec3& p, const TVec3& q, const std::string& cadid) {
    FireEvent(kOnViewDirecDefined, {TVariant::R8(p.x), TVariant::R8(p.y), TVariant::R8(p.z), TVariant::R8(q.x),
                                    TVariant::R8(q.y), TVariant::R8(q.z), TVariant::Str(cadid)});
  };
  return c;
}
void OnQuitNotify(bool saved) {
  if (!Listening()) return;
  // Queued before OnQuit, so the client hears of the drawing first. The new name is empty because
  // no drawing follows, and a client's own Quit with save counts as saved.
  FireDrawingClosed(111, saved || ComConnInfo().SaveOnQuit, ClientDrawingName(), "");
  FireQuit(101);
}
// The menus and the main window's file items of the shell.
TAutomationClient ShellClient() {
  TAutomationClient c;
  c.listening = [] { return Listening(); };
  c.selectContinue = [] { return ComConnInfo().SelContinueButton != 0; };
  // A null entity means a cancelled pick. The blank record passed then is never read, as
  // FireEntityEvent returns in its cancelled branch.
  c.entityClicked = [](const TEntRec* e) {
    if (e) return FireEntityEvent(*e, kEntEventClicked, false);
    FireEntityEvent(TEntRec{}, kEntEventClicked, true);
  };
  c.selectionFinished = [](int16_t set, const TVec3& mn, const TVec3& mx) {
    FireEvent(kOnSelectionFinished, {TVariant::I2(set), TVariant::R8(mn.x), TVariant::R8(mn.y), TVariant::R8(mn.z),
                                     TVariant::R8(mx.x), TVariant::R8(mx.y), TVariant::R8(mx.z)});
  };
  c.drawingClosed = [](bool saved, const std::string& oldName, const std::string& newName) {
    FireDrawingClosed(111, saved, oldName, newName);
  };
  // Sends the current kind as both old and new: a moved view is reported as a mode change whose
  // two modes are equal.
  c.viewMoved = [] { FireDisplayModeChanged(CurrentViewKind(), CurrentViewKind()); };
  return c;
}
}  // namespace

void InstallKernelHooks() {
  EntEventHookSet(&OnEntEvent);
  LayerStateHookSet(&OnLayerState);
  ViewKindHookSet(&OnViewKind);
  CmdLoopSetQuitNotify(&OnQuitNotify);
  SetViewDirClient(ViewDirClient());
  SetAutomationClient(ShellClient());
}

// Undoes each setting made by InstallKernelHooks; a hook added there needs its counterpart here,
// or the kernel keeps calling it.
void RemoveKernelHooks() {
  EntEventHookSet(nullptr);
  LayerStateHookSet(nullptr);
  ViewKindHookSet(nullptr);
  CmdLoopSetQuitNotify(nullptr);
  SetViewDirClient(TViewDirClient{});
  SetAutomationClient(TAutomationClient{});
}

}  // namespace qx
