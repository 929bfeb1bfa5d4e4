// Scroll bars and the selection highlight of the console's list windows.

#include "shell/crtlist.h"

#include <cmath>
#include <vector>

// Works out and draws the scroll bars of a list window and recolours one of its rows.
// CrtListDrawBars has CrtBarCells compute the cells of each bar into a buffer, then puts them and
// the arrows on the window's frame. A list that does not fill the view gets a solid bar of 178
// without a thumb. CrtListPaintRow works on its own and leaves the current colours as they were.
void CrtBarCells(int length, int32_t count, int32_t shown, int32_t before, bool full, unsigned char* out) {
  if (length <= 0) return;
  for (int i = 0; i < length; ++i) out[i] = full ? 176 : 178;
  if (!full || count <= 0) return;
  const float t = float(length) / float(count);
  int thumb = int(std::nearbyint(t * float(shown)));
  int lead = int(std::nearbyint(t * float(before)));
  if (lead > length) lead = length;
  if (thumb > length - lead) thumb = length - lead;
  if (thumb <= 0) {
    thumb = 1;
    // With length 19, count 1000, shown 20 and before 980, thumb rounds to 0 and lead to 19; the
    // thumb becomes 1 and lead 18, so the last cell is marked.
    if (lead + thumb > length) --lead;  // none left after it: the cells before it lose one
  }
  for (int i = lead; i < lead + thumb && i < length; ++i) out[i] = 178;
}

void CrtListDrawBars(TCrtWinRec& w, const TCrtListBars& b) {
  const bool dbl = w.dbl;
  const unsigned char vert = dbl ? 186 : 179, horz = dbl ? 205 : 196;
  // Vertical: inside column viewWidth + 1 is the right frame.
  const int16_t vc = int16_t(b.viewWidth + 1);
  const int vlen = b.viewRows - 1;
  // At least one element, so that data() has storage behind it even when the window is too small
  // for a bar.
  std::vector<unsigned char> cells(size_t(std::max(vlen, 1)));
  CrtBarCells(vlen, b.count, b.viewRows, b.rowsAbove, b.full, cells.data());
  for (int i = 0; i < vlen; ++i) CrtWinPutChar(w, vc, int16_t(2 + i), cells[size_t(i)]);
  CrtWinPutChar(w, vc, 1, b.full && b.rowsAbove > 0 ? 30 : vert);
  CrtWinPutChar(w, vc, int16_t(b.viewRows + 1), b.full && b.rowsAbove + b.viewRows != b.count ? 31 : vert);
  // Horizontal: inside row viewRows + 2 is the bottom frame.
  const int16_t hr = int16_t(b.viewRows + 2);
  const int hlen = b.viewWidth - 2;
  const bool hfull = b.totalCols > b.viewWidth;
  std::vector<unsigned char> hc(size_t(std::max(hlen, 1)));
  CrtBarCells(hlen, b.totalCols, b.viewWidth, b.colsLeft, hfull, hc.data());
  for (int i = 0; i < hlen; ++i) CrtWinPutChar(w, int16_t(2 + i), hr, hc[size_t(i)]);
  // Without an arrow the frame's own line character is put back, which wipes an arrow drawn
  // earlier.
  CrtWinPutChar(w, 1, hr, b.colsLeft > 0 ? 17 : horz);
  CrtWinPutChar(w, b.viewWidth, hr, b.colsLeft + b.viewWidth < b.totalCols ? 16 : horz);
}

void CrtListPaintRow(TCrtWinRec& w, int16_t row, int16_t width, uint8_t scheme) {
  CrtPushColors();
  CrtSetColorScheme(scheme);
  for (int16_t c = 1; c <= width; ++c) CrtWinSetAttr(w, c, row);
  CrtPopColors();
}
