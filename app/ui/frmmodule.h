#pragma once
// The file selection's dialogs over Qt: the open and save dialogs, the
// picture open dialog, the open dialog with the picture preview of vector
// font files (TybOpenDialog), and the macro module selection form
// (TFormModule), which shows the module tree of macro/select/moduletree.h.
// InstallFileSelectDialogs puts them into the main window's dialog hooks.

#include <string>

#include "shell/dialoghooks.h"
#include "macro/select/moduletree.h"
// Qt last: its keyword macros must not reach the kernel headers.
#include "app/ui/forms/qxform.h"
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

void InstallFileSelectDialogs();
// The dialog of a request, shown modally (the hook).
bool RunFileSelectDialog(TFileDialogRequest& request, std::string& chosen);
// "caption|patterns|..." as Qt name filters ("caption (patterns)").
QStringList QtNameFilters(const std::string& filter);

// The open dialog that shows, right of the file list, the ".bmp" picture
// beside the current file.
class TybOpenDialog : public TQxOpenDialog {
 public:
  explicit TybOpenDialog(QWidget* parent = nullptr);
  QLabel* Preview() const { return preview_; }

 private:
  void ShowPreview(const QString& file);
  QLabel* preview_;
};

class TFormModule : public TQxForm {
 public:
  // The tree is built when the form is made, with initialName preselected.
  explicit TFormModule(const std::string& initialName, QWidget* parent = nullptr);
  // The chosen module's full file name (valid after a modal result of 1).
  const std::string& Result() const { return tree_.Result(); }
  TModuleTree& Tree() { return tree_; }

  QTreeWidget* TreeView1;
  QTextEdit* RichEdit1;
  QPushButton *BtnOK, *BtnCancel;
  QToolButton *BtnNewCategory, *BtnRenameCategory, *BtnDeleteCategory;

  // The handlers (public so that tests can drive them as the user does).
  void TreeView1Change();
  void ANewCategoryExecute();
  void ARenameCategoryExecute();
  void ADeleteCategoryExecute();
  void BtnOKClick();
  // A drop of the node at `from` on the node at `onto`.
  bool DropOn(const TModulePos& from, const TModulePos& onto);
  TModulePos PosOf(QTreeWidgetItem* item) const;
  QTreeWidgetItem* ItemAt(const TModulePos& p) const;

 private:
  void Fill(const TModulePos& select);
  void Edited(QTreeWidgetItem* item);
  TModuleTree tree_;
  bool filling_ = false;
};
