// The symbol library page: cell geometry, entries, drawing the page and the
// symbol files behind its cells.
#include "kernel/database/sympage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/palette.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/save.h"
#include "kernel/database/symbols.h"
#include "libs/vxformat/filehdr.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kSymbolFolder = 2;  // path-table entry of the symbol folder
constexpr int16_t kGridColour = 8;
// Limits the links followed in an attribute or entity chain, so that a chain leading back into
// itself still ends the walk.
constexpr int kWalkMax = 1 << 20;

// Null until SymPageSetDraw is called, so each use tests it first. The port is only borrowed and
// is never deleted here.
ISymPageDraw* g_draw = nullptr;

std::string Msg(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}

std::string Trim(std::string_view s) { return std::string(plat::TrimText(s)); }

// Symbol file names and folders are platform texts (ANSI).
std::string Upper(std::string_view s) { return plat::AnsiUpper(s); }

// Separators count alike and case does not matter.
bool SameFolderChar(char a, char b) {
  if ((a == '/' || a == '\\') && (b == '/' || b == '\\')) return true;
  return plat::AnsiSameText(std::string_view(&a, 1), std::string_view(&b, 1));
}

std::string Slashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

// A folder that is set ends in "/", so callers append names directly and a prefix match ends at a
// folder boundary. An empty path stays empty instead of turning into the root "/".
std::string SymbolFolder() {
  Str255 p;
  GetPath(kSymbolFolder, p);
  std::string s = Slashes(p.str());
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

int16_t Cols() { return KernelGlobals ? KernelGlobals->SymPageCols : 0; }
int16_t Rows() { return KernelGlobals ? KernelGlobals->SymPageRows : 0; }

// Guards the divisions by the grid: cw and ch are set only when this returns true. A 400 pixel
// wide area with 4 columns gives cw = 100.
bool CellSize(float& cw, float& ch) {
  const TSymPageFrame fr = SymPageFrame();
  if (Cols() <= 0 || Rows() <= 0 || fr.width <= 0 || fr.height <= 0) return false;
  cw = fr.width / float(Cols());
  ch = fr.height / float(Rows());
  return true;
}

void SelectArea(int16_t kind) {
  if (IDbUiPort* ui = DbUi()) ui->SelectDrawArea(kind);
}

bool UserBroke() {
  IDbUiPort* ui = DbUi();
  return ui && ui->UserBreak();
}

// The next line of a text file; false at the end of the file.
bool ReadLine(FileCtl& f, PStr line, int cap) {
  // Emptied before any test, so callers that look only at line[0] take a failed read for the end
  // of the entries.
  line[0] = 0;
  if (f.status != kFcOk || FileCtlEof(f)) return false;
  return FileCtlReadLine(f, line, cap, cap) == kFcOk;
}

void AtrValueString(const TAtrRec& a, PStr dst, int cap) {
  dst[0] = 0;
  switch (a.kind) {
    case kAtrInt: ShortToStr(a.ival, dst, cap); break;
    case kAtrString:
    case 8: StrFromView(dst, cap, StrView(a.s.str)); break;
    case kAtrReal:
    case 3:
    case 4: RealToStr(dst, a.rl, cap); break;
    default: break;
  }
}

// Draws a definition in a cell while draw area 3 is selected.
int16_t DrawCellHere(TPageFile* file, const TSymRec& sym, int16_t n, int16_t mode) {
  if (n < 0 || n >= int32_t(Cols()) * Rows()) return -1;
  Str255 label;
  SymPageLabel(file, sym, label, 80);
  // Stored before drawing, so the label is there even without a port or after a user break.
  // LongNameSet ignores numbers from 250 on, so such a cell is drawn but has no label line.
  LongNameSet(n, label);
  TMat4 m;
  // A definition without usable extents is no error: its cell stays undrawn and the result is
  // still 0. Only a break reported by the port or by UserBroke gives 100.
  if (g_draw && SymPageFitMatrix(sym, n, m) && !g_draw->Body(file, sym, m, mode)) return 100;
  return UserBroke() ? 100 : 0;
}

void DrawGrid(int16_t mode) {
  float cw, ch;
  if (!g_draw || !CellSize(cw, ch)) return;
  const TSymPageFrame fr = SymPageFrame();
  // Runs up to and including Cols(), because the right border needs a line too: 4 columns take 5
  // vertical lines.
  for (int i = 0; i <= Cols(); ++i) g_draw->Line(i * cw, 0, i * cw, fr.height, kGridColour, mode);
  for (int j = 0; j <= Rows(); ++j) g_draw->Line(0, j * ch, fr.width, j * ch, kGridColour, mode);
}

}  // namespace

// ---- Long-name table -----------------------------------------------------------------

void LongNameGet(int16_t n, PStr dst, int cap) {
  dst[0] = 0;
  if (!KernelGlobals || n < 0 || n >= kLongNameCount) return;
  StrFromView(dst, std::min(cap, 80), KernelGlobals->LongNames[n].view());
}

void LongNameSet(int16_t n, PCStr text) {
  if (!KernelGlobals || n < 0 || n >= kLongNameCount) return;
  KernelGlobals->LongNames[n] = StrView(text);
}

// ---- Page state and geometry ---------------------------------------------------------

TSymPageFrame SymPageFrame() {
  if (!KernelGlobals) return TSymPageFrame{0, 0, 0};
  const TScreenArea& a3 = KernelGlobals->ScreenAreas[3];
  const TScreenArea& a2 = KernelGlobals->ScreenAreas[2];
  // The offset is the distance between the left edges of areas 3 and 2: with area 2 starting at 0
  // and area 3 spanning 800 to 1000, the width is 200 and the offset 800.
  return TSymPageFrame{float(a3.x2 - a3.x1), float(a3.y2 - a3.y1), float(a3.x1 - a2.x1)};
}

void SymPagePoint(const TVec3& p, float& x, float& y) {
  if (IDbUiPort* ui = DbUi()) ui->WorldToScreen(p.x, p.y, x, y);
  else x = p.x, y = p.y;
  x -= SymPageFrame().offset;
}

int16_t SymPageCellAt(const TVec3& p) {
  float cw, ch, x, y;
  if (!CellSize(cw, ch)) return -1;
  SymPagePoint(p, x, y);
  const TSymPageFrame fr = SymPageFrame();
  // Written as a negated condition so that a NaN coordinate also counts as outside. The top edge
  // belongs to row 0, hence y <= height and y > 0.
  if (!(x >= 0 && x < fr.width && y > 0 && y <= fr.height)) return -1;
  const int col = std::min(int(x / cw), Cols() - 1);
  // Rows count downwards while y grows upwards. In a 400 x 300 area with 4 columns and 3 rows, the
  // point (250, 90) gives column 2 and row int(210 / 100) = 2, so cell 10. The min keeps a
  // quotient rounded up at the edge inside the grid.
  const int row = std::min(int((fr.height - y) / ch), Rows() - 1);
  return int16_t(row * Cols() + col);
}

void SymPageCellRect(int16_t n, TVec3& lo, TVec3& hi) {
  lo = hi = TVec3{0, 0, 0};
  float cw, ch;
  if (!CellSize(cw, ch) || n < 0) return;
  const int col = n % Cols(), row = n / Cols();
  // For cell 6 of 4 columns, with cells of 100 x 100 and a height of 300, column is 2, row is 1
  // and top is 200. The inner rectangle then runs from (210, 110) to (290, 190).
  const float top = SymPageFrame().height - row * ch;
  lo = TVec3{col * cw + cw / 10, top - ch + ch / 10, 0};
  hi = TVec3{(col + 1) * cw - cw / 10, top - ch / 10, 0};
}

bool SymPageKeepAspect(const TVec3& c1, TVec3& c2) {
  float cw, ch;
  if (!CellSize(cw, ch)) return false;
  const float ratio = cw / ch;
  const float dx = c2.x - c1.x, dy = c2.y - c1.y;
  float w = std::fabs(dx), h = std::fabs(dy);
  if (w == 0 && h == 0) return false;
  // The test for h == 0 comes first to avoid the division. With a 2:1 cell, a 40 x 10 rectangle
  // becomes 40 x 20 and a 10 x 10 one becomes 20 x 10, so neither side ever shrinks.
  if (h == 0 || w / h > ratio) h = w / ratio;
  else w = h * ratio;
  c2.x = c1.x + (dx < 0 ? -w : w);
  c2.y = c1.y + (dy < 0 ? -h : h);
  return true;
}

// ---- Entries ---------------------------------------------------------------------------

void SymPathRelative(PCStr path, PStr dst, int cap) {
  std::string p = Trim(StrView(path));
  const std::string folder = SymbolFolder();
  // The length test has to come first, since std::equal is given only the start of p and would
  // read past a shorter path.
  if (!folder.empty() && p.size() >= folder.size() &&
      std::equal(folder.begin(), folder.end(), p.begin(), SameFolderChar)) {
    p.erase(0, folder.size());
  }
  StrFromView(dst, cap, Upper(p));
}

void SymPathNormalize(PStr name, int cap) {
  std::string p = Trim(StrView(name));
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string folder;
  if (p.empty() || p[0] != '/') {
    folder = SymbolFolder();
  } else {
    const size_t slash = p.rfind('/');
    // Only the part behind the last slash is upper-cased here: "/lib/sub/door" becomes
    // "/lib/sub/DOOR". A relative "sub/door" is upper-cased as a whole behind the symbol folder.
    folder = p.substr(0, slash + 1);
    p.erase(0, slash + 1);
  }
  StrFromView(name, cap, folder + Upper(p));
}

void SymPathFit63(PCStr path, PStr dst, int cap) {
  std::string p(StrView(path));
  // A path of up to 63 characters passes through as it is, neither trimmed nor upper-cased; only
  // the longer ones go through SymPathRelative.
  if (p.size() >= 64) {
    // No short (8.3) names here: relative to the symbol folder, then cut.
    Str255 rel;
    SymPathRelative(path, rel, 255);
    p = rel.str();
    if (p.size() > 63) p.resize(63);
  }
  StrFromView(dst, std::min(cap, 63), p);
}

bool SymPageSplitEntry(PStr entry, PStr first, PStr second) {
  const std::string e = Trim(StrView(entry));
  first[0] = second[0] = 0;
  if (e.empty()) return false;
  const size_t bar = e.find('|');
  Str255 a, b;
  if (bar == std::string::npos) {
    SymPathRelative(Str255(e), a, 255);
    b = a.view();
  } else {
    SymPathRelative(Str255(e.substr(0, bar)), a, 255);
    SymPathRelative(Str255(e.substr(bar + 1)), b, 255);
    // A missing side takes the other one's path, so "|DOOR" yields DOOR twice and the entry is
    // rebuilt as "DOOR|DOOR". With both sides empty the next test fails and the entry keeps its
    // text.
    if (a.view().empty()) a = b.view();
    if (b.view().empty()) b = a.view();
  }
  if (a.view().empty()) return false;
  StrFromView(first, 255, a.view());
  StrFromView(second, 255, b.view());
  std::string rebuilt = a.str();
  if (bar != std::string::npos) rebuilt += "|" + b.str();
  StrFromView(entry, 255, rebuilt);
  return true;
}

bool SymPageReadEntry(FileCtl& f, PStr line, PStr first, PStr second) {
  first[0] = second[0] = 0;
  if (!ReadLine(f, line, kPageEntryMax) || line[0] == 0) return false;
  SymPageSplitEntry(line, first, second);  // a blank entry: its cell stays empty
  return true;
}

// On success the file stays open and the caller must close it. Each failure after the open attempt
// closes it here and returns a grid of 0 x 0.
bool SymPageOpen(FileCtl& f, int16_t& cols, int16_t& rows) {
  cols = rows = 0;
  if (!KernelGlobals || KernelGlobals->SymPagePath.view().empty()) return false;
  f = FileCtl{};
  if (FileCtlOpen(f, KernelGlobals->SymPagePath, true, 0) != kFcOk) {
    FileCtlClose(f);
    return false;
  }
  Str255 line;
  bool ok = ReadLine(f, line, 80) && line.view() == Msg(kMsgPageHeader) && FileCtlSkipLine(f) == kFcOk &&
            FileCtlReadShort(f, cols) == kFcOk && FileCtlSkipLine(f) == kFcOk &&
            FileCtlReadShort(f, rows) == kFcOk && FileCtlSkipLine(f) == kFcOk;
  // Passes over the field lines. Reaching the end of the file without a "*" leaves star false, and
  // the file is rejected.
  bool star = false;
  while (ok && !star && ReadLine(f, line, 255)) star = line.view() == "*";
  if (!(ok && star)) {
    FileCtlClose(f);
    cols = rows = 0;
    return false;
  }
  return true;
}

int16_t SymPageEntryAt(const TVec3& p, PStr entry) {
  entry[0] = 0;
  const int16_t n = SymPageCellAt(p);
  if (n < 0) return -1;
  FileCtl f;
  int16_t cols, rows;
  if (!SymPageOpen(f, cols, rows)) return n;
  Str255 line;
  // Entries have no index, so the lines are read from entry 0 up to n. An empty line ends the
  // list, and the cells behind it have no entry either.
  for (int i = 0; i <= n; ++i) {
    if (!ReadLine(f, line, kPageEntryMax) || line[0] == 0) {
      line[0] = 0;
      break;
    }
  }
  StrFromView(entry, kPageEntryMax, line.view());
  FileCtlClose(f);
  return n;
}

int16_t SymPageNameAt(const TVec3& p, PStr name) {
  name[0] = 0;
  Str255 entry, first, second;
  const int16_t n = SymPageEntryAt(p, entry);
  if (n < 0 || !SymPageSplitEntry(entry, first, second)) return -1;
  SymPathFit63(second, name, 63);
  return n;
}

bool SymPageHasEntryAt(const TVec3& p) {
  Str255 name;
  return SymPageNameAt(p, name) >= 0;
}

// ---- Drawing the page --------------------------------------------------------------------

void SymPageSetDraw(ISymPageDraw* port) { g_draw = port; }

bool SymPageFitMatrix(const TSymRec& sym, int16_t n, TMat4& m) {
  // Negated so that inverted extents, as of a definition that never received a point, and NaN
  // values both fail.
  if (!(sym.min.x <= sym.max.x && sym.min.y <= sym.max.y)) return false;
  TVec3 lo, hi;
  SymPageCellRect(n, lo, hi);
  const TVec3 c1{sym.min.x, sym.min.y, 0};
  TVec3 c2{sym.max.x, sym.max.y, 0};
  // Only c2 moves, away from c1, so a symbol narrower or lower than its cell sits at the lower
  // left instead of in the middle.
  if (!SymPageKeepAspect(c1, c2)) return false;
  // One factor serves both axes because the widened extents and the inner rectangle share the
  // cell's ratio. An inner width of 80 over extents 4 wide gives s = 20.
  const float s = (hi.x - lo.x) / (c2.x - c1.x);
  std::memset(&m, 0, sizeof m);
  m.m[0] = m.m[5] = m.m[10] = s;
  m.m[15] = 1;
  // Moves the lower left corner of the extents onto lo: with c1.x = 2, s = 20 and lo.x = 210 the
  // shift is 170, and 2 * 20 + 170 = 210.
  m.m[12] = lo.x - c1.x * s;
  m.m[13] = lo.y - c1.y * s;
  return true;
}

void SymPageLabel(TPageFile* file, const TSymRec& sym, PStr dst, int cap) {
  TAtrRec a;
  TLglAddr at = sym.firstAtr;
  for (int i = 0; i < kWalkMax && !IsNil(at) && AtrGetFrom(a, at, file); ++i, at = a.next) {
    // The loop header steps to a.next, so continue still advances. The first attribute with
    // another name decides the label, even when its value text is empty.
    if (Upper(StrStd(a.name)) == "SYMVERSION") continue;
    AtrValueString(a, dst, cap);
    return;
  }
  StrFromView(dst, cap, StrView(sym.name));
}

int16_t SymPageDrawCell(TPageFile* file, const TSymRec& sym, int16_t n, int16_t mode) {
  if (n < 0 || n >= int32_t(Cols()) * Rows()) return -1;
  SelectArea(3);
  const int16_t r = DrawCellHere(file, sym, n, mode);
  SelectArea(2);
  return r;
}

bool SymPageDisplay() {
  FileCtl f;
  int16_t cols, rows;
  if (!SymPageOpen(f, cols, rows)) return false;
  // The grid must be in the globals before DrawGrid and the cell functions run, because Cols() and
  // Rows() read it from there.
  KernelGlobals->SymPageCols = cols;
  KernelGlobals->SymPageRows = rows;
  // Cleared so that no label of the page shown before survives for a cell that now stays empty.
  for (int16_t i = 0; i < kLongNameCount; ++i) KernelGlobals->LongNames[i] = "";
  SelectArea(3);
  if (IDbUiPort* ui = DbUi()) ui->ClearDrawArea();
  DrawGrid(1);
  Str255 line, first, second;
  const int32_t cells = int32_t(cols) * rows;
  for (int16_t n = 0; n < cells && SymPageReadEntry(f, line, first, second); ++n) {
    // A blank entry still uses up its number through ++n, so the symbols behind it keep their
    // cells.
    if (first[0] == 0) continue;
    ShortStr<63> name;
    SymPathFit63(first, name, 63);
    TSymRec sym;
    int16_t r = 0;
    // The drawing's own definition comes first, so the cell shows the symbol as the drawing holds
    // it, which may differ from the file.
    if (CurDwgFile() && SymFindFromLong(name, sym)) {
      r = DrawCellHere(CurDwgFile(), sym, n, 1);
    } else {
      Str255 path;
      SymFilePath(first, path, 255);
      TPageFile* sf = nullptr;
      bool missing = false;
      // A file that cannot be opened leaves its cell empty with r at 0, and the page goes on with
      // the next entry.
      if (SymFileOpen(path, sf, sym, missing)) {
        // SymFileOpen leaves the name zeroed, so the fitted path stands in as the name, which
        // SymPageLabel falls back on when no attribute gives a label.
        sym.name[0] = 0;
        StrFromView(sym.name, 63, name.view());
        r = DrawCellHere(sf, sym, n, 1);
        SymFileClose(sf);
      }
    }
    // A break ends only the loop: the file is still closed, area 2 selected and the page marked as
    // shown, with the cells drawn so far.
    if (r == 100) break;
  }
  FileCtlClose(f);
  SelectArea(2);
  KernelGlobals->SymPageShown = 1;
  return true;
}

void SymPageHide() {
  SelectArea(3);
  IDbUiPort* ui = DbUi();
  if (ui) ui->ClearDrawArea();
  SelectArea(1);
  // Cleared before Redraw, so that whatever the redraw runs already finds the page hidden.
  if (KernelGlobals) KernelGlobals->SymPageShown = 0;
  if (ui) ui->Redraw();
}

// ---- Symbol files --------------------------------------------------------------------------

void SymFilePath(PCStr path, PStr dst, int cap) {
  std::string p = Slashes(Trim(StrView(path)));
  // Unlike SymPathNormalize this keeps the letters' case. The extension is appended
  // unconditionally, so the path must come without one.
  if (p.empty() || p[0] != '/') p = SymbolFolder() + p;
  StrFromView(dst, cap, p + Msg(kMsgSymFileExt));
}

bool SymFileInFolder(PCStr file) {
  const std::string folder = SymbolFolder();
  // As a prefix, an empty folder or the root would match every absolute path, so nothing counts as
  // inside them.
  if (folder.empty() || folder == "/") return false;
  // Both sides are normalized before comparing: with the folder "/sym/", the file "/sym/../x/a"
  // becomes "/x/a" and fails the prefix test.
  const std::string f = std::filesystem::path(Slashes(Trim(StrView(file)))).lexically_normal().string();
  const std::string d = std::filesystem::path(folder).lexically_normal().string();
  // The file's path must be strictly longer, so the folder itself is not inside. The match must
  // also end at a slash, or "/symbols2/a" would pass for "/symbols". This comparison is
  // case-sensitive, unlike SymPathRelative.
  return f.size() > d.size() && f.compare(0, d.size(), d) == 0 && (d.back() == '/' || f[d.size()] == '/');
}

// After a true result the caller owns f and closes it with SymFileClose, but not before it is done
// with body, whose addresses and file pointer refer to it.
bool SymFileOpen(PCStr file, TPageFile*& f, TSymRec& body, bool& missing) {
  f = nullptr;
  missing = !plat::FileExists(StrStd(file));
  if (missing || !PageFileAlloc(f)) return false;
  uint8_t* page = nullptr;
  int version = -1;
  const std::string banner = Msg(kMsgSymFileBanner);
  // The order matters: the page can be fetched only from an open file, and the version is read
  // from the fetched page. At most 32 banner bytes at offset 32 are compared, and
  // SymFileBannerCheck has to accept the page as well.
  const bool ok = PageFileOpen(file, f) == kPfOk && PageFetch(f, 0, page, false) &&
                  (banner.empty() || std::memcmp(page + 32, banner.data(), std::min<size_t>(banner.size(), 32)) == 0) &&
                  (version = SymFileBannerCheck(page)) >= 0 && SymFileHeaderAt(version) >= 0;
  if (!ok) {
    SymFileClose(f);
    return false;
  }
  const TSymFileHeader& h = *SymFileHeaderOf(page, version);
  std::memset(static_cast<TSymData*>(&body), 0, sizeof(TSymData));
  // The body belongs to no drawing's symbol list, so its own address and its neighbours are nil;
  // only the entity and attribute chains lead into the file.
  SetNil(body.own), SetNil(body.next), SetNil(body.prev);
  body.firstEnt = h.firstEntity.get();
  body.lastEnt = h.lastEntity.get();
  body.firstAtr = h.firstAttr.get();
  body.lastAtr = h.lastAttr.get();
  body.entCount = h.entityCount.get();
  body.min = TVec3{h.min.x.get(), h.min.y.get(), h.min.z.get()};
  body.max = TVec3{h.max.x.get(), h.max.y.get(), h.max.z.get()};
  body.file = f;
  return true;
}

void SymFileClose(TPageFile* f) {
  if (!f) return;
  PageFileClose(f, false);
  PageFileFree(f);
}

void SymColourMapLoad(uint8_t map[256]) {
  // The identity is filled in first, so every early return and every failed load leaves a complete
  // map.
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(i);
  const std::string name = Msg(kMsgSymColourMap);
  if (name.empty()) return;
  // Reduces the page name to its bare stem for use as a sub-folder: "LIB/DOORS.PAG" becomes
  // "DOORS". The cut is at the first dot.
  std::string page = KernelGlobals ? KernelGlobals->SymPageName.str() : std::string();
  const size_t slash = page.find_last_of("/\\");
  if (slash != std::string::npos) page.erase(0, slash + 1);
  const size_t dot = page.find('.');
  if (dot != std::string::npos) page.resize(dot);
  // The run's colour map is borrowed for the load and given back unchanged.
  const bool had = ColorMap != nullptr;
  uint8_t saved[256];
  if (had) std::memcpy(saved, ColorMap, 256);
  else if (!ColorMapAlloc()) return;
  const std::string folder = SymbolFolder();
  bool ok = !page.empty() && ColorMapLoad(Str255(folder + page + "/" + name));
  if (!ok) ok = ColorMapLoad(Str255(folder + name));
  // Has to come before the next step, which overwrites ColorMap with the saved bytes or frees it.
  if (ok) std::memcpy(map, ColorMap, 256);
  if (had) std::memcpy(ColorMap, saved, 256);
  else ColorMapFree();
}

void SymApplyColourMap(const TSymRec& sym, const uint8_t map[256]) {
  TPageFile* f = CurDwgFile();
  if (!f) return;
  // A work list instead of recursion. The done list keeps a definition that is nested twice, or
  // within itself, from being mapped again: with 1 read as 2 and 2 as 3, a second pass would turn
  // 1 into 3.
  std::vector<TLglAddr> todo{sym.own}, done;
  while (!todo.empty()) {
    const TLglAddr at = todo.back();
    todo.pop_back();
    if (std::any_of(done.begin(), done.end(), [&](const TLglAddr& d) { return LglAddrEqual(d, at); })) continue;
    done.push_back(at);
    TSymRec s;
    // An unreadable definition is skipped, and the others on the list are still mapped.
    if (!SymGet(s, at)) continue;
    TEntRec e;
    TLglAddr b = s.firstEnt;
    for (int i = 0; i < kWalkMax && !IsNil(b) && EntGetFrom(e, b, f); ++i, b = e.next) {
      // Only the low byte of the colour is looked up, which keeps the index within the 256
      // entries. Entities whose colour maps to itself are not written back.
      const int16_t mapped = map[uint8_t(e.color)];
      if (mapped != (e.color & 0xFF)) {
        e.color = mapped;
        EntPutTo(e);
      }
      if (e.kind == VXEntSym) todo.push_back(e.sym.symdef);
    }
  }
}

// ---- Library helpers -----------------------------------------------------------------------

bool SymAddAtrNamed(PCStr name, TAtrRec& atr, TSymRec& sym, int16_t mode, int16_t number) {
  const std::string_view n = StrView(name);
  AtrSetName(atr, n.data(), int(std::min<size_t>(n.size(), 12)));
  // AtrAdd works on the list ends held in sym, so SymUpdate must follow to store them with the
  // definition.
  if (!AtrAdd(atr, sym.firstAtr, sym.lastAtr) || !SymUpdate(sym)) return false;
  if (mode == 2) {
    Str255 value;
    AtrValueString(atr, value, 80);
    LongNameSet(number, value);
  }
  return true;
}

bool SymLibNextEntry(int16_t& counter, PStr name, int cap, unsigned char& kind) {
  name[0] = 0;
  kind = 0;
  if (counter < 1 || counter > 6) return false;
  // Counter 1 reads message 1182 and counter 6 message 1187. An empty message still advances the
  // counter and returns true, with an empty name and kind 0, so a caller's loop goes on to the
  // next field.
  const std::string t = Msg(int16_t(1181 + counter));
  if (!t.empty()) {
    kind = static_cast<unsigned char>(t[0]);
    StrFromView(name, cap, std::string_view(t).substr(1));
  }
  ++counter;
  return true;
}

bool SymPageReadLines(PCStr pageFile, std::vector<std::string>& lines) {
  lines.clear();
  FileCtl in{};
  if (FileCtlOpen(in, pageFile, true, 0) != kFcOk) {
    FileCtlClose(in);
    return false;
  }
  Str255 line;
  bool ok = true;
  while (ReadLine(in, line, 255)) lines.push_back(line.str());
  // ReadLine returns false both at the end and on an error. Telling them apart keeps a partly read
  // page from being taken as whole and written back shorter.
  ok = in.status == kFcOk || FileCtlEof(in);
  FileCtlClose(in);
  return ok && !lines.empty() && lines[0] == Msg(kMsgPageHeader);
}

std::string SymPageTempName(PCStr pageFile) {
  std::string temp = StrStd(pageFile);
  const size_t base = temp.find_last_of("/\\");
  // The search starts at the last separator, so a dot in a folder name does not count:
  // "/lib.v2/DOORS.PAG" is cut to "/lib.v2/DOORS".
  const size_t pdot = temp.find('.', base == std::string::npos ? 0 : base);
  if (pdot != std::string::npos) temp.resize(pdot);
  return temp + (Msg(kMsgPageTempExt).empty() ? std::string(".$$$") : Msg(kMsgPageTempExt));
}

bool SymPageWriteLines(PCStr pageFile, const std::vector<std::string>& lines) {
  const std::string temp = SymPageTempName(pageFile);
  FileCtl out{};
  if (FileCtlCreate(out, temp, true) != kFcOk) {
    FileCtlClose(out);
    return false;
  }
  bool ok = true;
  // Once a write fails, ok stays false and the remaining lines are not attempted.
  for (const std::string& l : lines) ok = ok && FileCtlWriteLine(out, Str255(l), 255) == kFcOk;
  ok = ok && SaveFiles().Sync(FileCtlOsHandle(out));  // on disk before it takes the page's name
  // FileCtlClose stands first in the condition so that it runs even after a failed write; its own
  // failure also keeps the page from being replaced.
  ok = FileCtlClose(out) == kFcOk && ok;
  // The page is replaced only by a complete copy.
  if (!ok || !plat::MoveFile(temp, StrStd(pageFile), true)) {
    plat::DeleteFile(temp);
    return false;
  }
  return true;
}

namespace {
// The index of the line "*" that ends the header part, or -1.
int HeaderEnd(const std::vector<std::string>& lines) {
  // Starts at index 4 because the first four lines are the header, the free text, the columns and
  // the rows; a "*" as free text does not end the header part.
  for (size_t i = 4; i < lines.size(); ++i)
    if (lines[i] == "*") return int(i);
  return -1;
}
// The entries' count: lines after "*" up to the first empty one.
int EntryCount(const std::vector<std::string>& lines, int star) {
  // A line of blanks is not empty and counts as an entry, which matches SymPageReadEntry and keeps
  // the cell numbers the same in both.
  int n = 0;
  while (size_t(star + 1 + n) < lines.size() && !lines[size_t(star + 1 + n)].empty()) ++n;
  return n;
}
}  // namespace

bool CopyAndAppend(PCStr pageFile, PCStr symbolFile) {
  std::string entry = Slashes(Trim(StrView(symbolFile)));
  const size_t slash = entry.find_last_of('/');
  const size_t dot = entry.rfind('.');
  // Only a dot behind the last slash starts an extension: "sym.d/door" stays whole, while
  // "doors/d1.sym" loses ".sym".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) entry.resize(dot);
  Str255 rel;
  SymPathRelative(Str255(entry), rel, 255);
  if (rel.view().empty()) return false;
  std::vector<std::string> lines;
  if (!SymPageReadLines(pageFile, lines)) return false;
  const int star = HeaderEnd(lines);
  if (star < 0) return false;
  // Behind the last entry (before the first empty line), whatever followed unchanged.
  lines.insert(lines.begin() + star + 1 + EntryCount(lines, star), rel.str());
  return SymPageWriteLines(pageFile, lines);
}

bool SymPageSetGrid(PCStr pageFile, int16_t cols, int16_t rows) {
  std::vector<std::string> lines;
  if (!SymPageReadLines(pageFile, lines) || lines.size() < 4) return false;
  // The entries stay as they are but move on the page, since their cells follow from the column
  // count: entry 5 is in row 1, column 1 with 4 columns and in row 1, column 2 with 3, counted
  // from 0.
  lines[2] = std::to_string(cols);
  lines[3] = std::to_string(rows);
  return SymPageWriteLines(pageFile, lines);
}

int16_t SymPageRemoveEntry(PCStr pageFile, int16_t cell, PStr removed, int cap, bool write) {
  removed[0] = 0;
  std::vector<std::string> lines;
  if (!SymPageReadLines(pageFile, lines)) return -1;
  const int star = HeaderEnd(lines);
  if (star < 0) return -1;
  if (cell < 0 || cell >= EntryCount(lines, star)) return 1;
  // The entries start right behind the "*": with it at index 6, cell 0 is line index 7 and cell 2
  // is index 9.
  const size_t at = size_t(star + 1 + cell);
  StrFromView(removed, cap, std::string_view(lines[at]).substr(0, 80));
  // A blank entry is reported as 1 and stays in the file, so the entries behind it do not move up.
  if (Trim(lines[at]).empty()) return 1;
  // Without write this is a query: removed already holds the entry's text, and the page file has
  // only been read.
  if (!write) return 0;
  lines.erase(lines.begin() + long(at));
  return SymPageWriteLines(pageFile, lines) ? 0 : -2;
}
