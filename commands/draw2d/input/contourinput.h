#pragma once
// Contour input (sub-command 18): the user builds a chain of straight and
// arc segments, held as a polyline vertex list in the open drawing, open or
// closed: points joined by lines, arcs through three points, arcs around a
// centre, tangent arcs, segments taken over from lines and arcs, a boundary
// traced around a picked point, or a rectangle along the axis direction.
// Commands that need a boundary call it through CallGetPoint3 and find the
// list's ends in their own variables when it returns; the list stays in the
// drawing and belongs to the caller.

#include <cstdint>
#include <string>

#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

struct TContourArgRec;
struct TPolyvertRec;

int16_t ContourInput(uint8_t mode, void* state, void* arg);  // 18

// The corners B and D of the rectangle with opposite corners a and c whose
// sides run along the direction (ux, uy) (a unit vector; a zero vector is
// taken as it is).
void ContourRectCorners(const TVec3& a, const TVec3& c, float ux, float uy, TVec3& b, TVec3& d);

// True when the segment of the vertex list's last vertex (the one before
// its end vertex) crosses or overlaps an earlier segment other than its
// neighbour, or is shorter than the minimum length.
bool ContourLastSegmentCrosses(const TLglAddr& first, const TLglAddr& last, float minLength);

// The bulge of the arc about c from p to n, counter-clockwise or not.
float ContourArcBulge(const TVec3& c, const TVec3& p, const TVec3& n, bool ccw);
// Whether the arc from start through the point `on` to end runs
// counter-clockwise: `on` lies right of the chord from start to end.
bool ContourArcThroughCcw(const TVec3& start, const TVec3& on, const TVec3& end);
// The unit direction in which the vertex list leaves its last vertex (along
// its last segment, line or arc); false with fewer than two vertices.
bool ContourEndTangent(const TLglAddr& first, const TLglAddr& last, double& tx, double& ty);
// The arc from e leaving in the direction (tx, ty) that ends at p: its centre
// and sense; false when p lies on the tangent line.
bool ContourTangentArc(const TVec3& e, double tx, double ty, const TVec3& p, TVec3& centre, bool& ccw);

// The caller's vertex list behind a contour argument.
// Makes the list's last vertex (if any) a segment of the kind and bulge and
// appends a straight vertex at p, which `added` holds; false when a vertex
// cannot be read or stored.
bool ContourAppendVertex(TContourArgRec& a, const TVec3& p, int16_t kind, float bulge, TPolyvertRec& added);
// Deletes the last vertex v; the one before it becomes the straight end.
// True with that vertex in `before`, false when there is none.
bool ContourDeleteLastVertex(TContourArgRec& a, TPolyvertRec& v, TPolyvertRec& before);
// Deletes every vertex: the list is empty.
void ContourDeleteVertices(TContourArgRec& a);

void RegisterContourInput();

// The prompt of a contour's step: the step's text (message stepMsg, "Obrys,
// první bod. " or "Obrys, další bod. ") followed by the caller's prompt
// (message callerPrompt, 0: none). OEM text.
std::string ContourStepPrompt(int16_t stepMsg, int16_t callerPrompt);

// A hook on the vertices' y: it may move y (to an edge of the drawing) and
// answers whether it applies. The input gives it the first vertex when it
// is placed and the last one, when the segment to it is straight, as the
// input ends with two or more. nullptr: none (the drawing program).
using TContourEdgeHook = bool (*)(float& y);
void ContourInputEdgeHookSet(TContourEdgeHook hook);
// Asked as the input ends with two or more vertices: false drops them, so
// that the caller stores nothing. nullptr: none.
using TContourKeepHook = bool (*)();
void ContourInputKeepHookSet(TContourKeepHook hook);
// While a host's command runs (HostStepActive, hoststep.h) Shift+F10 with
// no vertex placed stays at the vertex menu (instead of ending the input),
// and at a rectangle's first corner stays there (instead of going back to
// the menu). The input ends by itself once the hook's number of vertices
// is placed (0 or no hook: no limit).
using TContourVertexLimit = int32_t (*)();
void ContourInputVertexLimitSet(TContourVertexLimit limit);
