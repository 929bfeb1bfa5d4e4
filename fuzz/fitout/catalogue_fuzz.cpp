// A catalogue object file on arbitrary bytes: the container's chunk list and
// every chunk payload (also as stored defaults) through the catalogue's parsers, then the bytes as the
// save data of a wall window, a roof window and a door (with no catalogue
// scanned only a door of kind 0 may restore). Nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "catalogue.h"
#include "fuzz/fuzz_tempfile.h"

using namespace fitout;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const uint32_t n = uint32_t(size);
  EntryInfoRecord info;
  FittingRecord fittings;
  OutlineRecord outlines;
  if (InfoLesen(data, n, &info)) InfoFreigeben(&info);
  if (BeschlagLesen(data, n, &fittings)) BeschlagFreigeben(&fittings);
  if (UmrisseLesen(data, n, &outlines)) UmrisseFreigeben(&outlines);
  DefaultsRecord defaults;
  for (KatalogArt art : {kWand, kDach})
    if (VorgabenLesen(art, data, n, &defaults)) VorgabenFreigeben(&defaults);
  WandDatenFreigeben(WandDatenDekodieren(data, int32_t(size)));
  DACHFENSTER_FEST* roof = DachDatenDekodieren(data, int32_t(size));
  if (roof) heap_free(roof->pPfad);
  heap_free(roof);
  TUER* door = nullptr;
  FENSTER_ERGEBNIS result{};
  // Without a scanned catalogue only a door of kind 0 restores; it is the
  // caller's to free.
  if (TuerRekonstruierenBeimLaden(&door, 0.3f, data, int32_t(size), &result)) {
    if (!door || door->T_Art != 0) std::abort();
    heap_free(door);
  } else if (door) {
    std::abort();
  }
  DoorFittingRecord doorFittings;
  if (TuerBeschlagLesen(data, n, &doorFittings)) TuerBeschlagFreigeben(&doorFittings);
  // The same bytes as an object file in a catalogue folder of its own.
  static const std::string folder = [] {
    std::string f = FuzzTempName("fitout-catalogue") + ".d";
    mkdir(f.c_str(), 0700);
    return f;
  }();
  if (FILE* f = std::fopen((folder + "/x.ovo").c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  KatalogLesen(kWand, folder.c_str());
  KatalogFreigeben(kWand);
  return 0;
}
