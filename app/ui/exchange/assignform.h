#pragma once
// TAssignForm, the import's assignment form ("DWG/DXF nastavení"): six
// pages (general settings, line types, hatches, fonts, colour, layers) over
// the import's assignment model, the insertion-values dialog TVector, and
// the open-file dialog of the import road.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/ui/forms/qxform.h"
#include "exchange/dxfindlg.h"
#include "app/ui/exchange/fontsample.h"
#include "exchange/importassign.h"

class TVector : public QDialog {
 public:
  explicit TVector(QWidget* parent = nullptr);
  // The fields from the drawing's move vector.
  void ShowMoveVector();
  void BtnOkClick();
  void BtnCancelClick();

  QLineEdit *vec_x, *vec_y, *vec_z;
  QLineEdit *min_org_x, *min_org_y, *min_org_z, *max_org_x, *max_org_y, *max_org_z;
  QLineEdit *min_x, *min_y, *min_z, *max_x, *max_y, *max_z;
  QCheckBox* CBMinMax;
  QPushButton *BtnOk, *BtnCancel;
};

class TAssignForm : public TQxForm, public TImportAssignPort {
 public:
  explicit TAssignForm(QWidget* parent = nullptr);

  bool ShowAssignForm(TImportAssignModel& model) override;

  // Handlers.
  void FormShow();
  void SGLineClick();
  void VoxtlineChange();
  bool VoxtlineExit();
  void SGHatchClick();
  void VoxthatchChange();
  bool HatchScaleExit();
  void SGFontClick();
  void VoxtFontChange();
  void ListFarbeClick();
  void VoxtFarbeChange();
  void EinheitenChange();
  void CBKeepOrigPosClick();
  void CBCurrentLayerClick();
  void BvecClick();
  void CBMinMaxClick();
  void OnOffClick();
  void OffOnClick();
  void OnOffAllClick();
  void OffOnAllClick();
  void NeuLaden();
  void Setzen();
  bool BtnSaveAsClick();
  void ClrSaveAsClick();
  void ColorNeuLaden();
  void ColorSetzen();
  void BtnOkClick();
  void BtnCancelClick();

  QTabWidget* PageControl;
  QWidget *TabSheet1, *Linienarten, *Schraffuren, *Fonts, *Farbe, *Layer;
  QComboBox* Einheiten;
  QLineEdit* Ltfaktor;
  QCheckBox *CBKeepOrigPos, *CBCurrentLayer;
  QPushButton* Bvec;
  QTableWidget* SGLine;
  QLabel *AcadLine, *LinePic;
  QComboBox* Voxtline;
  QTableWidget* SGHatch;
  QLabel *AcadHatch, *HatchPic, *nohatch;
  QComboBox* Voxthatch;
  QLineEdit* HatchScale;
  QTableWidget* SGFont;
  QLabel *AcadFont, *FontsPic;
  QComboBox* VoxtFont;
  TFontSampleBox* PreviewBox;
  QTableWidget* SGFarbe;
  QLabel* Acadfarbe;
  QComboBox* VoxtFarbe;
  QLabel* clrdatei;
  QListWidget *ListLayerOn, *ListLayerOff;
  QPushButton *OnOff, *OffOn, *OnOffAll, *OffOnAll;
  QLabel* DFGdatei;
  QPushButton *Button1, *BtnSaveAs, *Button3, *BtnOk, *BtnCancel;
  TVector* Vector;

  // The file dialogs the form opens; tests put their answers here instead
  // of a dialog (empty: cancelled).
  std::function<QString(const QString& folder, const QString& name)> chooseLoadFile, chooseSaveFile;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void LoadRows();
  void StoreRows();
  void FillColours();
  void MoveSelected(QListWidget* from, QListWidget* to, bool all);
  void LinePreview(const QString& name);
  void HatchPreview(const QString& name);
  void FontPreview(const QString& face);
  TImportAssignModel* model_ = nullptr;
  bool filling_ = false;
};

// The import road's open dialog over the toolkit's file dialog.
class TDxfOpenDialogQt : public TDxfOpenDialogPort {
 public:
  bool RunOpenDialog(const TDxfOpenRequest& request, std::string& chosen) override;
};

// Installs the assignment form and the open dialog for the import runs.
void ImportFormsInstall();
TAssignForm* AssignFormInstance();
