#pragma once
// The room command (1109): rooms of a building plan. A room is a closed
// polyline of polyline kind 1 on the room layer ("ROM") of a zone, found
// around a picked point from the wall sides or the drawn lines of the
// zone's construction layer ("CON"), labelled with up to four numbered
// attributes: line 1 and 4 texts of its database links, line 2 its area,
// line 3 its perimeter (filled templates with "{area:" and "{dis:" tags).
// It also relabels and renews rooms, adds holes, computes volumes (flat or
// under the zone's roof faces) and cuts the roof faces at two heights.
//
// The settings live in the drawing's room blocks "ID@9", "ID@10", "ID@11"
// and "ID@18" (version 2), read on entry and written on exit.

#include <cstdint>
#include <string>

#include "kernel/database/records.h"

int16_t CmdRoom(uint8_t mode, void* state, void* arg);  // 1109

// The four room settings blocks as stored.
struct TRoomSettings {
  uint8_t b9[76];
  uint8_t b10[74];
  uint8_t b11[74];
  uint8_t b18[72];
};
// Reads them (the defaults when any is missing or outdated).
void RoomSettingsGet(TRoomSettings& r);
bool RoomSettingsPut(const TRoomSettings& r);

// Values of label line n (1..4) from the settings: on switch, height (size
// offset added), style name, italic angle, aspect, spacing factor.
struct TRoomLine {
  bool on;
  float height, slant, aspect, spacing;
  std::string style;
};
TRoomLine RoomLineValues(const TRoomSettings& r, int n);

// The stored values of label line n (1..4): its height without the size
// offset; and writing them back (the on switch stays as it is).
TRoomLine RoomLineStored(const TRoomSettings& r, int n);
void RoomLineStore(TRoomSettings& r, int n, const TRoomLine& l);

// A template filled for display, its expression not evaluated: the value
// (an area or a length text) after the first "|", from the first "{"
// through the "|" and the first "}" taken out. Without "|" as it is.
std::string TagPreviewFill(const std::string& tmpl, bool area, float value);

// The label style kinds of the label settings menu: 1 line 4, 2 line 1,
// 3 lines 2 and 3; their text styles 4, 5 and 6, and their first line.
int16_t RecordKindToStyle(int16_t kind);
int RecordKindToLine(int16_t kind);
// The label style form (installed by the user interface): edits the line's
// height, style name, italic angle, aspect and spacing in a copy of the
// settings and stores its text style; true when the user confirmed, the
// copy then holds the new values. Without one the keys do nothing.
using TRoomLabelStyleForm = bool (*)(int16_t kind, TRoomSettings& settings);
TRoomLabelStyleForm& RoomLabelStyleForm();

// The drag outline of a label block with these texts at the zero point
// (line 3's text standing on it): the bottom corners of its widest line,
// then those corners moved up by the block's height. Flat when no line is on.
void RoomLabelBox(TVec3 box[4], const TRoomSettings& r, const std::string texts[4]);
// The rectangle around a line 1 text at the base point that the frame mode
// makes the room's outline (eight blanks at least; only blanks when line 1
// is off), counter-clockwise from the lower left.
void RoomLineOneBox(TVec3 box[4], const TRoomSettings& r, const std::string& text1, const TVec3& base);

// Label line n of the room (replacing the one it has), the text in the
// drawing's code page (OEM) stored as it is, in the room's colour.
void RoomLabelPut(const TLglAddr& room, int16_t n, const std::string& text, uint8_t flag, const TVec3& position,
                  const std::string& style, float angle, float aspect, float slant, float size);

// Where lines 1..4 (at[0..3]) of a label block at the base point stand:
// line 3 at the base point, lines 2, 1 and 4 above it as far as they are
// switched on, turned by the angle about the base point.
void RoomLabelPositions(const TRoomSettings& r, float angle, const TVec3& base, TVec3 at[4]);

// Writes the label block of the room: line 3 at the base point, line 2,
// 1 and 4 above it, turned by the angle about the base point; lines
// switched off are removed. Texts in the drawing's code page.
void RoomLabelWrite(const TLglAddr& room, const TRoomSettings& r, const std::string texts[4], float angle,
                    const TVec3& base);

// The area and perimeter texts of a room from the templates (system values
// 6 and 7 set first); false for a template whose tag cannot be expanded.
bool RoomMeasureTexts(const TEntRec& room, const TRoomSettings& r, std::string& areaText,
                      std::string& perimeterText);

// Traces the room's outline again around its line 1 (or the middle of its
// corners) on the zone's construction layer and gives it the new outline,
// keeping its CADID, labels and holes; a room that cannot be traced keeps
// its outline. Noted for undo; false when the zone's layers are missing.
bool RoomRetrace(TEntRec& room, const TRoomSettings& r);

// Rebuilds the labels of the room from its outline as it is now (the lines'
// positions kept, texts of lines 2 and 3 renewed, switched-off lines
// hidden). The room is read again.
void RoomLabelsRenew(TEntRec& room, const TRoomSettings& r);
