#pragma once
// The status texts of the state bar as the kernel updates them: the current
// layer's name and colour, the scale (the zoom step's name or a scale text
// of the zoom), the active selection set. They land in the shell's status
// record (panelport.h), which the main window's state bar follows.

#include <cstdint>
#include <string>

// The text of message n (OEM) without its trailing blanks.
std::string MsgTextTrimmed(int16_t n);
// The first 8 characters, then the blanks at both ends taken off.
std::string TrimName8(const std::string& s);
// A short scale text of about 8 characters from messages 2555..2562: "1:"
// and the ratio below 1, the ratio and ":1" from 1 on, thousands as units
// (2561 k, 2560 M, 2559 G) in place of the decimal point.
std::string ScaleText(double value);
// Step above 0: the step's name in the working window's table; else the
// scale text of the zoom times the view's pixel factor. Trimmed.
std::string ZoomNameOf(int16_t step);

// The working window's current step (ShowZoomNameOf of the current step).
void ShowZoomName();
// The current layer's name and colour.
void ShowCurrentLayer();
// The active selection set when exactly one of the low eight set bits is
// chosen, else none (the bar shows "Žádný set").
void ShowSetName();
