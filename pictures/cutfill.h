#pragma once
// Polygon cut and fill of POF pictures placed in the drawing: the inside of
// a polygon given in drawing coordinates over a placed picture is painted
// in the fill colour (fill), or a new POF of the polygon's bounding box
// keeps the pixels inside and fills the rest (cut). The result is always
// written to a new file beside the target and renamed over it, so a failed
// write or rename, or a break, leaves the target and the source whole.
// Command 3005 gives the polygon (a picked polygon, clicked points or a
// rectangle) and the target file.

#include <cstdint>
#include <string>

#include "pictures/picslots.h"

constexpr int16_t kCmdPictureCutFill = 3005;

// The fill colour (0 or 1) of cut and fill.
uint8_t& PictureFillColour();

enum : int16_t { kCutFillOk = 0, kCutFillFileError = -1, kCutFillBreak = 1 };
// Source and target are platform (ANSI) names. Pixel (column c, row r),
// counted from 1 and from the top, is inside when its centre is inside the
// polygon (even-odd), the polygon carried onto the picture by the slot's
// rectangle. The break poll runs after each row. The probe's status when
// the source is not a readable POF.
int16_t PofPolygonCutFill(const std::string& source, const PictureSlot& slot, const std::string& target, bool cut,
                          uint8_t fillColour, int count, const TVec3* points, int16_t (*breakPoll)() = nullptr);

// The used slot the polygon touches (a point inside, an edge crossing the
// rectangle's edges, or a corner inside the polygon); 0 when none.
int FindPolygonPicture(const PictureSlots& t, int count, const TVec3* points);
// Every used slot showing this file (compared whole) is probed again: its
// upper-right corner follows the file's new size; then a redraw.
void RefreshSlotsOfFile(PictureSlots& t, const std::string& path);

int16_t CmdPictureCutFill(uint8_t mode, void* state, void* arg);
