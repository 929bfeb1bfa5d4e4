// The kernel's own string resources.
#include "kernel/base/restexts.h"

#include "kernel/base/strings.h"

namespace {

const TResourceString kKernelTexts[] = {
    {kResCaption, "VELMAR"},
    {kResInvalidInput, "Neplatné zadání"},
    {kResAlreadyRunning, "VELMAR je již otevřen"},
    {kResPaletteRead,
     "Požadované číslo barvy z palety je neplatné.\r\nVrací se barva číslo 1 (bílá)."},
    {kResPaletteWrite, "Zápis do barevné palety není možný!\r\nNeplatné číslo barvy %s."},
    {kResXrefMissing, "Tyto referenční výkresy nebyly nalezeny:"},
    {kResXrefMissingHint, "Výkres se otevřel bez nich; cesty k nim lze opravit ve správě referencí."},
};

}  // namespace

void RegisterKernelResourceTexts() {
  static const bool done = [] {
    RegisterResourceStrings(kKernelTexts, int(sizeof kKernelTexts / sizeof kKernelTexts[0]));
    return true;
  }();
  (void)done;
}
