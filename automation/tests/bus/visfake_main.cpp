// The fake visualisation program as a program of its own, for the
// journeys: serves the ProgID's service on the session bus and appends
// every call to the file named by its argument, until it is ended.
#include <QCoreApplication>

#include "automation/dbus/visclient.h"
#include "automation/tests/bus/fakevis.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  TFakeVis fake;
  fake.logFile = argv[1];
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.registerVirtualObject("/", &fake, QDBusConnection::SubPath)) return 1;
  if (!bus.registerService(QString::fromStdString(qx::VisServiceName("Parvo.velmar.1")))) return 1;
  return app.exec();
}
