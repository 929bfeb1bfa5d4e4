// The info line of the building element commands.
#include "commands/building/elements/sizeinfo.h"

#include "kernel/base/infoprompt.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"

namespace {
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

void SizeInfoAddNumber(std::string& line, int16_t msg, float value) {
  Str255 num;
  RealToStr(num.b, value);
  Add(line, msg, num);
}

void SizeInfoShow(const std::string& line) {
  ShortStr<255> text(line.c_str());
  ShowInfoText(text.b);
}
