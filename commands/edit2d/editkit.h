#pragma once
// What the editing commands share: their settings kept in the drawing (the
// selection mode, the named sets, the transform settings), the messages on
// the info line and the prompt, the key bar helpers of the database
// commands, and the small steps every transform takes (an undo step around
// a selection, drawing an entity, the collect set).
//
// The settings live in two system blocks of the drawing:
//   "ID@50" version 1, 76 bytes (TEditSettings below)
//   "ID@51" version 1, 64 bytes: the eight named-set names, 8 characters each
// A drawing without them reads the defaults.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/heapframe.h"
#include "commands/database/cmdkit.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/records.h"


// Stored as its 76 bytes (little-endian, every field at its natural alignment).
struct TEditSettings {
  float rotAngle;         //  0: rotation angle (radians)
  TVec3 rotCentre;        //  4: last rotation centre
  TVec3 enlCentre;        // 16: last enlargement centre
  float factor[4];        // 28: enlargement x, y, z and line-type spacing factor
  float axis[4];          // 44: previous mirror axis x1, y1, x2, y2
  int16_t selMode;        // 60: 0 group, 1 entity, 2 and 3 area
  uint16_t activeSet;     // 62: low byte one-bit mask of named set 0..7, bit 15 collect new entities
  int16_t dragLimit;      // 64: most entities a drag shows one by one
  int16_t stretchWindow;  // 66: stretch window kind: 0 pick box, 1 rectangle, 2 polygon
  uint8_t crossing;       // 68: areas also take entities that cross them
  uint8_t rotCopy;        // 69: rotate makes copies
  uint8_t rotDynamic;     // 70: rotate by dragging
  uint8_t enlCopy;        // 71: enlarge makes copies
  uint8_t mirCopy;        // 72: mirror makes copies
  uint8_t readableText;   // 73: mirrored texts are turned upright
  uint8_t progress;       // 74: arrays show their progress
  uint8_t spare;          // 75
};
static_assert(sizeof(TEditSettings) == 76);
static_assert(offsetof(TEditSettings, selMode) == 60 && offsetof(TEditSettings, crossing) == 68);

// The drawing's editing settings (the defaults when it has none).
TEditSettings EditSettingsGet();
bool EditSettingsPut(const TEditSettings& s);
// Stores the settings when they differ from what was read.
void EditSettingsPutIfChanged(const TEditSettings& before, const TEditSettings& now);

// The centre answered at the first step of enlarge and rotate: a point
// becomes the centre and is kept, F1 takes the kept one; false for any
// other key.
bool TakeCentre(const TPointArgRec& pt, TVec3& centre, TVec3& kept);

// The frame of the commands whose Enter and Step work on the edit
// settings: each is given them as they stand, and what it changed is
// stored before its step shows -- after, where the row says so (its display
// changes them too). Query, a missing record and Leave are answered as
// RunCmdPrompts answers them.
template <class S>
struct TEditSettingsSteps {
  using State = S;
  void (*enter)(S&, TEditSettings&);
  void (*answer)(S&, TEditSettings&);
  int16_t (*show)(S&, TEditSettings&);
  void (*leave)(S&) = nullptr;
  bool storeAfterShow = false;
};

template <class S>
int16_t RunEditSettingsStep(const TEditSettingsSteps<S>& row, S& s, bool entering) {
  TEditSettings es = EditSettingsGet();
  const TEditSettings before = es;
  (entering ? row.enter : row.answer)(s, es);
  if (!row.storeAfterShow) EditSettingsPutIfChanged(before, es);
  const int16_t result = row.show(s, es);
  if (row.storeAfterShow) EditSettingsPutIfChanged(before, es);
  return result;
}

template <const auto& Row>
int16_t EditSettingsStepsHandler(uint8_t mode, void* state, void* arg) {
  using S = typename std::remove_cvref_t<decltype(Row)>::State;
  static constexpr TCmdPrompts<S> kPrompts{[](S& s, void*) { return RunEditSettingsStep(Row, s, true); },
                                           [](S& s) { return RunEditSettingsStep(Row, s, false); }, Row.leave};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}
void EditSettingsDefaults(TEditSettings& s);
// The eight named-set names (8 characters each, blank-padded).
void EditSetNamesGet(char names[8][8]);
bool EditSetNamesPut(const char names[8][8]);

// The active named set (0..7) when the collect bit 15 is on; -1 otherwise.
int16_t EditCollectSet(const TEditSettings& s);

// ---- Messages -------------------------------------------------------------------------
std::string EditMsg(int16_t n);
void EditInfo(int16_t n);
void EditInfoText(std::string_view text);
void EditPrompt(int16_t n);
void EditMenuName(int16_t n);
// Message 542 or 543 after the layer-search switch flipped; gives the new state.
bool EditToggleLayerSearch();
// A switch byte flipped, message on or off shown.
void EditToggle(uint8_t& flag, int16_t msgOn, int16_t msgOff);
// "<length>" and "<angle>" texts in the drawing's units.
std::string EditDisText(float length);
std::string EditAngleText(float angle, bool absolute);
// The vector line: message msg, the plan length, message 846, the direction, ".".
void EditShowVector(int16_t msg, const TVec3& v);

// State records on the heap: OnHeap<Handler> (shell/heapframe.h).

// ---- Selection sets ----------------------------------------------------------------------
// Calls f with every member of set n as stored now (f may change the set).
void ForEachInSet(int16_t n, const std::function<void(TEntRec&)>& f);

// ---- Groups ----------------------------------------------------------------------------
// Marks the last entity of every layer as the end of its group, so that
// entities added later start a group of their own; each mark is noted for
// undo (inside the caller's step), so that undo gives the group back.
void EditEndLastGroups();

// ---- Drawing ----------------------------------------------------------------------------
// Draws (1) or erases (0) an entity in the working view.
void EditDraw(TEntRec& e, int16_t mode);
