#pragma once
// The base of the printing forms: the middle mouse button on the form acts
// as OK, the right button, Escape and the window's close as Storno.

#include "app/ui/forms/qxform.h"

class TPrintForm : public TQxForm {
 public:
  explicit TPrintForm(QWidget* parent = nullptr) : TQxForm(parent) {}
  // OK: false keeps the form open.
  virtual bool FormOk() = 0;
  virtual void FormCancel() = 0;
  // The OK and Storno buttons' actions (modal results 1 and 2).
  void OkAndClose();
  void reject() override;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
};
