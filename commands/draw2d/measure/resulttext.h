#pragma once
// Measured results written into the drawing as texts, shared by the
// measuring, quantities and area commands: the text keys of the position
// input (menu 184, F1 size, F2 angle, F3 weight, F4 slant, F5 aspect), the
// inputs of those parameters, and the text added as one undo step.

#include <cstdint>

#include "shell/callstubs.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

// The argument records of the parameter inputs.
union TResultTextArgs {
  TGetLengthKeysArgs length;
  TScaledLengthArgRec scaled;
  TAngleKeysArgRec angle;
  TIntegerKeysArgRec integer;
  TRealKeysArgRec real;
};

// Menu 184 and the five parameter keys with the exit key.
void ResultTextKeys();
// The input of parameter n (1..5) of the plain text set; the size by the
// scaled length command when `scaled`, else by length keys; the aspect on
// the working copy. Gives the sub-command's result.
int16_t AskResultTextParam(int16_t n, bool scaled, float& aspect, TResultTextArgs& a);
// After the aspect input: stored unless 0 < |value| < (1e-6)^(1/4).
void StoreResultTextAspect(float aspect);
// A plain text of the current text settings at the point on the current
// layer, its group ended before and after, as one undo step with the
// label; false when nothing was added.
bool WriteResultText(PCStr text, const TVec3& at, int16_t undoLabel);
