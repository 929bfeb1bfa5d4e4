// The shell's string resources.

#include "shell/shelltexts.h"

#include "kernel/base/strings.h"

namespace {

const TResourceString kShellTexts[] = {
    {kResShellCaption, "VELMAR"},
    {kResCopyright, "VELMAR - projektování a kreslení pro architekty"},
    {kResReadOnlyFile, "Soubor \"%s\" je označen jako chráněný proti zápisu."},
    {kResSaveUnderNewName, "Přejete si jej uložit pod nové jméno?"},
    // The file "%s" is the library as it lies on this system (lib<name>.so,
    // DllDisplayName), not the name the binding was given.
    {kResLibraryMissing, "Soubor \"%s\" nelze otevřít: Chyba %d"},
    {kResEntryMissing, "Funkce \"%s\" v \"%s\" nebyla nalezena."},
    {kResWarningCaption, "Upozornění"},
    {kResWallModeFixed, "Režim stěn nyní nelze změnit."},
    {kResDevice1Wrong,
     "Položka DEVICE1 v souboru \"%s\" je chybná nebo ji nelze provést.\r\nZkontrolujte prosím soubor \"%s\"."},
    {kResFolderNotFound, "Složka \"%s\" nebyla nalezena."},
    {kResIcrHelpFile, "LAN\\Schrifterkennung.HLP"},
    {kResElemEditCancelCaption, "Storno"},
    {kResElemEditCancel, "Přejete si úpravy skutečně stornovat?"},
    {kResErrorCaption, "Chyba"},
    {kResFileNotOpened, "Soubor \"%s\" nelze otevřít."},
    {kResOfficeNotRunning, "Váš ZAZOZIvozera není spuštěn.\rPřejete si přesto VELMAR spustit?"},
    {kResOfficeOutdated, "Vaše verze VELMARu není aktuální.\r\rNelze vytvořit spojení na ZAZOZIvozera!"},
    // The row stands for any printer of this system, not one system's own
    // driver: its text names no system (the plot command's info line names
    // the printer the print settings chose).
    {kResPrintDialogDevice, "Výstup přes dialog tisku."},
    {kResStepUnavailable, "Krok startu %s nelze provést: %s v této verzi programu chybí."},
    {kResMenuCommandMissing, "Příkaz \"%s\" v této verzi programu chybí."},
    {kResCommandLoopMissing, "Příkazy, jimiž začíná práce s výkresem, v této verzi programu chybí: výkres nelze otevřít."},
    {kResStationFolderNotMade,
     "Složku \"%s\" nelze vytvořit: zkontrolujte, zda do ní smíte zapisovat (nastavení je v $XDG_CONFIG_HOME, "
     "výkresy ve složce dokumentů, pracovní soubory v $XDG_RUNTIME_DIR)."},
    {64760, "Doba stínování: "},
    {kResNoDisplay, "VELMAR: není k dispozici žádná obrazovka (DISPLAY), hlavní okno nelze zobrazit."},
};

}  // namespace

void RegisterShellResourceTexts() {
  RegisterResourceStrings(kShellTexts, int(sizeof kShellTexts / sizeof kShellTexts[0]));
}

std::string FormatResText(const std::string& pattern, const std::vector<std::string>& values) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd')) {
      if (next < values.size()) out += values[next++];
      ++i;
    } else if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
