// The visualisation program reached over the session bus.
#include "automation/dbus/visclient.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QStringList>

#include <cctype>

#include "platform/automation/automation.h"

namespace qx {

namespace {

// Finds the visualisation program's service on the session bus and drives it as if it were a local
// TVisProgram. FindVisProgramOnBus asks the server interface of the root object for one program
// object and wraps its path in a TRemote; from then on each operation travels through
// TRemote::Call over the dispatch interface. Paths that come back become further TRemote proxies,
// held by the object, material and constructor classes, and PathOf turns such a proxy back into a
// path when it is an argument. A proxy releases its object when its last owner goes.
const QString kServerInterface = QStringLiteral("org.archdesk.Velmar32.Server");
const QString kDispatchInterface = QStringLiteral("org.archdesk.Velmar32.Dispatch");
constexpr int32_t kCallFailed = int32_t(0x80004005);

// Ends a failed call by throwing EAutoError with the operation's name in front. The bus error's
// message is preferred, and its name stands in when the message is empty. Callers rely on the
// function not returning: TRemote::Call reads the first reply argument right after its check.
[[noreturn]] void Fail(const QDBusMessage& reply, const char* what) {
  std::string text = reply.errorMessage().toStdString();
  if (text.empty()) text = reply.errorName().toStdString();
  throw aut::EAutoError(kCallFailed, std::string(what) + ": " + text, "Parvo.velmar.1");
}

// A reply argument may come wrapped in a QDBusVariant, and type tests on the wrapper would miss
// the value inside. One layer is taken off; a value that is not wrapped passes through unchanged.
QVariant Plain(const QVariant& v) {
  return v.userType() == qMetaTypeId<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

// An array of paths can arrive as a ready list or as a QDBusArgument still to be demarshalled, so
// both forms are read. A value of another type gives an empty list and no error, which the caller
// sees as no children or objects.
QList<QDBusObjectPath> Paths(const QVariant& in) {
  const QVariant v = Plain(in);
  if (v.userType() == qMetaTypeId<QList<QDBusObjectPath>>()) return v.value<QList<QDBusObjectPath>>();
  QList<QDBusObjectPath> out;
  if (v.userType() == qMetaTypeId<QDBusArgument>()) v.value<QDBusArgument>() >> out;
  return out;
}

QStringList Strings(const QVariant& in) {
  const QVariant v = Plain(in);
  // An array that is still marshalled has to be streamed out of the QDBusArgument; toStringList
  // serves values that already hold plain strings.
  if (v.userType() == qMetaTypeId<QDBusArgument>()) {
    QStringList out;
    v.value<QDBusArgument>() >> out;
    return out;
  }
  return v.toStringList();
}

// Empty stands for no path. TRemote::Make treats an empty path and "/" alike, so a reply of the
// wrong type ends as a missing object.
QString Path(const QVariant& in) {
  const QVariant v = Plain(in);
  return v.userType() == qMetaTypeId<QDBusObjectPath>() ? v.value<QDBusObjectPath>().path() : QString();
}

QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string U(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }

// One object of the program: its member ids are asked once per name; the
// program is told when the object is let go.
class TRemote {
 public:
  TRemote(QDBusConnection bus, QString service, QString path)
      : bus_(std::move(bus)), service_(std::move(service)), path_(std::move(path)) {}
  // send does not wait for an answer, which keeps the destructor from blocking on a program that
  // no longer replies.
  ~TRemote() {
    QDBusMessage m = QDBusMessage::createMethodCall(service_, path_, kDispatchInterface, QStringLiteral("Release"));
    bus_.send(m);
  }
  // A copy would send Release a second time for the same path, so a proxy is shared through
  // TRemotePtr instead.
  TRemote(const TRemote&) = delete;
  TRemote& operator=(const TRemote&) = delete;

  // Id is asked while the message is built and makes a bus call of its own the first time a name
  // is used. The arguments travel as one list in third place. The reply must carry at least one
  // argument, even for operations whose result is ignored, or the call counts as failed.
  QVariant Call(const char* name, const QVariantList& args = {}) {
    QDBusMessage m = QDBusMessage::createMethodCall(service_, path_, kDispatchInterface, QStringLiteral("Invoke"));
    m << Id(name) << QStringLiteral("method") << QVariant::fromValue(args);
    const QDBusMessage r = bus_.call(m);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) Fail(r, name);
    return Plain(r.arguments().at(0));
  }
  const QString& PathName() const { return path_; }
  // The new proxy shares connection and service with this one and starts with an empty id cache. A
  // null result means that the program named no object.
  std::shared_ptr<TRemote> Make(const QString& path) const {
    return path.isEmpty() || path == QStringLiteral("/") ? nullptr : std::make_shared<TRemote>(bus_, service_, path);
  }

 private:
  // Ids are cached per proxy, so a second object of the same kind asks again. The request takes a
  // list of names; one name goes out, so exactly one id has to come back, and another count fails
  // before anything is cached.
  int Id(const char* name) {
    const QString n = QString::fromLatin1(name);
    auto it = ids_.find(n);
    if (it != ids_.end()) return *it;
    QDBusMessage m = QDBusMessage::createMethodCall(service_, path_, kDispatchInterface, QStringLiteral("GetIDsOfNames"));
    m << QStringList{n};
    const QDBusMessage r = bus_.call(m);
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) Fail(r, name);
    QList<int> ids;
    const QVariant v = r.arguments().at(0);
    if (v.userType() == qMetaTypeId<QDBusArgument>()) v.value<QDBusArgument>() >> ids;
    else ids = v.value<QList<int>>();
    if (ids.size() != 1) Fail(r, name);
    ids_.insert(n, ids[0]);
    return ids[0];
  }

  QDBusConnection bus_;
  QString service_, path_;
  QHash<QString, int> ids_;
};
using TRemotePtr = std::shared_ptr<TRemote>;

QVariant Floats(const float* v, size_t n) {
  QList<double> l;
  l.reserve(qsizetype(n));
  for (size_t i = 0; i < n; ++i) l << double(v[i]);
  return QVariant::fromValue(l);
}

QVariant Points(int32_t n, const TVisPoint* pts) {
  // The points are read below as one run of floats, which needs a point to be five floats without
  // padding. Two points give ten doubles, and a negative count gives an empty array.
  static_assert(sizeof(TVisPoint) == 5 * sizeof(float), "five floats a point");
  return Floats(reinterpret_cast<const float*>(pts), size_t(n < 0 ? 0 : n) * 5);
}

class TBusObject : public TVisObject {
 public:
  explicit TBusObject(TRemotePtr r) : r_(std::move(r)) {}
  void SetMode(int32_t mode) override { r_->Call("SetMode", {mode}); }
  void SetMatrix(const float m[16]) override { r_->Call("SetMatrix", {Floats(m, 16)}); }
  void InsertIntoWorld(bool flag) override { r_->Call("InsertIntoWorld", {flag}); }
  bool IsGroup() override { return r_->Call("IsGroup").toBool(); }
  std::vector<TVisObjectPtr> Children() override;
  std::u16string Name() override { return U(r_->Call("Name").toString()); }
  std::vector<std::u16string> MaterialTextures() override {
    std::vector<std::u16string> out;
    for (const QString& s : Strings(r_->Call("MaterialTextures"))) out.push_back(U(s));
    return out;
  }
  const TRemotePtr& Remote() const { return r_; }

 private:
  TRemotePtr r_;
};

// The result is null for an empty path or "/". NewScene passes that null on, while Object and
// Group turn it into an error through Required.
TVisObjectPtr ObjectAt(const TRemote& from, const QString& path) {
  TRemotePtr r = from.Make(path);
  return r ? std::make_shared<TBusObject>(std::move(r)) : nullptr;
}

// An object the caller goes on to use: its absence is a failed call.
TVisObjectPtr Required(TVisObjectPtr o, const char* what) {
  if (!o) throw aut::EAutoError(kCallFailed, std::string(what) + ": no object", "Parvo.velmar.1");
  return o;
}

std::vector<TVisObjectPtr> ObjectList(const TRemote& from, const QVariant& v) {
  std::vector<TVisObjectPtr> out;
  // Entries that yield no object are left out, so the result can be shorter than the list
  // received.
  for (const QDBusObjectPath& p : Paths(v))
    if (TVisObjectPtr o = ObjectAt(from, p.path())) out.push_back(std::move(o));
  return out;
}

std::vector<TVisObjectPtr> TBusObject::Children() { return ObjectList(*r_, r_->Call("Children")); }

class TBusMaterial : public TVisMaterial {
 public:
  explicit TBusMaterial(TRemotePtr r) : r_(std::move(r)) {}
  void SetColour(int32_t rgb) override { r_->Call("SetColour", {rgb}); }
  int32_t Colour() override { return r_->Call("Colour").toInt(); }
  void SetColourBack(int32_t rgb) override { r_->Call("SetColourBack", {rgb}); }
  void SetAmbient(float v) override { r_->Call("SetAmbient", {double(v)}); }
  void SetDiffuse(float v) override { r_->Call("SetDiffuse", {double(v)}); }
  void SetSpecular(float v) override { r_->Call("SetSpecular", {double(v)}); }
  void SetTransparency(int32_t v) override { r_->Call("SetTransparency", {v}); }
  void SetModel(int32_t v) override { r_->Call("SetModel", {v}); }
  const TRemotePtr& Remote() const { return r_; }

 private:
  TRemotePtr r_;
};

// The path of one of the program's own objects ("/" for nothing).
template <class T>
QVariant PathOf(const std::shared_ptr<T>& p) {
  // The path is known to the concrete proxy classes, hence the casts. A null pointer, or an object
  // that is neither proxy, goes out as "/".
  const QString path = [&] {
    if (auto* o = dynamic_cast<const TBusObject*>(p.get())) return o->Remote()->PathName();
    if (auto* m = dynamic_cast<const TBusMaterial*>(p.get())) return m->Remote()->PathName();
    return QStringLiteral("/");
  }();
  return QVariant::fromValue(QDBusObjectPath(path));
}

class TBusConstructor : public TVisConstructor {
 public:
  explicit TBusConstructor(TRemotePtr r) : r_(std::move(r)) {}
  void AddPolygon(int32_t n, const TVisPoint* pts) override { r_->Call("AddPolygon", {n, Points(n, pts)}); }
  void AddHole(int32_t k, int32_t n, const TVisPoint* pts) override { r_->Call("AddHole", {k, n, Points(n, pts)}); }
  void SetMaterial(int32_t slot, const TVisMaterialPtr& m, const std::u16string& texture) override {
    r_->Call("SetMaterial", {slot, PathOf(m), Q(texture)});
  }
  bool Finish(const std::u16string& name) override { return r_->Call("Finish", {Q(name)}).toBool(); }
  TVisObjectPtr Object() override { return Required(ObjectAt(*r_, Path(r_->Call("Object"))), "Object"); }

 private:
  TRemotePtr r_;
};

class TBusVisProgram : public TVisProgram {
 public:
  explicit TBusVisProgram(TRemotePtr r) : r_(std::move(r)) {}
  bool IsAttached() override { return r_->Call("IsAttached").toBool(); }
  void Attach(uint64_t window) override { r_->Call("Attach", {qlonglong(window)}); }
  void SetState(int32_t state) override { r_->Call("SetState", {state}); }
  bool HasScene() override { return r_->Call("HasScene").toBool(); }
  void DiscardScene() override { r_->Call("DiscardScene"); }
  bool WantsNewScene() override { return r_->Call("WantsNewScene").toBool(); }
  TVisObjectPtr NewScene() override { return ObjectAt(*r_, Path(r_->Call("NewScene"))); }
  void MakeCurrent(const TVisObjectPtr& scene) override { r_->Call("MakeCurrent", {PathOf(scene)}); }
  void SetupValue(int32_t a, int32_t b) override { r_->Call("SetupValue", {a, b}); }
  void SetupCommand(int32_t id) override { r_->Call("SetupCommand", {id}); }
  void SetupLimit(int32_t v) override { r_->Call("SetupLimit", {v}); }
  void SetupSwitch(int32_t id) override { r_->Call("SetupSwitch", {id}); }
  TVisMaterialPtr NewMaterial() override {
    TRemotePtr m = r_->Make(Path(r_->Call("NewMaterial")));
    if (!m) throw aut::EAutoError(kCallFailed, "NewMaterial: no material", "Parvo.velmar.1");
    return std::make_shared<TBusMaterial>(std::move(m));
  }
  TVisConstructorPtr NewConstructor() override {
    TRemotePtr c = r_->Make(Path(r_->Call("NewConstructor")));
    if (!c) throw aut::EAutoError(kCallFailed, "NewConstructor: no constructor", "Parvo.velmar.1");
    return std::make_shared<TBusConstructor>(std::move(c));
  }
  TVisObjectPtr Group(const std::u16string& name, const std::vector<TVisObjectPtr>& objects) override {
    QList<QDBusObjectPath> paths;
    // PathOf wraps its path in a QVariant for argument lists; it is unwrapped here because the
    // array must hold paths, not variants.
    for (const TVisObjectPtr& o : objects) paths << PathOf(o).value<QDBusObjectPath>();
    return Required(ObjectAt(*r_, Path(r_->Call("Group", {Q(name), QVariant::fromValue(paths)}))), "Group");
  }
  void Finish() override { r_->Call("Finish"); }
  void Notify(int32_t code) override { r_->Call("Notify", {code}); }
  std::vector<TVisObjectPtr> Objects() override { return ObjectList(*r_, r_->Call("Objects")); }

 private:
  TRemotePtr r_;
};

// Default arguments are not part of a function's type, so the hooks set in InstallBusVisProgram
// need these wrappers without parameters to fix the default ProgID.
std::unique_ptr<TVisProgram> FindDefault() { return FindVisProgramOnBus(); }
bool PresentDefault() { return VisProgramOnBus(); }

}  // namespace

std::string VisServiceName(const std::string& progId) {
  std::string out;
  bool partStart = true;
  for (char c : progId) {
    // partStart holds at the first character and after a dot, where a bus name may not have a
    // digit. "32app.v2.1" becomes "_32app.v2._1": the 2 after v stays as it is.
    if (partStart && std::isdigit(static_cast<unsigned char>(c))) out += '_';
    out += c;
    partStart = c == '.';
  }
  return out;
}

bool VisProgramOnBus(const std::string& progId) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected() || !bus.interface()) return false;
  const QString service = QString::fromStdString(VisServiceName(progId));
  // A running service is found by the first query, one that the bus can start by the second, so
  // the program counts as present before it runs.
  return bus.interface()->isServiceRegistered(service).value() ||
         bus.interface()->activatableServiceNames().value().contains(service);
}

std::unique_ptr<TVisProgram> FindVisProgramOnBus(const std::string& progId) {
  // Up to the creation of the object, failure is a null result: no service, a failed CreateObject
  // or no path. Later calls on the program throw instead.
  if (!VisProgramOnBus(progId)) return nullptr;
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QString service = QString::fromStdString(VisServiceName(progId));
  QDBusMessage m = QDBusMessage::createMethodCall(service, QStringLiteral("/"), kServerInterface, QStringLiteral("CreateObject"));
  // The service carries the adapted name, but CreateObject gets the ProgID as it was given.
  m << QString::fromStdString(progId);
  const QDBusMessage r = bus.call(m);
  if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return nullptr;
  const QString path = Path(r.arguments().at(0));
  if (path.isEmpty() || path == QStringLiteral("/")) return nullptr;
  return std::make_unique<TBusVisProgram>(std::make_shared<TRemote>(bus, service, path));
}

void InstallBusVisProgram() {
  SetVisProgramFactory(&FindDefault);
  SetVisProgramPresence(&PresentDefault);
}

}  // namespace qx
