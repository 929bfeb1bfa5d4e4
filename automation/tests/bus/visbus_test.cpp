// The visualisation link over a private session bus: a fake visualisation
// program (its own connection, in a thread of its own) serves the ProgID's
// service and logs every call; the transfer and the read-back reach it by
// name, Czech texts cross unchanged, a failed call ends the transfer with a
// message, and every object handed out is released.
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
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

#include "shell/dialoghooks.h"
#include "shell/kernelwire.h"
#include "automation/tests/bus/fakevis.h"
#include "automation/tests/bus/private_bus.h"
#include "automation/tests/qx_fixture.h"
#include "kernel/base/paths.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"

namespace {

const char* const kCzech = kFakeVisCzech;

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
#ifdef __SANITIZE_ADDRESS__
    // The toolkit keeps the nodes it makes for an object registered on a
    // connection after the connection is closed; they are no leak of the
    // code under test.
    __lsan::ScopedDisabler toolkitNodes;
#endif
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
