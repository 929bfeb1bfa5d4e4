#pragma once
// The host commands' settings over the drawing's records: the editing
// settings hold the selection mode, stretch mode, rotation and mirror
// values; the selection criteria hold the stored selection mode. The move
// copy flag and the rotation's clockwise flag have no place in the drawing
// and are kept by the editor for the session.
#include "sketchsrv/bridge.h"

namespace sketch {

class TDrawingSettings final : public TBridgeSettings {
 public:
  int16_t SelModeWord() override;
  void SelModeWordSet(int16_t mode) override;
  int16_t GetSelectionMode() override;
  void SetSelectionMode(int16_t mode) override;
  int16_t StretchMode() override;
  void StretchModeSet(int16_t mode) override;
  bool MoveCopy() override { return moveCopy_; }
  void MoveCopySet(bool on) override { moveCopy_ = on; }
  bool RotaCopy() override;
  void RotaCopySet(bool on) override;
  bool RotaDragFlag() override;
  void RotaDragFlagSet(bool on) override;
  bool RotaClockwise() override { return clockwise_; }
  void RotaClockwiseSet(bool on) override { clockwise_ = on; }
  float RotaAngle() override;
  void RotaAngleSet(float radians) override;
  bool MirrCopy() override;
  void MirrCopySet(bool on) override;

 private:
  bool moveCopy_ = false;
  bool clockwise_ = false;
};

TDrawingSettings& DrawingSettings();

}  // namespace sketch
