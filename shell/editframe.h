#pragma once
// A rectangle with eight handles drawn in exclusive-or over the work
// window: the frame a command shows and drags (the picture scaling).

#include <cstdint>

#include "kernel/database/records.h"

// While an edit frame exists this flag is set: the work window shows its
// frame cursor. The flag's value before the first frame is given back when
// the frame goes.
uint8_t& EditFrameCursorFlag();

// The exclusive-or line the frame draws with (nil: the screen line of the
// work window, colour 1).
using TEditFrameLine = void (*)(const TVec3& a, const TVec3& b);
void EditFrameSetLineProc(TEditFrameLine proc);

class TEditFrame {
 public:
  TEditFrame();
  ~TEditFrame();
  TEditFrame(const TEditFrame&) = delete;
  TEditFrame& operator=(const TEditFrame&) = delete;

  // Draws the picture once more (shows it when hidden, removes it when shown).
  void Toggle();
  void Show();
  void Hide();
  // New corners; a shown frame moves, a hidden one stays hidden.
  void SetArea(const TVec3& corner1, const TVec3& corner2);
  // Whether the handle squares are drawn.
  void SetMode(bool handles);
  // The hit code (1..4 the corners, 5..8 the edge middles) of the first
  // handle near the point, which moves onto it; 0 and the point kept when
  // none is near.
  int16_t HitHandle(TVec3& point) const;
  void UpdateHandles();

  const TVec3& Handle(int i) const { return handle_[i]; }
  bool Shown() const { return shown_; }

 private:
  void Draw() const;

  bool savedCursor_;
  TVec3 handle_[9]{};
  uint16_t handleSize_ = 3;
  TVec3 corner1_{}, corner2_{};
  bool shown_ = false;
  bool handles_ = true;
};
