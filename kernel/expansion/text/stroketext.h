#pragma once
// Stroke text expansion: texts (kind 7) and property entities (kind 15)
// drawn with the vector fonts of the font store (kernel/database/
// fontstore.h) as line segments through the line procedure of the
// expansion; texts with a Windows font go to the TrueType output
// (tttext.h).
//
// The character transform maps a glyph displacement (X, Y) in font units to
// X U + Y V in drawing units, with H the font's full height, S = size / H,
// U = (cos a, sin a) S / aspect and V = (-sin(a - slant), cos(a - slant)) S.
//
// Stroke bytes of a glyph: a byte b above 15 is a vector of b div 16 units
// in direction b mod 16 (the sixteen directions of the font format); bytes
// 0..15 are commands: 0 end, 1 pen down, 2 pen up, 3 n divide the scale by
// n, 4 n multiply it by n, 5 push the pen position, 6 pop it (a ring of 4),
// 7 c the glyph of character c from the pen (its pen changes stay inside,
// its moves come back), 8 dx dy one signed move, 9 moves up to and with
// (0, 0), 10 r o an octant arc, 11 so eo rh rl o a fractional arc; 12..15
// are skipped. Every glyph starts with the pen down.
//
// Sub-glyphs nest at most 4 deep (deeper references are skipped) and one
// character executes at most 65536 stroke bytes in all, so a font whose
// glyphs refer to themselves cannot hang the drawing.
//
// The routines keep the transform and the position stack as module state:
// one text is expanded completely before the next starts (GUI thread).

#include <cstdint>

#include "kernel/expansion/redraw/drawopts.h"

constexpr int kSubGlyphDepth = 4;
constexpr int32_t kGlyphByteBudget = 65536;

// The kind routines of texts and property entities (the dispatcher's shape).
void ExpandText(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                TExpPointProc point);
void ExpandProperty(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                    TExpPointProc point);

// start x, y, z and base that are not sound numbers become 0.
void TextFixCoords(TEntRec& text);
// Sets the character transform.
void StrokeSetup(int16_t font, float angle, float size, float slant, float aspect);
// All four corners lie left of, right of, below or above the window.
bool BoxOutsideWindow(const TVec3 corners[4], const TVec3& min, const TVec3& max);
// The box's four edges under the unit matrix (the corners are already in
// view coordinates); nothing for the plot sink.
void TextBoxOutline(TDrawOpts& o, const TVec3 corners[4], int16_t mode, TExpLineProc line, TLineAttr pen);

// One character in all its passes from pos (drawing units); pos becomes the
// end of pass 0. passes below 1 draw nothing.
void CharStroke(TDrawOpts& o, uint8_t c, TVec3& pos, TExpLineProc line, const TLineAttr& pen,
                const TMat4& m, int16_t font, int16_t mode, float angle, int passes);
// The glyph's strokes from pos with the pen down or up; pos follows the pen.
void GlyphRun(TDrawOpts& o, uint8_t c, TVec3& pos, TExpLineProc line, const TLineAttr& pen,
              const TMat4& m, int16_t font, bool penDown, int16_t mode);

// For the text commands: one character at (x, y) in its own transform; with
// advance, x and y become its end position.
void CharDrawAt(TDrawOpts& o, uint8_t c, float& x, float& y, TExpLineProc line, const TLineAttr& pen,
                const TMat4& m, bool advance, int16_t font, float aspect, float slant, int16_t mode,
                int passes, float angle, float size);
// The I-beam marker at the insertion point, straight on the screen in the
// default pen's colour (mode -1: exclusive-or for rubber banding).
void TextCursorMark(int16_t font, int16_t mode, float angle, float size, float slant, float aspect,
                    float x, float y);

// Sets the expansion routines of texts (7), dimensions (10) and property
// entities (15), and makes the font store and the TrueType measures the
// drawing database's text measures.
void TextExpandInstall();
