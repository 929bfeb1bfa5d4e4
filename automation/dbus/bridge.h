#pragma once
// The session-bus bridge: outside clients reach the automation classes as
// objects on the bus "org.archdesk.Velmar32".
//
//   /                    org.archdesk.Velmar32.Server   CreateObject(s progid) -> o
//                                                       GetProperty(s progid, s member) -> v
//                        (one value of a fresh object of a predeclared class:
//                        a get, or a member without parameters that only answers)
//   /obj/<n>             org.archdesk.Velmar32.Dispatch GetIDsOfNames(as) -> ai
//                                                       Invoke(i dispid, s "method"|"get"|"put", av args)
//                                                         -> (v result, av outs)
//                                                       TypeInfo() -> s, Release()
//   server objects also  Advise() -> i, Unadvise(i); the events are signals of
//                        org.archdesk.Velmar32.Events sent to the advised client only.
//
// Every object belongs to the client that received it: calls from another
// bus name are refused, and a client that leaves the bus has its objects
// released. Arguments are checked by the objects' member tables (types and
// ranges); object arguments must be paths of the caller's own objects.
// Failures come back as the D-Bus error "org.archdesk.Velmar32.Error" with
// the text "[0x<code>] <source>: <description>".

#include <QDBusMessage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qx {

class TDBusBridge;

struct TBridgeOptions {
  std::string service = "org.archdesk.Velmar32";
  // The libraries whose classes clients may create ("Velmar32.QxPoint").
  std::vector<std::string> libraries = {"Velmar32"};
  // Told when the last object made through the factories is released.
  std::function<void()> onLastRelease;
};

// Registers the service on the session bus; false (with the reason) when
// the bus cannot be reached or the name is taken. Needs a Qt application
// object.
class TBusServer {
 public:
  TBusServer();
  ~TBusServer();
  bool Start(const TBridgeOptions& options, std::string& error);
  // Serves without a bus: calls come only through Answer. The fuzz target
  // of the bridge's messages drives the dispatch this way.
  void StartDetached(const TBridgeOptions& options);
  // The reply (or error reply) to one method call as the bridge sends it on
  // the bus; the call's service() stands for its sender. Needs a started
  // server.
  QDBusMessage Answer(const QDBusMessage& call);
  void Stop();
  // Objects held for clients.
  size_t ObjectCount() const;

 private:
  std::unique_ptr<TDBusBridge> bridge_;
  bool detached_ = false;
};

// The session activation file of the service (for /regserver and
// /unregserver): written with Exec=<program> --automation, or removed.
bool WriteActivationFile(const std::string& program, std::string& error);
bool RemoveActivationFile(std::string& error);
std::string ActivationFilePath();

}  // namespace qx
