#pragma once
// The coordinate bar "QXDBCoord": where the cursor is, measured from the
// reference point: the x and y offsets, the direction and the distance; the
// base elevation of new entities; and, while the coordinate input waits for
// a point, the cursor in the input's mode (cartesian x, y, z; cylindrical
// distance, direction, z; spherical distance, direction, elevation) with
// the mode's name. It follows the kernel on a short timer.

#include <cstdint>
#include <string>

#include <QTimer>
#include <QToolBar>

class QLabel;

class TCoordBar : public QToolBar {
 public:
  explicit TCoordBar(QWidget* parent);

  // Label modes: 0 "X" "Y" "Z", 1 "D" "W" "Z", 2 "D" "LW" "BW" (the
  // distance field hidden in all three); 3 "X" "Y" "W" with the distance.
  // Only while in input mode.
  void SetLabelMode(int mode);
  // Leaving the input mode shows the plain labels again.
  void SetInputMode(bool on);
  // The cursor position (and, in input mode, in the input's mode) now.
  void ShowCursorPos();
  // The base elevation of new entities.
  void ShowBaseHeight();

  QLabel* Name(int i) const { return names_[i]; }    // Label1..Label6
  QLabel* Value(int i) const { return values_[i]; }  // Lx, Ly, Lw, Ld, Lzb, Lzh
  QLabel* CoordSys() const { return coordSys_; }
  int LabelMode() const { return labelMode_; }
  bool InputMode() const { return inputMode_; }

 private:
  void SetValue(int i, const std::string& oem);
  QLabel* names_[6] = {};
  QLabel* values_[6] = {};
  QWidget* cells_[6] = {};
  QLabel* coordSys_ = nullptr;
  std::string shown_[6];
  bool inputMode_ = false;
  int labelMode_ = 3;
  QTimer timer_;
};
