// The ending signals taken in the window's event loop (endonsignal.h).
#include "app/ui/endonsignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <cstdlib>

#include "kernel/base/instance.h"
#include "shell/workstart.h"
#include "platform/sys/endsignals.h"

void EndSignalsServe() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  const int fd = plat::CatchEndSignals();
  if (fd < 0) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, app);
  QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
    if (plat::TakeEndSignal() == 0) return;
    // The kernel's end runs between two events; a command may be waiting
    // for input in a loop of its own, so the program ends here, at once,
    // rather than unwinding that loop with no drawing under it. Before a
    // drawing is open (the start, the start assistant) there is nothing to
    // keep, and the end takes away only what the run made.
    KernelEndForRecovery();
    // The guard goes as at a normal end: its lock file in the runtime
    // folder is taken away (the lock alone would go with the process).
    SingleInstanceRelease();
    std::fflush(nullptr);
    std::_Exit(0);
  });
}
