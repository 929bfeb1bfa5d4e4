#pragma once
// Angles as texts in the drawing's angle mode: the display form of the
// prompt and info lines, the editor form of the angle input, and reading a
// typed degrees-minutes-seconds or bearing text back.
//
// Angle modes (KernelGlobals->AngleFormat): 0 degrees-minutes-seconds,
// 1 bearings, 2 degrees-minutes-seconds counted clockwise, 3 decimal
// degrees, 4 radians, 5 grads. Angles are radians counterclockwise from the
// x axis; the base angle and the clockwise switch apply to absolute angles.

#include <cstdint>
#include <numbers>

#include "kernel/base/shortstr.h"

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// Into 0 <= a < 2 pi.
void NormalizeAngle(float& a);
int16_t AngleMode();

// The display text (prompt and info lines): relative angles are turns,
// absolute ones directions; unitSign appends the degree or unit sign.
void FormatAngle(PStr out, int cap, bool relative, bool unitSign, float angle);
// The editor text of an angle (d.m.s with "." separators, bearing letters,
// or three decimals).
void AngleToEditText(PStr out, int cap, float angle, bool relative);
// Reads a d.m.s or bearing text (modes 0 to 2); false when it is not valid
// (minutes or seconds of 60 or more report messages 104 and 1018 through
// the info line).
bool ParseAngleText(PCStr text, bool relative, float& angle);
