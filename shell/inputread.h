#pragma once
// Reading one input event for a waiting command: the wait on the input
// gate's queue (the event machine that turns keys, button presses and
// releases into one completed input), the cursor state it keeps, and the
// cursor constraint that derives the working cursor point (grid snap, ratio
// lock, orthogonal and angle locks) from the raw one, applied once here for
// every command.
//
// Calling order for one event: RefreshCursorState, WaitInputEvent,
// FillInputRec (which runs ConstrainCursor). GetInputEvent does all three.
//
// Screen nodes (the drawing area, the panels, the overview window) receive
// events through the node router when one is installed; without one the
// whole screen is the drawing area: a click completes the input.

#include <cstdint>

#include "shell/cmdstate.h"
#include "kernel/base/eventqueue.h"

// Kinds of the wait's own events beside the gate's (eventgate.h).
enum : int16_t {
  kEvCursor = 4,        // 1 pointer input at x, y; 10 hide; 11 show; 12 style from position; 22 style 0
  kEvHover = 32,        // 1 entered, 2 left
  kEvNodeOp = 128,      // 1 hover candidate, 2 capture candidate, 5 re-layout, 8 front, 9 back, 10 re-layout and redraw
  kEvNotify = 256,      // 1 input complete; 2..13 notifications to nodes
  kEvRepeat = 512,      // 1 begin, 2 repeat, 3 end
};

// The cursor state of the wait.
struct TCursorState {
  int16_t keyShift = 0, key = 0;       // the last key
  int16_t buttonShift = 0, button = 0; // the last button or pointer input
  int16_t x = 0, y = 0;                // cursor position, screen pixels
  int16_t pressShift = 0, pressButton = 0, pressX = 0, pressY = 0;
  int16_t resultKind = 0;              // 1 pointer input, 2 key
  uint8_t enterAsClick = 0;
  uint8_t enabled = 1;
  uint8_t keysWereWaiting = 0;
  uint8_t waitFlag = 0;
  int32_t pressedNode = 0;             // hover node at the last press, 0 none
  bool pressed = false;
};
TCursorState& CursorState();

// What the screen nodes are to the wait (node handles are 32-bit; 0 none).
class TInputNodeRouter {
 public:
  virtual ~TInputNodeRouter() = default;
  // An event with a target node: the node's handler, which may append the
  // input-complete event.
  virtual void DeliverToNode(const TInputEvent& e) = 0;
  // Copies of an untargeted event: bit 0 to every accepting node, else bit
  // 1 to the hover node and bit 2 to the capture node.
  virtual void Route(const TInputEvent& e, int routing) = 0;
  // Node operations (kind 128) and the hover check of a move.
  virtual void NodeOperation(const TInputEvent& e) = 0;
  virtual void HoverCheck(int16_t x, int16_t y) = 0;
  virtual int32_t HoverNode() = 0;
  // The enabled node under a point that may capture (0 none or not capturing).
  virtual int32_t CaptureNodeAt(int16_t x, int16_t y) = 0;
  // The hover or the capture node takes keys itself.
  virtual bool NodeTakesKeys() = 0;
};
void SetInputNodeRouter(TInputNodeRouter* router);

// The cursor figure: drawn and taken away in exclusive-or at a screen
// position with a style (the rubber band follows it).
class TCursorPainter {
 public:
  virtual ~TCursorPainter() = default;
  virtual void Draw(int16_t style, int16_t x, int16_t y) = 0;
  virtual void Erase(int16_t style, int16_t x, int16_t y) = 0;
  // The style for a screen position (the drawing cursor by default).
  virtual int16_t StyleAt(int16_t x, int16_t y) {
    (void)x;
    (void)y;
    return 1;
  }
};
void SetCursorPainter(TCursorPainter* painter);

// The gate whose message loop the wait runs (nullptr: the program's one gate).
class TEventGate;
void SetInputReaderGate(TEventGate* gate);

// The screen-to-drawing conversion the reader uses (nullptr: the working
// view's, ScreenToDwgPoint; then the view's window is the screen map).
using TScreenToWorldProc = void (*)(float sx, float sy, float& x, float& y);
void SetInputScreenToWorld(TScreenToWorldProc proc);

// The work window in drawing units (left, bottom, right, top) and the x
// from which the symbol-page strip begins.
void SetInputScreenMap(float left, float bottom, float right, float top, float strip);

// ---- The wait ---------------------------------------------------------------------
// Waits until an input is complete; gives the result kind (1 pointer input,
// 2 key) and the key, cursor position and button.
int16_t WaitInputEvent(int16_t& key, int16_t& x, int16_t& y, int16_t& button, uint8_t keysOnly, uint8_t waitFlag);
void CursorHide();
void CursorShow();
// Whether the cursor figure is on the screen now.
bool CursorDrawn();
void CursorMoveTo(int16_t x, int16_t y);
void CursorSetStyle(int16_t style);
// Appends an event to the wait's queue (node handlers complete inputs so).
bool PostInputEvent(const TInputEvent& e);

// ---- Reading and the cursor constraint ------------------------------------------------
void GetInputEvent(TCmdInputRec* rec);
void RefreshCursorState(int16_t& savedArea);
void FillInputRec(TCmdInputRec* rec, int16_t savedArea, int16_t kind, int16_t key, int16_t sx, int16_t sy,
                  int16_t button);
void ConstrainCursor();
void BuildLockDirections(int16_t n);
void SetCursorArms(float length, float angle);
