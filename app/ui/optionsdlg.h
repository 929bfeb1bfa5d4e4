#pragma once
// The options dialog: tool-tip help, the reference point, the snap marker
// and its size, virtual intersections, the work window's background colour
// and whether pictures may adapt the palette. Its place is kept in section
// "OPTIONS" of the main ini file.

#include <QColor>

#include "app/ui/forms/qxform.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class TFrmColorDlg;

class TFOptions : public TQxForm {
 public:
  // trueColour: the graphics device works without a palette (the palette
  // switch is then disabled).
  explicit TFOptions(QWidget* parent = nullptr, bool trueColour = true);
  ~TFOptions() override;

  void SetInfoAnzeigen(bool v);
  bool GetInfoAnzeigen() const;
  void SetReferencePunktAnzeigen(bool v);
  bool GetReferencePunktAnzeigen() const;
  void SetFangTypAnzeigen(bool v);
  bool GetFangTypAnzeigen() const;
  void SetVirtuelleSchnittpunkte(bool v);
  bool GetVirtuelleSchnittpunkte() const;
  // Clamped to the track bar's range 0..12; redraws the preview.
  void SetFangMarkSize(int v);
  int FangMarkSize() const;
  QColor Color;  // the background colour being edited
  QColor GetAktuelleColor() const;  // palette entry 0
  QString SnapMarkColor() const { return snapMarkColour_.name(); }
  TFrmColorDlg* ColourDialog() const { return colourDialog_; }
  // The preview of the snap marker (redrawn from Color and the size).
  const QImage& Preview() const { return preview_; }

  QCheckBox *InfoAnzeigen, *PaletteAendern, *BezugsPunktAnzeigen, *FangPunktAnzeigen, *VirtuelleSchnittpunkte;
  QSlider* FSizeBar;
  QLabel* FImageFangPunkt;
  QPushButton *BtnHintegrund, *BtnOK, *Abbrechen;

 private:
  void OnClickHintegrundAnpassen();
  void DrawPreview();

  QColor created_, rubberColour_, snapMarkColour_;
  TFrmColorDlg* colourDialog_ = nullptr;
  QImage preview_;
};

// The application's switch for tool-tip help.
bool& ToolTipsShown();

// The main window's Options item: fills the form from the program's
// switches, shows it, writes the five values back on OK, then puts key 27
// into the input gate.
void ShowOptionsDialog(QWidget* parent);
