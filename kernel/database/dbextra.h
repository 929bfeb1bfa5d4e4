#pragma once
// Operations over the open drawing built from scans, undo steps and the
// entity and symbol primitives: the referenced flags and instance counts of
// symbol definitions, deleting entities as one undo step, the clean start of
// an undo step, and the hatch display and ZAK switches.

#include <cstdint>
#include <vector>

#include "kernel/database/entscan.h"

// ---- Symbol references -------------------------------------------------------------

// Sets the referenced flag of the definition of every symbol instance (kind
// 11) the scan yields, and of every definition used inside a flagged one,
// however deep. The scan is walked on a copy.
void SymMarkReferenced(const TEntScan& scan);
// Sets every definition's instance count of the current drawing to the
// number of symbol instances among the entities of the scan (kind 11 is
// added to a copy of the scan's kind filter).
void SymCountRefs(const TEntScan& scan);

// What building a definition's body needs of the entity transforms, a
// layer above the database. Without a port no definition is built.
struct ISymBodyPort {
  virtual ~ISymBodyPort() = default;
  // Moves the record by v with its linked records (those are written back
  // here; the record is written back by the caller).
  virtual bool Move(TEntRec& e, const TVec3& v) = 0;
  // The entity's extents; false when it has none.
  virtual bool Box(const TEntRec& e, TVec3& min, TVec3& max) = 0;
};
void SymSetBodyPort(ISymBodyPort* port);

// Makes the definition of the name in the current drawing from the
// entities the scan yields, placed relative to the reference point (moved
// by minus the point), as one undo step (label message 3445). A definition
// of that name keeps its own attributes and gets the new body in place of
// the old one. With delEnts the entities leave the drawing (noted for undo,
// out of their selection sets); otherwise they stay. The definition's
// extents are those of its body. The four further switches are taken for
// the callers that pass them and change nothing here. sym takes the
// definition. False, with nothing changed, when the scan yields no entity,
// when the new body would use the definition itself (directly or through
// nested definitions) or without a body port; false also when storage runs
// out while the body is built.
bool SymCreateFromScan(TSymRec& sym, const TEntScan& scan, const TVec3& ref, PCStr name, uint8_t delEnts,
                       uint8_t sw2, uint8_t sw3, uint8_t sw4, uint8_t sw5);
// The same from a list of entities of the current drawing; undo off writes
// no undo step (the sources must then stay: delEnts 0).
bool SymCreateFromList(TSymRec& sym, const std::vector<TLglAddr>& ents, const TVec3& ref, PCStr name,
                       uint8_t delEnts, bool undo);
// The catalogue's name for the same operation.
inline bool SymCreate(TSymRec& sym, const TEntScan& scan, const TVec3& ref, PCStr name, uint8_t delEnts,
                      uint8_t sw2, uint8_t sw3, uint8_t sw4, uint8_t sw5) {
  return SymCreateFromScan(sym, scan, ref, name, delEnts, sw2, sw3, sw4, sw5);
}
constexpr int16_t kMsgSymCreateStep = 3445;

// ---- Deleting as one undo step -------------------------------------------------------

// What settles a wall whose partner was deleted (re-evaluates its junctions,
// noting for undo what it changes). Without one the partners keep their
// junctions, which then name no wall.
using TWallSettleProc = void (*)(TEntRec& wall);
void EntDeleteSetWallSettle(TWallSettleProc proc);

// Deletes one entity as one undo step labelled with message 3279. When it
// ended its group, the entity before it ends the group instead; the partner
// walls of a wall's junctions are settled after it is gone. False when the
// entity cannot be read or deleted.
bool EntDeleteUndoable(TEntRec& e);
// The same inside the undo step the caller keeps open (no step of its own),
// so that what the caller changes next goes into the same step.
bool EntDeleteNoted(TEntRec& e);
// The walls joined to the walls of selection set n (each once), read before
// the set is deleted; WallPartnersSettle then settles those still there, as
// a deleted wall's partners are settled.
std::vector<TLglAddr> SelSetWallPartners(int16_t n);
void WallPartnersSettle(const std::vector<TLglAddr>& walls);
// Deletes the last entity of the current layer as one undo step (message
// 3279); info message 6 and false when the layer has no entity.
bool EntDeleteLastOnLayer();
// Deletes the group of the last entity of the current layer as one undo
// step (message 3279); info message 6 and false when the layer is empty.
bool DeleteLastEntGroup();

constexpr int16_t kMsgLayerEmpty = 6;

// Empties selection set 14 and the drawing's scratch layer (an unlinked
// layer, Dwg()->scratchLayer), then begins an undo step.
void UndoBeginStepClean();
constexpr int16_t kSelSetScratch = 14;

// ---- Switches ------------------------------------------------------------------------------

// What the switch bar shows of the switches below; without a port nothing.
struct ISwitchBarPort {
  virtual ~ISwitchBarPort() = default;
  virtual void SetHatch(bool on) = 0;
  virtual void SetZak(bool on) = 0;
  // The wall (double-line) switch, also mirrored on the key bar's menu 34.
  virtual void SetWall(bool) {}
  // Every switch button again from the drawing settings.
  virtual void ShowSwitches() {}
  // The active selection set's name; the base elevation and height.
  virtual void ShowSetName() {}
  virtual void ShowBaseHeight() {}
};
void DbSwitchBarSetPort(ISwitchBarPort* port);
ISwitchBarPort* DbSwitchBarPort();

// Flips the drawing's hatch display switch, shows info message 1346 (now
// on) or 1347 (now off), updates the switch bar and redraws.
void ToggleHatchDisplay();
constexpr int16_t kMsgHatchOn = 1346;
constexpr int16_t kMsgHatchOff = 1347;

// Makes sure the ZAK switch (wall mode) is on / off: 1 when it already is
// or has now been switched (warning 2171 on, 2170 off; the switch bar
// follows); 0 with info message 2177 when it would have to change while the
// root command is not idle (KernelGlobals->RootIdle not 1).
int16_t EnsureZakOn();
int16_t EnsureZakOff();
constexpr int16_t kMsgZakOff = 2170;
constexpr int16_t kMsgZakOn = 2171;
constexpr int16_t kMsgZakBusy = 2177;
