#pragma once
// The drawing settings of the text, leader and double-line commands that
// the settings records of the database have no field for: text
// justification and line spacing, the size-relative flag, the text import
// extension, the leader arrow, the double-line options and the values of
// windows and doors drawn into double lines. They start from the values of
// a new drawing and are stored with the drawing in two blocks of their own
// (dwgkept.h), laid out below.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"

struct TTextCmdSettings {
  int16_t justify = 0;         // 0 left, 1 centred, 2 right
  float lineSpacing = 1.0f;    // line spacing factor
  uint8_t sizeRelative = 0;    // the size follows the plot scale
  uint8_t typeInDrawing = 1;   // typed characters are drawn at once
  uint8_t textDisplay = 1;     // texts are shown
  int16_t displayDetail = 3;   // numeric display detail 0..10
  int16_t statusDisplay = 3;   // status display mode
  ShortStr<3> importExt;       // the text import's file extension ("" none)
  uint8_t importExtSet = 0;    // importExt was given (else the first 3 characters of message 627)
  int16_t arrowStyle = 0;      // 0 open, 1 closed, 2 dot
  float arrowSize = 0.5f;      // arrowhead size as a multiple of the text size
  float arrowRatio = 3.0f;     // arrow length in half arrowhead widths
};

struct TDoubleLineSettings {
  uint8_t centred = 0;         // double lines are centred on the points
  int16_t openEnd = 0;         // 0 none, 1 join into a crossing line, 2 close with a cap
  uint8_t secondPen = 0;       // one side is drawn with a second pen
  uint8_t secondPenSide = 0;
  int16_t secondPenColour = 1;
  int16_t secondPenWidth = 1;
  uint8_t cutLines = 1;        // openings split the wall lines (0: only jambs)
  uint8_t openingLayerOn = 0;  // wall lines are searched on the opening layer
  TLglAddr openingLayer{0xFFFF, 0};
  uint8_t cutOpening = 1;      // windows and doors cut their opening first
  uint8_t frameLines = 1;
  float frameWidth = 32;
  uint8_t firstIsEnd = 1;      // 0: the first point is the opening's middle
  uint8_t marker = 1;          // a point entity marks the opening
  float outerProjection = 64, innerProjection = 32, glassGap = 24;
  float sillHeight = 1280, headHeight = 2560;
  float swingAngle = 1.5707963f, leafThickness = 48, doorHeight = 2560;
  int16_t doorKind = 0;        // 0 single swing, 1 double swing, 2 folding, 3 sliding
};

#pragma pack(push, 1)
// "ID@44", version 1.
struct TTextCmdKept {
  int16_t justify;        //  0
  float lineSpacing;      //  2
  uint8_t sizeRelative;   //  6
  uint8_t typeInDrawing;  //  7
  uint8_t textDisplay;    //  8
  int16_t displayDetail;  //  9
  int16_t statusDisplay;  // 11
  uint8_t importExt[4];   // 13 short string, 3
  uint8_t importExtSet;   // 17
  int16_t arrowStyle;     // 18
  float arrowSize;        // 20
  float arrowRatio;       // 24
};
// "ID@45", version 1.
struct TDoubleLineKept {
  int16_t mode;                  //  0 double-line mode
  float width;                   //  2 double-line width
  uint8_t centred;               //  6
  int16_t openEnd;               //  7
  uint8_t secondPen, side;       //  9
  int16_t colour, penWidth;      // 11
  uint8_t cutLines, layerOn;     // 15
  TLglAddr layer;                // 17
  uint8_t cutOpening, frameLines, firstIsEnd, marker;  // 21
  float frameWidth, outer, inner, glass, sill, head;   // 25
  float swing, leaf, doorHeight;                       // 49
  int16_t doorKind;                                    // 61
};
#pragma pack(pop)
static_assert(sizeof(TTextCmdKept) == 28 && sizeof(TDoubleLineKept) == 63);

// Registers the two blocks with the drawing's kept settings.
void Draw2dSettingsKeep();

TTextCmdSettings& TextCmdSettings();
TDoubleLineSettings& DoubleLineSettings();
// Back to the values of a new drawing.
void Draw2dSettingsDefaults();

// The text import's extension: the stored one, or the first 3 characters of
// message 627 while none was given.
ShortStr<3> TextImportExtension();
