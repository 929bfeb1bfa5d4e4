#pragma once
// The pieces that the circle and angle dimensions write as separate
// entities of the current layer: lines, arrows or ticks, centre marks, and
// the value text with its tolerances or limits. Every piece is noted for
// undo (the caller opens the step) and drawn; a piece the drawing refuses
// is left out. Besides them, the menus and inputs the dimension commands
// share.

#include <cstdint>
#include <string_view>

#include "kernel/expansion/dimsettings.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/lineattr.h"
#include "kernel/database/records.h"

// A line between two plan points at the base elevation and height.
void DimMarkLineAdd(const TVec3& a, const TVec3& b, const TLineAttr& pen);
// An arrow (or a tick for mark kind 1) at the point pointing along the angle.
void DimArrowAdd(const TVec3& p, TLineAttr pen, float angle, const TDimSettings& s);
// The centre cross of half-length |centreMark| (none for 0); a negative
// value adds the four centre lines out past the circle.
void DimCentreMarkAdd(const TVec3& c, const TLineAttr& pen, float radius, const TDimSettings& s);
// Moves the end to the length from the circle point along the line from
// the circle point to the end, and the text point by the same shift.
void DimMoveToLength(TVec3& end, const TVec3& circlePoint, TVec3& textPoint, float length);
// One text entity of the dimension text style at the start point and angle.
bool DimTextEntAdd(PCStr text, const TVec3& start, float angle, const TLineAttr& pen, const TDimSettings& s);
// The value text at the start point with the tolerances (above and below,
// or one text after the code-128 sign when they are equal) or the limits.
// With angular on, the value is an angle: the angle tolerances apply and
// tolerances and limits are written as angles.
void DimTextBuild(PCStr text, TVec3 start, const TLineAttr& pen, const TDimSettings& s, float angle, float value,
                  bool angular = false);
// The width of a text in the dimension font at the dimension text size.
float DimTextWidth(PCStr text, const TDimSettings& s);
// The text of a tolerance: "+" or "-" and the value (the zero text for 0),
// a length or, with angular, an angle.
void DimTolText(PStr out, char sign, float value, bool angular = false);

// The circle or arc under a pick: a circle or an arc itself, the outline arc
// of a round wall or the nearest arc segment of a polyline (highlighted).
enum class TDimArcPick { None, NoArc, Arc };
TDimArcPick DimPickArc(const TVec3& q, TEntRec& arc);
// The circle dimensions' pick: the circle or arc under q, its centre at the
// current base height and its radius; false when there is none (where the
// pick found something that is no arc, the info line says so, after the
// message notCircle when that is not 0).
bool DimPickCircle(const TVec3& q, TEntRec& arc, TVec3& centre, float& radius, int16_t notCircle);

// The text's width widened, when tolerances are on and one is positive, by
// the wider of the two tolerance texts and half a blank (the angle
// tolerances with angular).
float DimTextWidthTol(PCStr text, const TDimSettings& s, bool angular = false);

// The straight edge under a pick: a line itself, or the nearest straight
// segment of a polyline, outline line of a wall, edge of a polygon or slab
// (holes too) or a 3D line near the pick, as a line record (kind 1). The
// picked entity is highlighted.
enum class TDimLinePick { None, NoLine, Line };
TDimLinePick DimPickLine(const TVec3& q, TEntRec& line);
// The edge helpers behind it: each turns the record into its nearest line
// and gives true, or leaves it and gives false.
bool DimEdgeFromPline(TEntRec& e, const TVec3& q);
bool DimEdgeFromWall(TEntRec& e, const TVec3& q);
bool DimEdgeFromPolygon(TEntRec& e, const TVec3& q);
bool DimEdgeFromLine3(TEntRec& e, const TVec3& q);

struct TDimKindArgRec;
struct TEditStringArgs;
struct TIdleDrawArgRec;
struct TPointArgRec;
// The keys of the circle dimensions' pick menu: the layer-search toggle
// (slot 6), the text, line and mark settings (slots 8, 9, 10), the exit key.
void DimCircleMenu(int16_t menu);
// The circle dimensions' value text: the prefix and the value as a length,
// offered for editing (30 characters shown) under the prompt.
int16_t DimAskValueText(unsigned char text[133], std::string_view prefix, float value, int16_t prompt,
                        TEditStringArgs& edit);
// A point asked under the prompt.
int16_t DimAskPoint(int16_t prompt, TPointArgRec& point);
// The point a leader runs out to, with a rubber line from the centre.
int16_t DimAskLeaderPoint(const TVec3& centre, int16_t prompt, TPointArgRec& point);
// A menu's wait: the exit key added, the keys drawn, the prompt shown, and
// the idle input that takes the next key.
int16_t DimWaitMenuKey(int16_t prompt, TIdleDrawArgRec& idle);
// Toggles the layer search of picks and names its new state.
void DimToggleLayerSearch();
// A key of that menu: F6 toggles the layer search; F8, F9 and F10 start the
// settings commands for the caller kind (true, result set).
bool DimCircleMenuKey(int16_t key, int16_t kind, TDimKindArgRec& rec, int16_t& result);
// A key at the circle dimensions' pick: a settings key of that menu (the
// settings command runs; its result), or the exit key (the command ends).
enum class TDimPickKey { Own, Settings, Exit };
TDimPickKey DimCirclePickKey(int16_t key, int16_t kind, TDimKindArgRec& rec, int16_t& result);

// The horizontal value text beside a leader's end: starting one blank right
// of it, or ending at it on the left, standing centred on the end's height
// (shifted against the slant).
void DimTextBesideLeader(PCStr text, TVec3 end, bool right, const TLineAttr& pen, const TDimSettings& s,
                         float value);
// The end of a circle dimension's leader: a horizontal shoulder towards the
// text side unless the leader's direction lies within 15 degrees of the
// horizontal, the text beside it, the centre mark about the centre, and the
// current layer's group closed.
void DimLeaderFinish(PCStr text, TVec3 end, float direction, bool right, const TLineAttr& pen,
                     const TDimSettings& s, float value, const TVec3& centre, float radius);

// The length a line through the centre of a text box cuts out of it: the
// box is the text width wide and 1.5 text sizes (2 with limits) high on
// either side of its middle, shortened by the slant's cosine.
float DimTextBoxCut(float textWidth, float direction, const TDimSettings& s);
