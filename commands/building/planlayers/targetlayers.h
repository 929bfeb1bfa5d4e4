#pragma once
// The layers that receive what the plan and 3D layer commands generate from
// a storey's construction: a zone's layer of a group, a layer of the drawing
// named by the user, or a temporary layer saved as a layer file. Layers of
// the drawing are emptied before they receive, noted for undo when asked.
#include <string>

#include "kernel/base/strings.h"
#include "kernel/database/records.h"
#include "kernel/database/zones.h"

// Deletes every entity of the layer; false when it cannot be read or used.
bool TargetLayerEmpty(const TLglAddr& at, bool undo);
bool TargetLayerHoldsEntities(const TLglAddr& at);
// The layer of the name: an existing one is emptied (and said so on the
// info line), else a new one is appended with the current layer's settings.
bool TargetLayerNamed(const std::string& name, TLglAddr& at, bool undo);
// The zone's layer of the group, made switched off when missing, emptied.
bool TargetLayerOfZone(PCStr zone, PCStr group, TLglAddr& at, bool undo);
// Saves a temporary layer that holds entities as the layer file of the name
// in the layer-file folder (said on the info line; a failure shown with its
// path) when asked, then empties and frees it.
void TargetLayerSaveAndFree(TLyrRec& temp, const std::string& name, bool save);
// A made entity: a new CADID when it carried one, written, noted for undo
// when asked and drawn.
void TargetEntityFinish(TEntRec& e, bool hadCadid, bool undo);
// The zone of the layer and its construction layer; false without either.
bool TargetSourceOf(const TLglAddr& layer, ShortStr<kZoneNameLen>& zone, TLyrRec& source);
