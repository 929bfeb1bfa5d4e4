#pragma once
// TCrt32: the text console's screen of 80 x 25 character cells.
//
// A cell is two bytes, the character (a code of the console's code page, the
// kernel's OEM code page) and its attribute (PC text-mode layout: bits 0..3
// the foreground 0..15, bits 4..6 the background 0..7, bit 7 a black
// background whatever bits 4..6 say). The 2,000 cells are kept column by
// column, 25 cells of column 1 first: the 4,000-byte block the screen stack
// saves. Every operation clamps its cell to columns 1..80 and rows 1..25.
//
// The control is toolkit-free. The window that shows it (app/ui) registers
// itself as the view: a write marks its cell changed and tells the view once
// per batch, and the view repaints the changed cells together at the end of
// its event cycle instead of painting each write.
//
// The current colours live in the kernel state (globals.h, "Text console"),
// not here. Only the GUI thread touches the console.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

constexpr int kCrtCols = 80, kCrtRows = 25;
constexpr int kCrtCells = kCrtCols * kCrtRows;
constexpr int kCrtBlockSize = 2 * kCrtCells;  // 4,000 bytes

struct TCrtCell {
  unsigned char ch;
  uint8_t attr;
};
static_assert(sizeof(TCrtCell) == 2);
using TCrtBlock = TCrtCell[kCrtCells];  // column by column
static_assert(sizeof(TCrtBlock) == kCrtBlockSize);

// Six bytes: the colours pushed and popped as one.
struct TCrtColorInfo {
  int16_t fg, bg, intensity;
};
static_assert(sizeof(TCrtColorInfo) == 6);

// An empty stack popped: the caller closed more than it opened.
class ECrtStackEmpty : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The colours of the attribute tables, as 0xRRGGBB.
uint32_t CrtForegroundRgb(int fg);  // 0..15
uint32_t CrtBackgroundRgb(int bg);  // 0..7
// Colours of an attribute byte as painted (bit 7: black background).
void CrtAttrColours(uint8_t attr, uint32_t& fgRgb, uint32_t& bgRgb);
// The glyph a console byte shows (the kernel's OEM code page; the codes
// 1..31 and 127 show the pictures of code page 437's display, the arrows and
// faces the list windows use).
char16_t CrtGlyph(unsigned char c);

// The window that shows the console (app/ui). The control calls it; it never
// calls back into the control while a call runs.
class ICrtView {
 public:
  virtual ~ICrtView() = default;
  // Cells were changed since the view last took them (TakeChanged).
  virtual void CellsChanged() = 0;
  virtual void ShowForm(bool takeFocus) = 0;
  virtual void HideForm() = 0;
  virtual bool FormVisible() const = 0;
  // The window caption, in the console's code page.
  virtual void SetCaption(const std::string& oemText) = 0;
  virtual void SetFontSize(int points) = 0;
};

class TCrt32 {
 public:
  TCrt32();

  void SetView(ICrtView* view) { view_ = view; }
  ICrtView* View() const { return view_; }

  static int ClampCol(int c) { return c < 1 ? 1 : c > kCrtCols ? kCrtCols : c; }
  static int ClampRow(int r) { return r < 1 ? 1 : r > kCrtRows ? kCrtRows : r; }

  // Stores the character with the current attribute of the kernel state.
  void PutCell(int col, int row, unsigned char ch);
  // Moves the cursor to the cell, then PutCell.
  void PutCharAt(int col, int row, unsigned char ch);
  void SetChar(int col, int row, unsigned char ch);
  void SetAttr(int col, int row, uint8_t attr);
  unsigned char GetChar(int col, int row) const { return Cell(col, row).ch; }
  uint8_t GetAttr(int col, int row) const { return Cell(col, row).attr; }
  void SetCursor(int col, int row);
  int CursorCol() const { return cursorCol_; }
  int CursorRow() const { return cursorRow_; }
  void SetCursorShape(uint8_t shape);  // 0 none, 1 overwrite, 2 insert
  uint8_t CursorShape() const { return cursorShape_; }
  void SetFontSize(int points);
  int FontSize() const { return fontSize_; }
  // Every cell of the rectangle (corners clamped) by PutCharAt, row by row;
  // nothing when y2 < y1 or x2 < x1. The cursor ends on the last cell.
  void FillRect(int x1, int y1, int x2, int y2, unsigned char ch);

  void SaveScreen();
  void RestoreScreen();  // ECrtStackEmpty when none is saved
  void DropScreen();
  int ScreenDepth() const { return int(screens_.size()); }
  void PushColors();
  void PopColors();  // ECrtStackEmpty when none is pushed
  void DropColors();
  int ColorDepth() const { return int(colors_.size()); }

  // One blink step (the window's 300 ms timer).
  void BlinkStep();
  uint8_t BlinkPhase() const { return blink_; }

  // What the view paints: the cells as they are, and the cells changed since
  // the last call (cleared by taking them).
  const TCrtBlock& Cells() const { return cells_; }
  std::vector<int> TakeChanged();  // indexes into Cells()
  // The attribute a cell is painted with: its own, or for the cursor cell in
  // blink phase 1 (attribute AND 0x8F) OR 0x40 (overwrite cursor, background
  // 4) or OR 0x20 (insert cursor, background 2).
  uint8_t ShownAttr(int index) const;
  bool AllChanged() const { return allChanged_; }
  // Marks every cell changed (a full repaint).
  void Invalidate();

  static int Index(int col, int row) { return (ClampCol(col) - 1) * kCrtRows + (ClampRow(row) - 1); }
  // The 80 characters of a row as one line.
  std::string RowText(int row) const;

 private:
  const TCrtCell& Cell(int col, int row) const { return cells_[Index(col, row)]; }
  TCrtCell& Cell(int col, int row) { return cells_[Index(col, row)]; }
  void Changed(int index);

  int cursorCol_ = 40, cursorRow_ = 12;
  TCrtBlock cells_;
  TCrtColorInfo colorRec_{};
  uint8_t cursorShape_ = 0;
  uint8_t blink_ = 0;
  int fontSize_ = 10;
  std::vector<std::vector<TCrtCell>> screens_;
  std::vector<TCrtColorInfo> colors_;
  std::vector<uint8_t> changed_;  // one flag per cell
  std::vector<int> changedList_;
  bool allChanged_ = true;
  bool notified_ = false;
  ICrtView* view_ = nullptr;
};

// The console the routines of crtio.h act on (nullptr: none; the program's
// is created with the console window, tests set their own).
TCrt32* CrtConsole();
void SetCrtConsole(TCrt32* crt);
// Recomputes the kernel state's attribute from its three colour values.
void CrtRecomputeAttr();
