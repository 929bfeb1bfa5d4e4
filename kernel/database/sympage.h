#pragma once
// The symbol library page: a grid of cells (columns x rows) shown in draw
// area 3, the strip at the right of the work window. Each cell shows the
// symbol of one entry of the current page file.
//
// Page file (text, CR LF lines):
//   line 1   the header, exactly the text of message 18
//   line 2   free text
//   line 3   columns (decimal)        line 4   rows (decimal)
//   field lines ("S", "#" or "$" + name), then a line holding exactly "*"
//   entries, one a line, entry N for cell N, up to the end of the file or
//   the first empty line. An entry is the path of a symbol file without its
//   extension (message 15), relative to the symbol folder (path-table entry
//   2), or two such paths "SHOWN|PLACED".
//
// Page coordinates: window pixels of the drawing window (WorldToScreen of
// the UI port), shifted left by the page area's offset from the drawing
// area, so that the page area is [0, width] x [0, height] with y upwards.
// Cells are counted row by row from the top left. The page state (shown
// flag, name, path, grid) is in the kernel globals.

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int16_t kMsgSymFileExt = 15;       // symbol-file extension
constexpr int16_t kMsgPageHeader = 18;       // line 1 of a page file
constexpr int16_t kMsgPageTempExt = 72;      // extension of a page file's temporary copy
constexpr int16_t kMsgSymFileBanner = 2173;  // banner of a symbol file
constexpr int16_t kMsgSymColourMap = 2379;   // file name of the colour-mapping table
constexpr int kLongNameCount = 250;
constexpr int kPageEntryMax = 255;

// ---- Long-name table -----------------------------------------------------------------

// Line n (0..249) of the long-name table (80 characters); empty for other n.
void LongNameGet(int16_t n, PStr dst, int cap);
void LongNameSet(int16_t n, PCStr text);

// ---- Page state and geometry ---------------------------------------------------------

// The page area in page coordinates: width and height in pixels (draw area
// 3 of the kernel's screen areas), and its offset from the drawing area.
struct TSymPageFrame {
  float width, height, offset;
};
TSymPageFrame SymPageFrame();
// A drawing point in page coordinates (UI port's WorldToScreen, minus the offset).
void SymPagePoint(const TVec3& p, float& x, float& y);

// The cell number under a drawing point, row by row from the top left; -1
// outside the grid (also without columns or rows).
int16_t SymPageCellAt(const TVec3& p);
// The corners of cell n in page coordinates, each moved inwards by a tenth
// of the cell size (lo the lower left, hi the upper right).
void SymPageCellRect(int16_t n, TVec3& lo, TVec3& hi);
// Corrects the second corner (keeping its direction from the first) so that
// the rectangle's width-to-height ratio is a page cell's: the short side is
// lengthened. False when the rectangle has no extent or the grid is empty.
bool SymPageKeepAspect(const TVec3& c1, TVec3& c2);

// ---- Entries ---------------------------------------------------------------------------

// A path made relative to the symbol folder (when it lies inside it), blanks
// trimmed, upper-cased.
void SymPathRelative(PCStr path, PStr dst, int cap);
// The full path of a symbol file named relative to the symbol folder (path
// entry 2): "\\" read as "/", the given name upper-cased behind the folder;
// an absolute name keeps its folder and has its own part upper-cased.
void SymPathNormalize(PStr name, int cap);
// Fits a symbol path into 63 characters: a path of 64 or more characters is
// taken relative to the symbol folder, then cut to 63.
void SymPathFit63(PCStr path, PStr dst, int cap);
// Splits an entry at "|" into its two paths (relative, upper-cased) and
// rebuilds the entry from them; without "|" both are the whole entry. False
// for an empty (or blank) entry.
bool SymPageSplitEntry(PStr entry, PStr first, PStr second);
// Reads the next entry line and splits it; false at the end of the file or
// at an empty line.
bool SymPageReadEntry(FileCtl& f, PStr line, PStr first, PStr second);
// Opens the current page file positioned on entry 0; reads the grid. False
// when it cannot be opened or is no page file.
bool SymPageOpen(FileCtl& f, int16_t& cols, int16_t& rows);

// The entry (up to 255 characters) of the cell under the point: the cell
// number, -1 outside every cell (the entry is then empty; a cell beyond the
// last entry gives its number and an empty entry).
int16_t SymPageEntryAt(const TVec3& p, PStr entry);
// The second path of the entry of the cell under the point, fitted into 63
// characters (SymPathFit63): the cell number, -1 when the cell has no entry.
int16_t SymPageNameAt(const TVec3& p, PStr name);
bool SymPageHasEntryAt(const TVec3& p);

// ---- Drawing the page --------------------------------------------------------------------

// What drawing the page needs of the entity drawing, a layer above the
// database (the expansion's drawing sink draws in page coordinates while
// draw area 3 is selected). Without a port only the page state changes.
struct ISymPageDraw {
  virtual ~ISymPageDraw() = default;
  // A line in page coordinates; mode 1 draws, 0 erases.
  virtual void Line(float x1, float y1, float x2, float y2, int16_t colour, int16_t mode) = 0;
  // Draws (1) or erases (0) the body entities of a definition of a file
  // under the matrix that fits the definition into its cell. False when the
  // user broke off.
  virtual bool Body(TPageFile* file, const TSymRec& sym, const TMat4& fit, int16_t mode) = 0;
};
void SymPageSetDraw(ISymPageDraw* port);

// The matrix that maps the definition's extents (widened to a cell's ratio)
// onto the inner rectangle of cell n; false when the extents are empty.
bool SymPageFitMatrix(const TSymRec& sym, int16_t n, TMat4& m);
// The label of a definition: the value text of its first attribute other
// than "SYMVERSION", or its name.
void SymPageLabel(TPageFile* file, const TSymRec& sym, PStr dst, int cap);
// Draws (1) or erases (0) a definition of a file in cell n and keeps its
// label as line n of the long-name table: 0, -1 when n is not below columns
// times rows, 100 when the user broke off.
int16_t SymPageDrawCell(TPageFile* file, const TSymRec& sym, int16_t n, int16_t mode);

// Shows the current page in draw area 3: the grid from lines 3 and 4, each
// entry's first symbol in its cell (from the drawing when it holds it, else
// from its symbol file); stops at a user break; sets the page-shown flag.
// False when the page file cannot be read.
bool SymPageDisplay();
// Hides the page: draw area 3 cleared, draw area 1 again, flag cleared.
void SymPageHide();

// ---- Symbol files --------------------------------------------------------------------------

// The symbol file of a (relative or full) path: the symbol folder + path +
// message 15, "\" as "/".
void SymFilePath(PCStr path, PStr dst, int cap);
// True when the file lies inside the symbol folder (its path taken
// lexically, so that ".." cannot lead out of it).
bool SymFileInFolder(PCStr file);
// Opens a symbol file whose banner begins with message 2173; false when it
// cannot be opened (missing: `missing` set) or is no symbol file.
bool SymFileOpen(PCStr file, TPageFile*& f, TSymRec& body, bool& missing);
void SymFileClose(TPageFile* f);

// The colour-mapping table of a symbol read: the file named by message 2379
// in the sub-folder named after the current page inside the symbol folder,
// else in the symbol folder; the identity without either. map[c] is the
// colour that colour c is read as.
void SymColourMapLoad(uint8_t map[256]);
// Gives every body entity of a definition (nested definitions of the drawing
// included, once each) the mapped colour.
void SymApplyColourMap(const TSymRec& sym, const uint8_t map[256]);

// ---- Library helpers -----------------------------------------------------------------------

// Names the attribute (12 characters), appends it to the definition's
// attribute list and writes the definition back; in mode 2 the attribute's
// value text also becomes line `number` of the long-name table.
bool SymAddAtrNamed(PCStr name, TAtrRec& atr, TSymRec& sym, int16_t mode, int16_t number);
// Entries 1..6 of the library's fixed fields: the text of message 1181 +
// counter without its first character (kind gets that type code); the
// counter advances. False for a counter outside 1..6.
bool SymLibNextEntry(int16_t& counter, PStr name, int cap, unsigned char& kind);
// Appends the entry of a symbol file (relative to the symbol folder, without
// extension, upper-cased) to a page file, behind its last entry, through a
// temporary copy that replaces the file only when complete.
bool CopyAndAppend(PCStr pageFile, PCStr symbolFile);
// The lines of a page file; false when it cannot be read or its first line
// is not the header.
bool SymPageReadLines(PCStr pageFile, std::vector<std::string>& lines);
// The temporary copy of a page file: in its folder, its name up to the first
// "." and message 72's extension.
std::string SymPageTempName(PCStr pageFile);
// Writes the lines into the temporary copy and renames it over the page
// file once it is complete; a failure leaves the page as it was.
bool SymPageWriteLines(PCStr pageFile, const std::vector<std::string>& lines);
// Rewrites lines 3 and 4 (columns and rows) of a page file.
bool SymPageSetGrid(PCStr pageFile, int16_t cols, int16_t rows);
// The entry of a cell (up to 80 characters) into removed and, with write,
// the page rewritten without it (the later entries move up one cell): 0
// done, 1 the cell has no entry or a blank one, -1 the page cannot be read,
// -2 it cannot be written.
int16_t SymPageRemoveEntry(PCStr pageFile, int16_t cell, PStr removed, int cap, bool write);
