#pragma once
// The overview window: a small second view of the whole drawing that an
// optional overview device shows in a rectangle of the screen, into which
// the user points to choose the part of the drawing the main view shows.
// This unit keeps the overview's state (on, and its rectangle), reads and
// writes it in the configuration file (section ROOT: BIRDEYE, BIRDEYE_LEFT,
// BIRDEYE_BOTTOM, BIRDEYE_RIGHT, BIRDEYE_TOP), keeps the rectangle on the
// screen, and packs the requests to the overview device.
//
// Device requests: a function number, a buffer of 16-bit values and its
// length; the device answers a 32-bit status, -1, -1000 and -1001 being
// failures:
//   1 open      colour pair, draw area, screen area 2, overview rect, on   30 bytes
//   2 update    draw area, screen area 2, overview rect, display word      26 bytes
//   3 poll      a, two further values, b, c, then room for the answer       28 bytes
//   4 query     answer: the overview rectangle in the third group of four   26 bytes
//   5 probe     two bytes, not filled                                        2 bytes
//   6 refresh   draw area, four unfilled, overview rect, one unfilled       26 bytes
//
// With no overview device installed every request answers "absent": false,
// quietly, with nothing changed (no error box after every load).

#include <cstdint>

#include "libs/vxformat/vec3.h"

struct TOverviewState {
  uint8_t on;                     // the overview window is shown
  int16_t left, bottom, right, top;  // its rectangle in screen pixels
};

// The overview device: answers a request with its status.
class IOverviewDevice {
 public:
  virtual ~IOverviewDevice() = default;
  virtual int32_t OverviewRequest(int16_t function, int16_t* buffer, int32_t bytes) = 0;
};
// The two colour sets at the head of the screen colour table (four palette
// indexes each); the colour-set switch (ColourScheme) picks the first.
int16_t (&OverviewColourSets())[2][4];

// Installs the device (nullptr: none, the normal case).
void OverviewDeviceSet(IOverviewDevice* device);

// The program's state (nil until OverviewAlloc; OverviewFree at the end).
TOverviewState* Overview();
bool OverviewAlloc();
void OverviewFree();

// The state does not exist.
bool Gdt3DeviceAbsent();

bool OverviewRectInside(int16_t left, int16_t bottom, int16_t right, int16_t top);
void OverviewRectFit(int16_t& left, int16_t& bottom, int16_t& right, int16_t& top);
void OverviewSetRect(int16_t left, int16_t bottom, int16_t right, int16_t top);
// Fits the rectangle of the two corners, stores it and writes it back.
void OverviewFitAndSet(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2);

void OverviewLoadSettings();
void OverviewSaveSettings();

// The overview is on (false without the state).
bool OverviewShown();
// The overview is on and the point lies in its rectangle (borders included).
bool OverviewHit(int16_t x, int16_t y);

bool OverviewOpen();
bool OverviewProbe();
bool OverviewUpdate();
bool OverviewRefresh();
bool OverviewQuery(bool& on);

struct TOverviewPoll {
  TVec3 corner1, corner2;  // status 1: the chosen part in drawing coordinates
  int16_t words[3];        // status 32: three answer values
  uint8_t flags[6];        // statuses 1, 2, 3, 16, 32, 48 in that order
  int16_t counts[2];       // the answer's counts above 0
};
bool OverviewPoll(int16_t a, int16_t b, int16_t c, TOverviewPoll& out);
void OverviewPollDiscard(int16_t x, int16_t y);
