// The bus bridge over a private session bus: a python client drives the
// drawing, gdbus reads a value, and a client that dies has its objects freed.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cstdlib>

#include "automation/dbus/bridge.h"
#include "automation/tests/bus/private_bus.h"
#include "automation/tests/qx_fixture.h"

namespace {

// A process run to its end while this process serves the bus.
struct TRun {
  int code = -1;
  QString out, err;
};
TRun RunServing(const QString& program, const QStringList& args, int ms = 60000) {
  QProcess p;
  QEventLoop loop;
  QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  p.start(program, args);
  loop.exec();
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished();
  }
  TRun r;
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

class QxBusTest : public QxDrawingTest {
 protected:
  static void SetUpTestSuite() { TPrivateBus::Address(); }
  void SetUp() override {
    if (TPrivateBus::Address().isEmpty()) GTEST_SKIP() << TPrivateBus::Why();
    QxDrawingTest::SetUp();
    std::string error;
    qx::TBridgeOptions o;
    o.onLastRelease = [this] { ++lastReleases; };
    ASSERT_TRUE(server.Start(o, error)) << error;
  }
  void TearDown() override {
    if (TPrivateBus::Address().isEmpty()) return;
    server.Stop();
    QxDrawingTest::TearDown();
  }

  static bool PythonDbus() {
    return QProcess::execute("/usr/bin/python3", {"-c", "import dbus, gi.repository.GLib, dbus.mainloop.glib"}) == 0;
  }

  qx::TBusServer server;
  int lastReleases = 0;
};

TEST_F(QxBusTest, PythonClientDrawsWalksReadsAndHearsEvents) {
  if (!PythonDbus()) GTEST_SKIP() << "python3 with dbus and gi is missing (python3-dbus, python3-gi)";
  BuildKinds();
  dwg.reset();  // only the client's objects count from here
  const TRun r = RunServing("/usr/bin/python3", {AD_BUS_CLIENT, "full"});
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.startsWith("OK")) << r.out.toStdString();
  Spin(200);
  // The client has left the bus: its objects are gone, the last one told.
  EXPECT_EQ(server.ObjectCount(), 0u);
  EXPECT_EQ(aut::LiveObjectCount(), 0);
  EXPECT_GE(lastReleases, 1);
  EXPECT_FALSE(qx::ComConnInfo().EventsSink);
}

TEST_F(QxBusTest, GdbusReadsValuesAndCannotUseOtherClientsObjects) {
  const QString gdbus = QStandardPaths::findExecutable("gdbus");
  if (gdbus.isEmpty()) GTEST_SKIP() << "gdbus is not installed (Debian package libglib2.0-bin)";
  auto call = [&](const QString& path, const QString& method, const QStringList& args) {
    return RunServing(gdbus, QStringList{"call", "--session", "--dest", "org.archdesk.Velmar32", "--object-path", path,
                                         "--method", method} + args);
  };
  const TRun name = call("/", "org.archdesk.Velmar32.Server.GetProperty", {"Velmar32.QxDrawing", "Get_CurrentLayerName"});
  EXPECT_EQ(name.code, 0) << name.err.toStdString();
  EXPECT_TRUE(name.out.contains("'LAYER1  '")) << name.out.toStdString();
  const TRun mode = call("/", "org.archdesk.Velmar32.Server.GetProperty", {"Velmar32.QxDrawing", "DisplayMode"});
  EXPECT_TRUE(mode.out.contains("int16 0")) << mode.out.toStdString() << mode.err.toStdString();
  // Members with parameters, and classes a client must create first, are
  // not read this way.
  const TRun refused = call("/", "org.archdesk.Velmar32.Server.GetProperty", {"Velmar32.QxPoint", "x"});
  EXPECT_TRUE(refused.err.contains("0x80040154")) << refused.err.toStdString();
  // An object made by one client is unknown to the next.
  const TRun made = call("/", "org.archdesk.Velmar32.Server.CreateObject", {"Velmar32.QxDrawing"});
  ASSERT_EQ(made.code, 0) << made.err.toStdString();
  const QString path = made.out.section('\'', 1, 1);
  EXPECT_TRUE(path.startsWith("/obj/")) << made.out.toStdString();
  Spin(200);
  EXPECT_EQ(server.ObjectCount(), 0u);  // gdbus left; its object went with it
  const TRun other = call(path, "org.archdesk.Velmar32.Dispatch.Invoke", {"26", "method", "@av []"});
  EXPECT_NE(other.code, 0);
  EXPECT_TRUE(other.err.contains("org.archdesk.Velmar32.Error")) << other.err.toStdString();
  EXPECT_TRUE(other.err.contains("0x80040008")) << other.err.toStdString();
}

TEST_F(QxBusTest, AKilledClientHasItsObjectsFreed) {
  if (!PythonDbus()) GTEST_SKIP() << "python3 with dbus and gi is missing (python3-dbus, python3-gi)";
  dwg.reset();
  const TRun r = RunServing("/usr/bin/python3", {AD_BUS_CLIENT, "leave"});
  EXPECT_TRUE(r.out.contains("READY")) << r.out.toStdString() << r.err.toStdString();
  EXPECT_NE(r.code, 0);  // killed
  Spin(300);
  EXPECT_EQ(server.ObjectCount(), 0u);
  EXPECT_EQ(aut::LiveObjectCount(), 0);
  EXPECT_GE(lastReleases, 1);
}

}  // namespace

namespace {

TEST(QxActivation, RegisterWritesAndUnregisterRemovesTheServiceFile) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("actfile_" + std::to_string(getpid()));
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  std::string error;
  ASSERT_TRUE(qx::WriteActivationFile("/opt/archdesk/bin/archdesk", error)) << error;
  const std::string path = qx::ActivationFilePath();
  EXPECT_EQ(path, (data / "dbus-1/services/org.archdesk.Velmar32.service").string());
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Name=org.archdesk.Velmar32\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec=\"/opt/archdesk/bin/archdesk\" --automation\n"), std::string::npos) << text;
  ASSERT_TRUE(qx::RemoveActivationFile(error)) << error;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(qx::RemoveActivationFile(error));  // nothing to remove is no failure
  // A data folder that is a file: the failure the console prints, in Czech.
  std::filesystem::remove_all(data);
  std::ofstream(data.string()) << "x";
  error.clear();
  EXPECT_FALSE(qx::WriteActivationFile("/opt/archdesk/bin/archdesk", error));
  EXPECT_EQ(error.rfind("nelze zapsat ", 0), 0u) << error;
  std::filesystem::remove_all(data);
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
