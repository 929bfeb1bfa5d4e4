// Copies between the text-change settings and a text style record.
#include "kernel/database/textchange.h"

// The two functions mirror each other over eight shared fields and leave the change flags, the
// sizes and the style's line spacing as the caller set them.
void ChangeDataFromStyle(TChangeData& d, const TTextSettings& s) {
  d.trueType = s.winFont != 0;
  // An unnamed style reads as STANDARD; the way back stores the name unchanged.
  d.styleName = s.styleName.empty() ? std::string("STANDARD") : s.styleName;
  d.font = s.fontText;
  d.logFont = s.logFont;
  d.bold = s.settingA != 0;
  d.italic = s.settingB != 0;
  d.boldWeight = int16_t(s.settingC);
  d.italicSlant = s.settingD;
}

void ChangeDataToStyle(const TChangeData& d, TTextSettings& s) {
  s.winFont = d.trueType ? 1 : 0;
  s.styleName = d.styleName;
  s.fontText = d.font;
  s.logFont = d.logFont;
  s.settingA = d.bold ? 1 : 0;
  s.settingB = d.italic ? 1 : 0;
  s.settingC = uint8_t(d.boldWeight);
  s.settingD = d.italicSlant;
}
