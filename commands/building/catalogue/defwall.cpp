// The built-in default wall symbol (see defwall.h).
#include "commands/building/catalogue/defwall.h"

#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/symbols.h"

namespace catalogue {

// Draws the rectangle's four lines into a scratch symbol definition, closing the outline with (i +
// 1) % 4, writes that definition to the file, then deletes it.
bool WriteDefaultWallSymbolFile(const std::string& path) {
  if (!CurDwgFile() || path.size() > 255) return false;
  TSymRec sym;
  if (!SymAppend(ShortStr<63>("$DEFWALL$"), sym)) return false;
  const TVec3 corners[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 300, 0}, {0, 300, 0}};
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i) {
    TEntRec l;
    EntInit(l, VXEntLin);
    l.lin.pt1 = corners[i];
    l.lin.pt2 = corners[(i + 1) % 4];
    ok = SymAddEnt(sym, l, TVec3{0, 0, 0}, TVec3{1000, 300, 0});
  }
  TSymRec back;
  ok = ok && SymGet(back, sym.own) && SymWriteFile(ShortStr<255>(path), back) == 0;
  TSymRec gone;
  // Deletion runs even when a line or the file failed, so no half-built $DEFWALL$ is left behind.
  if (SymGet(gone, sym.own)) SymDelete(gone);
  return ok;
}

}  // namespace catalogue
