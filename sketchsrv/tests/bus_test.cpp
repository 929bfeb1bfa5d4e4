// Both editor classes over a private session bus, driven by a python client.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "platform/sys/dynlib.h"
#include "sketchsrv/include/edit2d.h"
#include "sketchsrv/tests/qtapp.h"

namespace {

TEST(EditorBus, APythonClientMakesTheEditorAndRunsACommand) {
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed (Debian package dbus-daemon)";
  if (QProcess::execute("/usr/bin/python3", {"-c", "import dbus"}) != 0)
    GTEST_SKIP() << "python3 with dbus is missing (python3-dbus)";
  TestApp();
  QProcess bus;
  // With --nofork the daemon stays this process's child, so kill() below reaches it; its address
  // arrives as the first line on standard output.
  bus.start(daemon, {"--session", "--nofork", "--print-address=1"});
  ASSERT_TRUE(bus.waitForReadyRead(10000));
  const QByteArray address = bus.readLine().trimmed();
  // Set before the bridge starts and before the client is launched, which inherits this
  // environment, so that both meet on the private bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);

  plat::LibHandle lib = plat::LoadLibrary("sketchsrv");
  ASSERT_NE(lib, nullptr);
  auto start = plat::GetProc<TEdit2DBusStart>(lib, "Edit2DBusStart");
  auto stop = plat::GetProc<TEdit2DBusStop>(lib, "Edit2DBusStop");
  if (!start) GTEST_SKIP() << "this build has no bus bridge";
  char error[256] = {};
  ASSERT_EQ(start("org.archdesk.Edit2D", error, sizeof error), 1) << error;

  QProcess client;
  // The bridge was started in this process, so an event loop has to run while the client works;
  // the timer ends it if finished never comes, as when python cannot start.
  QEventLoop loop;
  QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  client.start("/usr/bin/python3", {AD_EDITOR_CLIENT, "org.archdesk.Edit2D"});
  loop.exec();
  const QString out = QString::fromUtf8(client.readAllStandardOutput());
  const QString err = QString::fromUtf8(client.readAllStandardError());
  EXPECT_EQ(client.exitCode(), 0) << out.toStdString() << err.toStdString();
  EXPECT_TRUE(out.contains("OK")) << out.toStdString() << err.toStdString();

  // stop points into the library, so it is called before the unload, and while the daemon still
  // runs.
  stop();
  plat::FreeLibrary(lib);
  bus.kill();
  bus.waitForFinished();
}

}  // namespace
