// Fuzz target of the automation bridge's messages: the input is a run of
// calls an outside client sends on the session bus (any member on any path,
// arguments of every bus type, nested, objects by path, hostile numbers).
// The bridge answers each as on the bus, through its own dispatch, against a
// scratch drawing with the program's classes registered; objects a reply
// hands out are named by later calls. Nothing may crash, hang, or leave the
// drawing unreadable.
//
// Input: a sequence of calls, each
//   byte op      what is called (CreateObject, GetProperty, Invoke,
//                GetIDsOfNames, TypeInfo, Release, Advise, Unadvise, other)
//   byte target  the path: "/", an object handed out before, or one never given
//   ...          the call's own values (classes and members picked by index
//                from the registered ones, or texts taken from the input)
//
//   build-fuzz/fuzz/busbridge_fuzz -max_len=4000 fuzz/busbridge/seeds/

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/comserver.h"
#include "automation/dbus/bridge.h"
#include "automation/qxobjects.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/layers.h"
#include "kernel/database/pagestore.h"
#include "platform/automation/automation.h"
#include "platform/ui/msgbox.h"
#include "testing/msgfile.h"

namespace {

struct QuietDb : IDbErrorPort {
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr) override {}
} g_db;

int AnswerBox(const std::string&, const std::string&, unsigned) { return plat::IDOK; }

std::filesystem::path g_dir;
qx::TBusServer* g_server = nullptr;

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(g_dir, ec);
}

// The input read front to back; past its end every read gives 0.
struct Reader {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  bool More() const { return at < n; }
  uint8_t U8() { return at < n ? p[at++] : 0; }
  uint16_t U16() { return uint16_t(U8() | (U8() << 8)); }
  uint32_t U32() { return uint32_t(U16()) | (uint32_t(U16()) << 16); }
  uint64_t U64() { return uint64_t(U32()) | (uint64_t(U32()) << 32); }
  std::string Text() {
    const size_t len = std::min<size_t>(U8() % 48, n - std::min(n, at));
    std::string s(reinterpret_cast<const char*>(p + at), len);
    at += len;
    return s;
  }
};

struct Session {
  Reader& in;
  std::vector<QString> paths;  // objects handed out to the client
  std::vector<const aut::TClassInfo*> classes = aut::AllClasses();

  QString Path() {
    const uint8_t k = in.U8();
    if (k < 16) return QStringLiteral("/");
    if (k < 32) return QStringLiteral("/obj/%1").arg(in.U16());
    if (paths.empty()) return QStringLiteral("/");
    return paths[k % paths.size()];
  }
  QString ProgId() {
    const uint8_t k = in.U8();
    if (k >= 240 || classes.empty()) return QString::fromLatin1(in.Text().c_str());
    return QString::fromStdString(classes[k % classes.size()]->progId);
  }
  const aut::TInterface* IfaceOf(const QString& path) {
    // The interface the path's object likely offers: the class the input
    // names (the bridge checks the real one).
    (void)path;
    if (classes.empty()) return nullptr;
    return classes[in.U8() % classes.size()]->iface;
  }
  QString MemberName(const aut::TInterface* i) {
    std::vector<const aut::TMember*> all;
    if (i) i->Collect(all);
    const uint8_t k = in.U8();
    if (k >= 240 || all.empty()) return QString::fromLatin1(in.Text().c_str());
    return QString::fromStdString(all[k % all.size()]->name);
  }
  QVariant Value(int depth) {
    switch (in.U8() % 16) {
      case 0: return QVariant(bool(in.U8() & 1));
      case 1: return QVariant::fromValue(uchar(in.U8()));
      case 2: return QVariant::fromValue(short(in.U16()));
      case 3: return QVariant::fromValue(ushort(in.U16()));
      case 4: return QVariant::fromValue(int(in.U32()));
      case 5: return QVariant::fromValue(uint(in.U32()));
      case 6: return QVariant::fromValue(qlonglong(in.U64()));
      case 7: return QVariant::fromValue(qulonglong(in.U64()));
      case 8: {
        uint64_t bits = in.U64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return QVariant(d);
      }
      case 9: {
        const double picks[] = {1e30, -1e30, 5.04e11, 0.0, -0.0, 1e-300, 32767, 3.5};
        return QVariant(picks[in.U8() % 8]);
      }
      case 10: return QVariant(QString::fromUtf8(in.Text().c_str()));
      case 11: {
        QStringList l;
        for (int k = in.U8() % 6; k > 0; --k) l << QString::fromUtf8(in.Text().c_str());
        return QVariant(l);
      }
      case 12: return QVariant::fromValue(QDBusObjectPath(Path()));
      case 13:
        if (depth < 4) return QVariant::fromValue(QDBusVariant(Value(depth + 1)));
        return QVariant(int(in.U8()));
      case 14: {
        QVariantList l;
        if (depth < 4)
          for (int k = in.U8() % 5; k > 0; --k) l << Value(depth + 1);
        return QVariant(l);
      }
      default: return QVariant(QByteArray(in.Text().c_str()));  // a type the bridge does not take
    }
  }

  void Call() {
    const uint8_t op = in.U8() % 9;
    QString path = op <= 1 ? QStringLiteral("/") : Path();
    QString iface = QStringLiteral("org.archdesk.Velmar32.Dispatch");
    QString member;
    QVariantList args;
    switch (op) {
      case 0:
        iface = QStringLiteral("org.archdesk.Velmar32.Server");
        member = QStringLiteral("CreateObject");
        args << ProgId();
        break;
      case 1: {
        iface = QStringLiteral("org.archdesk.Velmar32.Server");
        member = QStringLiteral("GetProperty");
        const QString progId = ProgId();
        const aut::TClassInfo* c = aut::FindClass(progId.toStdString());
        args << progId << MemberName(c ? c->iface : nullptr);
        break;
      }
      case 2: {
        member = QStringLiteral("Invoke");
        const aut::TInterface* i = IfaceOf(path);
        std::vector<const aut::TMember*> all;
        if (i) i->Collect(all);
        const uint8_t k = in.U8();
        const int dispid = k >= 240 || all.empty() ? int(in.U32()) : all[k % all.size()]->dispid;
        const char* kinds[] = {"method", "get", "put", "other"};
        QVariantList list;
        for (int n = in.U8() % 8; n > 0; --n) list << QVariant::fromValue(QDBusVariant(Value(0)));
        args << dispid << QString::fromLatin1(kinds[in.U8() % 4]) << QVariant::fromValue(list);
        break;
      }
      case 3: {
        member = QStringLiteral("GetIDsOfNames");
        QStringList names;
        const aut::TInterface* i = IfaceOf(path);
        for (int n = in.U8() % 4; n > 0; --n) names << MemberName(i);
        args << QVariant(names);
        break;
      }
      case 4: member = QStringLiteral("TypeInfo"); break;
      case 5: member = QStringLiteral("Release"); break;
      case 6: member = QStringLiteral("Advise"); break;
      case 7:
        member = QStringLiteral("Unadvise");
        args << int(in.U32());
        break;
      default:
        member = QString::fromLatin1(in.Text().c_str());
        for (int n = in.U8() % 3; n > 0; --n) args << Value(0);
        break;
    }
    QDBusMessage m = QDBusMessage::createMethodCall(QStringLiteral("fuzz.client"), path, iface, member);
    m.setArguments(args);
    const QDBusMessage reply = g_server->Answer(m);
    for (const QVariant& v : reply.arguments())
      if (v.userType() == qMetaTypeId<QDBusObjectPath>()) paths.push_back(v.value<QDBusObjectPath>().path());
  }
};

void DrawingOpen() {
  DwgSettingsAlloc();
  DwgSettingsDefaults();
  DwgWorkFileCreate(ShortStr<255>((g_dir / "work.tmp").string()));
  DwgFirstLayerCreate();
  DwgSetName(ShortStr<255>(g_dir.string() + "/"), ShortStr<8>("HOUSE"));
}

void DrawingClose() {
  if (Dwg() && Dwg()->file) {
    PageFileClose(Dwg()->file, true);
    PageFileFree(Dwg()->file);
  }
  DwgSettingsFree();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "busbridge_fuzz";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  KernelGlobalsAlloc();
  g_dir = std::filesystem::temp_directory_path() / ("busbridge_fuzz_" + std::to_string(getpid()));
  std::atexit(RemoveScratch);
  std::filesystem::create_directories(g_dir);
  LoadTestMessages(g_dir / "fuzz.msg",
                   {{102, "LAYER"}, {274, ".VX6"}, {135, "SOLID"}, {136, "DOTTED"}, {137, "DASHED"},
                    {138, "DASHDOT"}, {2092, "@HATCH"}, {2093, "@HATCHLINE"}},
                   2093);
  PageCacheCreate(64);
  KernelGlobals->DbErrorPort = &g_db;
  plat::SetMessageBoxHandler(&AnswerBox);
  aut::UnregisterAllClasses();
  qx::RegisterVelmarClasses();
  qx::InstallKernelHooks();
  g_server = new qx::TBusServer;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DrawingOpen();
  g_server->StartDetached(qx::TBridgeOptions{});
  Reader in{data, size};
  Session s{in};
  for (int calls = 0; in.More() && calls < 64; ++calls) s.Call();
  g_server->Stop();  // the client leaves: its objects go
  qx::FlushEvents();
  qx::ComConnInfo() = {};
  DrawingClose();
  return 0;
}
