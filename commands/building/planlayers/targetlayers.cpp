// The target layers of generated plans and models (targetlayers.h).
#include "commands/building/planlayers/targetlayers.h"

#include <algorithm>
#include <cstring>

#include "commands/edit2d/editkit.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/undo.h"

namespace {

// Prepares layers to receive generated entities, finishes each entity put there and finds the
// construction layer a target belongs to. The two finders, by name and by zone, both go through
// TargetLayerEmpty and set the address for the caller only after it succeeds. A temporary layer
// instead ends in TargetLayerSaveAndFree.
constexpr int16_t kMsgLayerReplaced = 6269, kMsgLayerSaved = 6270, kMsgEnd = 924;
constexpr int16_t kPathLayerFiles = 8, kMsgLayerExt = 308;

}  // namespace

bool TargetLayerEmpty(const TLglAddr& at, bool undo) {
  if (!undo) return LyrEmpty(at);
  TLyrRec l;
  if (!GetLyr(at, l) || !LyrIsUsable(l)) return false;
  TEntRec e;
  // The layer is read again on each pass because its first entity changes with every deletion. A
  // failure midway returns false with the earlier entities already gone.
  while (GetLyr(at, l) && !IsNil(l.firstEnt)) {
    if (!EntGet(e, l.firstEnt)) return false;
    UndoNoteDeleted(e);
    if (!EntDelete(e)) return false;
  }
  return true;
}

bool TargetLayerHoldsEntities(const TLglAddr& at) {
  TLyrRec l;
  return GetLyr(at, l) && !IsNil(l.firstEnt);
}

bool TargetLayerNamed(const std::string& name, TLglAddr& at, bool undo) {
  if (LyrFind(ShortStr<8>(name), at)) {
    if (!TargetLayerEmpty(at, undo)) return false;
    ShowInfoText(Str255(GetMsgString(kMsgLayerReplaced) + name + GetMsgString(kMsgEnd)));
    return true;
  }
  TLyrRec l{};
  if (LyrAddNew(-1, l) != kLyrAddOk) return false;
  LyrCopySettings(DwgCurLayer(), l);
  // The name field is padded with blanks and has no terminator: "EG" is followed by spaces, and a
  // longer name is cut to the field.
  std::memset(l.name, ' ', sizeof l.name);
  std::memcpy(l.name, name.data(), std::min<size_t>(name.size(), sizeof l.name));
  if (!PutLyr(l)) return false;
  at = l.own;
  return true;
}

bool TargetLayerOfZone(PCStr zone, PCStr group, TLglAddr& at, bool undo) {
  TLyrRec l;
  // Looked up first without creating, so that only a newly made layer is switched off and an
  // existing one keeps its state.
  if (!ZoneLyrGet(zone, group, false, l)) {
    if (!ZoneLyrGet(zone, group, true, l)) return false;
    LyrSetOn(l.own, false, false);
  }
  if (!TargetLayerEmpty(l.own, undo)) return false;
  at = l.own;
  return true;
}

void TargetLayerSaveAndFree(TLyrRec& temp, const std::string& name, bool save) {
  if (save && TargetLayerHoldsEntities(temp.own)) {
    Str255 dir;
    GetPath(kPathLayerFiles, dir);
    const std::string path = std::string(dir.str()) + name + GetMsgString(kMsgLayerExt);
    ShowInfoText(Str255(GetMsgString(kMsgLayerSaved) + name + GetMsgString(kMsgEnd)));
    const int16_t code = LyrSaveFile(temp.own, Str255(path));
    if (code != 0) ShowIoError(code, Str255(path));
  }
  // Done whether or not a file was written. The record is read again because temp still describes
  // the layer before emptying.
  LyrEmpty(temp.own);
  if (GetLyr(temp.own, temp)) LyrFreeRecord(temp);
}

void TargetEntityFinish(TEntRec& e, bool hadCadid, bool undo) {
  // The new CADID must be in the record before EntUpdate writes it.
  if (hadCadid) {
    EntClearCadid(e);
    EntAssignCadid(e);
  }
  EntUpdate(e);
  if (undo) UndoNoteAdded(e);
  EditDraw(e, 1);
}

bool TargetSourceOf(const TLglAddr& layer, ShortStr<kZoneNameLen>& zone, TLyrRec& source) {
  TLyrRec l;
  ShortStr<kZoneGroupLen> group;
  ShortStr<kZoneSuffixLen> suffix;
  ShortStr<kZoneGroupLen> con;
  ZoneGroupCON(con);
  // The layer's own group is dropped and the construction group used with the same zone; false
  // keeps a missing layer from being made.
  return GetLyr(layer, l) && LyrZoneParts(l, zone, group, suffix) && ZoneLyrGet(zone, con, false, source);
}
