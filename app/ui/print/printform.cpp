// The printing forms' mouse buttons and Storno.
#include "app/ui/print/printform.h"

#include <QMouseEvent>

void TPrintForm::OkAndClose() {
  if (FormOk()) done(1);
}

void TPrintForm::reject() {
  // FormCancel runs before done, so whatever the form undoes is already undone by the time exec
  // returns 2 to its caller.
  FormCancel();
  done(2);
}

void TPrintForm::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::MiddleButton) {
    OkAndClose();
    return;
  }
  if (e->button() == Qt::RightButton) {
    reject();
    return;
  }
  TQxForm::mouseReleaseEvent(e);
}
