#pragma once
// Element data applied to building elements (command 1127): the values the
// user gave in the element data dialog written into every wall, opening,
// room, ceiling and column of a selection set, each element one undo step.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"
#include "libs/vxformat/vec3.h"
#include "libs/vxformat/waco.h"
#include "kernel/expansion/elements/elemdef.h"

// Link n (1..3) of the data onto the entity, written back: removed when the
// user removed it, else written when its entry (2, 5, 32) was given, from
// the link's source or, without one, with the entry's text as its key.
// False when nothing was written.
bool ElemDataSetLink(TEntRec& e, const TElemDefRec& data, int n);
// Links 1 and 3 (and 2 when asked).
void ElemDataSetLinks(TEntRec& e, const TElemDefRec& data, bool second);

// One element; false when it is not an element this applies to, or a value
// that neither the data nor the element gives stopped its update.
bool ElemDataUpdateWall(TEntRec& wall, const TElemDefRec& data);
// An opening's new width keeps the side at `fixed` (a plan point: at or
// beyond the front end the front, at or before the back end the back, else
// the middle); without a point the back end stays.
bool ElemDataUpdateOpening(TEntRec& opening, const TElemDefRec& data, const TVec3* fixed = nullptr);
// The opening's span for the width the data give (entry 18, along the arc
// on arc walls), when it differs beyond the size tolerance and the
// catalogue does not fix the opening's size (or entry 2 lets it change).
bool ElemDataOpeningNewWidth(const TEntRec& opening, const TElemDefRec& data, float& span);
// The width and height a catalogue record fixes for a door or window: the
// record the data's link 1 names (when entry 2 holds a text), else the
// opening's own record; false when neither fixes the size.
bool ElemDataOpeningCatalogueSize(const TEntRec& opening, const TElemDefRec& data, float& width, float& height);
// A door (kind 1 or 2) becomes a double door (2) when its own catalogue
// record's kind text holds the double-door marker, else a single one (1);
// a door whose record cannot be read keeps its kind.
void ElemDataDoorKind(TEntRec& opening);
// The span applied at the fixed point (see ElemDataUpdateOpening).
void ElemDataOpeningSpanAt(TWaCo& bound, float span, const TVec3& fixed);
// Ceilings (polylines of type 2) and columns (type 3): base and height,
// also for the ceiling's voids; a column whose catalogue record changes its
// shape or size gets its outline anew about its centre.
bool ElemDataUpdatePolyline(TEntRec& pline, const TElemDefRec& data);

// Rooms (polylines of type 1): links 1 and 3, then the labels the data
// give texts for: label 1 entry 2, label 4 entry 32 (the linked record's
// text when the link comes from a table), label 2 entry 12 as an area label
// and label 3 entry 18 as a length label. A label that exists takes the
// text (and the place for it when `at` is given); a missing one is made at
// the room's label place, unless the room settings switch it off. One undo
// step when the room lies on a layer.
bool ElemDataUpdateRoom(TEntRec& room, const TElemDefRec& data, const TVec3* at = nullptr);
// The label texts (OEM, as the dialog holds them) the data give the room (empty where none); false for none.
bool ElemDataRoomLabelTexts(const TEntRec& room, const TElemDefRec& data, std::string texts[4]);
// The data give the room label texts and it shows no label yet: the user
// places them.
bool RoomLabelsNeedPlacing(const TEntRec& room, const TElemDefRec& data);
// The frame of those labels at the zero point (its lower left corner there).
void ElemDataRoomLabelFrame(const TEntRec& room, const TElemDefRec& data, TVec3 box[4]);

// The 13 value entries of the rows that carry an operator field (2, 5, 8,
// 10, 12, 14, 16, 18, 20, 23, 26, 29, 32): the entries a building element's
// data are applied from.
constexpr int kElemDefNamedEntries = 13;
extern const int kElemDefNamedEntry[kElemDefNamedEntries];
struct TElemDefNames {
  ShortStr<80> texts[kElemDefNamedEntries];
};
// The current texts of those entries of the dialog's record.
void ElemDefEntryNames(const TElemDefRec& def, TElemDefNames& out);
// One member at once, without asking: an opening keeps its back end, a
// room's labels go to their computed places. False when the entity is no
// element this applies to or its update stopped.
bool ElemDataApplyNow(TEntRec& e, const TElemDefRec& data);
// The definition, with those entries' texts from names, applied to every
// member of selection set n. The set is emptied first and refilled with the
// members as they are stored afterwards; members that cannot be read are
// left out. The number of members updated.
int ElemDefApplyToSet(const TElemDefRec& def, const TElemDefNames& names, int16_t set);

// Command 1127 works through the set one member a step; an opening whose
// width changes waits for the point of its side that stays.
// Registers command 1127 with the dispatcher.
void RegisterElemDataApply();
