#pragma once
// The shading commands (1074, 1075) and where the shading command saves the
// shaded picture.

#include <string>

using TDrawAreaSaver = bool (*)(const std::string& fileName);
void SetDrawAreaSaver(TDrawAreaSaver saver);

void RegisterShadeCommands();
