#pragma once
// 400: the symbol menu, the hub of the symbol library while its page is
// shown beside the drawing. Its keys start the library commands (open or
// hide a page, its grid, the library itself, remove an entry, names,
// replace, define, purge, reload, report, attributes) and hold the
// placement settings that placing a symbol uses: the three scale factors
// (kept between 0.01 and 9999), the line-type factor, the rotation angle or
// rotation by a second point, the insertion height, the explode switch and
// the colour-mapping switch. The settings are kept with the drawing.
#include <cstdint>

int16_t CmdSymbolMenu(uint8_t mode, void* state, void* arg);
// A scale factor kept between 0.01 and 9999.
float SymScaleClamp(float v);
void RegisterSymbolMenuCommand();
