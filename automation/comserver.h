#pragma once
// The automation server object (the client's event connection), the one
// process-wide record that links the client's sink and options to the
// kernel, and the fire routines the kernel's hooks reach.
//
// Events are queued when they happen and delivered by FlushEvents, so that
// an event raised inside a change of the drawing (between unlinking a
// deleted entity and freeing it) reaches the client after the change is
// complete. The poster (set by the bus bridge) is asked once per batch to
// run FlushEvents from the message loop.

#include <functional>
#include <memory>
#include <string>

#include "kernel/database/records.h"
#include "platform/automation/automation.h"

namespace qx {

struct TComConnInfo {
  std::shared_ptr<aut::IEventSink> EventsSink;
  uint8_t SaveOnQuit = 0;
  uint8_t QuitByClient = 0;
  int16_t ViewDirColour = 0;
  uint8_t SelContinueButton = 0;
  int16_t ViewDirInputMode = 0;
};
TComConnInfo& ComConnInfo();

// The server object: IVelmarComServer has no members of its own; its one
// connection point is of the single-sink kind.
class TVelmarComServer : public aut::TAutoObject {
 public:
  TVelmarComServer();
  ~TVelmarComServer() override;
  const aut::TInterface& Interface() const override;
  const std::string& ProgId() const override;
  int32_t Advise(std::shared_ptr<aut::IEventSink> sink);
  void Unadvise(int32_t cookie);
  bool Advised() const { return bool(cp_.Sink()); }

 private:
  void EventSinkChanged(std::shared_ptr<aut::IEventSink> sink);
  aut::TConnectionPoint cp_;
};

// Events by dispid and name (IVelmarComServerEvents).
enum TComEvent : int32_t {
  kOnEntityClicked = 1,
  kOnSelectionFinished = 2,
  kOnDrawingClosed = 3,
  kOnViewDirecDefined = 4,
  kOnQuit = 5,
  kOnEntityDeleted = 6,
  kOnEntityCopied = 7,
  kOnEntityCreated = 8,
  kOnDisplayModeChanged = 9,
  kOnLayerStateChanged = 10,
};
const char* ComEventName(int32_t id);

// Fire routines: each does nothing without a sink; they queue.
void FireEntityEvent(const TEntRec& e, int16_t code, bool cancelled);
void FireLayerState(PCStr name, int16_t code);
void FireDisplayModeChanged(int16_t oldKind, int16_t newKind);
void FireDrawingClosed(int16_t code, bool saved, const std::string& oldName, const std::string& newName);
void FireQuit(int16_t code);
void FireEvent(int32_t id, std::vector<aut::TVariant> args);

// Delivers the queued events in order; a sink that fails loses that event.
void FlushEvents();
size_t PendingEvents();
void SetEventPoster(std::function<void()> post);

// Binds the kernel's hooks (entities, layers, view kind, quit) to the fire
// routines; each hook first checks that automation objects are alive.
void InstallKernelHooks();
void RemoveKernelHooks();

}  // namespace qx
