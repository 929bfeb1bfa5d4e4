#pragma once
// The info line of the building element commands: labelled lengths one
// after another, three blanks apart.

#include <cstdint>
#include <string>

// Appends the text of message msg, a blank and the length in the drawing's
// unit format.
void SizeInfoAddLength(std::string& line, int16_t msg, float value);
// Appends the text of message msg, a blank and the number as it stands.
void SizeInfoAddNumber(std::string& line, int16_t msg, float value);
// Shows the line in the info panel.
void SizeInfoShow(const std::string& line);
