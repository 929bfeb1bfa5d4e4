#pragma once
// The working parts of the wall opening command: its settings block and
// the values of each opening kind, the values taken from the catalogue's
// records, the check and the creation of openings (one or a series), the
// turning of hinges, and the measuring of edges along a wall face from a
// reference point with its screen markers.
//
// Opening kinds: 1 door, 2 double door, 3 window, 4, 5, 6 the further kinds
// (5 and 6 may run through the wall), 7 sharing the values of 4 to 6.

#include <cstdint>

#include "commands/building/walls/openingcatalogue.h"
#include "kernel/database/entscan.h"
#include "kernel/database/openingset.h"
#include "kernel/database/records.h"

namespace openingkit {

// ---- Settings and the values of a kind ---------------------------------------------------

// Block 7 of the drawing, or its defaults when it is missing.
void OpeningSettingsGet(TOpeningSettings& s);
// Writes block 7; when that fails the window sill and head and the door
// head go to the wall settings' defaults instead.
void OpeningSettingsPut(const TOpeningSettings& s);
void OpeningSettingsDefaults(TOpeningSettings& s);

float OpeningSillGet(const TOpeningSettings& s, int16_t kind);
float OpeningHeadGet(const TOpeningSettings& s, int16_t kind);
float StoredDepth(const TOpeningSettings& s, int16_t kind);
void OpeningSillSet(TOpeningSettings& s, int16_t kind, float v);
void OpeningHeadSet(TOpeningSettings& s, int16_t kind, float v);
void OpeningDepthSet(TOpeningSettings& s, int16_t kind, float v);
// The depth of a kind in that wall (kinds 4 to 6 are bounded by its width).
float OpeningDepthGet(const TOpeningSettings& s, int16_t kind, const TEntRec& wall);
int16_t KindColour(const TOpeningSettings& s, int16_t kind);
void SetKindColour(TOpeningSettings& s, int16_t kind, int16_t colour);
// Windows may keep their head instead of their sill; every other kind keeps its sill.
bool KeepSill(const TOpeningSettings& s);

// Prompts by kind.
int16_t FirstEdgePrompt(int16_t kind);
int16_t SecondEdgePrompt(int16_t kind);
int16_t SillPrompt(int16_t kind);
int16_t HeadPrompt(int16_t kind);
// The prompt of message n followed by message m.
void PromptText(int16_t n, int16_t m);

// The values on the info line: sill, head, floor offset, the catalogue
// width, and the depth of kinds 1 to 3 (in the wall when one is given).
void OpeningInfo(const TOpeningSettings& s, const TEntRec* wall, float dbWidth);
// Number of openings a series made (messages 6419 to 6422).
void OpeningSeriesInfo(int16_t kind, int16_t count);

// ---- Database links and the catalogue ----------------------------------------------------

// The link named by the kind's message becomes current.
void OpeningLinkSelect(int16_t kind);
// The jamb link of doors (2749) and windows (2748): its record, and making it current.
bool SecondLinkRecord(int16_t kind, TOpeningRecord& rec);
bool SecondLinkSelect(int16_t kind);
void SetJambDepth(TOpeningSettings& s, int16_t kind, float depth);
// With the database-link mode on: the kind's record sets the width (a
// fixed-size element), the double-door kind and the height: with keepSill
// the head follows the sill, else the sill follows the head.
void OpeningValuesFromDbLink(TOpeningSettings& s, bool keepSill, float& dbWidth);
// After the catalogue element command: the depth of the window or door
// element that the current link names.
void DepthFromCatalogue(TOpeningSettings& s);
// The kind's links on the text console.
void OpeningLinksShow(int16_t kind);

// ---- Creating --------------------------------------------------------------------------------

// The point moved across onto the wall face nearer to it.
TVec3 PointOnFace(const TWaCo& w, const TVec3& p);
// 0 fine; -2 both edges at one place (6529); -1 an edge outside the wall
// (6423); 1 sill negative or head above the wall (warning after creation).
int16_t OpeningCheck(const TWaCo& w, const TVec3& a, const TVec3& b, float sill, float head);
// The opening of the kind's values between the edges a and b (world
// points, checked by the caller) with the hinge on c's side, added to the
// wall and written back, without messages, links or undo; false when the
// wall refused it.
bool OpeningPartAdd(const TOpeningSettings& s, TEntRec& wall, const TVec3& a, const TVec3& b, const TVec3& c,
                    TEntRec& o);
// One opening from the edges a and b (world points) with the hinge on c's
// side, added to the wall and written back; false when none was made.
bool OpeningCreate(const TOpeningSettings& s, TEntRec& wall, const TVec3& a, const TVec3& b, const TVec3& c);
// The openings of a series (count 1: one), inside the caller's undo step:
// the wall noted first, the width from the catalogue record, centred on the
// first point when asked; further ones at the gap or spacing until one
// fails. Gives the number made.
int16_t OpeningCreateSeries(TOpeningSettings& s, TEntRec& wall, TVec3 a, TVec3 b, const TVec3& c, float& dbWidth,
                            int16_t count);
// Each opening of the scan takes the next hinge value (0, 1, 2, 3, 0, ...),
// as one undo step.
void OpeningsTurnHinges(TEntScan& scan);
// Some entity of the layers that are on lies near the point.
bool EntityNear(const TVec3& p);

// ---- Measuring -------------------------------------------------------------------------------

#pragma pack(push, 4)
struct TWallMeasure {
  TVec3 ref;            // the reference point on the wall face
  int16_t direction;    // +1 or -1 along the face
  TWaCo wall;           // the wall's system
  TWaCo face;           // the system of the face, Back..Front spanning it
  float position;       // along the face
  float lastFirst, offset, lastSecond;
  float markerAt[2];    // the marked positions (first, second)
  uint8_t markerOn[2];
  uint8_t refOn;        // the reference marker is drawn
  float markerLength;
};
#pragma pack(pop)

void MeasureInit(TWallMeasure& m, const TWaCo& wall, const TVec3& ref, const TVec3& pick,
                 const TOpeningSettings& s);
// A typed distance: the position (first) or the second offset moves by it
// along the direction; refused when it leaves the face. The markers and the
// info line follow.
void MeasureStep(TWallMeasure& m, bool first, float distance);
// The world point at the position, or at the position plus the second offset.
TVec3 MeasurePoint(const TWallMeasure& m, bool second);
// The second point accepted: the position moves on to it.
void MeasureAccepted(TWallMeasure& m);
// The markers' size from the work window's height (after a zoom).
void MeasureMarkerLength(TWallMeasure& m);
void MarkersDraw(TWallMeasure& m);
void MarkersClear(TWallMeasure& m);
// The markers count as gone (the screen was drawn anew).
void MarkersForget(TWallMeasure& m);

}  // namespace openingkit
