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

  // Primitive checks. label and component are message numbers (component 0:
  // none); c is the record's log class.
  void Float(int label, int component, float& v, int c);
  void Angle(int label, int component, float& v, int c);
  void Int(int label, int32_t& v, int32_t low, int32_t high, int c);
  void Short(int label, int16_t& v, int16_t low, int16_t high, int c);
  void Bool(int label, int component, uint8_t& flag, int c);
  void Vec(int label, TVec3& p, int c);
  void Matrix(int label, TMat4& m, int c);
  void WallCoord(int label, TWaCo& w, int c);
  void Name(int message, char* name, size_t size, int c);
  void NameChars(int message, char* name, size_t length, int c);
  void Polyvert(int label, VXPolyvertRec& v);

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
