// The editing commands' shared settings, messages and drawing steps.
#include "commands/edit2d/editkit.h"

#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <unordered_map>

#include "shell/fnkeys.h"
#include "kernel/base/angletext.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entscan.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {
constexpr uint8_t kBlockVersion = 1;
constexpr int16_t kMsgLayerSearchOn = 542;
constexpr int16_t kMsgLayerSearchOff = 543;
constexpr int16_t kMsgVectorDir = 846;
}  // namespace

// Clearing the whole record first sets the switches, centres, axis and spare byte to zero, so that
// two default records are also equal byte for byte. The rotation angle starts at a quarter turn.
void EditSettingsDefaults(TEditSettings& s) {
  std::memset(&s, 0, sizeof s);
  s.selMode = 1;
  s.rotAngle = float(std::numbers::pi / 2);
  for (float& f : s.factor) f = 1.0f;
  s.dragLimit = 50;
  s.stretchWindow = 1;
}

// A missing block or one of another version gives the full defaults. A block that was read is
// repaired field by field, so one bad value doesn't cost the user the other settings.
TEditSettings EditSettingsGet() {
  TEditSettings s;
  uint8_t version = 0;
  if (!IdBlockGet(kEditSettingsBlock, &s, int(sizeof s), version) || version != kBlockVersion)
    EditSettingsDefaults(s);
  if (s.selMode < 0 || s.selMode > 3) s.selMode = 1;
  if (s.stretchWindow < 0 || s.stretchWindow > 2) s.stretchWindow = 1;
  for (float& f : s.factor)
    if (!std::isfinite(f)) f = 1.0f;
  // A stored angle that is not finite becomes 0, not the quarter turn of a fresh drawing.
  if (!std::isfinite(s.rotAngle)) s.rotAngle = 0;
  return s;
}

bool EditSettingsPut(const TEditSettings& s) {
  return IdBlockPut(kEditSettingsBlock, &s, int(sizeof s), kBlockVersion);
}

// A clicked point replaces both centres; F1 copies kept into centre. On false neither is touched.
bool TakeCentre(const TPointArgRec& pt, TVec3& centre, TVec3& kept) {
  if (pt.resultKind == 0) {
    centre = pt.point;
    kept = centre;
    return true;
  }
  if (pt.keyCode != kKeyF1) return false;
  centre = kept;
  return true;
}

// Comparing bytes works because the 76 bytes are all fields, with no padding between them.
// Unchanged settings cause no write to the drawing.
void EditSettingsPutIfChanged(const TEditSettings& before, const TEditSettings& now) {
  if (std::memcmp(&before, &now, sizeof now) != 0) EditSettingsPut(now);
}

void EditSetNamesGet(char names[8][8]) {
  uint8_t version = 0;
  if (!IdBlockGet(kEditSetNamesBlock, names, 64, version) || version != kBlockVersion) {
    // Set 0 is named "0" and set 7 "7", each followed by seven blanks. The names carry no
    // terminating zero, so they must be read by length.
    for (int i = 0; i < 8; ++i) {
      std::memset(names[i], ' ', 8);
      names[i][0] = char('0' + i);
    }
  }
}

bool EditSetNamesPut(const char names[8][8]) { return IdBlockPut(kEditSetNamesBlock, names, 64, kBlockVersion); }

// 0x8004 gives 2, while 0x0004 gives -1 because collecting is off. With bit 15 set but no set bit,
// the answer is also -1; of several bits the lowest wins.
int16_t EditCollectSet(const TEditSettings& s) {
  if (!(s.activeSet & 0x8000u)) return -1;
  for (int16_t n = 0; n < 8; ++n)
    if (s.activeSet & (1u << n)) return n;
  return -1;
}

std::string EditMsg(int16_t n) { return DbCmdMsg(n); }
void EditInfo(int16_t n) { DbCmdInfoText(EditMsg(n)); }
void EditInfoText(std::string_view text) { DbCmdInfoText(text); }
void EditPrompt(int16_t n) { DbCmdPrompt(n); }
void EditMenuName(int16_t n) { ShowMenuName(n); }

bool EditToggleLayerSearch() {
  const bool on = !ScanLayerSearchOn();
  ScanSetLayerSearch(on);
  EditInfo(on ? kMsgLayerSearchOn : kMsgLayerSearchOff);
  return on;
}

// On is stored as 255, and any value other than 0 counts as on and flips to 0.
void EditToggle(uint8_t& flag, int16_t msgOn, int16_t msgOff) {
  flag = flag ? 0 : 255;
  EditInfo(flag ? msgOn : msgOff);
}

std::string EditDisText(float length) {
  Str255 t;
  MsgAddDis(t, 255, length);
  return t.str();
}

std::string EditAngleText(float angle, bool absolute) {
  Str255 t;
  FormatAngle(t, 255, !absolute, true, angle);
  return t.str();
}

// Only x and y count: (3, 4) shows length 5 and a direction of about 0.927 radians, formatted as
// an angle text.
void EditShowVector(int16_t msg, const TVec3& v) {
  const float len = std::hypot(v.x, v.y);
  const float dir = std::atan2(v.y, v.x);
  EditInfoText(EditMsg(msg) + EditDisText(len) + EditMsg(kMsgVectorDir) + EditAngleText(dir, false) + ".");
}

void EditDraw(TEntRec& e, int16_t mode) { DrawEnt(e, mode, 0); }

void EditEndLastGroups() {
  if (!Dwg()) return;
  // Limits the walk to 65536 layers, so a layer chain that loops back on itself still ends.
  int guard = 0;
  for (TLglAddr at = Dwg()->firstLayer; !IsNil(at) && guard < 65536; ++guard) {
    TLyrRec l;
    if (!GetLyr(at, l)) break;
    TEntRec e{};
    if (!IsNil(l.lastEnt) && EntGet(e, l.lastEnt) && !e.last) {
      // Noted before the mark is written, so that undo gets the entity as it was. Entities already
      // ending a group are skipped and leave no undo note.
      UndoNoteChangedEnt(e);
      EntSetGroupEndAt(CurDwgFile(), l.lastEnt, true);
    }
    at = l.next;
  }
}

void ForEachInSet(int16_t n, const std::function<void(TEntRec&)>& f) {
  TEntScan walk;
  ScanInit(walk);
  ScanSetSelection(walk, n);
  TEntRec e{};
  for (TLglAddr a = ScanFirst(walk); !IsNil(a); a = ScanNext(e, walk)) {
    if (!EntGet(e, a)) break;
    // The callback gets a copy because ScanNext goes on from e; changes made by f to its record
    // must not disturb the walk.
    TEntRec member = e;
    f(member);
  }
}

