#pragma once
// The scaling menu of a placed picture, run inside the picture placement
// command: F1 free resizing by the handles of a frame around the picture
// (corners keep its aspect), F2 two lengths and a zoom step (the upper-right
// corner moves), F3 a reference rectangle marked on the picture and the
// rectangle where it belongs in the drawing.
//
// The record lives in the command's state (plain data, zero at the start).
// Next shows the current state's prompt and keys and starts its input,
// returning the input's command (0: the menu is left); Step takes the
// answer of that input. While a frame is shown, the cursor drag of mode 117
// draws it (Drag), so that pointer moves resize the frame being dragged.

#include <cstdint>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "kernel/base/lengthinput.h"
#include "pictures/picslots.h"

constexpr int16_t kDragModePictureFrame = 117;

// A rectangle drawn in exclusive-or with its eight handles.
struct TEditFrame {
  uint8_t used, shown, handles;
  TVec3 lower, upper;
};

struct TBmpScaleMenu {
  int16_t state;
  int16_t returnState;
  int16_t escapeKey;
  int16_t scaleIndex;
  uint8_t dragMode;      // handle 1..8 being dragged; 3 also for a corner drag
  uint8_t dragDrawing;   // the drawing frame is the active one
  uint8_t dragging;
  uint8_t freeCorner;    // a rectangle spanned from its first corner, no aspect kept
  int16_t pickedSlot;
  int16_t slot;
  TVec3 ref1, ref2, target1, target2;
  float length1, length2, chosenScale, aspect;
  TEditFrame picture, drawing;
  TCmdInputRec key;
  TPointArgRec point;
  TGetLengthKeysArgs length;
  TScaleArgRec scale;
  TEscapeArgRec escape;

  void Start();
  void Step(PictureSlots& t);
  int16_t Next(PictureSlots& t);
  // Moves the active frame with the pointer and shows it; without show only
  // hides it.
  void Drag(const TVec3& p, bool show);
};

// Handle of the frame under p (1..8, 0 none): 1 upper-left, 2 upper-right,
// 3 lower-left, 4 lower-right corner, 5 left, 6 top, 7 right, 8 bottom
// edge; tolerance in drawing units.
int PictureFrameHandleAt(const TEditFrame& f, const TVec3& p, float tolerance);
// The frame's corners after dragging handle mode to p: corners 1..4 keep
// the aspect (height / width), edges 5..8 move alone; nothing gets smaller
// than m.
void PictureFrameDrag(TVec3& lower, TVec3& upper, int mode, const TVec3& p, float aspect, float m);
// The upper-right corner of the scale step: lower-left + length / f x
// (S / C) x p on each axis (S the picture scale, C the chosen scale, p
// drawing units per window pixel, f the view's pixel factor).
TVec3 PictureScaleStepCorner(const TVec3& lower, float length1, float length2, float pictureScale,
                             float chosenScale, float unitsPerPixel, float pixelFactor);
