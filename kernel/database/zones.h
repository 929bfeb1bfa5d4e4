#pragma once
// Zones: sets of layers that share a zone name. Each layer of a zone carries
// the string attribute "@ZONE6" whose value is "@" zone "@" group "@" suffix
// (zone up to 8 characters; group a three-letter code such as "CON"
// construction, "ROF" roofs, "FLO" floors, "VOL" volumes; suffix the part of
// the layer's name after the zone), and, except for dimension layers, the
// point attribute "@WORKSPAC6" with the working space: base level in x,
// upper level in y.
//
// A zone layer made here is named zone + suffix, the suffix being the group
// code; a name longer than 8 characters becomes the layer's long name with a
// derived short name. It takes the display settings of the current layer and
// the working space of another layer of its zone, or the drawing's current
// base and top heights when no layer of the zone has one.
//
// Zone and group names are compared as plain byte strings.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int kZoneNameLen = 8;
constexpr int kZoneGroupLen = 3;
constexpr int kZoneSuffixLen = 8;

// The height of a new zone above its base when the drawing's current heights
// give it none: 2500 mm (internal units are 1/32 inch), the zone editor's
// proposal for a new zone; with a ceiling of 300 mm above it the next storey
// begins 2800 mm higher.
constexpr float kZoneHeightDefault = 2500.0f / 0.79375f;

// ---- The attribute value ---------------------------------------------------------

// Splits a "@ZONE6" value at its "@" signs (the leading one skipped) into
// zone, group and suffix (each cut at its length; missing parts empty).
// False when the value does not begin with "@".
bool ZoneValueSplit(PCStr value, PStr zone, PStr group, PStr suffix);
// "@" zone "@" group "@" suffix.
void ZoneValueMake(PCStr zone, PCStr group, PCStr suffix, PStr value, int cap);

// ---- Group codes ------------------------------------------------------------------------

void ZoneGroupCON(PStr s);
void ZoneGroupROM(PStr s);
void ZoneGroupROF(PStr s);
void ZoneGroupVOL(PStr s);
void ZoneGroup12M(PStr s);
void ZoneGroupDIM(PStr s);
void ZoneGroupFLO(PStr s);
void ZoneGroupPG3(PStr s);

// ---- Layers of zones ------------------------------------------------------------------

// Zone, group and suffix of a layer from its "@ZONE6" attribute (each
// short string at least its length above in capacity); false without one.
bool LyrZoneParts(const TLyrRec& l, PStr zone, PStr group, PStr suffix);
// LyrZoneParts of the current layer, the suffix dropped.
bool CurLyrZoneParts(PStr zone, PStr group);
// Gives the layer of a zone in a zone group, made when missing and asked
// (see above); false when there is none and none could be made.
bool ZoneLyrGet(PCStr zone, PCStr group, bool create, TLyrRec& l);
// Gives the layer's "@ZONE6" attribute the value of zone, group and suffix.
bool LyrSetZone(TLyrRec& l, PCStr zone, PCStr group, PCStr suffix);

// Makes the layer of a group in the current layer's zone current (made when
// missing) and switches it on; false when the current layer has no zone.
bool ZoneLyrSetCurrent(PCStr group);
// The same for group "CON" of a zone (the current layer's zone when empty),
// and the drawing's base and top heights become its working space.
bool ZoneLyrSetCurrentCON(PCStr zone);
// Shows the current layer's zone alone, as choosing or making a zone does:
// every layer of that zone is switched on (its ceilings, rooms and
// dimensions come back with its walls), every other layer that is on is
// switched off (layers without a zone included) but the sheet's layers,
// with an info message per hidden layer when asked; redraws when anything
// changed. False when the current layer has no zone.
// The zone service's rule, and the wall drawing's zone choice with it, only
// hide the other zones' layers and leave the chosen zone's as they are. We
// switch the chosen zone's layers on as well: with hiding alone, going back
// to a storey showed its walls only (the construction layer is made current
// and so on), while its ceilings, rooms and dimensions, hidden when another
// storey was chosen, stayed hidden as if they were lost.
// ZoneTest.ChoosingAZoneShowsAllItsLayersAndHidesTheOthers shows it.
bool ZoneLyrsShowOnlyCurrent(bool messages);

// ---- The sheet's layers ----------------------------------------------------------------
// A layer of the sheet (the title block's) belongs to no storey and to
// every one: it carries the string attribute "@SHEET6", and choosing a zone
// leaves it as it is, so that the block shows and prints with each storey.

// Marks the layer as the sheet's (the attribute made when missing; l is
// written back).
bool LyrSetSheet(TLyrRec& l);
bool LyrIsSheet(const TLyrRec& l);

// ---- Working space --------------------------------------------------------------------------

bool LyrGetWorkspace(const TLyrRec& l, float& base, float& hite);
// Writes both levels, making the attribute when missing; l is written back.
bool LyrSetWorkspace(TLyrRec& l, float base, float hite);

// Copies the display settings of the layer at an address (colour, grid,
// divisions, snap, on/off word, group) into l; name, links, lists and
// counters stay.
bool LyrCopySettings(const TLglAddr& at, TLyrRec& l);
