#pragma once
// TVisualVXal: the dialog windows a macro builds at run time (see
// macro/dialogs/macrodialog.h for the object kinds, numbers and events),
// as Qt forms and widgets. Each control's "tag" property holds its object
// number. Forms are shown without waiting and stay on top of the program;
// a closed form is hidden, not freed; the instance frees its forms.

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "macro/dialogs/macrodialog.h"

class TVisualVXal : public IMacroDialog {
 public:
  // Nil without an owner window.
  static std::unique_ptr<TVisualVXal> Create(QWidget* owner);
  ~TVisualVXal() override;

  int32_t AddDialogObject(int32_t kind, int32_t parent, std::string& s1, std::string& s2, int32_t left, int32_t top,
                          int32_t width, int32_t height, const std::string& s3, const std::string& s4) override;
  std::string GetDialogText(int32_t object) override;
  bool SetDialogText(int32_t object, const std::string& text) override;
  bool ShowDialogForm(TMacroDialogEvent callback) override;

  // The current form (tests and the window's own checks).
  QDialog* Form() const { return form_; }
  QWidget* Control(int32_t object) const;
  int32_t CloseResult() const { return closeResult_; }

 private:
  explicit TVisualVXal(QWidget* owner);
  struct TObjectType {
    int32_t kind = 0;
    QPointer<QWidget> container;  // forms, page controls, tab sheets
    QPointer<QWidget> control;
  };
  bool ValidParent(int32_t kind, int32_t parent) const;
  QWidget* Place(int32_t parent) const;
  int32_t AddFileDialog(int32_t kind, int32_t parent, const std::string& title, const std::string& s3,
                        const std::string& s4);
  void Send(int32_t object, int32_t value, int32_t code);

  QPointer<QWidget> owner_;
  std::vector<TObjectType> objects_;
  std::vector<QPointer<QDialog>> forms_;
  QPointer<QDialog> form_;
  TMacroDialogEvent callback_ = nullptr;
  int32_t closeResult_ = 0;
  std::string fileName_;
  std::string second_;
};

// Installs the instance maker with the main form as owner.
void InstallMacroDialogs(QWidget* mainForm);
