#pragma once
// Puts the catalogue into the program: its resource texts, the kernel's
// lookup of a catalogue row's description (the database-link display and
// the entity data read it through LookupTableField), and the take-over of
// the building-element editor's result into the catalogue.

namespace catalogue {

void CatalogueInstall();

}  // namespace catalogue
