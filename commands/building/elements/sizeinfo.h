#pragma once
// The info line of the building element commands: labelled lengths one
// after another, three blanks apart.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

// Appends the text of message msg, a blank and the length in the drawing's
// unit format.
void SizeInfoAddLength(std::string& line, int16_t msg, float value);
// The same followed by the unit of the drawing's unit format ("mm", "cm",
// "m"); imperial texts carry their own marks.
void SizeInfoAddLengthUnit(std::string& line, int16_t msg, float value);
// The unit name a typed or shown metric length is counted in; empty for the
// imperial formats, whose texts carry their marks.
const char* SizeInfoUnitName();
// The text of a prompt message with the unit before its closing colon:
// "Tloušťka stropu (mm):".
void SizeInfoPromptWithUnit(int16_t msg, Str255& out);
// Appends the text of message msg, a blank and the number as it stands.
void SizeInfoAddNumber(std::string& line, int16_t msg, float value);
// Shows the line in the info panel.
void SizeInfoShow(const std::string& line);
