#pragma once
// The bus bridge's check of an outside client's arguments against what a
// drawing can hold, before the member runs.
//
// The members themselves take what their rules give them: an entity's
// Set_Colour sets any value, Create_Layer keeps its colour unchanged, a
// point keeps any double. In-process callers reach them so; a client on the
// bus may send anything, and a value the drawing cannot hold
// (a coordinate of 1e30, not a number, colour 32767) would be stored as it
// is and later read as damage. So the bridge refuses it with
// DISP_E_OVERFLOW and a Czech text naming the parameter, the value and the
// range:
//   real numbers      (and reals in variants, as attribute values come)
//                     finite, magnitude at most kBusMaxReal (the copy tool's
//                     limit of a stored coordinate); a magnitude below
//                     1 / kBusMaxReal is passed on as 0 (float noise such as
//                     cos 90 degrees, which a stored float would keep as a
//                     value the copy tool repairs)
//   colour            1..255 ("colour", "lineColor", "txtcolour"), except in
//                     Draw_Line, which draws any colour outside 0..15 in the
//                     pen's colour
//   line type         1..205 ("lineType")
//   line width        0..256 ("linewidth")
// Arguments of another type are left to the member's own coercion.

#include <vector>

#include "platform/automation/automation.h"

namespace qx {

constexpr double kBusMaxReal = 5.04e11;

// Checks (and where said, adjusts) the arguments of a call of `member`;
// raises aut::EAutoError(DISP_E_OVERFLOW) on the first one out of range.
void CheckBusArguments(const aut::TMember& member, std::vector<aut::TVariant>& args);

}  // namespace qx
