#pragma once
// Screen nodes: what an input event targeted at a node of the standard
// input tree (uinode.h) means for that node. The input wait hands every
// targeted event to ScreenNodeEvent: a click completes the input, becomes a
// key of the current screen panel or of the quick-view panel, shows pressed
// buttons and button hints, keeps the cursor position display current,
// keeps and restores the screen under the pixel zoom window, moves the
// current panel with its node and sets the symbol-page flag.
//
// Event kinds (eventgate.h, inputread.h) and their data (16-bit words):
//   kEvKey 1      code 1 a key (word 0 shift, word 1 the key); 10 the cursor
//                 came onto key word 1, 11 it left it, 12 show the hint again
//   kEvCursor 4   code 1 a click: word 0 shift state, 1 button, 2 x, 3 y;
//                 codes 12 (choose the cursor style) and 22 (plain cursor)
//                 are requests to the input wait
//   kEvButton 8   code 1 released, 2 pressed: word 1 the button
//   kEvMove 16    code 1: word 0 x, word 1 y
//   kEvHover 32   code 1 entered, 2 left; 10 the node is about to move,
//                 11 it has moved
//   kEvNodeOp 128 code 8 bring the node of handle long 0 to the front, 9
//                 send it to the back
//   kEvNotify 256 code 1 input complete; 2 after a re-layout; 10 came to the
//                 front, 11 left it; 12, 13 capture gained, lost
// Appended events go to the queue the caller passes. Input complete, keys,
// cursor requests and node operations are for the input wait (no target);
// hover keys (codes 10, 11), moves and notifications for a node name it.
//
// Node types (the standard tree's ids): 1 the whole screen, 3 the draw
// area, 4 the symbol-library page, 9 the overview, 11 the pixel zoom window,
// 12 the current screen panel, 13..16 picture slots 1..4.

#include <cstdint>

#include "shell/eventgate.h"
#include "kernel/base/eventqueue.h"
#include "shell/inputread.h"
#include "shell/uinode.h"
#include "kernel/base/bits.h"

constexpr int16_t kEvCodeInputComplete = 1;
constexpr int16_t kKeyOverviewPick = 257;

// The data of nodes 1 and 12.
struct TKeyTrack {
  int16_t lastKey;     // the key last reported to the node by hover events
  int16_t currentKey;  // the key under the cursor, 0 none
  int16_t pressedKey;  // the key under the cursor when the left button went down
};
TKeyTrack* KeyNodeDataAlloc();
TKeyTrack* PanelNodeDataAlloc();
void KeyNodeDataFree(TKeyTrack* t);

// What the nodes need of the input wait and of the other screen parts;
// empty slots: absent (nothing done).
struct TScreenNodeServices {
  void (*cursorHide)() = nullptr;
  void (*cursorShow)() = nullptr;
  bool (*waitFlag)() = nullptr;                           // the input wait waits
  void (*cursorPos)(int16_t& x, int16_t& y) = nullptr;    // the input wait's cursor position
  UiNode* (*firstNode)() = nullptr;                       // the tree's top-level list
  void (*constrainCursor)() = nullptr;
  void (*showCursorPos)() = nullptr;                      // the coordinate display
  int16_t (*viewPanelKeyAt)(int16_t x, int16_t y) = nullptr;  // the quick-view panel's key
  bool (*viewNotPlan)() = nullptr;                        // the working view is not the plan
  // The pixel zoom window.
  bool (*pixelZoomShown)() = nullptr;
  bool (*pixelZoomLive)() = nullptr;
  void (*pixelZoomShow)(int16_t x, int16_t y) = nullptr;  // magnified screen about the point
  bool (*saveUnder)(const TRect32& r) = nullptr;          // keep the screen under the rectangle
  void (*restoreUnder)(const TRect32& r) = nullptr;       // put it back
  // Picture slot 1..4: its corners in drawing coordinates and its shown flag.
  bool (*pictureSlot)(int slot, float& x1, float& y1, float& x2, float& y2, bool& shown) = nullptr;
};
TScreenNodeServices& ScreenNodeServices();

bool ScreenNodeEvent(const TInputEvent& e, TEventQueue& q);

// The cursor moved over the drawing area: its position in drawing
// coordinates, constrained, and the coordinate display updated unless it is
// off or the info line keeps a text once (that flag is then cleared).
void DrawAreaCursorMoved();

// The screen nodes as the input wait's node router, over the standard tree
// (built by the caller); installs itself with SetInputNodeRouter.
void ScreenNodeRouterInstall(UiTree* tree);
void ScreenNodeRouterRemove();
TInputNodeRouter& ScreenNodeRouter();

int16_t PanelKeyAt(int16_t x, int16_t y, int16_t button);
int16_t PanelKeyAtPlain(int16_t x, int16_t y);
int16_t PanelKeyAtPick(int16_t x, int16_t y);
void PanelButtonShow(int16_t key, uint8_t state);
void PanelButtonHighlight(int16_t key, uint8_t state);
void PanelHoverTrack(UiNode* node, TKeyTrack& track, int16_t x, int16_t y, TEventQueue& q);
void PanelShowHint(int16_t key);
bool OverviewTrack(int16_t x, int16_t y);
int16_t PictureSlotCount();
// Slot 1..4 (from the view-slot rectangles the services give).
bool PictureSlotScreenRect(int slot, int32_t& x, int32_t& y, bool& shown, int32_t& height, int32_t& width);
bool ViewNotPlan();
