// Texts on the kernel's text grid: drawn at a panel cell in graphic mode,
// written to the text console otherwise.
#include "kernel/base/textgrid.h"

#include "kernel/base/globals.h"
#include "kernel/base/viewslots.h"

namespace {
TTextConsole* gConsole = nullptr;
}  // namespace

void SetTextConsole(TTextConsole* console) { gConsole = console; }
TTextConsole* TextConsole() { return gConsole; }

void TextAt(PCStr text, int16_t col, int16_t row, int16_t colour, bool normal) {
  TPanelPainter* painter = PanelPainter();
  if (painter && KernelGlobals && KernelGlobals->GraphicsReady) {
    const TPanelLook& look = PanelLook();
    const int x = int(col) * look.charWidth + kTextGridMargin;
    const int y = int(row) * look.charHeight + kTextGridMargin;
    if (x < -32768 || x > 32767 || y < -32768 || y > 32767) return;  // off every device
    const int16_t back = normal ? look.background : colour;
    const int16_t fore = normal ? colour : look.background;
    painter->GdtText(int16_t(x), int16_t(y), text, back, fore);
    return;
  }
  if (gConsole) gConsole->CrtWriteMarked(col, row, text, !normal);
}
