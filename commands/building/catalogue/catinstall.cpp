// Puts the catalogue into the program (see catinstall.h).
#include "commands/building/catalogue/catinstall.h"

#include "app/shell/elembind.h"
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

}  // namespace

void CatalogueInstall() {
  RegisterCatalogueTexts();
  SetCatalogueFieldLookup(&FieldLookup);
  SetElemEditTakeOver(&TakeOverAsEdited);
}

}  // namespace catalogue
