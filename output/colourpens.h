#pragma once
// The pen numbers of the colours (command 334) and the info lines the pen
// table commands share.

#include <string>

// Info line: message 4908 and the drawing's "PENFILE" value with the
// extension, or message 4908 and message 4909 without that attribute.
void ShowPenTableInfo(const std::string& extension);
// Info line: message 6380, the path and message 6381, the path cut from
// its front so that the three fit 79 characters.
void ShowMissingFileInfo(const std::string& path);

void RegisterColourPensCommand();
