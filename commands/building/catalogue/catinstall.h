#pragma once
// Puts the catalogue into the program: its resource texts, and the kernel's
// lookup of a catalogue row's description (the database-link display and
// the entity data read it through LookupTableField).

namespace catalogue {

void CatalogueInstall();

}  // namespace catalogue
