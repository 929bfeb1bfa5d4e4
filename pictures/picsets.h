#pragma once
// The text files of the picture and photo commands, lines ending CR LF:
//
// Picture description file: a set of up to four placed pictures. Lines
// start with a two-character tag, the value from column 3:
//   chr(21) " " unit name   optional first line: lengths in that unit
//   "*P" / "* "  file       a picture; P: own palette
//   "D "  T at 3, I at 5    transparent, invert
//   "G "                    the picture is complete
//   "W "  6 reals           lower-left and upper-right x, y, z
//   "S "  3 reals           camera standpoint
//   "P "  6 reals           a control point: picture point, world point
//   "E "  4 reals           plane a, b, c, d (d a length)
//   "+ "  file              the photo settings file of the set
// A picture counts only with its file found, "G" and "W".
//
// Photo settings file: four lines "KK value" with the keys of message 2341.
// Point table file: optional unit line, then five lines per entry: name,
// description, x, y, z.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/shortstr.h"
#include "pictures/picslots.h"

struct TPhotoSettings {
  bool valid = false;
  ShortStr<8> name;
  int16_t value[4] = {1, 1, 1, 1};  // mark box, standpoint, control points, frame colours
};
TPhotoSettings& PhotoSettings();

struct PointTableItem {
  ShortStr<8> name;
  Str255 text;  // up to 60 characters used
  float x = 0, y = 0, z = 0;
};
constexpr int kStandpointTableSize = 20, kControlPointTableSize = 60;

struct TPhotoTables {
  int16_t standpointCount = 0, controlCount = 0;
  std::vector<PointTableItem> standpoints, controls;
};
TPhotoTables& PhotoTables();

// Drawing units per unit of type 0..10 (1 for others), and the unit's name.
double UnitFactor(int type);
std::string UnitName(int type);
// The factor of the first unit whose name starts with the text (upper case);
// a metre when none does.
double UnitFactorByName(const std::string& name);

// The unit type lengths are written in (-1: drawing units, no unit line).
int16_t& FileUnitType();

bool WritePictureSet(const PictureSlots& t, const std::string& file);
// False when the file cannot be opened (nothing changes). *missing gets the
// names of picture files not found, separated by ", ".
bool ReadPictureSet(PictureSlots& t, const std::string& file, std::string* missing = nullptr);

bool ReadPhotoSettingsFile(const std::string& file, TPhotoSettings& s);
bool WritePhotoSettingsFile(const std::string& file, TPhotoSettings& s);
void LoadDefaultPhotoSettings();
bool PhotoTablesAlloc();

bool WritePointTable(const std::string& file, int count, const std::vector<PointTableItem>& table);
// Reads at most `max` entries; a cut last entry is dropped. False when the
// file cannot be opened (table and count unchanged).
bool ReadPointTable(const std::string& file, int max, int16_t& count, std::vector<PointTableItem>& table);
