#pragma once
// The texts and chains of a wall dimension (entity kind 35), placed by one
// walk that both its drawing and its text finder run, so that every text
// drawn is the text found at its place.
//
// The walk takes the chains in this order: inner (InnerType, distance dI),
// parts (PartsType, dP), outer (OuterType, dO), each from Back to Front. A
// chain runs when its type word is not 0; on an arc wall a chain that would
// reach the centre (Normal.x <= 0 and |Axis| <= |d|) is left out. Every text
// is built as a temporary text entity record (kind 7) and handed to the
// walk's sink; every stretch that a chain advances is handed on as well.
//
// Chains: the last record of a chain (next address nil) is its closing
// record; its slot C settles the segment to Front. A chain without any
// record closes with a default slot (shown, not moved). A record that
// cannot be read is reported (database error 77 in the inner chain, 78 in
// the parts chain) and ends its chain: no text after it is placed.
//
// Values the placement rules leave open:
//   TextType above 2 sizes texts as TextType 0 (h = TextSize, scale 1);
//   ExtType 3 without ExtDIN bit 0 takes e2 = L, as type 0.
//
// The drawing (ExpandWallDim, kind 35 of the expansion; nothing while the
// drawing's dimensions are hidden, DimSwitches). With the expansion output
// mode (ExpandSwitches().explodeOutput) 1 every line and text below becomes
// an entity of the current layer instead (3: the lines only), noted for
// undo and drawn, whether dimensions are shown or not:
//   - every text of the walk, in the dimension's vector font, or in its
//     Windows font when WinFont is 1 and the dimension carries a Windows
//     font record, in the text's colour;
//   - every chain as a line through its chain points (on arc walls as chords
//     of at most 5 degrees), in the dimension's pen;
//   - at every chain point an extension line across the chain, from
//     |d| - L (not nearer the wall than its dimensioned side) to |d| + L/4,
//     L = ExtExtend x Size;
//   - at every chain point a mark of kind DelimType, of size k = DelimSize x
//     Size (L when that is 0), in DelimColor:
//       0  a slash at 45 degrees to the chain, k long, centred on the point
//       1  a dot: a circle of radius k/4 (twelve chords)
//       2  a stroke across the chain, k long
//       3  a cross: both diagonals, k long
//       other values draw no mark.

#include <cstdint>
#include <vector>

#include "kernel/database/records.h"
#include "kernel/expansion/redraw/drawopts.h"

// The older explosion reported 96 and 97 for these; we keep 77 and 78, next
// to the wall dimension records' own 66 to 71, because drawing, text finding
// and explosion share this walk and so report the same numbers.
constexpr int16_t kDbErrWallDimInnerRead = 77;  // a record of the inner chain cannot be read
constexpr int16_t kDbErrWallDimPartsRead = 78;  // a record of the parts chain cannot be read
constexpr int16_t kDbErrWallDimPieceAdd = 95;   // an exploded piece cannot be added

// The query and answer of WallDimTextAt.
struct TWallDimTextHit {
  int16_t HitKind;   // 1 part, segment or overall length, 2 depth, 3 height, 4 sill text or
                     // recess label, 5 chain segment ending at a part or at Front
  TLglAddr HitPart;  // own address of the part; 0:0 for the overall length
  int16_t HitChain;  // 1 the inner chain's distance, 0 the outer chain's, else 2
  TVec3 Pick;        // query: the point to test
  int16_t Count;     // answer: texts hit
  int16_t Wanted;    // query: which hit to describe (1 = the first in walk order)
  TVec3 Home;        // the hit text's position without the user's move
  float BaseAngle;   // its angle without the user's extra angle
  TVec3 TextPoint;   // its insertion point as placed
  float TextAngle;   // its angle as placed
  float HitWidth;    // its width
  float HitSize;     // its text size
  TVec3 Centre;      // Home moved along BaseAngle by HitWidth/2
};

// What one walk hands on.
class IWallDimSink {
 public:
  virtual ~IWallDimSink() = default;
  // One text as placed (a kind-7 record); true when it is the wanted hit.
  virtual bool Text(TEntRec& text) = 0;
  // The chain at distance d advances from along-position y1 to y2.
  virtual void Chain(float d, float y1, float y2) = 0;
  // True when the sink takes the measured stretches of a straight wall, and
  // the widths and sill values of self-dimensioned openings, as dimensions
  // of their own (Measure) instead of chain lines and texts.
  virtual bool Measures() const { return false; }
  // A measured stretch from p1 to p2 with its dimension line through `line`
  // and its text as placed (nullptr: the walk shows none).
  virtual bool Measure(const TVec3& p1, const TVec3& p2, const TVec3& line, TEntRec* text) {
    (void)p1, (void)p2, (void)line;
    return text ? Text(*text) : false;
  }
  // The marker line across the wall at an opening measured at its middle.
  virtual void Stroke(const TVec3& a, const TVec3& b) { (void)a, (void)b; }
};

// Walks the dimension's texts and chains into the sink; the hit record
// collects the answer fields of the texts the sink calls wanted.
void WallDimWalk(const TEntRec& dim, TWallDimTextHit& hit, IWallDimSink& sink);

// Counts the texts whose box holds hit.Pick (Count) and describes the
// Wanted-th of them. Reads the drawing only.
void WallDimTextAt(const TEntRec& dim, TWallDimTextHit& hit);
// The text height h and the display scale s by TextType.
void WallDimTextHeight(const TEntRec& dim, float& h, float& s);
// L = ExtExtend x Size and the minimum chain distance e2.
void WallDimExtLengths(const TEntRec& dim, float& L, float& e2);
// The chain distances from the dimensioned side; e2 may be raised (Typ 2).
void WallDimChainOffsets(const TEntRec& dim, float h, float& e2, float& dI, float& dP, float& dO);
// The angle brought into [0, 2 pi) by adding or subtracting 2 pi.
void AngleInto2Pi(float& angle);
// Both brought into [0, 2 pi), their difference is below pi/2 or above 3 pi/2.
bool AnglesAlike(float a, float b);
// Whether hit.Pick lies in the text's box (a margin of a quarter of the
// size around it); counts the hit and, for the wanted one, fills TextPoint,
// TextAngle, HitWidth, HitChain (2) and HitSize and gives true.
bool WallDimTextBoxHit(const TEntRec& text, TWallDimTextHit& hit, const TEntRec& dim);

// Dissolves a wall dimension into ordinary entities of `layer`, each noted
// for undo and drawn: on a straight wall a linear dimension (kind 10) per
// measured stretch, on an arc wall the rows' arcs with their extension
// lines, marks and texts; on both the opening texts, sill markers, label
// lines and the dimensions of self-dimensioned openings. With replace the
// wall dimension is noted as deleted, erased and deleted afterwards;
// without it stays as it is. Gives the number of entities made.
int32_t WallDimExplode(TEntRec& dim, const TLglAddr& layer, bool replace);
// The same pieces, on the wall dimension's layer, handed back instead of
// stored (the model writers take the dimensions of them).
int32_t WallDimExplodePieces(TEntRec& dim, std::vector<TEntRec>& pieces);

// The kind routine of wall dimensions (the dispatcher's shape).
void ExpandWallDim(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TExpLineProc line,
                   TExpPointProc point);
// The characteristic points of a wall dimension (what window and fence
// selections test): the ends of its chain stretches and its texts'
// insertion points.
void PointsWallDim(TDrawOpts& o, TEntRec& e, int16_t value, const TMat4& m, TPointsProc point);
