#pragma once
// The host's drawing aids and pens: object snap (6), grid with the distance
// measure (7), trim (8), element (9) and marker (11), and the identify that
// takes an entity's properties over.
//
// Each keeps its options where the kernel does, so the running kernel
// command and the drawing see a change at once:
//   object snap  the drawing's snap kinds (bits 1 end point, 2 midpoint,
//                3 centre, 6 intersection, 8 perpendicular)
//   grid         the current layer's snap switch, dot-grid switch, angle
//                divisions and snap and dot-grid spacings; the drawing's
//                angle lock switch (O-mode)
//   trim         the trim settings' chamfer distances and fillet radius; the
//                mode (0 corner, 1 trim to a line, 2 chamfer, 3 fillet) in
//                the bridge
//   element      the current pen's line type, colour and spacing, the
//                current layer's colour following the pen's
//   marker       the same pen, and the divisions of the divide command
// The unit format (the host's scale type) and the count of user line types
// are the kernel's.
//
// A value the kernel cannot take (a colour outside 1..255, a line type that
// is not loaded, a spacing or grid distance that is not a positive length,
// a negative chamfer or radius, a trim mode outside 0..3, angle divisions
// outside 1..72, divisions below 1) is refused: that setting keeps what it
// had.
#include <cstdint>
#include <string>

namespace sketch {

constexpr int kResDistance = 65320;  // "Distanz: " before a measured distance

void StartOsnp(int16_t* endp, int16_t* schnittp, int16_t* linmitte, int16_t* kreismitte, int16_t* senkrecht);
// 1 sets a snap kind, 0 clears it, other values leave it.
void ChangeOsnpSelection(int16_t endp, int16_t schnittp, int16_t linmitte, int16_t kreismitte, int16_t senkrecht);

void StartGrid(int16_t* gridSnap, int16_t* gridShow, int16_t* angSnap, int16_t* angDist, int16_t* scaletype,
               std::string& gridDist);
// 1 when the current layer took the values; gridDist (ANSI) comes back as
// the length read, formatted, unless it could not be read.
int16_t ChangeGridSelection(int16_t gridSnap, int16_t gridShow, int16_t angSnap, int16_t angDist,
                            int16_t* scaletype, std::string& gridDist);
// The query command's distance measure, and its result: the distance line
// for the host, then the grid command again.
void PressDistMeas();
void ShowDistance(const std::string& oemLength);

// The trim start makes picks select single entities; the cancel gives the
// selection mode from before the start back.
void StartTrim(int16_t* select, double* chamfr, double* filrad, int16_t* scaletype);
void ChangeTrimSelection(int16_t select, const double* chamfr, const double* filrad);
void CancelTrim();

void StartElement(int16_t elementTyp, int16_t* numUserLines, int16_t* linetype, int16_t* color, int16_t* clkwise,
                  double* factor);
void ChangeElementSelection(int16_t linetype, int16_t color, int16_t clkwise, double factor);
void GetElementProperties(int16_t* linetype, int16_t* color, double* factor);
void StartMarker(int16_t select, int16_t* numUserLines, int16_t* linetype, int16_t* color, double* factor,
                 int16_t* anzTeiler);
// select 1 also sets the line type and spacing; 0 only the colour.
void ChangeMarkerSelection(int16_t select, int16_t linetype, int16_t color, double factor, int16_t anzTeiler);

// The identify pick: the properties of the entity the user then picks
// become the current ones, and the host is told.
void GetProperties();

}  // namespace sketch
