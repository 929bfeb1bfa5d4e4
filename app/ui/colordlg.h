#pragma once
// The colour dialogs: free RGB colours in the platform colour dialog whose
// custom colours survive from run to run (main ini file, section "COLORDLG":
// key "CountCustomColors" the count, keys "1".."16" the colours as
// "ColorA=RRGGBB" .. "ColorP=RRGGBB"), and palette colours of entities in a
// grid of the first 240 palette entries as the graphics device shows them.

#include <cstdint>
#include <string>
#include <vector>

#include <QColor>

#include "app/ui/forms/qxform.h"

class QColorDialog;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class TFrmColorDlg : public QObject {
 public:
  explicit TFrmColorDlg(QObject* owner = nullptr, const std::string& section = "COLORDLG",
                        const std::string& ident = "CountCustomColors");
  ~TFrmColorDlg() override;
  // Runs the dialog from ActColor; true when the user confirmed (ActColor is
  // then the chosen colour). The custom colours go in and come back.
  bool Execute(QWidget* parent = nullptr);
  QColor ActColor;
  std::string Section, Ident;
  const std::vector<std::string>& CustomColors() const { return custom_; }
  void SetCustomColors(const std::vector<std::string>& list) { custom_ = list; }
  // The dialog while Execute runs (for its caller's tests), else nil.
  QColorDialog* Dialog() const { return dialog_; }

 private:
  void Load();
  void Save();
  std::vector<std::string> custom_;  // at most 16
  QColorDialog* dialog_ = nullptr;
};

class TDlgSelectColor : public TQxForm {
 public:
  explicit TDlgSelectColor(QWidget* parent = nullptr);
  void Choose(int index);
  int16_t Chosen() const { return chosen_; }
  QFrame* Cell(int index) const { return index >= 0 && index < kCells ? cells_[index] : nullptr; }
  static constexpr int kCells = 240;

  QFrame *PanelColor, *Panel1, *PanelShowColor, *PanelPen;
  QLabel* Label1;
  QPushButton *Button1, *Button2;
  QListWidget* ListBox1;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QFrame* cells_[kCells] = {};
  int16_t chosen_ = 0;
};

// Palette colour i as the graphics device shows it (the program's palette
// without a device).
QColor DevicePaletteColor(int index);

// Lets the user choose a palette colour; true (and the index written) on OK.
bool SelectPaletteColor(int16_t& colour);
