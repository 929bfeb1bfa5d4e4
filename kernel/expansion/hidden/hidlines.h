#pragma once
// The hidden-line engine: the edges of a hidden-line scene (hidscene.h)
// tested against its faces in view coordinates (x, y on the screen, z
// towards the viewer), cell by cell; the visible pieces (and, when asked,
// the hidden ones in the hidden style) come out as plan lines with z = 0.
//
// Every edge of a face and every single edge is cut at the crossings with the
// outline of each face in front of it; a piece between two crossings is
// judged by its midpoint. Pieces still to be tested wait on a pending stack
// with the group at which their testing resumes. Output lines can be joined
// with collinear lines of the same cell and, across a grid, with the lines
// of the left and the lower neighbour cell that touch the shared border.

#include <cstdint>
#include <vector>

#include "kernel/expansion/hidden/hidscene.h"

constexpr int kHidMaxCuts = 36;           // crossings along one segment
constexpr float kHidJoinTolerance = 0.12f;

// Joining flags word.
enum : int16_t {
  kHidJoinCell = 1,         // collinear lines of one cell
  kHidJoinAcross = 2,       // lines across cell borders
  kHidJoinAnyColour = 4,    // lines of different colours too
  kHidJoinColourChosen = 32,
};

// Border flags of an output line: an end on the cell's right, left, upper
// or lower border.
enum : uint8_t { kHidBorderRight = 1, kHidBorderLeft = 2, kHidBorderTop = 4, kHidBorderBottom = 8 };

struct THidLineOptions {
  bool planeCut = false;    // split segments that pierce a face
  bool windowClip = false;  // clip output to the cell window
  bool drawHidden = false;  // output hidden pieces in the hidden style
  int16_t joinFlags = 0;
  bool grid = false;
  int16_t columns = 1, rows = 1;
  // Test every segment against every face group in turn instead of only the
  // groups the cell's group grid lists near it (the same lines, slower).
  bool noIndex = false;
};

struct THidOutLine {
  TVec3 a, b;           // z = 0
  uint8_t hidden;       // drawn in the hidden style
  uint8_t border;       // kHidBorder* flags
  int16_t cell;         // rows * column + row
  int16_t id[2];        // low and high id of a line that touches a cell's upper and right border
  TLglAddr entity;      // the source entity
  int16_t group;        // the index of its group in the cell's lists (-1 edges)
  bool faces;           // from the face groups
  bool dead;            // joined into another line
  // Pen fields compared by the joining.
  int16_t color, linetype;
  float factor;
};

// Where the output goes while a cell is computed: each line once, as it is
// made (before any joining).
struct IHidLineSink {
  virtual ~IHidLineSink() = default;
  virtual void Line(const THidOutLine& line) = 0;
  // The pen of a source entity (colour, line type, line-type factor); false
  // keeps the pen in hand.
  virtual bool Pen(const TLglAddr& /*entity*/, int16_t& /*color*/, int16_t& /*linetype*/, float& /*factor*/) {
    return false;
  }
  // Polled after every element; true stops the run.
  virtual bool Break() { return false; }
  // More than 36 crossings along a segment.
  virtual void TooManyCuts() {}
};

// What a run keeps across its cells: the output lines (joined ones marked
// dead), the id counters and the stop flag.
struct THidRun {
  std::vector<THidOutLine> lines;
  int16_t idLow = 0, idHigh = 0;
  bool stop = false;
  int32_t processed = 0;
};

// -1 behind the plane, 0 on it (within the tolerance), +1 in front; +1 for
// a plane with c = 0.
int HidPlaneSide(const TVec3& p, const float plane[4], double tol);
// 1 inside, 0 on the outline, -1 outside (plan coordinates).
int HidPointInPolygon(const TVec3* pts, int n, const TVec3& p, double tol);
// The working tolerance of a model of the given plan size: size / divisor
// (1/100 for an empty model), clamped to 0.12 .. 0.35.
double HidTolerance(double size, double divisor);

// Computes one cell of the scene: every flagged edge of the faces and every
// single edge tested against the faces. The cell window is (lo, hi).
void HidComputeCell(const std::vector<THidGroup>& faceGroups, const std::vector<THidGroup>& edgeGroups,
                    const THidLineOptions& opts, double tol, const TVec3& lo, const TVec3& hi, int16_t col,
                    int16_t row, THidRun& run, IHidLineSink& sink);

// The live lines of a run.
std::vector<THidOutLine> HidLiveLines(const THidRun& run);
