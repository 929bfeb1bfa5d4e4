// The info line of the building element commands.
#include "commands/building/elements/sizeinfo.h"

#include <cctype>

#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "platform/text/trim.h"

namespace {
// Builds an info line piece by piece in the caller's string, each labelled value going through
// Add, which puts the blanks only between pieces. The unit names and the design unit codes both
// follow the drawing's UnitFormat, with 7 (millimetres) taken while KernelGlobals is null.
void Add(std::string& line, int16_t msg, const Str255& num) {
  Str255 t;
  GetMsg(msg, t);
  if (!line.empty()) line += "   ";
  line += t.str() + " " + num.str();
}
}  // namespace

void SizeInfoAddLength(std::string& line, int16_t msg, float value) {
  Str255 num;
  DisToStr(num.b, value);
  Add(line, msg, num);
}

const char* SizeInfoUnitName() {
  switch (KernelGlobals ? KernelGlobals->UnitFormat : 7) {
    case 3: case 8: case 9: return "m";
    case 6: return "cm";
    case 7: case 10: return "mm";
    case 2: return "'";
    case 4: case 5: return "\"";
    default: return "";  // feet and inches together (0, 1): the text is both
  }
}

int32_t DesignUnitOfFormat(int16_t unitFormat) {
  switch (unitFormat) {
    case 3: case 8: case 9: return 2;
    case 6: return 1;
    case 7: case 10: return 0;
    case 2: return 5;
    default: return 3;  // inches, and feet and inches together
  }
}

int32_t DesignUnitOfDrawing() { return DesignUnitOfFormat(KernelGlobals ? KernelGlobals->UnitFormat : 7); }

void SizeInfoAddLengthUnit(std::string& line, int16_t msg, float value) {
  Str255 num;
  DisToStr(num.b, value);
  std::string t = num.str();
  const std::string unit = SizeInfoUnitName();
  // Only a text ending in a digit gets the unit, so one that already ends in a mark is not given a
  // second: "250" in format 6 becomes "250 cm".
  if (!unit.empty() && !t.empty() && std::isdigit(static_cast<unsigned char>(t.back()))) t += " " + unit;
  Add(line, msg, Str255(t));
}

void SizeInfoPromptWithUnit(int16_t msg, Str255& out) {
  GetMsg(msg, out);
  std::string t = out.str();
  const std::string unit = SizeInfoUnitName();
  // The plain message is already in out, so formats 0 and 1 leave it without a unit.
  if (unit.empty()) return;
  const std::string mark = " (" + unit + ")";
  // Trailing blanks are left out of the count: "Width: " gives 6, the colon stands at 5, and the
  // mark goes in there, giving "Width (mm): ".
  const size_t kept = plat::TrimTextRightOf(t, " ").size();
  if (kept > 0 && t[kept - 1] == ':')
    t.insert(kept - 1, mark);
  else
    t += mark;
  out = Str255(t);
}

void SizeInfoAddNumber(std::string& line, int16_t msg, float value) {
  Str255 num;
  RealToStr(num.b, value);
  Add(line, msg, num);
}

void SizeInfoShow(const std::string& line) {
  ShortStr<255> text(line.c_str());
  ShowInfoText(text.b);
}
