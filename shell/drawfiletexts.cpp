// The drawing files' string resources.
#include "shell/drawfiletexts.h"

#include <iterator>

#include "shell/shelltexts.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"

namespace {

// Each row ties an id of the header to its text. A "%s" marks where a name, folder or file list
// goes in, so a changed wording has to keep it. The assistant's filter is a chain of caption and
// patterns split by "|": its three pairs make six parts, and one lost bar would turn captions into
// patterns from there on.
const TResourceString kTexts[] = {
    {kResCaptionDrawing, " - [%s]"},
    {kResFileMissing, "Soubor \"%s\" neexistuje!"},
    {kResInUseMarked, "Soubor je označen jako 'používaný'!"},
    {kResNoDiskSpace,
     "Nedostatečný diskový prostor pro otevření VELMARu. Prosím vymažte přebytečná data nebo změňte "
     "konfiguraci diskových jednotek pro výkresové soubory."},
    {kResFolderInvalid, "Adresář \"%s\" již není platný!"},
    {kResFolderDefault, "Bude použit standardní adresář \"%s\"."},
    {kResAssistCaption, "Start Asistent"},
    {kResProjectActive, "Správa projektů je aktivní: \"%s\""},
    {kResProjectInactive, "Správa projektu není aktivní."},
    {kResPageNew, "Nový výkres"},
    {kResPageExisting, "Existující výkres"},
    {kResDwgNameLabel, "Jméno výkresu:"},
    {kResFolderGroup, "Uložení"},
    {kResPrototypeBox, "Použít prototyp"},
    {kResPreviewGroup, "Náhled"},
    {kResHistoryShown, "Naposledy otevřené výkresy"},
    {kResFolderListShown, "Výkresy adresáře"},
    {kResDwgDirGroup, "Adresář výkresů"},
    {kResCopyFailed, "Výkres \"%s\" nemohl být uložen!"},
    {kResCreatedHint, "Zpracováno: %s"},
    {kResWrittenHint, "Poslední uložení: %s"},
    {kResSizeHint, "Velikost souboru: %s"},
    {kResNewStem, "Novy_"},
    {kResFolderButtonHint, "Vybrat adresář"},
    {kResCopyTitle, "Vytvoření kopie"},
    {kResAssistFilter,
     "VELMAR výkresy (*.VX6)|*.VX6|VELMAR pracovní výkresy (*.VX$; *.ASV)|*.VX$;*.ASV|VELMAR zálohy "
     "(*.BAK)|*.BAK"},
    {kResFilesFound, "Byl(y) nalezen(y) následující soubor(y)!"},
    {kResDeleteFiles, "Mám tyto soubory vymazat, případně nahradit?"},
    {kResOverwriteFile, "Přejete si soubor \"%s\" skutečně přepsat?"},
    {kResReadOnlyMark, "  > REŽIM POUZE PRO ČTENÍ <"},
    {kResNoFontName, "Nebyl nalezen žádný záznam pro FontName v voxt.cfg. Bude použit standardní font ROMAN."},
    {kResVelmarCaption, "VELMAR"},
    {kResAskSaveBeforeLoad, "Uložit aktuální výkres před načtením nového výkresu?"},
    {kResAskSaveBeforeQuit, "Uložit výkres před ukončením?"},
    {kResAskSaveBeforeClose, "Uložit výkres před zavřením?"},
    {kResAskQuit, "Ukončit VELMAR?"},
    {kResAskNewDrawing, "Založit nový výkres?"},
    {kResDrawingExists, "Výkres již existuje!"},
    {kResPrototypeMissing, "Prototypový výkres neexistuje!"},
    {kResNewName, "Nový"},
    {kResCreateFolder, "Adresář \"%s\" neexistuje. Má být vytvořen?"},
    {kResFolderNotCreated, "Adresář \"%s\" nelze vytvořit."},
    {kResCompanionDelete,
     "Pod tímto jménem existují pracovní soubory výkresu:\n%s\nBudou vymazány. Pokračovat?"},
    {kResNameInUse, "Výkres \"%s\" je otevřen na jiné stanici, pod tímto jménem jej nelze uložit."},
    {kResOldPassword, "Zadejte dosavadní heslo výkresu:"},
};

}  // namespace

// The count comes from the array itself, so a new row is registered without any other change here.
void RegisterDrawingFileTexts() { RegisterResourceStrings(kTexts, int(std::size(kTexts))); }

// Registers both tables on each call, so a text can be asked for before any start-up code has
// registered them. This relies on repeated registration being harmless.
std::string DrawingFileRes(int id) {
  RegisterDrawingFileTexts();
  RegisterShellResourceTexts();
  // Starts empty, so an id for which the lookup writes nothing gives an empty text.
  std::string s;
  GetResourceString(id, s);
  return s;
}

// These texts come in the OEM code page, unlike those of DrawingFileRes, which go into message
// boxes as they are. A caller that shows one in a box or caption converts it with plat::OemToChar
// first, as AskOpenReadOnly does; the info line takes it unchanged.
std::string DrawingFileMsg(int16_t n) {
  Str255 t;
  // The text passes through a Str255, so at most 255 characters of a message come back.
  MsgSet(t, Str255::cap, n);
  return t.str();
}
