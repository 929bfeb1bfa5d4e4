#pragma once
// What the wall opening command asks of the element catalogue: the record
// of the element a database link names (its kind text, width, height and
// depth), the wall element of a picked wall, and the jamb element that
// goes with the current wall element.
//
// The command works through the one bound catalogue: by default the element
// catalogue (commands/building/catalogue): the rows of the current window,
// door and jamb elements in its tables, its wall element and its jamb link
// tables; links it has no kind for, and elements its tables do not hold,
// answer through the drawing's database links. Tests bind their own
// (OpeningCatalogueBind). Texts are passed on as they come (ANSI).

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

struct TOpeningRecord {
  std::string kindText;  // the record's kind field (message 5907)
  bool hasWidth = false, hasHeight = false, hasDepth = false;
  float width = 0, height = 0, depth = 0;  // internal units
};

class IOpeningCatalogue {
 public:
  virtual ~IOpeningCatalogue() = default;
  // The record of the element that the drawing's database link of that name
  // (DVERE, OKNA, OKNAPUD, ...) names; false when there is none.
  virtual bool LinkRecord(const std::string& linkName, TOpeningRecord& rec) = 0;
  // The wall element of a wall: the key of its wall catalogue link ("" none).
  virtual std::string WallElementOf(const TEntRec& wall) = 0;
  // The current wall element ("" clears it).
  virtual void SetWallElement(const std::string& element) = 0;
  virtual std::string WallElement() = 0;
  // The current jamb element of door (jambKind 1) or window (3) openings.
  virtual std::string JambElement(int16_t jambKind) = 0;
  virtual void SetJambElement(int16_t jambKind, const std::string& element) = 0;
  // Whether the jamb link table of the kind holds the pair.
  virtual bool JambFitsWall(int16_t jambKind, const std::string& jamb, const std::string& wall) = 0;
  // The jamb registered there for the wall element ("" none).
  virtual std::string JambForWall(int16_t jambKind, const std::string& wall) = 0;
};

// The bound catalogue (the database links' until one is bound).
IOpeningCatalogue& OpeningCatalogue();
// Binds a catalogue; nullptr goes back to the database links'.
void OpeningCatalogueBind(IOpeningCatalogue* catalogue);
