// The room command's state between its answers and the steps its parts
// share: roomcmd.cpp runs the command (its answers, prompts and start),
// roomsteps.cpp holds the steps on rooms (finding, labelling, holes,
// volume, rooms point by point, editing), roomroofcut.cpp the roof cut
// lines, roomlabels.cpp the label settings and texts the other commands
// use. The state lives in the buffer the command machine hands over.
#pragma once

#include "commands/edit2d/rooms/roomcmd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "shell/callstubs.h"
#include "shell/dbstubs.h"
#include "shell/fnkeys.h"
#include "shell/libstubs.h"
#include "commands/edit2d/editkit.h"
#include "commands/edit2d/poly/polyedit.h"
#include "kernel/base/expr.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/measuretags.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/dwglink.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/database/layers.h"
#include "kernel/database/selsets.h"
#include "kernel/database/undo.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/areas/boundary.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/areas/zonevolume.h"
#include "kernel/geometry/labels.h"
#include "kernel/geometry/matrix.h"
#include "kernel/geometry/plangeom.h"
#include "kernel/expansion/transform.h"
#include "kernel/database/entops.h"
#include "kernel/database/layerops.h"
#include "kernel/geometry/plinemeasure.h"
#include "kernel/geometry/plinerec.h"
#include "kernel/geometry/pointinpline.h"
#include "kernel/geometry/polyvert.h"

#include <string>

namespace room {

constexpr int16_t kLabelRoom = 2907, kLabelRelabel = 3128, kLabelHoles = 5891, kLabelRenew = 5917;
constexpr float kMetre = 1259.8425f;
constexpr int16_t kSetRoom = 9;
constexpr uint8_t kNotAnswered = 0xFE;  // the contour input's status before it answers
constexpr int kRoomNameLen = 40;        // the room name typed for line 1 of its label
constexpr int16_t kPromptRoomName = 9743;

enum : int16_t {
  kStepEnd = 0,
  kStepMain = 1,
  kStepLabel = 2,
  kStepPoints = 3,
  kStepSettings = 4,
  kStepSizeStep = 7,
  kStepEditPick = 8,
  kStepEditPoint = 9,
  kStepAreaTemplate = 11,
  kStepPerimeterTemplate = 12,
  kStepHolePick = 13,
  kStepHoleAdd = 14,
  kStepHoleTake = 15,
  kStepRenew = 16,
  kStepVolume = 20,
  kStepTopOffset = 21,
  kStepBaseOffset = 22,
  kStepCut = 30,
  kStepCutHeight1 = 31,
  kStepCutHeight2 = 32,
  kStepDbLink = 33,
  kStepName = 34,
  kStepZone = 50,
  kStepEdge = 76,
};

struct TRoomState {
  int16_t step, returnStep;
  uint8_t savedDbLinkSwitch;
  TVec3 picked;
  TLglAddr room;
  TEntScan scan;
  TVec3 fence[36];
  ShortStr<8> savedLink;
  TRoomSettings r;
  TEntRec pickedRoom;
  int16_t holeCount, holeMode;  // hole mode: 0 add holes, 1 take one out
  float perimeter, area;
  uint8_t roofMissing;
  float volArea, volume;
  uint8_t roof, topOffsetOn, baseOffsetOn, clearResults;
  float labelAngle;
  float topOffset, baseOffset;
  uint8_t zoneCmd;
  uint8_t roomMade;  // the room being labelled was made in this run (step 1 or 3)
  ShortStr<kRoomNameLen> name;  // the new room's name, asked before its label (OEM)
  // Point-by-point outlines.
  uint8_t closed, newContour;
  TLglAddr first, last;
  // Editing.
  ShortStr<80> line1;
  ShortStr<65> edit;
  // Roof cut lines.
  uint8_t cut1On, cut2On, cutClear;
  float cut1, cut2;
  int16_t cutSelection;
  int32_t cutCount;
  uint8_t tagFormatBefore;  // the tag-format switch when F4 of the label settings last flipped it
  TPointArgRec pt;
  TContourArgRec contour;
  TEditStringArgs editArg;
  TSelectMsgArgRec sel;
  TGetLengthKeysArgs len;
  TZoneArgRec zone;
};

using TLoop = std::vector<TVec3>;

// roomsteps.cpp
float F32(const uint8_t* p);
void PutF32(uint8_t* p, float v);
std::string Str(const uint8_t* p);
int16_t Method(const TRoomSettings& r);
void SetMethod(TRoomSettings& r, int16_t m);
void Flip(uint8_t& b);
bool TagFormatOffered();
void PlineLoops(const TEntRec& pl, std::vector<TLoop>& loops);
bool GroupCurrent(void (*group)(PStr));
bool PickPolyline(const TVec3& p, TEntRec& e);
void Measure(const TEntRec& room, float& area, float& perimeter);
void RoomAround(TRoomState& s, const TVec3& p);
void LineFlip(TRoomState& s, uint8_t& on, int16_t msg);
void LabelDrag(const TRoomState& s);
void LabelAnswer(TRoomState& s);
// A new room's name: asked with the last name given offered; then its label.
void NameShow(TRoomState& s, int16_t& result);
void NameAnswer(TRoomState& s);
void Relabel(TRoomState& s, const TVec3& p);
void RenewSelection(TRoomState& s);
void HolesAdd(TRoomState& s);
void HoleTakeOut(TRoomState& s, const TVec3& p);
bool HoleKey(TRoomState& s, int16_t key);
void HoleModeKeys(const TRoomState& s);
bool RoofFacesMissing(TRoomState& s);
void VolumeAt(TRoomState& s, const TVec3& p);
void RoomFromPoints(TRoomState& s);
void EditAt(TRoomState& s, const TVec3& p);

// roomroofcut.cpp
void CutKey(TRoomState& s);

}  // namespace room
