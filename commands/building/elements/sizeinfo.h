#pragma once
// The info line of the building element commands: labelled lengths one
// after another, three blanks apart.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

// Appends the text of message msg, a blank and the length in the drawing's
// unit format.
void SizeInfoAddLength(std::string& line, int16_t msg, float value);
// The same followed by the unit the drawing's unit format counts in ("mm",
// "cm", "m", "'" or "\"").
void SizeInfoAddLengthUnit(std::string& line, int16_t msg, float value);
// The unit a typed or shown length is counted in; empty for the formats of
// feet and inches together, whose texts hold both.
const char* SizeInfoUnitName();
// The design libraries' display unit (0 mm, 1 cm, 2 m, 3 inch, 5 ft) of the
// drawing's unit format, so that their dialogs show lengths as the drawing
// does: feet and inches together count in inches.
int32_t DesignUnitOfDrawing();
int32_t DesignUnitOfFormat(int16_t unitFormat);
// The text of a prompt message with the unit before its closing colon:
// "Tloušťka stropu (mm):".
void SizeInfoPromptWithUnit(int16_t msg, Str255& out);
// Appends the text of message msg, a blank and the number as it stands.
void SizeInfoAddNumber(std::string& line, int16_t msg, float value);
// Shows the line in the info panel.
void SizeInfoShow(const std::string& line);
