#pragma once
// A session bus of the tests' own: one dbus-daemon for the test process,
// started at first use and ended with the process; the process's session
// bus is that one, and a Qt application object exists.

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <memory>

class TPrivateBus {
 public:
  // The bus's address; empty when it could not be started (Why() says why).
  static const QString& Address() { return Instance().address_; }
  static const char* Why() {
    return Instance().daemon_.isEmpty() ? "dbus-daemon is not installed (Debian package dbus-daemon)"
                                        : "dbus-daemon did not start a session bus";
  }

 private:
  TPrivateBus() {
    daemon_ = QStandardPaths::findExecutable("dbus-daemon");
    if (!daemon_.isEmpty()) {
      bus_ = std::make_unique<QProcess>();
      bus_->start(daemon_, {"--session", "--nofork", "--print-address=1"});
      if (bus_->waitForReadyRead(10000)) address_ = QString::fromUtf8(bus_->readLine()).trimmed();
      qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }
    static int argc = 1;
    static char name[] = "automation_bus_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  ~TPrivateBus() {
    if (!bus_) return;
    bus_->kill();
    bus_->waitForFinished();
  }
  static TPrivateBus& Instance() {
    static TPrivateBus bus;
    return bus;
  }
  QString daemon_, address_;
  std::unique_ptr<QProcess> bus_;
};
