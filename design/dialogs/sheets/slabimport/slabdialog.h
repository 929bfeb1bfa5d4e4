#pragma once
// The material range dialog (template 130 "Materialbereich definieren"): a
// slab polygon drawn in a polygon editor window, its thickness and slope,
// loaded from and saved to DXF. The editor keeps model coordinates (metres);
// the view (origin, scale, zoom) only decides where they are shown.
#include <QPointF>
#include <QWidget>

#include <string>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/include/designdlg_sheet.h"

class CPolygonEditorWnd : public QWidget {
 public:
  explicit CPolygonEditorWnd(QWidget* parent);
  // Origin at the centre of the window, scale 0.01 metres a pixel, zoom 1.
  void ResetView();
  void RemoveAll();
  void AddPoint(QPointF model);
  // Closes the polygon (the first point once more at the end) and orients
  // it counter-clockwise.
  void CloseAndOrient();
  // The zoom that shows the whole polygon (..., -3, -2, 1, 2, 3, ...).
  void Fit();
  // Pixels a model unit at the current zoom: scale / zoom or x |zoom|.
  double Step() const;
  QPointF ToWindow(QPointF model) const;
  QPointF ToModel(QPointF window) const;

  std::vector<QPointF> points;
  double thickness = 0.25, slope = 0, scale = 0.01;
  int32_t grid = 10, snap = 1, zoom = 1;
  QPointF origin;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent*) override;
};

class CMaterialbereichDlg : public CDesignDialog {
 public:
  enum { kTemplate = 130, kFrame = 1005, kGrid = 1008, kThickness = 1109, kSlope = 1073, kSnap = 1012,
         kZoom = 1020, kSpin = 1023, kClear = 1018, kLoad = 1014, kSave = 1016 };
  CMaterialbereichDlg(QWidget* parent, SlapPolygon* record);
  void DoDataExchange(CDataExchange* dx) override;
  void OnFieldChanged();
  void OnSpin(bool up);
  void OnLoad();
  void OnSave();
  void LoadFile(const std::string& path);  // CP1250 path
  void SaveFile(const std::string& path);
  void accept() override;
  CPolygonEditorWnd* editor() const { return editor_; }

  int32_t grid = 10, snap = 1, zoomField = 0;
  double thicknessCm = 25.0, slope = 0.0;

  // How a file is chosen (title, save or open); "" when none was. Tests
  // replace it.
  static std::string (*chooseFile)(QWidget* owner, const QString& title, bool save);

 private:
  CPolygonEditorWnd* editor_;
  SlapPolygon* record_;
  bool filling_ = false;
};

extern int (*runSlabDialog)(CMaterialbereichDlg* d);
