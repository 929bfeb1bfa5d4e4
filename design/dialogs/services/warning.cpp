// The warning box of the design dialogs, which tests replace.
#include "design/dialogs/services/warning.h"

#include <QMessageBox>

namespace {
DesignWarningProc g_warning = nullptr;
}

void SetDesignWarningProc(DesignWarningProc proc) { g_warning = proc; }

void DesignWarning(QWidget* owner, const QString& caption, const QString& text) {
  if (g_warning) return g_warning(owner, caption, text);
  QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
}
