// The fake visualisation program as a program of its own, for the
// journeys: serves the ProgID's service on the session bus and appends
// every call to the file named by its argument, until it is ended. A second
// argument "Name=ms" answers the calls of that name only after ms.
#include <QCoreApplication>

#include "automation/dbus/visclient.h"
#include "automation/tests/bus/fakevis.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  TFakeVis fake;
  fake.logFile = argv[1];
  if (argc > 2) {
    const QString slow = QString::fromLocal8Bit(argv[2]);
    fake.slowOn = slow.section('=', 0, 0);
    fake.slowMs = slow.section('=', 1).toULong();
  }
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerVirtualObject("/", &fake, QDBusConnection::SubPath)) return 1;
  if (!bus.registerService(QString::fromStdString(qx::VisServiceName("Parvo.velmar.1")))) return 1;
  return app.exec();
}
