// Polygon cut and fill of POF pictures (see cutfill.h).
//
// Command 3005's states: 1 the menu (a click picks a polygon entity), 22
// the fill colour, 41 the polygon's points or the rectangle's corners, 20
// the target file, then the cut or fill runs and the menu comes back.

#include "pictures/cutfill.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/fnkeys.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/database/entgeom.h"
#include "kernel/database/entities.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/auxgeom.h"
#include "kernel/expansion/entstore.h"
#include "kernel/expansion/redraw/highlight.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/geometry/plangeom.h"
#include "pictures/photo/photocommon.h"
#include "pictures/picdisplay.h"
#include "pictures/picfile.h"
#include "pictures/placecmd.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"

namespace {

// Paints or cuts out a polygon in a POF picture, with the command that collects the polygon and
// the target file. Each Menu or Ask function records its state and starts one input, and the
// command's next call sends the answer to the matching step. Clicked or picked points gather in
// TCutState, AskTarget gets the file name, and Run finds the picture, has the pixels processed and
// refreshes slots showing the result. Pixel work happens in memory, and the file is written after
// the last row.
constexpr int kMaxPoints = 36;

struct TPixels {
  // Points to the vector and not to its bytes, so the output may be sized after the TPixels for it
  // has been made.
  std::vector<uint8_t>* data;
  int64_t offset;
  int width;
  bool packed;
  // Packed rows are rounded up to whole bytes: 10 pixels take 2 bytes.
  int64_t RowBytes() const { return packed ? (width + 7) / 8 : width; }
  // Column c and row r count from 1.
  uint8_t Get(int c, int r) const {
    // The leftmost pixel is the highest bit. Packed column 10 is in the row's second byte, shifted
    // down by 7 - 9 % 8 = 6. Nothing is checked here, so callers must keep c and r inside the
    // picture.
    const int64_t at = offset + int64_t(r - 1) * RowBytes() + (packed ? (c - 1) / 8 : c - 1);
    const uint8_t b = (*data)[size_t(at)];
    return packed ? uint8_t(b >> (7 - (c - 1) % 8) & 1) : b;
  }
  void Set(int c, int r, uint8_t v) {
    const int64_t at = offset + int64_t(r - 1) * RowBytes() + (packed ? (c - 1) / 8 : c - 1);
    uint8_t& b = (*data)[size_t(at)];
    if (!packed) {
      b = v;
      return;
    }
    const uint8_t bit = uint8_t(0x80u >> ((c - 1) % 8));
    b = v & 1 ? uint8_t(b | bit) : uint8_t(b & ~bit);
  }
};

// Low byte first: 300 is stored as 44, 1. The vector must already reach at + 1.
void PutWord(std::vector<uint8_t>& v, size_t at, int w) {
  v[at] = uint8_t(w & 0xFF);
  v[at + 1] = uint8_t(w >> 8 & 0xFF);
}

}  // namespace

// One value for the whole program run, returned by reference so that the colour keys can assign
// it; it outlasts a single run of the command.
uint8_t& PictureFillColour() {
  static uint8_t c = 0;
  return c;
}

int16_t PofPolygonCutFill(const std::string& source, const PictureSlot& slot, const std::string& target, bool cut,
                          uint8_t fillColour, int count, const TVec3* points, int16_t (*breakPoll)()) {
  std::vector<uint8_t> src;
  if (image::ReadWholeFile(plat::AnsiToUtf8(source), src) != image::kOk) return kCutFillFileError;
  if (src.size() < size_t(pof::kHeaderBytes)) return image::kShort;
  pof::TPofInfo info;
  const image::TStatus st = pof::PofCheck(src.data(), int64_t(src.size()), info);
  if (st != image::kOk) return st;
  // Ensures that every row the header promises is present, since the pixel access below has no
  // bounds check.
  if (int64_t(src.size()) < info.dataOffset + info.RowBytes() * info.height) return image::kShort;
  if (breakPoll && breakPoll() == 1) return kCutFillBreak;
  // The arrays below have room for kMaxPoints. Further points are dropped and the last one kept is
  // joined to the first.
  count = std::min(count, kMaxPoints);
  const float sx = slot.upperRight.x - slot.lowerLeft.x, sy = slot.upperRight.y - slot.lowerLeft.y;
  if (count < 3 || sx == 0 || sy == 0) return kCutFillFileError;
  const int W = info.width, H = info.height;
  // The polygon in picture pixels, rows from the top.
  double px[kMaxPoints], py[kMaxPoints];
  double x0 = 1e30, x1 = -1e30, y0 = 1e30, y1 = -1e30;
  for (int i = 0; i < count; ++i) {
    // The slot's rectangle maps linearly onto the pixels, with y turned over. For a slot
    // (0,0)-(200,100) showing 400 x 200 pixels, the point (50,75) becomes px = 100, py = 200 - 150
    // = 50.
    px[i] = (points[i].x - slot.lowerLeft.x) / sx * W;
    py[i] = H - (points[i].y - slot.lowerLeft.y) / sy * H;
    x0 = std::min(x0, px[i]), x1 = std::max(x1, px[i]), y0 = std::min(y0, py[i]), y1 = std::max(y1, py[i]);
  }
  // The box of columns and rows that the polygon reaches, clipped to the picture. Column c covers
  // c - 1 to c, so x from 2.3 to 5.2 gives columns 3 to 6.
  const int c0 = std::max(1, int(std::floor(x0)) + 1), c1 = std::min(W, int(std::ceil(x1)));
  const int r0 = std::max(1, int(std::floor(y0)) + 1), r1 = std::min(H, int(std::ceil(y1)));
  if (c1 < c0 || r1 < r0) return kCutFillFileError;  // the polygon misses the picture

  const uint8_t fill = uint8_t(fillColour & 1);
  const TPixels from{&src, info.dataOffset, W, info.packed};
  std::vector<uint8_t> out;
  TPixels to{&out, 0, 0, info.packed};
  if (cut) {
    const int w = c1 - c0 + 1, h = r1 - r0 + 1;
    to.width = w;
    to.offset = info.packed ? pof::kHeaderBytes : pof::kPaletteDataOffset;
    // The whole new picture starts in the fill colour and the loop copies just the inside pixels
    // over it. A packed byte holds eight pixels, hence 0xFF for colour 1.
    out.assign(size_t(to.offset + to.RowBytes() * h), info.packed ? uint8_t(fill ? 0xFF : 0) : fill);
    PutWord(out, 0, w);
    PutWord(out, 2, h);
    // Unpacked pixels are palette indexes, so they keep their meaning only with the source's
    // palette.
    if (!info.packed) std::copy(src.begin() + 4, src.begin() + 4 + pof::kPaletteBytes, out.begin() + 4);
  } else {
    out = src;
    to.offset = info.dataOffset;
    to.width = W;
  }

  std::vector<double> xs;
  for (int r = r0; r <= r1; ++r) {
    // Rows are tested at their centre, so row 3 is cut at 2.5.
    const double yc = r - 0.5;
    xs.clear();
    for (int i = 0; i < count; ++i) {
      const int j = (i + 1) % count;
      // Taking <= on one side and > on the other counts a vertex lying on the centre line
      // consistently and skips horizontal edges, which would divide by zero. A closed polygon thus
      // gives an even number of crossings. The edge (2,1)-(6,5) meets 2.5 at x = 2 + 1.5 * 4 / 4 =
      // 3.5.
      if ((py[i] <= yc) != (py[j] <= yc)) xs.push_back(px[i] + (yc - py[i]) * (px[j] - px[i]) / (py[j] - py[i]));
    }
    std::sort(xs.begin(), xs.end());
    // Sorted crossings are taken in pairs, entering and leaving, which leaves the overlap of a
    // self-crossing polygon outside.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      // The columns whose centres c - 0.5 lie between the two crossings.
      const int a = std::max(c0, int(std::floor(xs[k] + 0.5)) + 1);
      // Centres exactly on a crossing are left out at both ends. Crossings 2.5 and 6.2 give
      // columns 4 to 6, as column 3 has its centre on 2.5.
      const int b = std::min(c1, int(std::ceil(xs[k + 1] + 0.5)) - 1);
      for (int c = a; c <= b; ++c) {
        // A cut moves the pixel to the box's own numbering, where c0, r0 becomes 1, 1.
        if (cut) to.Set(c - c0 + 1, r - r0 + 1, from.Get(c, r));
        else to.Set(c, r, fill);
      }
    }
    if (breakPoll && breakPoll() == 1) return kCutFillBreak;  // nothing written
  }
  return image::WriteWholeFile(plat::AnsiToUtf8(target), out) == image::kOk ? kCutFillOk : kCutFillFileError;
}

// The first polygon point that lies on a picture decides, ahead of slot order. Only if none does
// are the slots searched in turn, by crossing edges and then by corners inside the polygon, which
// finds a picture wholly surrounded by it.
int FindPolygonPicture(const PictureSlots& t, int count, const TVec3* points) {
  count = std::min(count, kMaxPoints);
  for (int i = 0; i < count; ++i) {
    int n = 0;
    if (PictureSlotAt(t, points[i], n)) return n;
  }
  for (int n = 1; n <= kPictureSlots; ++n) {
    const PictureSlot& s = t.slot[size_t(n - 1)];
    if (!s.used) continue;
    const TVec3 c[4] = {{s.lowerLeft.x, s.lowerLeft.y, 0},
                        {s.upperRight.x, s.lowerLeft.y, 0},
                        {s.upperRight.x, s.upperRight.y, 0},
                        {s.lowerLeft.x, s.upperRight.y, 0}};
    for (int i = 0; i < count; ++i)
      for (int k = 0; k < 4; ++k) {
        TVec3 at;
        if (IntersectSegments(points[i], points[(i + 1) % count], c[k], c[(k + 1) % 4], at)) return n;
      }
    for (const TVec3& corner : c)
      if (PointInPolygon2D(corner, points, count)) return n;
  }
  return 0;
}

void RefreshSlotsOfFile(PictureSlots& t, const std::string& path) {
  for (int n = 1; n <= kPictureSlots; ++n) {
    PictureSlot& s = t.slot[size_t(n - 1)];
    if (!s.used || s.fileName.str() != path) continue;
    int16_t w = 0, h = 0;
    uint8_t flag = 0;
    // A file that can't be probed leaves its slot as it was.
    if (PictureFileInfo(path, w, h, flag) != 0) continue;
    const float px = PictureState().pixelSize;
    const float aspect = KernelSettings && KernelSettings->DeviceAspect > 0 ? KernelSettings->DeviceAspect : 1.0f;
    // The lower-left corner stays and the size comes from the pixels: 400 x 300 at pixel size 0.5
    // and device aspect 1 becomes 200 x 150 units.
    MoveDrawingPicture(t, n, s.lowerLeft, TVec3{s.lowerLeft.x + w * px, s.lowerLeft.y + h * px / aspect, 0});
    StorePictureSlot(t, n);
  }
  RequestRedraw(384);
}

// ---- Command 3005 ----

namespace {

constexpr int16_t kKeyExit = 349;
constexpr int16_t kMenu = 949, kPromptMenu = 2524, kFilter = 8588, kPathPictures = 21;
constexpr int16_t kMsgNotPolygon = 2522, kMsgFileError = 2548, kMsgOutlineOn = 2541, kMsgOutlineOff = 2542;
constexpr int16_t kTempSet = 14;

// Kept between calls of the command. The answer records and name buffers are members because an
// input is started in one call and read in a later one.
struct TCutState {
  int32_t state, back;
  Str255 fileName, source, target;
  uint8_t rectangle;
  int32_t count;
  TVec3 points[kMaxPoints];
  TEntRec picked;
  uint8_t highlighted;
  uint8_t fill, cut, noOutline;
  TPointArgRec point;
  TCmdInputRec in;
  TSelectFileArgRec select;
};

TLglAddr CurrentLayer() {
  IEntityStore* st = EntStore();
  return st ? st->CurrentLayer() : TLglAddr{};
}

void Unhighlight(TCutState& s) {
  // Clears highlights only if this command has set one.
  if (s.highlighted) HighlightClearAll(true, true);
  s.highlighted = 0;
}

void DropTempLines() { AuxLinesDelete(CurrentLayer(), kTempSet); }

int16_t Menu(TCutState& s) {
  s.state = 1;
  ClearFunctionKeys();
  ShowMenuName(kMenu);
  SetToggleKeyMsg(1, 4197, s.fill != 0, true);
  SetToggleKeyMsg(2, 4198, s.cut != 0, true);
  SetFunctionKeyMsg(4, 4199, true);
  SetFunctionKeyMsg(6, 4200, true);
  SetFunctionKeyMsg(7, 4194, true);
  SetExitKey();
  PictureCommandPrompt(kPromptMenu);
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

int16_t AskColour(TCutState& s) {
  s.state = 22;
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 6273, PictureFillColour() == 0, true);
  SetToggleKeyMsg(2, 6274, PictureFillColour() == 1, true);
  SetExitKey();
  int16_t r = kResultWait;
  WaitInput(0, s.in, r);
  return r;
}

int16_t AskCorner(TCutState& s) {
  s.state = 41;
  ClearFunctionKeys();
  SetToggleKeyMsg(1, 3927, s.noOutline != 0, true);
  SetExitKey();
  PictureCommandPrompt(s.count == 0 ? (s.rectangle ? 2545 : 2543) : (s.rectangle ? 2546 : 2544));
  int16_t r = kResultDone;
  CallGetPoint(0, s.point, r);
  return r;
}

int16_t AskTarget(TCutState& s) {
  s.state = 20;
  ClearFunctionKeys();
  // An empty target afterwards tells the command that no file was chosen, so an old name must not
  // remain.
  s.fileName = Str255(), s.target = Str255();
  if (KernelGlobals) KernelGlobals->FileDialogKind = 2;
  int16_t r = kResultDone;
  CallSelectFile(s.fileName.b, kFilter, kPathPictures, s.cut ? 2525 : 2540, s.target.b, 1, 0, 0, s.select, r);
  return r;
}

// Needs at least one point; its callers come with three or more. The sides were drawn while
// clicking, so this either adds the last one back to the first point or, with noOutline set,
// removes them.
int16_t Close(TCutState& s) {
  if (s.noOutline) DropTempLines();
  else AuxLineAdd(1, s.points[s.count - 1], s.points[0], CurrentLayer(), kTempSet);
  return AskTarget(s);
}

// Replaces the first occurrence only, and leaves the text as it is when the mark is absent.
std::string Replace(std::string t, const char* mark, const std::string& by) {
  const size_t at = t.find(mark);
  if (at != std::string::npos) t.replace(at, std::string(mark).size(), by);
  return t;
}

int16_t Run(TCutState& s) {
  PictureSlots* t = PictureTable();
  const int n = t ? FindPolygonPicture(*t, s.count, s.points) : 0;
  const std::string target = s.target.str();
  // Stays in force when the polygon touches no picture, so that case shows the file error message
  // too.
  int16_t result = kCutFillFileError;
  if (n > 0) {
    const PictureSlot& slot = *t->At(n);
    const std::string source = slot.fileName.str();
    // An inverted slot shows stored bits reversed, so the colour is flipped before writing: chosen
    // 1 is stored as 0. The prompt below names the chosen colour, not the stored one.
    const uint8_t colour = uint8_t((PictureFillColour() ^ (slot.invert ? 1 : 0)) & 1);
    Str255 msg, col;
    GetMsg(s.cut ? 2552 : 2551, msg);
    GetMsg(int16_t((s.cut ? 2553 : 2549) + PictureFillColour()), col);
    std::string p = Replace(Replace(Replace(msg.str(), "#1", source), "#2", col.str()), "#3", target);
    ShowPromptText(Str255(p));
    result = PofPolygonCutFill(source, slot, target, s.cut != 0, colour, s.count, s.points, &CheckUserBreak);
  }
  if (result == kCutFillFileError) {
    PhotoInfo(kMsgFileError);
  }
  if (!s.noOutline) DropTempLines();
  // The target may itself be placed in the drawing, perhaps as the source, and its size may have
  // changed.
  if (t && result == kCutFillOk) RefreshSlotsOfFile(*t, target);
  Unhighlight(s);
  s.count = 0;
  return Menu(s);
}

int16_t MenuStep(TCutState& s) {
  if (s.point.resultKind == 0) {
    TEntRec e;
    TEntScan scan;
    ScanInitDefault(scan);
    // A picked entity must be a polygon of at least three points. Its points are copied, up to
    // kMaxPoints, and the command goes straight to the target file.
    if (EntPick(e, s.point.point, scan, false, false) && e.kind == VXEntPly && e.ply.npnts >= 3) {
      Unhighlight(s);
      EntHighlight(true, e, false, false);
      s.highlighted = 1;
      s.picked = e;
      s.count = std::min<int>(e.ply.npnts, kMaxPoints);
      for (int i = 0; i < s.count; ++i) s.points[i] = e.ply.poly[i];
      return AskTarget(s);
    }
    PhotoInfo(kMsgNotPolygon);
    return Menu(s);
  }
  const int16_t key = s.point.keyCode;
  if (key == kKeyF1) {
    // Each key flips its own mode and hands the old value to the other, so the two stay opposite:
    // fill 1, cut 0 becomes fill 0, cut 1.
    const uint8_t old = s.fill;
    s.fill = !s.fill, s.cut = old;
  } else if (key == kKeyF1 + 1) {
    const uint8_t old = s.cut;
    s.cut = !s.cut, s.fill = old;
  } else if (key == kKeyF1 + 3) {
    s.back = 1;
    return AskColour(s);
  } else if (key == kKeyF1 + 5 || key == kKeyF1 + 6) {
    s.rectangle = key == kKeyF1 + 6;
    s.count = 0;
    return AskCorner(s);
  } else if (key == kKeyExit) {
    Unhighlight(s);
    s.state = 0;
    return kResultDone;
  }
  return Menu(s);
}

int16_t CornerStep(TCutState& s) {
  if (s.point.resultKind != 0) {
    const int16_t key = s.point.keyCode;
    if (key == kKeyF1) {
      s.noOutline = !s.noOutline;
      PhotoInfo(s.noOutline ? kMsgOutlineOn : kMsgOutlineOff);
      return AskCorner(s);
    }
    if (key != kKeyExit) return AskCorner(s);
    // The exit key depends on what has been entered: without points it returns to the menu, an
    // unfinished rectangle or fewer than three points are discarded, and a longer polygon is
    // closed.
    if (s.count == 0) return Menu(s);
    if (s.rectangle || s.count < 3) {
      DropTempLines();
      s.count = 0;
      return Menu(s);
    }
    return Close(s);
  }
  const TVec3 p{s.point.point.x, s.point.point.y, 0};
  if (s.rectangle) {
    if (s.count == 0) {
      s.points[s.count++] = p;
      return AskCorner(s);
    }
    const TVec3 a = s.points[0];
    // The two clicks are opposite corners and the others are made from them in order round the
    // rectangle: (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3).
    s.points[1] = TVec3{p.x, a.y, 0}, s.points[2] = p, s.points[3] = TVec3{a.x, p.y, 0};
    s.count = 4;
    if (!s.noOutline)
      for (int i = 0; i < 4; ++i) AuxLineAdd(1, s.points[i], s.points[(i + 1) % 4], CurrentLayer(), kTempSet);
    return AskTarget(s);
  }
  if (s.count > 0) AuxLineAdd(1, s.points[s.count - 1], p, CurrentLayer(), kTempSet);
  s.points[s.count++] = p;
  // The array is full at this point, so the polygon closes by itself.
  if (s.count >= kMaxPoints) return Close(s);
  return AskCorner(s);
}

}  // namespace

int16_t CmdPictureCutFill(uint8_t mode, void* state, void*) {
  static constexpr TCmdPrompts<TCutState, TStatePlace::kAligned> kPrompts{
      [](TCutState& s, void*) -> int16_t {
        s.rectangle = 1;
        s.fill = 1;
        return Menu(s);
      },
      [](TCutState& s) -> int16_t {
        switch (s.state) {
          case 1: return MenuStep(s);
          case 22:
            if (s.in.kind == 0 && s.in.key == kKeyF1) PictureFillColour() = 0;
            if (s.in.kind == 0 && s.in.key == kKeyF1 + 1) PictureFillColour() = 1;
            return s.back == 1 ? Menu(s) : AskCorner(s);
          case 41: return CornerStep(s);
          case 20:
            // Giving up the file choice also drops the polygon, its temporary lines and the
            // highlight, so the menu starts afresh.
            if (s.select.status != 0 || s.target.len() == 0) {
              DropTempLines();
              Unhighlight(s);
              s.count = 0;
              return Menu(s);
            }
            return Run(s);
          default: return kResultDone;
        }
      },
      [](TCutState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, nullptr);
}
