// Puts the catalogue into the program (see catinstall.h).
#include "commands/building/catalogue/catinstall.h"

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

}  // namespace

void CatalogueInstall() {
  RegisterCatalogueTexts();
  SetCatalogueFieldLookup(&FieldLookup);
}

}  // namespace catalogue
