#pragma once
// TrueType text: the font parameters of texts and dimensions in Windows
// fonts, their widths, and their drawing as character outlines (filled where
// the device fills polygons, else as outline edges; in plot output the job
// fills them through PlotSinkFill or gets their edges as lines).
//
// The kernel reaches the TrueType library and the screen through a port
// that the shell installs (TTPortSet); without one, Windows-font texts
// measure 0 wide and draw nothing.
//
// Superscript digits (kernel codes 201..209, 180) are measured and drawn at 0.7
// times the height, raised by half their height. Character outlines stay in
// a cache of at most 100 font keys with 100 characters each, so repeated
// characters are not flattened again; it is emptied with the display list.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "kernel/database/textfonts.h"
#include "kernel/expansion/redraw/drawopts.h"
#include "libs/vxformat/attribute.h"

// The parameters of SetWindowsFont.
struct TFontPara {
  int32_t height = 0;       // character cell height in device units
  int32_t superHeight = 0;  // height x 0.7, rounded
  int32_t width = 0;        // average character width; 0 the font's own
  int32_t escapement = 0;   // tenths of a degree
  int32_t weight = 400;
  int32_t italic = 0, underline = 0, strikeOut = 0;
  int32_t charSet = 1;
  int32_t pitchAndFamily = 0;
  std::string face;
};

// What the TrueType output needs of the TrueType library and the screen.
class ITrueTypePort {
 public:
  virtual ~ITrueTypePort() = default;
  // ---- TrueType library (one font selected at a time) ----
  virtual void SetWindowsFont(int32_t height, int32_t width, int32_t escapement, int32_t weight, int32_t italic,
                              int32_t underline, int32_t strikeOut, int32_t charSet, int32_t pitchAndFamily,
                              const std::string& face) = 0;
  // Width and height of the text in the selected font; false (0, 0) on failure.
  virtual bool GetTextExtent(const std::u16string& text, int32_t& cx, int32_t& cy) = 0;
  // The character's outline in the selected font as closed polygons in
  // device units (y up, from the glyph origin) and its advance (x, and y
  // counted downwards); the number of points, negative on failure.
  virtual int32_t CalcPoly(int32_t& contours, int32_t maxContours, int32_t* counts, int32_t maxPoints,
                           int32_t* points, uint16_t code, int32_t& advanceX, int32_t& advanceY) = 0;
  virtual void ReleaseWindowsFont() = 0;
  // The enumerated font of a face (height and width of its logical font).
  virtual bool WinFontLookup(const std::string& face, TLogFontA& lf) = 0;
  // ---- Screen ----
  // The screen transform: device = (x Sx + Ox, y Sy + Oy), y up.
  virtual void ScreenTransform(float& sx, float& sy, float& ox, float& oy) = 0;
  virtual void BeginDraw() = 0;
  virtual void EndDraw() = 0;
  virtual int16_t BackgroundColour() = 0;
  // The device (or the display list) fills polygons.
  virtual bool CanFill() = 0;
  // Fills the contours (device points, x y pairs) in a colour, clipped to the drawing area.
  virtual void FillContours(int32_t contours, const int32_t* counts, const int32_t* points, int16_t colour) = 0;
  // One outline edge in device points, clipped to the screen window.
  virtual void DeviceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int16_t colour) = 0;
};
void TTPortSet(ITrueTypePort* port);
ITrueTypePort* TTPort();

constexpr int kTTMaxContours = 100;
constexpr int kTTMaxPoints = 1000;
constexpr int kTTCacheFonts = 100;
constexpr int kTTCacheChars = 100;

// 0.79375 x height / width of the face's enumerated font (1 when it is not
// found, 0 when either value is 0); skipFirst skips the kind letter.
float WinFontRatio(const std::string& face, bool skipFirst);
bool IsSuperscriptCode(uint8_t c);
// Position (1-based) of the first superscript at or after start and the
// length of the run there; 0 when there is none.
int FindSuperscriptRun(PCStr text, int start, int& length);
// 201..209 become "1".."9", 180 "0".
void SuperscriptToDigits(PCStr text, PStr out, int cap);
int32_t SuperscriptHeight(int32_t height);

// Width in device units of a text in the parameters' font.
int32_t TTTextWidth(PCStr text, const TFontPara& p);
// Width in drawing units of a text in a Windows font (winFont) or a vector font.
float TextWidthAny(PCStr text, int16_t font, bool winFont, const TLogFontA& lf, float aspect, float size);

// Parameters of a text (kind 7), dimension (kind 10) or wall dimension (kind
// 35, at the drawing's text angle) at a position: device position, colour by
// draw mode, font parameters. False for other kinds.
bool TTParamsFromEntity(const TDrawOpts& o, const TEntRec& e, const TVec3& pos, bool print, float& dx, float& dy,
                        int16_t& colour, TFontPara& p, int16_t mode, int16_t penColour);
// Labels of polylines drawn in Windows fonts: the label code of an
// attribute by the last character of its name ("1" 5, "2" and "3" 6, "4" 4;
// false for others), whether the polyline shows that label (bits 0, 1, 2 of
// its font flags for codes 4, 5, 6), and the parameters of the label: size,
// angle and aspect from the attribute, the font from the owner's font
// attributes of the label's style (codes 4, 5, 6: name suffixes "3", "1",
// "2"), the device position from the attribute's point.
bool TTLabelCode(const TAtrData& a, int& code);
bool TTLabelShown(const TEntRec& pline, const TAtrData& a);
bool TTParamsFromLabel(const TDrawOpts& o, const TEntRec& owner, const TAtrData& a, bool print, TVec3& pos,
                       float& dx, float& dy, TFontPara& p, int16_t mode, int16_t& colour, int16_t penColour);
// Draws a text with its superscript runs from the device position (dx, dy),
// which follows the text. angle: the text's angle (radians).
void TTTextOut(TDrawOpts& o, PCStr text, int16_t colour, bool print, const TFontPara& p, float angle,
               const TVec3& pos, float& dx, float& dy, const TMat4& m);
// The entity's text at pos, on the screen or into the plot sink.
void TTEntityOut(TDrawOpts& o, TEntRec& e, const TVec3& pos, TExpLineProc line, TExpPointProc point,
                 const TMat4& m, int16_t mode, const TLineAttr& pen);
void TTEntityPrint(TDrawOpts& o, TEntRec& e, const TVec3& pos, const TMat4& m, const TLineAttr& pen,
                   int16_t mode, TExpLineProc line);
// Empties the outline cache and releases the selected font.
void TChrPntCacheClear();

// The drawing database's text measures: the vector fonts of the font store
// and, for Windows-font texts, TextWidthAny in the entity's font.
void TTInstallTextMeasures();
