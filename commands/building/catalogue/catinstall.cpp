// Puts the catalogue into the program (see catinstall.h).
#include "commands/building/catalogue/catinstall.h"

#include "shell/elemactions.h"
#include "shell/elembind.h"
#include "commands/building/catalogue/btlchoose.h"
#include "commands/building/catalogue/symbol3d.h"
#include "commands/building/catalogue/btlaccess.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/dataquery.h"
#include "platform/text/codepage.h"

namespace catalogue {

namespace {

// The kernel's texts are OEM, the catalogue's ANSI.
void FieldLookup(PCStr key, int16_t kind, PStr out, int cap) {
  const std::string v = LookupTableField(plat::OemToChar(StrView(key)), kind);
  StrFromView(out, cap, plat::CharToOem(v));
}

// The building-element editor's result is taken over as the editor left it
// in the working folder (the item then reads it back and writes it to the
// catalogue). A page that shows the element's data before it is taken over
// installs its own take-over in place of this one.
int16_t TakeOverAsEdited(int16_t) { return 1; }

// The element data dialog's link values: the catalogue browser of the
// link's kind (-1 when the link names no catalogue kind).
int16_t ChooseFromCatalogue(PCStr kindName, PStr key, int cap) {
  std::string code = plat::OemToChar(StrView(key));
  const int r = BtlBrowseTable(plat::OemToChar(StrView(kindName)), code);
  if (r == 1) StrFromView(key, cap, plat::CharToOem(code));
  return int16_t(r);
}

}  // namespace

void CatalogueInstall() {
  RegisterCatalogueTexts();
  SetCatalogueFieldLookup(&FieldLookup);
  SetElemEditTakeOver(&TakeOverAsEdited);
  ElemCatalogue().choose = &ChooseFromCatalogue;
  RegisterCatalogueCommands();
  InstallSymbol3DProcedure();
}

}  // namespace catalogue
