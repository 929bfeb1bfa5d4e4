#pragma once
// Checks of the records a copy writes, and their repairs: every bad value is
// replaced and one line per repair goes to the log under the record's class.

#include <cstdint>

#include "libs/drawdir/include/drawdir.h"
#include "tools/drawcopy/engine/copylog.h"

namespace drawcopy {

struct Limits {
  float maxFloat;     // M: larger magnitudes are replaced by the replacement value
  float replacement;  // R
  float maxAngle;     // A: larger angles are brought into one or two turns
  static Limits Default();
};

float FloatFromBits(uint32_t bits);

// Upper-cases a symbol name by code page 437: the umlauts ü, ä, ö and the
// ASCII letters; other bytes stay.
void UpperName437(char* name, size_t size);

class Repair {
 public:
  Repair(CopyLog& log, const Limits& limits) : log_(log), lim_(limits) {}

  // Primitive checks (the names the copy log's lines are known by). label and
  // component are message numbers (component 0:
  // none); c is the record's log class.
  void FixFloat(int label, int component, float& v, int c);
  void FixAngle(int label, int component, float& v, int c);
  void FixInt(int label, int32_t& v, int32_t low, int32_t high, int c);
  void FixShort(int label, int16_t& v, int16_t low, int16_t high, int c);
  void FixBool(int label, int component, uint8_t& flag, int c);
  void FixVec(int label, TVec3& p, int c);
  void FixMatrix(int label, TMat4& m, int c);
  void FixWallCoord(int label, TWaCo& w, int c);
  void FixName(int message, char* name, size_t size, int c);
  void FixNameChars(int message, char* name, size_t length, int c);
  void FixPolyvert(int label, VXPolyvertRec& v);

  // Whole records. Entity is false when the record is damaged beyond
  // repair (a curve with more control points than it holds); it is then not
  // to be written.
  bool Entity(VXEntRec& e);
  void Layer(VXLyrRec& l, int sourceVersion);
  void View(VXViewRec& v);
  void SymbolDef(VXSymRec& s);
  void SymbolHeader(VXSm3Header& h);
  // The drawing settings blocks (record form), every checked field by its
  // name in the settings tables, in the order of the checks.
  void Settings(VXVoxtVar1& v1, VXVoxtVar2& v2);

 private:
  bool Admits(int label, int component, int fault) const {
    return log_.Admits(label) && (component == 0 || log_.Admits(component)) && log_.Admits(fault);
  }
  void FloatLine(int label, int component, float old, int fault, int c);

  CopyLog& log_;
  Limits lim_;
};

// Log text of an entity kind ("VXEntLin", ...).
const char* KindText(int kind);

}  // namespace drawcopy
