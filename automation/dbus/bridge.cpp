// The session-bus bridge over Qt D-Bus: one virtual object tree that maps
// object paths to the clients' automation objects.
#include "automation/dbus/bridge.h"
#include "automation/dbus/busargs.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStandardPaths>
#include <QTimer>
#include <map>

#include "automation/application.h"
#include "automation/comserver.h"
#include "automation/qxobjects.h"
#include "platform/sys/path.h"

namespace qx {

namespace {
// Serves the automation objects on the session bus through one virtual object tree. A call enters
// at handleMessage, Reply turns thrown failures into error replies, and Dispatch either creates an
// object at "/" or finds the caller's own object by its path and runs the request on it. FromBus
// and ToBus convert the values, and an object sent out is registered under a path owned by the
// client receiving it. Queued events are flushed after the reply. TBusServer starts and stops the
// bridge, and the activation file lets the bus start the program.
const QString kDispatch = QStringLiteral("org.archdesk.Velmar32.Dispatch");
const QString kServerIf = QStringLiteral("org.archdesk.Velmar32.Server");
const QString kEventsIf = QStringLiteral("org.archdesk.Velmar32.Events");
const QString kError = QStringLiteral("org.archdesk.Velmar32.Error");
const QString kObjRoot = QStringLiteral("/obj/");

// The code goes in as eight hex digits, so a negative one reads in its usual form: E_FAIL gives
// [0x80004005]. Source and description are filled in by one arg call, so a percent sign followed
// by a digit inside them is not taken for a placeholder.
QString ErrorText(int32_t code, const std::string& source, const std::string& description) {
  return QStringLiteral("[0x%1] %2: %3")
      .arg(uint32_t(code), 8, 16, QLatin1Char('0'))
      .arg(QString::fromStdString(source), QString::fromUtf8(description.c_str()));
}

// The bridge's own failures. It does not derive from std::exception, so Reply needs a separate
// catch for it.
struct TBusError {
  int32_t code;
  std::string text;
};
[[noreturn]] void BusFail(int32_t code, const std::string& text) { throw TBusError{code, text}; }
}  // namespace

class TDBusSink;

class TDBusBridge : public QDBusVirtualObject {
 public:
  TDBusBridge(QDBusConnection bus, TBridgeOptions options)
      : bus_(std::move(bus)), options_(std::move(options)), watcher_(this) {
    watcher_.setConnection(bus_);
    watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // A client that leaves the bus without releasing its objects loses them here; otherwise they
    // would stay registered for good.
    QObject::connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
                     [this](const QString& name) { ReleaseOwner(name); });
  }
  ~TDBusBridge() override {
    // Without a poster, events raised from here on schedule no flush through the message loop.
    SetEventPoster(nullptr);
    objects_.clear();
  }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
  // The reply to one method call, errors included.
  QDBusMessage Reply(const QDBusMessage& message);

  size_t ObjectCount() const { return objects_.size(); }
  void SendEvent(const QString& client, const QString& path, int32_t id, const std::vector<TVariant>& args);

 private:
  // Ties an object to the one client that may use it. The cookie belongs to the sink beside it and
  // is needed again to undo the connection when the object is released.
  struct TEntry {
    TObj obj;
    QString owner;
    std::shared_ptr<TDBusSink> sink;  // a server object advised by its owner
    int32_t cookie = 0;
  };

  QString Register(const TObj& o, const QString& owner);
  TEntry& EntryOf(const QString& path, const QString& caller);
  TVariant FromBus(const QVariant& v, const QString& caller);
  QVariant ToBus(const TVariant& v, const QString& owner);
  void ReleaseOwner(const QString& owner);
  void Release(const QString& path);
  QDBusMessage Dispatch(const QDBusMessage& m);

  QDBusConnection bus_;
  TBridgeOptions options_;
  // The class belongs to one of the libraries the bridge serves.
  bool Served(const std::string& progId) const {
    // The dot belongs to the prefix, so a library "Ab" serves "Ab.X" but not "Abc.X".
    for (const std::string& lib : options_.libraries)
      if (progId.rfind(lib + ".", 0) == 0) return true;
    return false;
  }
  QDBusServiceWatcher watcher_;
  std::map<QString, TEntry> objects_;
  // Gives an object the same path each time it goes to the same client. The owner is part of the
  // key, so two clients holding one object get separate paths and release them independently.
  std::map<std::pair<QString, const void*>, QString> paths_;  // (owner, object) -> path
  // Raised in Register and lowered in Release; it has to agree with the entries in objects_, or
  // the limit per client goes wrong.
  std::map<QString, int> held_;                                // objects per owner
  // Only grows, so the path of a released object is not given out again and a stale path cannot
  // reach a newer object.
  uint64_t next_ = 0;
  static constexpr int kMaxObjectsPerClient = 100000;
};

class TDBusSink : public aut::IEventSink {
 public:
  TDBusSink(TDBusBridge* bridge, QString client, QString path)
      : bridge_(bridge), client_(std::move(client)), path_(std::move(path)) {}
  // The name is ignored, because SendEvent finds it from the id. Client and path were fixed at
  // Advise, so the event returns to the server object that was advised.
  void OnEvent(int32_t id, const std::string&, const std::vector<TVariant>& args) override {
    bridge_->SendEvent(client_, path_, id, args);
  }

 private:
  TDBusBridge* bridge_;
  QString client_, path_;
};

// ---- Values --------------------------------------------------------------------------------

TVariant TDBusBridge::FromBus(const QVariant& in, const QString& caller) {
  QVariant v = in;
  // A value wrapped in a variant is unwrapped once, so the tests below see the type inside.
  if (v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
  if (v.userType() == qMetaTypeId<QDBusObjectPath>()) {
    const QString p = v.value<QDBusObjectPath>().path();
    // "/" stands for no object, the same sign ToBus writes for a null one.
    if (p == QStringLiteral("/")) return TVariant::Object(nullptr);
    // The path must belong to the caller, so a client cannot pass an object held by another
    // client.
    return TVariant::Object(EntryOf(p, caller).obj);
  }
  if (v.userType() == qMetaTypeId<QDBusArgument>()) {
    // Containers can arrive still packed; their signature decides how they are read.
    const QDBusArgument arg = v.value<QDBusArgument>();
    if (arg.currentSignature() == QStringLiteral("as")) {
      QStringList list;
      arg >> list;
      TVariant t;
      t.vt = aut::VT::StrArray;
      if (list.size() > 32767) BusFail(aut::E_INVALIDARG, "seznam má víc než 32767 položek");
      for (const QString& s : list) t.list.push_back(s.toStdString());
      return t;
    }
    if (arg.currentSignature() == QStringLiteral("av")) {
      QVariantList list;
      arg >> list;
      // An empty "av" means an empty value, as ToBus sends it. One with elements goes on to the
      // type error below.
      if (list.isEmpty()) return TVariant{};
    }
    BusFail(aut::DISP_E_TYPEMISMATCH, "nepodporovaný typ argumentu " + arg.currentSignature().toStdString());
  }
  switch (v.userType()) {
    case QMetaType::Bool: return TVariant::Bool(v.toBool());
    case QMetaType::UChar: return TVariant::U1(uint8_t(v.toUInt()));
    case QMetaType::Short: return TVariant::I2(int16_t(v.toInt()));
    // An unsigned 16-bit number may not fit I2, so it widens to I4: 40000 stays 40000.
    case QMetaType::UShort:
    case QMetaType::Int: return TVariant::I4(v.toInt());
    // These types can exceed the signed 32-bit range, so they travel as R8: 4000000000 stays
    // positive, and whole numbers are exact up to 2^53.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return TVariant::R8(v.toDouble());
    case QMetaType::Double: return TVariant::R8(v.toDouble());
    case QMetaType::QString: return TVariant::Str(v.toString().toStdString());
    // The same text list as above when it comes already unpacked, held to the same limit.
    case QMetaType::QStringList: {
      if (v.toStringList().size() > 32767) BusFail(aut::E_INVALIDARG, "seznam má víc než 32767 položek");
      TVariant t;
      t.vt = aut::VT::StrArray;
      for (const QString& s : v.toStringList()) t.list.push_back(s.toStdString());
      return t;
    }
    default: BusFail(aut::DISP_E_TYPEMISMATCH, std::string("nepodporovaný typ argumentu ") + v.typeName());
  }
}

QVariant TDBusBridge::ToBus(const TVariant& v, const QString& owner) {
  switch (v.vt) {
    case aut::VT::Bool: return QVariant(bool(v.i != 0));
    case aut::VT::I2: return QVariant::fromValue(short(v.i));
    case aut::VT::I4: return QVariant::fromValue(int(v.i));
    case aut::VT::U1: return QVariant::fromValue(uchar(v.i));
    case aut::VT::R8: return QVariant(v.r);
    // The currency type is an integer scaled by 10000, so 123400 goes out as 12.34.
    case aut::VT::Cy: return QVariant(double(v.i) / 10000.0);
    case aut::VT::Str: return QVariant(QString::fromUtf8(v.s.c_str(), int(v.s.size())));
    case aut::VT::Obj:
      // Sending an object also registers it, so it counts toward the client's limit until the
      // client releases it or leaves the bus.
      return QVariant::fromValue(QDBusObjectPath(v.obj ? Register(v.obj, owner) : QStringLiteral("/")));
    case aut::VT::StrArray: {
      QStringList l;
      for (const std::string& s : v.list) l << QString::fromStdString(s);
      return QVariant(l);
    }
    case aut::VT::Empty:
    case aut::VT::Null: break;
  }
  // Reached for Empty and Null. The bus has no empty value, so an empty "av" stands for one and
  // FromBus reads it back that way.
  return QVariant::fromValue(QVariantList{});
}

// ---- Objects --------------------------------------------------------------------------------

QString TDBusBridge::Register(const TObj& o, const QString& owner) {
  // The address serves only as a key. The entry in objects_ keeps the object alive, so no other
  // object can take over the address while the key exists.
  const auto key = std::make_pair(owner, static_cast<const void*>(o.get()));
  // A repeated send returns the known path and does not count again, so a single Release drops the
  // object however often it was sent.
  if (auto it = paths_.find(key); it != paths_.end()) return it->second;
  // A client holds at most so many objects: one that never releases
  // cannot exhaust the program.
  if (++held_[owner] > kMaxObjectsPerClient) {
    // Taken back before the failure, so that the count still equals the objects the client really
    // holds.
    --held_[owner];
    BusFail(aut::E_FAIL, "klient drží příliš mnoho objektů");
  }
  const QString path = kObjRoot + QString::number(++next_);
  objects_[path] = TEntry{o, owner, nullptr, 0};
  paths_[key] = path;
  // The watch stays while the client holds nothing and is taken off in ReleaseOwner.
  watcher_.addWatchedService(owner);
  return path;
}

// The reference points into a map node: it survives new registrations but not the release of its
// own path.
TDBusBridge::TEntry& TDBusBridge::EntryOf(const QString& path, const QString& caller) {
  auto it = objects_.find(path);
  // Another client's object is as unknown to the caller as a path never given.
  if (it == objects_.end() || it->second.owner != caller)
    BusFail(aut::E_STALEOBJECT, "objekt " + path.toStdString() + " neexistuje");
  return it->second;
}

void TDBusBridge::Release(const QString& path) {
  auto it = objects_.find(path);
  if (it == objects_.end()) return;
  // Moved out so the maps are already in order when Unadvise or the object's end calls back into
  // the program.
  TEntry e = std::move(it->second);
  objects_.erase(it);
  paths_.erase(std::make_pair(e.owner, static_cast<const void*>(e.obj.get())));
  // The row goes with the last object, so the map does not keep clients that hold nothing.
  if (--held_[e.owner] <= 0) held_.erase(e.owner);
  if (e.sink) {
    if (auto* server = dynamic_cast<TVelmarComServer*>(e.obj.get())) {
      // A connection that can no longer be undone must not stop the release; the object is dropped
      // all the same.
      try {
        server->Unadvise(e.cookie);
      } catch (const aut::EAutoError&) {
      }
    }
  }
  e.obj.reset();  // may end the program's last object
}

void TDBusBridge::ReleaseOwner(const QString& owner) {
  // Paths are collected first, because Release erases from objects_ and would invalidate the
  // iterator of a loop over it.
  std::vector<QString> paths;
  for (const auto& [path, e] : objects_)
    if (e.owner == owner) paths.push_back(path);
  for (const QString& p : paths) Release(p);
  watcher_.removeWatchedService(owner);
}

// ---- Events -----------------------------------------------------------------------------------

void TDBusBridge::SendEvent(const QString& client, const QString& path, int32_t id, const std::vector<TVariant>& args) {
  // A targeted signal goes to the advised client alone instead of to every listener on the bus;
  // the path tells the client which of its objects the event belongs to.
  QDBusMessage s = QDBusMessage::createTargetedSignal(client, path, kEventsIf, QString::fromLatin1(ComEventName(id)));
  QVariantList out;
  // An object among the arguments would be registered for the receiving client, as in a reply.
  for (const TVariant& v : args) out << ToBus(v, client);
  s.setArguments(out);
  bus_.send(s);
}

// ---- Calls ---------------------------------------------------------------------------------------

QDBusMessage TDBusBridge::Dispatch(const QDBusMessage& m) {
  // For a received call this is the sender's unique bus name. It is the owner under which objects
  // are registered, looked up and dropped.
  const QString caller = m.service();
  const QString member = m.member();
  const QVariantList in = m.arguments();
  if (m.path() == QStringLiteral("/")) {
    // A GetProperty with the wrong number or type of arguments falls through to the error that
    // lists what "/" offers.
    if (member == QStringLiteral("GetProperty") && in.size() == 2 && in[0].userType() == QMetaType::QString &&
        in[1].userType() == QMetaType::QString) {
      // One value of a predeclared class's fresh object, for clients that
      // make a single call (shell scripts): a property get or a member that
      // takes nothing and only answers.
      const std::string progId = in[0].toString().toStdString();
      const aut::TClassInfo* cls = aut::FindClass(progId);
      // An unknown class, one marked createOnly and one outside the served libraries all give the
      // same error.
      if (!cls || cls->createOnly || !Served(progId))
        BusFail(aut::REGDB_E_CLASSNOTREG, "třída bez předem vytvořeného objektu: " + progId);
      int32_t id = 0;
      if (!cls->iface->IdOfName(in[1].toString().toStdString(), id))
        BusFail(aut::DISP_E_UNKNOWNNAME, "neznámé jméno " + in[1].toString().toStdString());
      // A property get is tried first; a plain method of the same id is the second choice.
      aut::TInvokeKind kind = aut::TInvokeKind::Get;
      const aut::TMember* mem = cls->iface->Find(id, kind);
      if (!mem) {
        kind = aut::TInvokeKind::Method;
        mem = cls->iface->Find(id, kind);
      }
      // The member's single parameter has to be its return value, so nothing needs to be passed
      // in. Object results are refused, and the shortcut therefore leaves nothing registered that
      // the caller would have to release.
      if (!mem || mem->params.size() != 1 || mem->params[0].dir != aut::TDir::RetVal ||
          mem->params[0].type == aut::TParamType::Obj)
        BusFail(aut::DISP_E_MEMBERNOTFOUND, "GetProperty čte jen hodnotu bez parametrů");
      // Not registered: this reference ends with the call, and the client never gets a path to the
      // object.
      TObj o = aut::CreateObject(progId);
      const aut::TCall call = o->Invoke(id, kind, {});
      return m.createReply(QVariant::fromValue(QDBusVariant(ToBus(call.result, caller))));
    }
    if (member != QStringLiteral("CreateObject") || in.size() != 1 || in[0].userType() != QMetaType::QString)
      BusFail(aut::DISP_E_MEMBERNOTFOUND, "/ nabízí CreateObject(s) a GetProperty(s, s)");
    const std::string progId = in[0].toString().toStdString();
    // Tested before the object is created, so a class outside the served libraries is not even
    // constructed for a client.
    if (!Served(progId)) BusFail(aut::REGDB_E_CLASSNOTREG, "neznámá třída " + progId);
    TObj o = aut::CreateObject(progId);
    return m.createReply(QVariant::fromValue(QDBusObjectPath(Register(o, caller))));
  }
  TEntry& entry = EntryOf(m.path(), caller);
  // An own reference keeps the object alive to the end of the call, even if its entry is dropped
  // on the way.
  TObj obj = entry.obj;
  if (member == QStringLiteral("Release")) {
    Release(m.path());
    return m.createReply();
  }
  if (member == QStringLiteral("TypeInfo")) return m.createReply(QString::fromStdString(aut::TypeInfoText(obj->Interface())));
  if (member == QStringLiteral("GetIDsOfNames")) {
    if (in.size() != 1) BusFail(aut::DISP_E_BADPARAMCOUNT, "GetIDsOfNames(as)");
    // Ids come back in the order of the names, and one unknown name fails the whole request.
    QList<int> ids;
    for (const QString& n : in[0].toStringList()) {
      int32_t id = 0;
      if (!obj->Interface().IdOfName(n.toStdString(), id)) BusFail(aut::DISP_E_UNKNOWNNAME, "neznámé jméno " + n.toStdString());
      ids << id;
    }
    return m.createReply(QVariant::fromValue(ids));
  }
  if (member == QStringLiteral("Advise") || member == QStringLiteral("Unadvise")) {
    auto* server = dynamic_cast<TVelmarComServer*>(obj.get());
    if (!server) BusFail(aut::DISP_E_MEMBERNOTFOUND, "události nabízí jen VelmarComServer");
    if (member == QStringLiteral("Advise")) {
      auto sink = std::make_shared<TDBusSink>(this, caller, m.path());
      const int32_t cookie = server->Advise(sink);
      // Remembered so that Release can undo the connection for a client that never calls Unadvise.
      entry.sink = sink;
      entry.cookie = cookie;
      return m.createReply(QVariant::fromValue(int(cookie)));
    }
    if (in.size() != 1) BusFail(aut::DISP_E_BADPARAMCOUNT, "Unadvise(i)");
    // Runs before the entry is cleared: if it throws, the entry still holds its sink and cookie.
    server->Unadvise(in[0].toInt());
    entry.sink.reset();
    entry.cookie = 0;
    return m.createReply();
  }
  if (member != QStringLiteral("Invoke")) BusFail(aut::DISP_E_MEMBERNOTFOUND, "neznámá metoda " + member.toStdString());
  if (in.size() != 3) BusFail(aut::DISP_E_BADPARAMCOUNT, "Invoke(i, s, av)");
  const int32_t dispid = in[0].toInt();
  const QString kindText = in[1].toString();
  aut::TInvokeKind kind;
  if (kindText == QStringLiteral("method")) kind = aut::TInvokeKind::Method;
  else if (kindText == QStringLiteral("get")) kind = aut::TInvokeKind::Get;
  else if (kindText == QStringLiteral("put")) kind = aut::TInvokeKind::Put;
  else BusFail(aut::E_INVALIDARG, "druh volání je method, get nebo put");
  std::vector<TVariant> args;
  QVariantList list;
  QVariant raw = in[2];
  // The argument list comes either packed from the bus or as a plain list; both end up in the same
  // form.
  if (raw.userType() == qMetaTypeId<QDBusArgument>()) raw.value<QDBusArgument>() >> list;
  else list = raw.toList();
  if (list.size() > 64) BusFail(aut::DISP_E_BADPARAMCOUNT, "příliš mnoho argumentů");
  // Converted before the member runs, so a bad type or an unknown object path fails the call
  // without any effect on the drawing.
  for (const QVariant& a : list) args.push_back(FromBus(a, caller));
  // A client's value the drawing cannot hold is refused here, before it is
  // stored (see busargs.h).
  if (const aut::TMember* target = obj->Interface().Find(dispid, kind)) {
    try {
      CheckBusArguments(*target, args);
    } catch (aut::EAutoError& e) {
      // The check is given only the member and the values, so the class name is added here for the
      // error text Reply builds.
      e.SetSource(obj->ProgId());
      throw;
    }
  }
  aut::TCall call = obj->Invoke(dispid, kind, args);
  QVariantList outs;
  // Position in call.args, which has no place for the return value, so it moves on for every other
  // parameter, inputs included. For In, Out, RetVal, Out the loop sends args[1] and args[2].
  size_t n = 0;
  for (const aut::TParam& p : call.member->params) {
    if (p.dir == aut::TDir::RetVal) continue;
    if (p.dir == aut::TDir::Out || p.dir == aut::TDir::InOut) outs << QVariant::fromValue(QDBusVariant(ToBus(call.args[n], caller)));
    ++n;
  }
  QDBusMessage reply = m.createReply();
  // The result takes the first place even when it is empty, so the client finds the out values
  // second in each reply.
  reply << QVariant::fromValue(QDBusVariant(ToBus(call.result, caller)));
  // Packed by hand with the element type named, so the reply carries "av" even when there are no
  // out values.
  QDBusArgument packed;
  packed.beginArray(qMetaTypeId<QDBusVariant>());
  for (const QVariant& o : outs) packed << o.value<QDBusVariant>();
  packed.endArray();
  reply << QVariant::fromValue(packed);
  return reply;
}

// Every failure listed here becomes an error reply, so the client gets an answer and the exception
// does not pass into Qt. The catch for EAutoError stays ahead of the general one, which would
// replace its code and source with E_UNEXPECTED.
QDBusMessage TDBusBridge::Reply(const QDBusMessage& message) {
  try {
    return Dispatch(message);
  } catch (const aut::EAutoError& e) {
    return message.createErrorReply(kError, ErrorText(e.Code(), e.Source(), e.what()));
  } catch (const TBusError& e) {
    return message.createErrorReply(kError, ErrorText(e.code, "Velmar32", e.text));
  } catch (const std::exception& e) {
    return message.createErrorReply(kError, ErrorText(aut::E_UNEXPECTED, "Velmar32", e.what()));
  }
}

bool TDBusBridge::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage) return false;
  // False leaves the message to Qt, which answers introspection itself with the text from
  // introspect.
  if (message.interface() == QStringLiteral("org.freedesktop.DBus.Introspectable")) return false;
  connection.send(Reply(message));
  // Events raised by the call reach the client after its reply.
  FlushEvents();
  return true;
}

QString TDBusBridge::introspect(const QString& path) const {
  if (path == QStringLiteral("/"))
    return QStringLiteral(
        "<interface name=\"org.archdesk.Velmar32.Server\"><method name=\"CreateObject\">"
        "<arg name=\"progid\" type=\"s\" direction=\"in\"/><arg name=\"object\" type=\"o\" direction=\"out\"/>"
        "</method><method name=\"GetProperty\"><arg name=\"progid\" type=\"s\" direction=\"in\"/>"
        "<arg name=\"member\" type=\"s\" direction=\"in\"/><arg name=\"value\" type=\"v\" direction=\"out\"/>"
        "</method></interface><node name=\"obj\"/>");
  if (path == QStringLiteral("/obj")) {
    QString nodes;
    // Child nodes are named by the part after the root: "/obj/12" is listed as "12".
    for (const auto& [p, e] : objects_) nodes += QStringLiteral("<node name=\"%1\"/>").arg(p.mid(kObjRoot.size()));
    return nodes;
  }
  // Any other path gets this fixed description without a check that an object lives there; an
  // Invoke on a wrong path fails later in EntryOf.
  return QStringLiteral(
      "<interface name=\"org.archdesk.Velmar32.Dispatch\">"
      "<method name=\"GetIDsOfNames\"><arg type=\"as\" direction=\"in\"/><arg type=\"ai\" direction=\"out\"/></method>"
      "<method name=\"Invoke\"><arg name=\"dispid\" type=\"i\" direction=\"in\"/><arg name=\"kind\" type=\"s\" "
      "direction=\"in\"/><arg name=\"args\" type=\"av\" direction=\"in\"/><arg name=\"result\" type=\"v\" "
      "direction=\"out\"/><arg name=\"outs\" type=\"av\" direction=\"out\"/></method>"
      "<method name=\"TypeInfo\"><arg type=\"s\" direction=\"out\"/></method><method name=\"Release\"/>"
      "<method name=\"Advise\"><arg type=\"i\" direction=\"out\"/></method>"
      "<method name=\"Unadvise\"><arg type=\"i\" direction=\"in\"/></method></interface>");
}

// ---- The server ---------------------------------------------------------------------------------

TBusServer::TBusServer() = default;
TBusServer::~TBusServer() { Stop(); }

void TBusServer::StartDetached(const TBridgeOptions& options) {
  Stop();
  // A connection known only by this name is not connected to any bus, so calls come in through
  // Answer instead.
  bridge_ = std::make_unique<TDBusBridge>(QDBusConnection(QStringLiteral("archdesk-detached")), options);
  // Set after Stop, which clears it; it tells the next Stop that no tree was registered on the
  // session bus.
  detached_ = true;
}

QDBusMessage TBusServer::Answer(const QDBusMessage& call) {
  if (!bridge_) return call.createErrorReply(kError, ErrorText(aut::E_UNEXPECTED, "Velmar32", "bridge not started"));
  QDBusMessage reply = bridge_->Reply(call);
  // Keeps the order of handleMessage: the reply is complete before the events the call raised are
  // delivered.
  FlushEvents();
  return reply;
}

bool TBusServer::Start(const TBridgeOptions& options, std::string& error) {
  if (!QCoreApplication::instance()) {
    error = "chybí objekt aplikace";
    return false;
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    error = "sběrnice sezení není dosažitelná: " + bus.lastError().message().toStdString();
    return false;
  }
  bridge_ = std::make_unique<TDBusBridge>(bus, options);
  // The tree is in place before the service name is taken, so a client that finds the name also
  // finds the objects.
  if (!bus.registerVirtualObject(QStringLiteral("/"), bridge_.get(), QDBusConnection::SubPath)) {
    error = "strom objektů nelze zaregistrovat";
    bridge_.reset();
    return false;
  }
  if (!bus.registerService(QString::fromStdString(options.service))) {
    error = "jméno na sběrnici " + options.service + " není volné: " + bus.lastError().message().toStdString();
    // Takes back the tree registered above before the bridge is destroyed, since Qt holds only a
    // plain pointer to it.
    bus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    bridge_.reset();
    return false;
  }
  // Events raised outside a client's call (by the user's commands) are sent
  // from the message loop, after the change that raised them.
  SetEventPoster([] { QTimer::singleShot(0, [] { FlushEvents(); }); });
  // The hook keeps its own copy of the callback, so options need not outlive Start. The client's
  // state ends first, so a disabled window takes input again before the callback runs.
  aut::SetLastReleaseHook([cb = options.onLastRelease] {
    EndClientState();
    if (cb) cb();
  });
  return true;
}

void TBusServer::Stop() {
  // Makes a second Stop harmless, such as the one from the destructor after an explicit call.
  if (!bridge_) return;
  // Has to precede the reset, or Qt could pass a call to a bridge that no longer exists. A
  // detached bridge was never registered, so there is nothing to take back.
  if (!detached_) QDBusConnection::sessionBus().unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
  detached_ = false;
  bridge_.reset();
  // Cleared after the bridge, so that if dropping its objects releases the last one, the hook
  // still runs and a window disabled by a client is enabled.
  aut::SetLastReleaseHook(nullptr);
}

size_t TBusServer::ObjectCount() const { return bridge_ ? bridge_->ObjectCount() : 0; }

// ---- Activation file ---------------------------------------------------------------------------

std::string ActivationFilePath() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return (base + QStringLiteral("/dbus-1/services/org.archdesk.Velmar32.service")).toStdString();
}

bool WriteActivationFile(const std::string& program, std::string& error) {
  const plat::Path path(ActivationFilePath());
  // The bus runs this command when a client asks for the name and nobody owns it. The quotes keep
  // a program path with spaces in one piece.
  const std::string text = "[D-BUS Service]\nName=org.archdesk.Velmar32\nExec=\"" + program + "\" --automation\n";
  // The folder may not exist yet, so it is made first; if that fails, no write is tried.
  if (!path.Parent().MakeFolder() || !path.WriteAtomic(text)) {
    error = "nelze zapsat " + path.Native();
    return false;
  }
  return true;
}

bool RemoveActivationFile(std::string& error) {
  const plat::Path path(ActivationFilePath());
  // A file that is already gone counts as success, so the removal can be repeated.
  if (path.Exists() && !path.Remove()) {
    error = "nelze odstranit " + path.Native();
    return false;
  }
  return true;
}

}  // namespace qx
