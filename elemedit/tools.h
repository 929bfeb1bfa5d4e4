#pragma once
// The tools beside the embedded editor: the tools area (one panel in a
// frame, or a two-page sheet in the wall variant), its panels with a
// horizontal toolbar of editing tools and a vertical one of drawing tools,
// and the small dialog of the current tool.
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sketchsrv/include/edit2d.h"

class QAction;
class QColor;
class QIcon;
class QComboBox;
class QLineEdit;
class QTabWidget;
class QToolBar;

namespace elemedit {

class CDlg_ZiZode;

// Tool command numbers.
enum : int {
  kToolUndo = 2125, kToolRedo = 2126, kToolLines = 2127, kToolArc = 2128, kToolCircle = 2129,
  kToolPolyline = 2130, kToolRectangle = 2131, kToolBaseSymbol = 2132, kToolGrid = 2133, kToolSnap = 2134,
  kToolMove = 2135, kToolMirror = 2137, kToolStretch = 2138, kToolTrim = 2139, kToolErase = 2140,
  kToolHatch = 2144, kToolMarker = 2145, kToolRotate = 2149, kToolMaxSize = 2154, kToolWallMarker = 2158,
  kToolBorderLines = 2160, kToolHatchAdd = 2162, kToolWallLine = 2163,
};

// The base of the tool dialogs: starts its editor command when built,
// passes every change at once and cancels the command when destroyed.
class CDlg_WerkzeugBasis : public QWidget {
 public:
  CDlg_WerkzeugBasis(CDlg_ZiZode* owner, QWidget* parent);
  ~CDlg_WerkzeugBasis() override;
  virtual void Start(int command) = 0;
  virtual void CycleColour(int step) { (void)step; }
  virtual void CycleLineType(int step) { (void)step; }
  virtual void Toggle() {}
  virtual void RefreshProperties() {}
  virtual void SetInfoText(const std::string& ansi) { (void)ansi; }
  // The tool's Cancel call of the element-command object (the panel calls
  // it before it destroys the dialog).
  virtual void Cancel(edit2d::IZiZode2D& zz) = 0;

 protected:
  edit2d::IZiZode2D* Zz() const;
  edit2d::IEdit2DMain* Main() const;
  CDlg_ZiZode* owner_;
};

// The tool dialog of a command (nullptr for a command without one).
std::unique_ptr<CDlg_WerkzeugBasis> MakeToolDialog(int command, CDlg_ZiZode* owner, QWidget* parent);

// The pictogram of a top toolbar button (24 × 18, drawn in ink; empty for
// a command without one).
QIcon ToolPicture(int command, const QColor& ink);

// The unit text of the drawing's unit system behind length fields ("" for
// a system that leaves it unchanged).
QString UnitText(int16_t scaleType);
// A numeric field's text as it is typed: the first comma becomes a full stop.
QString CommaToDot(const QString& text);
// The next index of a list of count entries when stepping by step (+1 or -1)
// from index, going round at both ends.
int CycleIndex(int index, int count, int step);

class CDlg_Werkzeug : public QWidget {
 public:
  // sideTools: the side toolbar's commands; defaultTool is pressed at first.
  CDlg_Werkzeug(CDlg_ZiZode* owner, QWidget* parent, std::vector<int> sideTools, int defaultTool);
  ~CDlg_Werkzeug() override;

  int CurrentTool() const { return currentTool_; }
  int DefaultTool() const { return defaultTool_; }
  CDlg_WerkzeugBasis* ToolDialog() const { return toolDialog_.get(); }
  // Presses the command's button (or the default tool's when it has none
  // here, or for 0) and rebuilds the tool dialog.
  void SelectTool(int command);
  void RebuildToolDialog(int command);
  void RefreshToolDialog();
  void DestroyToolDialog();
  void SetUndoState(bool undo, bool redo, const QString& undoText, const QString& redoText);
  // A tool button's click (also reached by the tool keys).
  void Click(int command);
  bool HasTool(int command) const;

 private:
  QAction* ActionOf(int command) const;
  void Press(int command);

  CDlg_ZiZode* owner_;
  QToolBar* top_ = nullptr;
  QToolBar* side_ = nullptr;
  QWidget* toolHolder_ = nullptr;
  std::vector<int> sideTools_;
  int currentTool_ = -1;
  int defaultTool_;
  std::unique_ptr<CDlg_WerkzeugBasis> toolDialog_;
};

// The tools area the dialog holds.
class CWerkzeugBereich {
 public:
  virtual ~CWerkzeugBereich() = default;
  virtual QWidget* Widget() = 0;
  // The visible panel (nullptr when none).
  virtual CDlg_Werkzeug* ActivePanel() = 0;
};

// One panel in the group "Pracovní nástroje" (kinds 0, 1 and 3).
class CDlg_WerkzeugRahmen : public CWerkzeugBereich {
 public:
  CDlg_WerkzeugRahmen(CDlg_ZiZode* owner, QWidget* parent);
  QWidget* Widget() override { return frame_; }
  CDlg_Werkzeug* ActivePanel() override { return panel_; }

 private:
  QWidget* frame_;
  CDlg_Werkzeug* panel_;
};

// Two pages, "Řídící element" and "Obecný element" (the wall variant).
class CPS_Werkzeug : public CWerkzeugBereich {
 public:
  CPS_Werkzeug(CDlg_ZiZode* owner, QWidget* parent);
  QWidget* Widget() override;
  CDlg_Werkzeug* ActivePanel() override;

 private:
  void PageChanged(int index);
  CDlg_ZiZode* owner_;
  QTabWidget* sheet_;
  CDlg_Werkzeug* pages_[2];
  int active_ = 0;
};

}  // namespace elemedit
