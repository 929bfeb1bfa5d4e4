// The catalogue's symbol object (see btlsymbol.h).
#include "commands/building/catalogue/btlsymbol.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/dwginfo.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/symbols.h"
#include "kernel/database/sympage.h"
#include "kernel/database/zones.h"
#include "kernel/expansion/expand.h"
#include "kernel/expansion/redraw/drawinit.h"
#include "kernel/geometry/matrix.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"

namespace catalogue {

namespace {

// The sink of the segment procedure while one Draw runs (the expansion's
// procedures are plain functions).
struct TDrawTarget {
  // Borrowed from Draw's caller, and used only until that Draw returns.
  const TSymbol::TSegmentSink* sink;
  // Pixels per drawing unit, and the symbol's left and upper extents, which land on the preview's
  // left and top.
  double scale, minX, maxY;
  int left, top;
};
// Set only while Draw walks the entities. Being per thread, previews drawn on different threads do
// not share a target.
thread_local TDrawTarget* g_target = nullptr;

// Applies the expansion's matrix, then maps to pixels with y turned over. With maxY 10, scale 2
// and top 5, y = 10 gives pixel 5 and y = 0 gives pixel 25.
void Segment(TDrawOpts&, const TVec3& a, const TVec3& b, int16_t, const TLineAttr& pen, const TMat4& m) {
  if (!g_target) return;
  TVec3 p, q;
  MatrixTransform(a, m, p);
  MatrixTransform(b, m, q);
  const TDrawTarget& t = *g_target;
  auto px = [&](double x) { return t.left + int(std::lround((x - t.minX) * t.scale)); };
  auto py = [&](double y) { return t.top + int(std::lround((t.maxY - y) * t.scale)); };
  (*t.sink)(px(p.x), py(p.y), px(q.x), py(q.y), pen.color);
}

// EntExpand takes a marker procedure as well; the preview shows no markers, so this one does
// nothing.
void Mark(TDrawOpts&, const TVec3&, int16_t, int16_t, const TLineAttr&, const TMat4&) {}

bool SameNoCase(const std::string& a, const std::string& b) { return plat::AnsiSameText(a, b); }

std::string WithExt(const std::string& file, const char* ext) {
  const size_t dot = file.rfind('.');
  const size_t slash = file.find_last_of("/\\");
  // A dot before the last slash belongs to a folder name: "a.b/c" becomes "a.b/c.x3k", not
  // "a.x3k".
  const std::string base = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? file : file.substr(0, dot);
  return base + ext;
}

}  // namespace

// Example: a 220 x 120 view leaves a square of side 100. A 4 x 2 symbol keeps width 100 and gets
// height 50, at left 60 and top 35. A view whose smaller side is 20 or less gives an empty
// rectangle, which Draw takes as nothing to do.
TPreviewRect FitPreviewArea(int viewWidth, int viewHeight, double w, double h) {
  const int side = std::min(viewWidth, viewHeight) - 20;
  TPreviewRect r{(viewWidth - side) / 2, (viewHeight - side) / 2, side, side};
  if (side <= 0) return TPreviewRect{};
  // A flat symbol (a single line) keeps one pixel across, so it is drawn.
  if (w - h > 1e-6) {
    r.height = std::clamp(int(h / w * side), 1, side);
    r.top = (viewHeight - r.height) / 2;
  } else if (h - w > 1e-6) {
    r.width = std::clamp(int(w / h * side), 1, side);
    r.left = (viewWidth - r.width) / 2;
  }
  return r;
}

// Remembers the current layer, which InsertToLayer copies settings from and the destructor makes
// current again.
TSymbol::TSymbol() {
  TLyrRec cur;
  if (CurDwgFile() && GetCurrentLyr(cur)) {
    savedLayer_ = cur.own;
    haveSaved_ = true;
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "tyb%05X", unsigned(TimeTicks()));
  // %05X sets a minimum width, so a larger tick value prints more digits; the cut keeps the name
  // within the eight characters of a layer name.
  tempLayerName_ = std::string(buf).substr(0, 8);
}

// The saved layer is made current first, so the temporary layer is no longer in use when it is
// deleted.
TSymbol::~TSymbol() {
  if (haveSaved_ && CurDwgFile()) {
    LyrSetCurrent(savedLayer_, false);
    if (haveTemp_) LyrDelete(tempLayer_);
  }
  Close();
}

// The file is closed before its copy is deleted. Both members are reset, so a repeated call does
// nothing.
void TSymbol::Close() {
  if (file_) SymFileClose(file_);
  file_ = nullptr;
  if (!copy_.empty()) plat::DeleteFile(copy_);
  copy_.clear();
}

void TSymbol::SetFileName(const std::string& name) {
  // The same name does not read the file again; Reload does that. An empty name passes through, so
  // it closes the open symbol.
  if (SameNoCase(name, fileName_) && !name.empty()) return;
  fileName_ = name;
  Reload();
}

void TSymbol::Reload() {
  Close();
  if (fileName_.empty() || !plat::FileExists(fileName_)) return;
  // The copy's name is taken exclusively, so another program (or another
  // preview) can never replace or delete it while it is open.
  if (plat::GetTempFileName(plat::GetTempPath(), "TAS", 0, &copy_) == 0) {
    copy_.clear();
    return;
  }
  if (!plat::CopyFile(fileName_, copy_, false)) {
    plat::DeleteFile(copy_);
    copy_.clear();
    return;
  }
  bool missing = false;
  if (!SymFileOpen(ShortStr<255>(copy_), file_, body_, missing)) {
    // Cleared first so that Close skips SymFileClose for a file that did not open, yet still
    // deletes the copy.
    file_ = nullptr;
    Close();
  }
}

int16_t TSymbol::SymbolVersion() const {
  if (!file_) return -1;
  TAtrRec atr;
  return AtrFindFrom(file_, body_.firstAtr, ShortStr<12>("SYMVERSION"), atr) ? atr.ival : 0;
}

std::string TSymbol::ObjectFile() const {
  if (!file_) return {};
  // Searched beside the original name, since the temporary copy has no companion files. The order
  // gives ".x3k" precedence.
  for (const char* ext : {".x3k", ".ovo"})
    if (const std::string f = WithExt(fileName_, ext); plat::FileExists(f)) return f;
  return {};
}

void TSymbol::Draw(int viewWidth, int viewHeight, const TSegmentSink& sink) const {
  if (!file_) return;
  const double w = double(body_.max.x) - body_.min.x, h = double(body_.max.y) - body_.min.y;
  const TPreviewRect r = FitPreviewArea(viewWidth, viewHeight, w, h);
  if (r.width <= 0 || r.height <= 0) return;
  // A side of almost no length yields 1e9, leaving the other side to decide the scale. If both do,
  // the symbol is a point and nothing is drawn.
  const double scale = std::min(w > 1e-6 ? r.width / w : 1e9, h > 1e-6 ? r.height / h : 1e9);
  if (scale >= 1e9) return;
  TDrawTarget target{&sink, scale, body_.min.x, body_.max.y, r.left, r.top};
  g_target = &target;
  TDrawOpts o;
  DrawOptsInitFixed(o);
  TMat4 m;
  MatrixUnit(m);
  TLglAddr a = body_.firstEnt;
  TEntRec e;
  // Entities form a chain through next; the guard ends the walk even if a damaged file links the
  // chain into a loop.
  for (int guard = 0; !IsNil(a) && guard < 200000 && EntGetFrom(e, a, file_); ++guard) {
    EntExpand(o, e, 0, 0, m, Segment, Mark);
    a = e.next;
  }
  g_target = nullptr;
}

bool TSymbol::InsertToLayer() {
  if (!file_ || !CurDwgFile() || !haveSaved_) return false;
  TLglAddr at;
  TLyrRec l;
  // A layer of this name, such as from an earlier call, is emptied and reused, so symbols do not
  // pile up on it.
  if (LyrFind(ShortStr<8>(tempLayerName_), at)) {
    LyrEmpty(at);
    if (!GetLyrChecked(at, l)) return false;
  } else {
    if (!LyrCreate(l)) return false;
    LyrCopySettings(savedLayer_, l);
    // The name field has a fixed width filled with blanks, without a terminating zero.
    std::memset(l.name, ' ', sizeof l.name);
    std::memcpy(l.name, tempLayerName_.data(), std::min(tempLayerName_.size(), sizeof l.name));
    if (!LyrAppend(l) || !PutLyr(l)) return false;
  }
  tempLayer_ = l.own;
  // From here on the destructor deletes the layer.
  haveTemp_ = true;
  LyrSetCurrent(tempLayer_, false);
  TLglAddr a = body_.firstEnt;
  TEntRec e, out;
  for (int guard = 0; !IsNil(a) && guard < 200000 && EntGetFrom(e, a, file_); ++guard) {
    EntCopyToLayer(file_, e, out, 0, tempLayer_);
    // The walk follows the source record e; out is the copy made in the drawing.
    a = e.next;
  }
  return true;
}

}  // namespace catalogue
