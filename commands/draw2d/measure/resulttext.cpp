// Measured results written as texts (resulttext.h).
#include "commands/draw2d/measure/resulttext.h"

#include <cmath>

#include "shell/fnkeys.h"
#include "commands/draw2d/text/textcmds.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "kernel/database/layers.h"
#include "kernel/database/undo.h"

// Offers the text parameters as keys, edits them in the drawing's text settings, and adds the
// finished text with those settings.
void ResultTextKeys() {
  ShowMenuName(184);
  ClearFunctionKeys();
  constexpr int16_t kLabels[5] = {3428, 3429, 3430, 3530, 3531};
  for (int16_t n = 1; n <= 5; ++n) SetFunctionKeyMsg(n, kLabels[n - 1], true);
  SetExitKey();
  RedrawFunctionKeys();
}

// Parameters 1 to 4 are edited in place; the aspect counts only once StoreResultTextAspect accepts
// it.
int16_t AskResultTextParam(int16_t n, bool scaled, float& aspect, TResultTextArgs& a) {
  int16_t result = 0;
  TTextParamSet& t = DwgTextParams(0);
  switch (n) {
    case 1:
      if (scaled) CallGetScaledLength(365, &t.size, 1, a.scaled, result);
      else CallGetLengthKeys(365, &t.size, 1, a.length, result);
      break;
    case 2: CallGetAngleKeys(366, &DwgTextAngle(), 0, a.angle, result); break;
    case 3: CallGetIntegerKeys(367, &t.weight, 2, 1, a.integer, result); break;
    case 4: CallGetAngleKeys(679, &t.slant, 1, a.angle, result); break;
    case 5:
      aspect = t.aspect;
      CallGetRealKeys(680, 0, &aspect, 0, a.real, result);
      break;
    default: break;
  }
  return result;
}

void StoreResultTextAspect(float aspect) {
  const float a = std::fabs(aspect);
  // The limit is about 0.0316: 0.02 and -0.02 are dropped and the old aspect stays, while 0.05 is
  // stored.
  if (!(a > 0 && a < std::pow(1e-6f, 0.25f))) DwgTextParams(0).aspect = aspect;
}

bool WriteResultText(PCStr text, const TVec3& at, int16_t undoLabel) {
  UndoBeginStep();
  LyrEndLastGroup(DwgCurLayer());
  TEntRec e{};
  // A text that cannot be made is never added, yet the group and undo step are still closed below.
  const bool added = TextMakeEntity(e, text, at) && TextAddEntity(e);
  LyrEndLastGroup(DwgCurLayer());
  UndoEndStep(undoLabel);
  return added;
}
