// The text console's cell grid, its stacks and its cursor blink.

#include "shell/crtscreen.h"

#include <cstring>

#include "kernel/base/globals.h"
#include "platform/text/codepage.h"

namespace {

// Keeps the 80 x 25 cells of the text console and tells a view which of them to repaint. Writes go
// into the cell array and through Changed, which collects cell indexes and notifies the view once;
// TakeChanged hands the collection over and opens the next batch. Colours come from the kernel
// state, where CrtRecomputeAttr packs them into the attribute that PutCell stores. Saved screens
// and colours are kept on two separate stacks, whose depths are mirrored in the kernel state.
constexpr uint32_t kFg[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
                              0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// Entry 7 is C0C0C0, which the foreground table has at 8; the two tables cannot share their first
// eight entries.
constexpr uint32_t kBg[8] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0};

// Pictures of the codes 0..31 on a PC text screen.
constexpr char16_t kLowGlyphs[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

TCrt32* gConsole = nullptr;

TKernelGlobals* G() { return KernelGlobals; }

}  // namespace

uint32_t CrtForegroundRgb(int fg) { return kFg[fg & 15]; }
uint32_t CrtBackgroundRgb(int bg) { return kBg[bg & 7]; }

// Attribute 0x1E gives foreground 14 (FFFF00) on background 1 (000080); 0x9E has bit 7 set and
// gives the same foreground on black.
void CrtAttrColours(uint8_t attr, uint32_t& fgRgb, uint32_t& bgRgb) {
  fgRgb = kFg[attr & 0x0F];
  bgRgb = (attr & 0x80) ? 0x000000 : kBg[(attr >> 4) & 7];
}

char16_t CrtGlyph(unsigned char c) {
  if (c < 32) return kLowGlyphs[c];
  if (c == 127) return u'\u2302';
  return plat::ByteToUnicode(plat::OemCodePage(), c);
}

TCrt32* CrtConsole() { return gConsole; }
void SetCrtConsole(TCrt32* crt) { gConsole = crt; }

// Must run after a change to any of the three colour values, since writes use only the packed
// byte. Background 1, foreground 7 and intensity 1 give 16 + 7 + 8 = 31, or 0x1F.
void CrtRecomputeAttr() {
  if (!G()) return;
  G()->CrtAttr = uint8_t((G()->CrtBackground * 16 + G()->CrtForeground + G()->CrtIntensity * 8) & 0xFF);
}

TCrt32::TCrt32() : changed_(kCrtCells, 0) {
  for (TCrtCell& c : cells_) c = {32, 0};
}

void TCrt32::Changed(int index) {
  // The flag keeps a cell from entering the list twice; once everything is marked, the list is no
  // longer needed.
  if (!allChanged_ && !changed_[size_t(index)]) {
    changed_[size_t(index)] = 1;
    changedList_.push_back(index);
  }
  // Stays set until TakeChanged, so a thousand writes cause one call. Without a view it stays
  // clear, and the changes are still collected.
  if (!notified_ && view_) {
    notified_ = true;
    view_->CellsChanged();
  }
}

void TCrt32::Invalidate() {
  allChanged_ = true;
  if (!notified_ && view_) {
    notified_ = true;
    view_->CellsChanged();
  }
}

std::vector<int> TCrt32::TakeChanged() {
  std::vector<int> out;
  if (allChanged_) {
    out.resize(kCrtCells);
    for (int i = 0; i < kCrtCells; ++i) out[size_t(i)] = i;
  } else {
    out.swap(changedList_);
  }
  // The flags must be cleared along with the list, or these cells would never be listed again.
  for (int i : out) changed_[size_t(i)] = 0;
  changedList_.clear();
  allChanged_ = false;
  notified_ = false;
  return out;
}

void TCrt32::PutCell(int col, int row, unsigned char ch) {
  TCrtCell& c = Cell(col, row);
  c.ch = ch;
  // Without a kernel state the cell gets attribute 0, black on black.
  c.attr = G() ? G()->CrtAttr : 0;
  Changed(Index(col, row));
}

void TCrt32::PutCharAt(int col, int row, unsigned char ch) {
  SetCursor(col, row);
  PutCell(col, row, ch);
}

// Keeps the cell's attribute, and like SetAttr leaves the cursor where it is.
void TCrt32::SetChar(int col, int row, unsigned char ch) {
  Cell(col, row).ch = ch;
  Changed(Index(col, row));
}

void TCrt32::SetAttr(int col, int row, uint8_t attr) {
  Cell(col, row).attr = attr;
  Changed(Index(col, row));
}

void TCrt32::SetCursor(int col, int row) {
  const int old = Index(cursorCol_, cursorRow_);
  cursorCol_ = ClampCol(col);
  cursorRow_ = ClampRow(row);
  // The old cursor cell is painted plainly again.
  if (old != Index(cursorCol_, cursorRow_)) Changed(old);
}

void TCrt32::SetCursorShape(uint8_t shape) {
  // An unknown shape counts as no cursor.
  cursorShape_ = shape <= 2 ? shape : 0;
  Changed(Index(cursorCol_, cursorRow_));
}

void TCrt32::SetFontSize(int points) {
  fontSize_ = points;
  if (view_) view_->SetFontSize(points);
  Invalidate();
}

void TCrt32::FillRect(int x1, int y1, int x2, int y2, unsigned char ch) {
  // Clamping comes before the test, so columns 85..90 become 80..80 and fill column 80 rather than
  // nothing.
  x1 = ClampCol(x1), x2 = ClampCol(x2), y1 = ClampRow(y1), y2 = ClampRow(y2);
  if (y2 < y1 || x2 < x1) return;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) PutCharAt(x, y, ch);
}

void TCrt32::SaveScreen() {
  screens_.emplace_back(std::begin(cells_), std::end(cells_));
  if (G()) G()->CrtScreenDepth = int16_t(screens_.size());
}

void TCrt32::RestoreScreen() {
  // Thrown before anything is touched, so cells and depth stay as they were.
  if (screens_.empty()) throw ECrtStackEmpty("error in TScreenStack.Pop: stack is empty");
  std::memcpy(cells_, screens_.back().data(), sizeof cells_);
  screens_.pop_back();
  if (G()) G()->CrtScreenDepth = int16_t(screens_.size());
  // The whole block was replaced without going through Changed, so every cell has to be repainted.
  Invalidate();
}

// Forgets the last saved screen and leaves the shown cells alone, so no repaint is needed.
void TCrt32::DropScreen() {
  if (screens_.empty()) throw ECrtStackEmpty("error in TScreenStack.Pop: stack is empty");
  screens_.pop_back();
  if (G()) G()->CrtScreenDepth = int16_t(screens_.size());
}

void TCrt32::PushColors() {
  // Without a kernel state the record last pushed or popped is pushed again, which keeps pushes
  // and pops balanced.
  if (G()) colorRec_ = {G()->CrtForeground, G()->CrtBackground, G()->CrtIntensity};
  colors_.push_back(colorRec_);
  if (G()) G()->CrtColorDepth = int32_t(colors_.size());
}

void TCrt32::PopColors() {
  if (colors_.empty()) throw ECrtStackEmpty("error in TCrtColorInfoStack.Pop: stack is empty");
  colorRec_ = colors_.back();
  colors_.pop_back();
  if (G()) {
    G()->CrtForeground = colorRec_.fg;
    G()->CrtBackground = colorRec_.bg;
    G()->CrtIntensity = colorRec_.intensity;
    G()->CrtColorDepth = int32_t(colors_.size());
    // The attribute is not on the stack; it is derived again from the restored values.
    CrtRecomputeAttr();
  }
}

void TCrt32::DropColors() {
  if (colors_.empty()) throw ECrtStackEmpty("error in TCrtColorInfoStack.Pop: stack is empty");
  colors_.pop_back();
  if (G()) G()->CrtColorDepth = int32_t(colors_.size());
}

void TCrt32::BlinkStep() {
  // The phase goes on changing while the cursor is hidden, but then no cell needs repainting.
  blink_ ^= 1;
  if (cursorShape_ == 0) return;
  // The view paints the cursor cell with the flashing background while the
  // phase is 1 (CursorAttr below); a change of phase repaints that cell.
  Changed(Index(cursorCol_, cursorRow_));
}

uint8_t TCrt32::ShownAttr(int index) const {
  const uint8_t a = cells_[index].attr;
  if (!blink_ || cursorShape_ == 0 || index != Index(cursorCol_, cursorRow_)) return a;
  // The mask keeps the foreground and bit 7 and replaces the background: 0x1F becomes 0x4F under
  // the overwrite cursor and 0x2F under the insert cursor.
  return uint8_t((a & 0x8F) | (cursorShape_ == 1 ? 0x40 : 0x20));
}

std::string TCrt32::RowText(int row) const {
  std::string s(kCrtCols, ' ');
  for (int c = 1; c <= kCrtCols; ++c) s[size_t(c - 1)] = char(GetChar(c, row));
  return s;
}
