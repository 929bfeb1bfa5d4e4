#pragma once
// Settings of the 2D drawing commands (circles and arcs, curves, polygons,
// the freehand sketch, the moves) that the file's settings blocks have no
// place for. Stored with the drawing in system block "ID@46" (version 1,
// TDrawCmdKept below) and read back when a drawing is opened; the wall axis
// factor is kept while the program runs. The double-line options are the
// double-line commands' (commands/draw2d/text/draw2dsettings.h).

#include <cstdint>

struct TDrawCmdSettings {
  uint8_t ConstructionDisplay;  // the circle and arc commands show their construction previews
  uint8_t CurveDisplay;         // curves: 1 the control polygon and its marks, 0 the curve itself
  uint8_t CollectSelection;     // the move command collects its selection over several rounds
  int16_t PolySides;            // regular polygon: side count (3..3000)
  uint8_t PolyPreview;          // the polygon follows the cursor
  uint8_t PolyCentreMark;       // a point mark at the centre
  uint8_t PolyVertexOnLine;     // a vertex lies on the line centre - second point
  uint8_t PolyCircumscribe;     // the radius is the vertex radius (else the side-middle radius)
  uint8_t PolyDiameter;         // the two points are the ends of a diameter
  uint8_t PolyRectangle;        // the polygon key hands over to the rectangle command
  int16_t SketchOutput;         // freehand sketch: 0 2D lines, 1 3D lines, 2 one polyline
  int16_t DimOrientation;       // dimension lines: 0 horizontal, 1 vertical, 2 aligned, 3 rotated
  uint8_t DimFixedDistance;     // the dimension line keeps its fixed distance from the points
  // Kept while the program runs (not stored).
  float ZakAxisFactor;          // curved walls: the wall axis lies f w from the drawn arc
};

// The defaults of a new drawing.
void DrawCmdSettingsDefaults(TDrawCmdSettings& s);
// Read from and store into the open drawing's system block.
void DrawCmdSettingsGet(TDrawCmdSettings& s);
void DrawCmdSettingsPut(const TDrawCmdSettings& s);
