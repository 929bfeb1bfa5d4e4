#pragma once
// The import dialog: a file chooser of our own with the file's layers and
// a line preview (without texts), both filled through the caller's
// callbacks; and the layer dialog (template 214).
#include <QDialog>
#include <QString>

#include <string>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/include/designdlg_sheet.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class CKonturVorschau;

class CImportDialog : public CDesignDialog {
 public:
  enum { kTemplate = 155, kLayerLabel = 1239, kLayers = 158, kPreview = 157, kFiles = 1120, kName = 1152,
         kTypes = 1136, kFolder = 1121 };
  // filter: pairs of zero-terminated texts ended by an empty text (CP1250).
  CImportDialog(const char* folder, const char* filter, const tImportDialogCallBacks* callbacks,
                QWidget* parent = nullptr);

  // Shows a folder (UTF-8 path): its sub-folders and the files the chosen
  // type matches.
  void ShowFolder(const QString& folder);
  // The user chose an entry of the list (a folder opens, a file is read).
  void OnEntry(int row, bool open);
  void OnFileSelected(const QString& path);
  void OnLayerSelection();
  void accept() override;

  QString chosenPath() const { return chosen_; }
  CKonturVorschau* preview() const { return preview_; }
  QListWidget* layers() const { return layers_; }
  QListWidget* files() const { return files_; }
  QString folder() const { return folder_; }

 private:
  void FillPreview();
  void ClearPreview();
  const tImportDialogCallBacks* cb_;
  QStringList patterns_;
  QString folder_, chosen_;
  QListWidget* files_;
  QListWidget* layers_;
  QLabel* layerLabel_;
  QLineEdit* name_;
  QComboBox* types_;
  CKonturVorschau* preview_;
};

extern int (*runImportDialog)(CImportDialog* d);
extern int (*runLayerDialog)(QDialog* d);
