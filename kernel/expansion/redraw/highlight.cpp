// Highlighting entities through the drawing primitives and the drawing
// database's selection-set membership.

#include "kernel/expansion/redraw/highlight.h"

#include <vector>

#include "kernel/base/bits.h"
#include "kernel/base/keys.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/selsetglue.h"
#include "kernel/database/selsets.h"
#include "kernel/expansion/redraw/drawprims.h"

namespace {

// Moves entities between their normal and highlighted looks by erasing one and drawing the other,
// while keeping set 10 in step. Draw takes the look from its argument, not from the set, so either
// look can be drawn whatever the membership. The set walks load members by address, and this limit
// ends them even if the chain of members does not.
constexpr int32_t kWalkLimit = 16 * 1024 * 1024;


void JoinHighlightSet(TEntRec& e) {
  SelSetAdd(kHighlightSetNo, e);
}

void LeaveHighlightSet(TEntRec& e) {
  SelSetRemove(kHighlightSetNo, e);
}

void Draw(TEntRec& e, int16_t mode, bool highlighted) {
  TDrawOpts o;
  DrawSink().DrawOptsInitView(o);
  o.highlight = highlighted ? 1 : 0;
  DrawEntOpts(o, e, mode, IsNil(e.layer) ? 0 : 1);
}

TPageFile* DrawingFile() { return Dwg() ? Dwg()->file : nullptr; }

}  // namespace

void EntHighlight(bool on, TEntRec& ent, bool updateSet, bool redrawNormal) {
  if (on) {
    if (updateSet) JoinHighlightSet(ent);
    // The old look is erased first; erasing afterwards would also remove pixels the two looks
    // share.
    Draw(ent, 0, false);
    Draw(ent, 1, true);
    return;
  }
  if (updateSet) LeaveHighlightSet(ent);
  Draw(ent, 0, true);
  if (redrawNormal) Draw(ent, 1, false);
}

void HighlightSetWalk(bool remove, bool redrawNormal, bool eraseHighlighted) {
  TPageFile* f = DrawingFile();
  if (!f) return;
  TLglAddr block;
  int16_t slot;
  TLglAddr at = SelSetWalkFirst(f, kHighlightSetNo, block, slot);
  for (int32_t i = 0; i < kWalkLimit && !IsNil(at); ++i) {
    const TLglAddr member = at;
    at = SelSetWalkNext(f, block, slot);
    TEntRec e;
    if (!EntGet(e, member)) {
      // Without a loaded record there is no entity to pass to LeaveHighlightSet, so the member is
      // removed by its address.
      if (remove) SelSetRemoveMember(kHighlightSetNo, member);
      continue;
    }
    if (remove) LeaveHighlightSet(e);
    if (eraseHighlighted) Draw(e, 0, true);
    if (redrawNormal) Draw(e, 1, false);
  }
}

void HighlightClearAll(bool remove, bool redrawNormal) {
  DrawSink().BeginDraw();
  HighlightSetWalk(remove, redrawNormal, true);
  DrawSink().EndDraw();
}

void HighlightSetEmpty() { HighlightSetWalk(true, false, false); }

void HighlightSelSet(int16_t n) {
  TPageFile* f = DrawingFile();
  if (!f || n < 0 || n > 15) return;
  DrawSink().BeginDraw();
  TLglAddr block;
  int16_t slot;
  TLglAddr at = SelSetWalkFirst(f, n, block, slot);
  for (int32_t i = 0; i < kWalkLimit && !IsNil(at); ++i) {
    const TLglAddr member = at;
    at = SelSetWalkNext(f, block, slot);
    TEntRec e;
    if (EntGet(e, member)) EntHighlight(true, e, true, true);
    // Checked after each member, so a break still leaves that member fully highlighted, and
    // leaving the loop still reaches EndDraw.
    if (CheckUserBreak() != 0) break;
  }
  DrawSink().EndDraw();
}
