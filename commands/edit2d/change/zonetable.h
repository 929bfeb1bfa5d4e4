#pragma once
// The zone table of the change command: the zones of the drawing listed in
// the zone table editor with their levels, and the editor's changes carried
// into the drawing (working-space levels of the zone's layers, walls,
// openings, junctions and polylines moved to the new levels, deleted zones'
// layers removed).
//
// The editor is a dialog of the user interface, reached through the form
// port below: the window installs a factory; without one the table cannot
// be shown. Names cross the port in the drawing's code page (OEM).

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/database/records.h"

constexpr int kZoneListMax = 100;

// What the change command needs of the zone table editor.
class IZoneTableForm {
 public:
  virtual ~IZoneTableForm() = default;
  // One zone row: name, lower and upper level, ceiling (floor thickness;
  // 0 or less shows the none text).
  virtual void AddZoneRow(const std::string& name, float base, float hite, float ceiling) = 0;
  // Sorts the rows from the highest zone down and adds the total row.
  virtual void FinishList() = 0;
  // Shows the editor modally: true when confirmed, with the numbers of
  // zones deleted and created in it.
  virtual bool RunZoneEditor(int32_t& deleted, int32_t& created) = 0;
  // Rows below the header, the total row included.
  virtual int ZoneRowCount() const = 0;
  // Zone row n (1 = first): false outside 1..count-1 or when a level cell
  // is not a valid length.
  virtual bool ReadZoneRow(int n, std::string& name, float& base, float& hite) const = 0;
};
using TZoneTableFactory = std::unique_ptr<IZoneTableForm> (*)();
TZoneTableFactory& ZoneTableFormFactory();

// The sorted zone name list the table was opened with.
struct TZoneList {
  std::string names[kZoneListMax];
  int32_t count = 0;
};
// A name counts when it has 1 to 4 characters and does not begin with a
// blank; it is upper-cased (a..z) first. False when it does not count.
bool ZoneNameQualifies(std::string& name);
// Inserts in ascending byte order, no duplicates, at most 100 names.
void ZoneListInsert(TZoneList& list, const std::string& name);

// The zone table's part of the change command's state.
struct TZoneTableState {
  float oldBase = 0, oldHite = 0;
  uint8_t baseChanged = 0, hiteChanged = 0;
  TZoneList list;
  int32_t inserted = 0, deleted = 0;
  std::unique_ptr<IZoneTableForm> form;
};

// Fills and shows the editor; true when it was confirmed. False also when
// a table is open already or no editor is installed (the form is then
// freed).
bool ZoneTableShow(TZoneTableState& z);
// Carries the confirmed table into the drawing (one undo step for the
// levels, then the deletions); frees the form.
void ZoneTableApply(TZoneTableState& z);

// The floor thickness of a layer: hite minus base of its last polyline of
// sub-kind 2; false when there is none.
bool ZoneFloorThickness(const TLyrRec& l, float& thickness);
// One entity to the zone's new levels (the kind rules of the zone table),
// noted, erased, written and drawn; oldBase is the zone's base before.
void ZoneEntSetLevels(TEntRec& e, float base, float hite, float oldBase);
// Every entity of the current layer (walls with their parts) to the levels;
// gives the count.
int32_t ZoneLyrEntsSetLevels(float base, float hite, float oldBase);
// Deletes every layer whose zone name is the given one.
void ZoneDeleteLayers(const std::string& name);
