// The visualisation link over a private session bus: a fake visualisation
// program (its own connection, in a thread of its own) serves the ProgID's
// service and logs every call; the transfer and the read-back reach it by
// name, Czech texts cross unchanged, a failed call ends the transfer with a
// message, and every object handed out is released.
#include "automation/dbus/visclient.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include "app/shell/dialoghooks.h"
#include "app/shell/kernelwire.h"
#include "automation/tests/bus/private_bus.h"
#include "automation/tests/qx_fixture.h"
#include "kernel/base/paths.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

const char* const kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

QVariant Plain(const QVariant& v) {
  return v.userType() == qMetaTypeId<QDBusVariant>() ? v.value<QDBusVariant>().variant() : v;
}

std::string Text(const QVariant& in) {
  const QVariant v = Plain(in);
  if (v.userType() == qMetaTypeId<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path().toStdString();
  if (v.userType() == qMetaTypeId<QDBusArgument>()) {
    const QDBusArgument a = v.value<QDBusArgument>();
    const QString sig = a.currentSignature();
    std::string out = "[";
    if (sig == QStringLiteral("ad")) {
      QList<double> l;
      a >> l;
      for (double d : l) out += (out.size() > 1 ? " " : "") + QString::number(d, 'f', 3).toStdString();
    } else if (sig == QStringLiteral("ao")) {
      QList<QDBusObjectPath> l;
      a >> l;
      for (const auto& p : l) out += (out.size() > 1 ? " " : "") + p.path().toStdString();
    } else {
      out += sig.toStdString();
    }
    return out + "]";
  }
  if (v.userType() == QMetaType::Bool) return v.toBool() ? "true" : "false";
  if (v.userType() == QMetaType::Double) return QString::number(v.toDouble(), 'f', 3).toStdString();
  return v.toString().toStdString();
}

// The fake program: objects are "/vis/<n>", the program "/vis/main"; the
// read-back scene is one group holding one object.
class TFakeVis : public QDBusVirtualObject {
 public:
  bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
    const QString member = m.member();
    const std::string path = m.path().toStdString();
    QDBusMessage reply;
    if (member == QStringLiteral("CreateObject")) {
      Log(path + " CreateObject " + Text(m.arguments().value(0)));
      reply = m.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/vis/main"))));
    } else if (member == QStringLiteral("GetIDsOfNames")) {
      QList<int> ids;
      for (const QString& n : m.arguments().value(0).toStringList()) {
        if (!names_.contains(n)) names_ << n;
        ids << int(names_.indexOf(n));
      }
      reply = m.createReply(QVariant::fromValue(ids));
    } else if (member == QStringLiteral("Release")) {
      Log(path + " Release");
      reply = m.createReply();
    } else if (member == QStringLiteral("Invoke")) {
      const QString name = names_.value(m.arguments().value(0).toInt());
      QVariantList args;
      const QVariant raw = m.arguments().value(2);
      if (raw.userType() == qMetaTypeId<QDBusArgument>()) raw.value<QDBusArgument>() >> args;
      std::string line = path + " " + name.toStdString();
      for (const QVariant& a : args) line += " " + Text(a);
      Log(line);
      if (name == failOn) {
        reply = m.createErrorReply(QStringLiteral("org.archdesk.Velmar32.Error"),
                                   QStringLiteral("[0x80004005] Parvo.velmar.1: scéna je zamčená"));
      } else {
        reply = m.createReply(QVariant::fromValue(QDBusVariant(Answer(name, m.path()))));
        QDBusArgument outs;
        outs.beginArray(qMetaTypeId<QDBusVariant>());
        outs.endArray();
        reply << QVariant::fromValue(outs);
      }
    } else {
      return false;
    }
    c.send(reply);
    return true;
  }
  QString introspect(const QString&) const override { return {}; }

  void Log(const std::string& s) {
    QMutexLocker lock(&mutex_);
    log_.push_back(s);
  }
  std::vector<std::string> Lines() {
    QMutexLocker lock(&mutex_);
    return log_;
  }
  void Clear() {
    QMutexLocker lock(&mutex_);
    log_.clear();
  }

  QString failOn;
  bool hasScene = false;

 private:
  QVariant Answer(const QString& name, const QString& path) {
    auto made = [&] { return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/vis/%1").arg(++made_))); };
    if (name == "NewScene" || name == "NewMaterial" || name == "NewConstructor" || name == "Object" ||
        name == "Group")
      return made();
    if (name == "HasScene") return hasScene;
    if (name == "IsAttached") return false;
    if (name == "WantsNewScene" || name == "Finish") return true;
    if (name == "Colour") return 255;
    if (name == "Objects") return QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/vis/group")});
    if (name == "IsGroup") return path == QStringLiteral("/vis/group");
    if (name == "Children") return QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath("/vis/table")});
    if (name == "Name") return QStringLiteral("Objekt|HOUSE|LAYER1  |7");
    if (name == "MaterialTextures") return QStringList{QStringLiteral("lib>") + QString::fromUtf8(kCzech)};
    return 0;
  }
  QStringList names_;
  int made_ = 0;
  QMutex mutex_;
  std::vector<std::string> log_;
};

std::string gChosen;
int gDialogs = 0;
bool ChooseFile(TFileDialogRequest&, std::string& chosen) {
  ++gDialogs;
  chosen = gChosen;
  return !gChosen.empty();
}
std::vector<std::string> gBoxes;
int Box(const std::string& text, const std::string&, unsigned) {
  gBoxes.push_back(text);
  return plat::IDYES;
}

void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class VisBusTest : public QxDrawingTest {
 protected:
  static void SetUpTestSuite() { TPrivateBus::Address(); }
  std::map<int, std::string> Messages() const override {
    std::map<int, std::string> m = QxDrawingTest::Messages();
    m[8627] = plat::Utf8ToOem("Vizualizační program ohlásil chybu:");
    m[8852] = plat::Utf8ToOem("VELMARvis není nainstalován.");
    m[8854] = "Objekt";
    m[8855] = "Skupina";
    return m;
  }
  void SetUp() override {
    if (TPrivateBus::Address().isEmpty()) GTEST_SKIP() << TPrivateBus::Why();
    QxDrawingTest::SetUp();
    KernelServicesInstall();
    CfgPathsInit(dir_.string());
    textures_ = plat::Utf8ToAnsi((dir_ / "textury.vvt").string());
    gChosen = textures_;
    gBoxes.clear();
    gDialogs = 0;
    DialogHooks().runFileDialog = &ChooseFile;
    oldBox_ = plat::SetMessageBoxHandler(&Box);
    qx::InstallBusVisProgram();
  }
  void TearDown() override {
    if (TPrivateBus::Address().isEmpty()) return;
    StopFake();
    SetVisProgramFactory(nullptr);
    SetVisProgramPresence(nullptr);
    DialogHooks().runFileDialog = nullptr;
    plat::SetMessageBoxHandler(oldBox_);
    QxDrawingTest::TearDown();
  }
  // The fake program on a connection of its own, served from its thread.
  void StartFake() {
    fake_ = new TFakeVis;
    fake_->moveToThread(&thread_);
    thread_.start();
    QDBusConnection c = QDBusConnection::connectToBus(TPrivateBus::Address(), "fakevis");
    ASSERT_TRUE(c.isConnected());
    ASSERT_TRUE(c.registerVirtualObject("/", fake_, QDBusConnection::SubPath));
    ASSERT_TRUE(c.registerService(QString::fromStdString(qx::VisServiceName("Parvo.velmar.1"))));
  }
  void StopFake() {
    if (!fake_) return;
    {
      QDBusConnection c = QDBusConnection::connectToBus(TPrivateBus::Address(), "fakevis");
      c.unregisterService(QString::fromStdString(qx::VisServiceName("Parvo.velmar.1")));
      c.unregisterObject("/", QDBusConnection::UnregisterTree);
    }
    QDBusConnection::disconnectFromBus("fakevis");
    thread_.quit();
    thread_.wait();
    delete fake_;
    fake_ = nullptr;
  }
  // Waits until every object the fake made is released.
  void WaitForReleases(int made) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && Count(" Release") < made) Spin(20);
  }
  int Count(const std::string& part) {
    int n = 0;
    for (const std::string& l : fake_->Lines()) n += l.find(part) != std::string::npos;
    return n;
  }
  bool Has(const std::string& line) {
    for (const std::string& l : fake_->Lines())
      if (l == line) return true;
    return false;
  }
  void Slab(int colour, float x0) {
    TLyrRec cur;
    ASSERT_TRUE(GetCurrentLyr(cur));
    TEntRec e;
    EntInit(e, VXEntSlb);
    e.ply.npnts = 4;
    const TVec3 c[4] = {{x0, 0, 0}, {x0 + 1260, 0, 0}, {x0 + 1260, 1260, 0}, {x0, 1260, 0}};
    for (int k = 0; k < 4; ++k) e.ply.poly[k] = c[k], e.ply.isln[k] = 1;
    e.ply.thick = {x0, 0, 252};
    TLineAttr pen = Dwg()->pen;
    pen.color = int16_t(colour);
    ASSERT_TRUE(EntAdd(e, pen, cur.own));
  }

  TFakeVis* fake_ = nullptr;
  QThread thread_;
  std::string textures_;
  plat::MessageBoxHandler oldBox_ = nullptr;
};

TEST(VisServiceName, APartBeginningWithADigitIsLedByAnUnderscore) {
  const struct {
    const char* progId;
    const char* service;
  } cases[] = {{"Parvo.velmar.1", "Parvo.velmar._1"}, {"Parvo.velmar", "Parvo.velmar"}, {"A.2b.c3", "A._2b.c3"}};
  for (const auto& c : cases) EXPECT_EQ(qx::VisServiceName(c.progId), c.service);
}

// Without the program nobody is asked for a texture file.
TEST_F(VisBusTest, WithoutTheServiceTheProgramIsNotFound) {
  EXPECT_FALSE(qx::FindVisProgramOnBus());
  EXPECT_FALSE(VisTransfer());
  SaveTexturesFromVis();
  EXPECT_EQ(gDialogs, 0);
}

TEST_F(VisBusTest, TheTransferReachesTheProgramByNameAndReleasesWhatItGot) {
  StartFake();
  Slab(1, 0);
  Slab(2, 2520);
  {
    plat::IniFile t(textures_);
    t.SetKeepSectionBlanks(true);
    t.WriteString("LAYER1  ", "Farbe1", plat::Utf8ToAnsi(kCzech));
  }
  ASSERT_TRUE(VisTransfer());
  // The calls in their order; objects let go during the transfer are
  // released in between.
  std::vector<std::string> log;
  for (const std::string& l : fake_->Lines())
    if (l.find(" Release") == std::string::npos) log.push_back(l);
  ASSERT_GE(log.size(), 10u);
  EXPECT_EQ(log[0], "/ CreateObject Parvo.velmar.1");
  EXPECT_EQ(log[1], "/vis/main IsAttached");
  EXPECT_EQ(log[2], "/vis/main Attach 0");
  EXPECT_EQ(log[3], "/vis/main SetState 0");
  EXPECT_TRUE(Has("/vis/main SetupCommand 197409"));
  EXPECT_TRUE(Has("/vis/main SetupSwitch 1793"));
  EXPECT_EQ(Count(" NewConstructor"), 257);
  // The slab of colour 1: its top and bottom and four sides, the bottom in
  // metres (1260 units are 1.000 m), with the Czech texture name.
  EXPECT_EQ(Count(" AddPolygon 4 ["), 12);
  EXPECT_GE(Count("[0.000 0.000 0.000"), 1);
  EXPECT_GE(Count(" SetMaterial -1 /vis/"), 12);
  EXPECT_GE(Count(std::string(" ") + kCzech), 6);
  EXPECT_EQ(Count(" Finish Objekt|HOUSE|LAYER1  |"), 257);
  EXPECT_EQ(Count("/vis/main Group Skupina HOUSE LAYER1   [/vis/"), 1) << "one layer group of the two colours";
  EXPECT_EQ(Count(" InsertIntoWorld false"), 1);
  const size_t n = log.size();
  EXPECT_EQ(log[n - 3], "/vis/main Finish");
  EXPECT_EQ(log[n - 2], "/vis/main Notify 262144");
  EXPECT_EQ(log[n - 1], "/vis/main SetState 31");
  // Every object handed out, and the program, are let go.
  const int made = Count(" NewScene") + Count(" NewMaterial") + Count(" NewConstructor") + Count(" Object") +
                   Count(" Group ") + 1;
  WaitForReleases(made);
  EXPECT_EQ(Count(" Release"), made);
}

TEST_F(VisBusTest, AFailedCallEndsTheTransferWithItsText) {
  StartFake();
  Slab(1, 0);
  fake_->failOn = "SetupCommand";
  EXPECT_FALSE(VisTransfer());
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(gBoxes[0].find("scéna je zamčená"), std::string::npos) << gBoxes[0];
  EXPECT_EQ(Count(" SetupCommand"), 1);
  EXPECT_EQ(Count(" NewConstructor"), 0);
}

TEST_F(VisBusTest, TexturesAreReadBackFromTheProgram) {
  StartFake();
  fake_->hasScene = true;
  plat::IniFile(MainIniFileName()).WriteString("VELMARVIS", "TextureFile", textures_);
  SaveTexturesFromVis();
  EXPECT_TRUE(gBoxes.empty());
  plat::IniFile back(textures_);
  back.SetKeepSectionBlanks(true);
  EXPECT_EQ(plat::AnsiToUtf8(back.ReadString("LAYER1  ", "Farbe7")), std::string(">") + kCzech);
  EXPECT_TRUE(Has("/vis/main Objects"));
  EXPECT_TRUE(Has("/vis/group IsGroup"));
  EXPECT_TRUE(Has("/vis/table Name"));
  EXPECT_TRUE(Has("/vis/main SetState 31"));
}

}  // namespace
