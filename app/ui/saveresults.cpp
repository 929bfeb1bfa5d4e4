// The results of background saves said from the window's loop (saveresults.h).
#include "app/ui/saveresults.h"

#include <QTimer>

#include "app/ui/mainform.h"
#include "shell/dwgsave.h"
#include "kernel/database/save.h"

void SaveResultsServe(TDlgVelmar32Main* form) {
  if (!form) return;
  auto* timer = new QTimer(form);
  timer->setInterval(250);
  QObject::connect(timer, &QTimer::timeout, form, [] {
    if (SaveThreadRunning()) SaveEndedReport();
  });
  timer->start();
}
