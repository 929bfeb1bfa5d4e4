// The key-typing items of the main menu and the handler that types them.

#include "app/ui/mainmenu.h"

#include "shell/dispatch.h"
#include "shell/eventgate.h"
#include "shell/fnkeys.h"
#include "shell/shelltexts.h"
#include "shell/statustexts.h"
#include "kernel/base/keys.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbextra.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr uint8_t R = kMkNoReset, ON = kMkWallOn, OFF = kMkWallOff, EXP = kMkExportFirst;

// name, n, menu, flags, caption, codes after the reset, the command they start.
const TMenuKeyItem kItems[] = {
    {"MnuAnzeigeRaster", 10, kMgDisplay, 0, "&Rastr", {349, 340}, 507},
    {"MnuAnzeigeIdent", 11, kMgDisplay, 0, "&Identifikace", {340}, 1119},
    {"MnuAnzeigeAnzeig", 12, kMgDisplay, 0, "&Zobrazení", {349, 341}, 549},
    {"MnuAnzeigeMessungen", 13, kMgDisplay, 0, "&Měření", {349, 321}, 200},
    {"MnuEditBewegen", 14, kMgEdit, 0, "&Posunout", {315}, 500},
    {"MnuZeichnenText", 15, kMgDraw, 0, "&Text", {345}, 250},
    {"MnuZeichnenSymbole", 16, kMgDraw, 0, "&Symboly", {349, 318}, 400},
    {"MnuZeichnenBemass", 17, kMgDraw, 0, "&Kótování", {349, 322}, 300},
    {"MnuZeichnenPolyLinie", 18, kMgDraw, 0, "&Lomená čára", {344, 345}, 18},
    {"MnuZeichnenKurve", 19, kMgDraw, 0, "&Křivka", {344}, 360},
    {"MnuZeichnenVieleck", 20, kMgDraw, 0, "&Mnohoúhelník", {343}, 539},
    {"MnuZeichnenHilslinie", 21, kMgDraw, 0, "Pomocná &čára", {349, 320, 319}, 598},
    {"MnuZeichnenHilskonstruk", 22, kMgDraw, 0, "Pomocná &konstrukce", {349, 320}, 560},
    {"MnuZeichnenSchraffur", 23, kMgDraw, 0, "Š&rafování", {349, 319}, 351},
    {"MnuZeichnen3DLinie", 24, kMgDraw3D, 0, "3D &čára", {347, 349, 315}, 1009},
    {"MnuZeichnen3DBogen", 25, kMgDraw3D, 0, "3D &oblouk", {347, 349, 320}, 1013},
    {"MnuZeichnenPolygon", 26, kMgDraw3D, 0, "&Polygon", {347, 349, 316}, 1066},
    {"MnuZeichnenPlatte", 27, kMgDraw3D, 0, "&Deska", {347, 349, 318}, 1067},
    {"MnuZeichneKasten", 28, kMgDraw3D, 0, "&Kvádr", {347, 349, 317}, 1014},
    {"MnuZeichnenKugel", 29, kMgDraw3D, 0, "Ko&ule", {347, 349, 340}, 1021},
    {"MnuZeichnenVertZyl", 30, kMgDraw3D, 0, "Svislý &válec", {347, 349, 321}, 1016},
    {"MnuZeichnenHorZyl", 31, kMgDraw3D, 0, "Vodorovný vá&lec", {347, 349, 322}, 1017},
    {"MnuZeichnenKegel", 32, kMgDraw3D, 0, "Kužel", {347, 349, 323}, 1036},
    {"MnuZeichnenKegelstumpf", 33, kMgDraw3D, 0, "Komolý kužel", {347, 349, 324}, 1019},
    {"MnuZeichneTorus", 34, kMgDraw3D, 0, "&Torus", {347, 349, 341}, 1020},
    {"MnuZeichnenKontur", 35, kMgDraw3D, 0, "Ob&rys", {347, 349, 343}, 1041},
    {"MnuZeichneBezier", 36, kMgDraw3D, 0, "&Bézierova plocha", {347, 349, 344}, 1022},
    {"MnuZeichneRotkoerper", 37, kMgDraw3D, 0, "Rotační &těleso", {347, 349, 345}, 1072},
    {"MnuZeichnenMarke", 38, kMgDraw3D, 0, "&Značka", {347, 349, 346}, 1064},
    {"MnuZeichnenFreihand", 39, kMgDraw, 0, "&Volná ruka", {349, 323}, 550},
    {"MnuZeichen2DArch", 40, kMgDraw, OFF, "2D &architektura", {342}, 390},
    {"MnuEditKorrekt", 41, kMgEdit, OFF, "&Opravit", {323}, 540},
    {"MnuEditLoeschen", 42, kMgEdit, 0, "&Smazat", {321}, 566},
    {"MnuEditKopieren", 43, kMgEdit, 0, "&Kopírovat", {316}, 501},
    {"MnuEditDrehen", 44, kMgEdit, 0, "&Otočit", {317}, 516},
    {"MnuEditSpiegeln", 45, kMgEdit, 0, "&Zrcadlit", {318}, 518},
    {"MnuEditStrecken", 46, kMgEdit, 0, "&Protáhnout", {319}, 563},
    {"MnuEditDehnen", 47, kMgEdit, 0, "&Natáhnout", {320}, 517},
    {"MnuEditEigAendern", 48, kMgEdit, 0, "Změnit &vlastnosti", {324}, 562},
    {"MnuEditNeugrupp", 49, kMgEdit, 0, "Př&eskupit", {322}, 565},
    {"MnuEditEditSet", 50, kMgEdit, 0, "&Editační množina", {341}, 561},
    {"MnuEdit3DLoeschen", 51, kMgEdit3D, 0, "3D s&mazat", {347, 321}, 1026},
    {"MnuEdit3DBewegen", 52, kMgEdit3D, 0, "3D &posunout", {347, 315}, 1027},
    {"MnuEdit3DKopieren", 53, kMgEdit3D, 0, "3D &kopírovat", {347, 316}, 1028},
    {"MnuEdit3DDrehen", 54, kMgEdit3D, 0, "3D &otočit", {347, 317}, 1029},
    {"MnuEdit3dSpiegeln", 55, kMgEdit3D, 0, "3D &zrcadlit", {347, 318}, 1044},
    {"MnuEdit3DStrecken", 56, kMgEdit3D, 0, "3D p&rotáhnout", {347, 319}, 1045},
    {"MnuEdit3DDehnen", 57, kMgEdit3D, 0, "3D &natáhnout", {347, 320}, 1030},
    {"MnuEdit3DEigAendern", 58, kMgEdit3D, 0, "3D změnit &vlastnosti", {347, 322}, 1031},
    {"MnuEdit3DZerfall", 59, kMgEdit3D, 0, "3D &rozložit", {347, 323}, 1032},
    {"MnuArchitektEigensch", 60, kMgArchitecture, ON, "&Vlastnosti", {342, 315}, 1119},
    {"MnuArchitektModus", 61, kMgArchitecture, ON, "&Režim", {342, 316}, 1140},
    {"MnuArchitektZone", 62, kMgArchitecture, ON, "&Zóna", {342, 317}, 1134},
    {"MnuArchitektWand", 63, kMgArchitecture, ON, "&Stěna", {342, 319}, 1105},
    {"MnuArchitektOeffnung", 64, kMgArchitecture, ON, "&Otvor", {342, 320}, 1106},
    {"MnuArchitektStuetze", 65, kMgArchitecture, ON, "S&loup", {342, 321}, 1139},
    {"MnuArchitektDecke", 66, kMgArchitecture, ON, "Stro&p", {342, 322}, 1138},
    {"MnuArchitektRaum", 67, kMgArchitecture, ON, "&Místnost", {342, 323}, 1109},
    {"MnuArchitektBemass", 68, kMgArchitecture, ON, "&Kótování", {342, 324}, 1123},
    {"MnuArchitektKorrekt", 69, kMgArchitecture, ON, "Op&ravit", {323}, 1111},
    {"MnuArchitekt2DGen", 70, kMgArchitecture, ON, "Generovat &2D", {342, 341}, 1135},
    {"MnuArchitekt3DGen", 71, kMgArchitecture, ON, "Generovat &3D", {342, 342}, 1141},
    {"MnuArchitektParam", 72, kMgArchitecture, ON, "P&arametry", {342, 348}, 1142},
    {"MnuAnsichtMassstab", 73, kMgView, 0, "&Měřítko", {349, 315}, 535},
    {"MnuAnsichtLupe", 74, kMgView, 0, "&Lupa", {349, 347}, 512},
    // Zoom all: the zoom menu's F1; the zoom menu stays, asking for the
    // first corner of a window, for more zooms.
    {"MnuAnsichtMaxGross", 75, kMgView, 0, "Ma&ximální velikost", {349, 347, 315}, 512},
    {"MnuAnsichtFolien", 76, kMgView, 0, "&Hladiny", {349, 317}, 519},
    {"MnuAnsichtBlicke", 77, kMgView, R, "&Pohledy", {2}},
    {"MnuAnsichtOrtho", 78, kMgView, R, "&Ortogonálně", {1079}},
    {"MnuAnsichtVorn", 79, kMgView, R, "&Zepředu", {387}},
    {"MnuAnsichtHinten", 80, kMgView, R, "Ze&zadu", {388}},
    {"MnuAnsichtLinks", 81, kMgView, R, "Z&leva", {389}},
    {"MnuAnsichtRechts", 82, kMgView, R, "Zp&rava", {390}},
    {"MnuAnsichtIso", 83, kMgView, R, "&Izometrie", {384}},
    {"MnuAnsichtPers", 84, kMgView, R, "P&erspektiva", {386}},
    {"MnuAnsicht3D", 85, kMgView, 0, "&3D pohled", {347, 348}, 1001},
    {"MnuAnsichtVLR", 86, kMgView, 0, "Pohled se &skrytými hranami", {347, 344}, 1033},
    {"MnuAnsichtQS", 87, kMgView, 0, "S&tínovaný pohled", {347, 345}, 1063},
    {"MnuExtrasLinart", 88, kMgExtras, 0, "&Typ čáry", {346}, 510},
    {"MnuExtrasElemfang", 89, kMgExtras, 0, "&Úchop prvků", {349, 342}, 515},
    {"MnuExtras2DParam", 90, kMgExtras, 0, "&2D parametry", {349, 324}, 100},
    {"MnuExtras3DParam", 91, kMgExtras, 0, "&3D parametry", {347, 342}, 1024},
    {"MnuExtrasDatenbank", 92, kMgExtras, 0, "&Databáze", {349, 345, 324}, 591},
    {"MnuExtrasModule", 93, kMgExtras, 0, "&Moduly", {348}, 538},
    {"MnuBearbeitenKopierenPixel", 94, kMgEdit, 0, "Kopírovat jako &obrázek", {349, 345, 322, 316, 324}, 395},
    {"MnuBearbeitenKopierenVektoren", 95, kMgEdit, 0, "Kopírovat jako &vektory", {347, 316, 324}, 1028},
    {"MnuDateiDrucken", 96, kMgFile, 0, "&Tisk", {349, 344}, 330},
    {"MnuDateiImportBild", 97, kMgFile, 0, "Import &obrázku", {349, 345, 321}, 1082},
    {"MnuDateiExportBild", 98, kMgFile, 0, "Export o&brázku", {349, 345, 322}, 395},
    {"MnuDateiExportDXF", 99, kMgFile, 0, "&Export DXF", {349, 345, 319}, 568},
    {"MnuDateiImportDXF", 100, kMgFile, 0, "&Import DXF", {349, 345, 318}, 568},
    {"MnuDateiExportDWF", 101, kMgFile, EXP, "Export &DWF", {3}},
    {"MnuExportVfm", 102, kMgFile, EXP, "Export &VFM", {3}},
    {"MnuGelaende", 103, kMgDraw3D, 0, "T&erén", {347, 349, 316, 322}, 3014},
    {"MnuExportVRML", 104, kMgFile, EXP, "Export V&RML", {3}},
    {"MnuDateiFarbStifte", 105, kMgFile, 0, "&Pera barev", {349, 343}, 334},
    {"MnuDateiImport3D", 106, kMgFile, 0, "Import 3D &modelu", {349, 345, 343}, 571},
    {"MnuDateiExport3D", 107, kMgFile, 0, "Export 3D mo&delu", {349, 345, 344}, 570},
    {"MnuEdit3DKoerper", 108, kMgEdit3D, 0, "Operace s &tělesy", {347, 349, 347}, 1101},
    // The stairs, behind the table's own rows: the walls menu's Shift+F5.
    {"MnuArchitektTreppe", 109, kMgArchitecture, ON, "Sc&hodiště", {342, 344}, 1147},
    // The roof designer: the walls menu's Shift+F7.
    {"MnuArchitektStrechaNavrh", 110, kMgArchitecture, ON, "&Navrhnout střechu…", {342, 346}, 1152, "Stř&echa"},
    // The cost estimate: the walls menu's Shift+F6. The drawing program's
    // menus name no key for the estimate or the title block (they are
    // dialogs of the design library), so both keys are ours: Shift+F6
    // was the walls menu's free slot beside the stairs (Shift+F5) and the
    // roof (Shift+F7), and 9010 is a global key number nothing else uses,
    // so the title block starts from the root whatever command runs.
    {"MnuArchitektRozpocet", 111, kMgArchitecture, ON, "Rozpo&čet…", {342, 345}, 1161},
    // The title block of the sheet: a global key, so it starts from the root.
    {"MnuDateiRazitko", 112, kMgFile, 0, "&Razítko výkresu…", {9010}, 1162},
    // The parallel 3D view: the 3D menu's F10. Its own caption, as "3D
    // pohled" already names the 3D menu's view command (1001) in this menu.
    {"MnuAnsichtParallel", 113, kMgView, 0, "Rovno&běžný 3D pohled", {347, 324}, 1003},
    // The building model as IFC 4, through its save dialog. Like every other
    // export of this menu it is an item of Soubor itself: the menu has no
    // Export submenu to put it under.
    {"MnuExportIfc", 114, kMgFile, EXP, "Export I&FC…", {3}},
    // The 3D model for the web as a glTF binary.
    {"MnuExportGlb", 115, kMgFile, EXP, "Export gl&TF…", {3}},
};
constexpr int kCount = int(sizeof kItems / sizeof kItems[0]);

// The items that take their shortcut from resource strings 4000 and on.
const char* const kShortcutItems[] = {
    "MnuDateiSpeichern",
    "MnuAnzeigeRaster",
    "MnuAnzeigeMessungen",
    "MnuZeichnenSymbole",
    "MnuZeichnenBemass",
    "MnuZeichnenKurve",
    "MnuZeichnenVieleck",
    "MnuZeichnen3DElemente",
    "MnuEditKorrekt",
    "MnuEditLoeschen",
    "MnuEditBewegen",
    "MnuEditKopieren",
    "MnuEditDrehen",
    "MnuEditDehnen",
    "MnuEditEigAendern",
    "MnuEditNeugrupp",
    "MnuEditEditSet",
    "MnuEdit3DEdit",
    "MnuEdit3DLoeschen",
    "MnuArchitektKorrekt",
    "MnuAnsichtLupe",
    "MnuAnsichtFolien",
    "MnuAnsichtVorn",
    "MnuAnsichtIso",
    "MnuAnsichtPers",
    "MnuAnsicht3D",
    "MnuAnsichtVLR",
    "MnuExtrasElemfang",
    "MnuExtrasModule",
    "MnuDateiDrucken",
    "MnuDateiBeenden",
    "MnuAnzeigeIdent",
    "MnuZeichnenText",
    "MnuZeichnenHilslinie",
    "MnuZeichnenHilskonstruk",
    "MnuZeichnenSchraffur",
    "MnuEditStrecken",
    "MnuEdit3DZerfall",
    "MnuAnsichtBlicke",
    "MnuAnsichtOrtho",
    "MnuAnsichtQS",
    "MnuExtrasLinart",
};

// This build's shortcut values: virtual key + 8192 Shift, + 16384 Ctrl,
// + 32768 Alt. Save took 8266, Shift+J: a capital J typed into the drawing
// would save it, and nobody looks for saving there; it takes Ctrl+S (16467),
// the key a user expects, which no other item of the menu takes.
const TResourceString kShortcutTexts[] = {
    {4000, "16467"},
    {4001, "82"},
    {4002, "32845"},
    {4003, "86"},
    {4004, "8277"},
    {4005, "32850"},
    {4006, "32854"},
    {4007, "8418"},
    {4008, "32843"},
    {4009, "76"},
    {4010, "66"},
    {4011, "75"},
    {4012, "68"},
    {4013, "32836"},
    {4014, "32855"},
    {4015, "32846"},
    {4016, "8261"},
    {4017, "226"},
    {4018, "76"},
    {4019, "32843"},
    {4020, "189"},
    {4021, "70"},
    {4022, "32959"},
    {4023, "32777"},
    {4024, "32987"},
    {4025, "81"},
    {4026, "8273"},
    {4027, "88"},
    {4028, "32840"},
    {4029, "32848"},
    {4030, "32849"},
    {4031, "8265"},
    {4032, "32852"},
    {4033, "16472"},
    {4034, "32839"},
    {4035, "72"},
    {4036, "32851"},
    {4037, "32858"},
    {4038, "16450"},
    {4039, "32816"},
    {4040, "16465"},
    {4041, "32844"},
};

constexpr uint16_t kVkF1 = 0x70, kVkPrior = 0x21;
constexpr int16_t kLeaveMenu = 349, kBreak = 3;
constexpr int16_t kRootCircleMenuKey = 344;  // Shift+F5 at the root: the circle menu
constexpr int16_t kMsgCommandMissing = 7610;

std::string Res(int id) {
  std::string s;
  GetResourceString(id, s);
  return s;
}

bool TypeCode(TEventGate& gate, int16_t code) {
  uint16_t vk = 0;
  uint8_t shift = 0;
  if (MenuKeyOfCode(code, vk, shift)) return gate.InjectKey(vk, shift);
  gate.PutKeyCode(code);
  return true;
}

// The row's codes in order (0 ends them).
void TypeCodes(TEventGate& gate, const int16_t (&codes)[5]) {
  for (int16_t code : codes) {
    if (!code) break;
    TypeCode(gate, code);
  }
}

}  // namespace

const TMenuKeyItem* MenuKeyItems(int& count) {
  count = kCount;
  return kItems;
}

const TMenuKeyItem* MenuKeyItem(int n) {
  const int i = n - kItems[0].n;
  return i >= 0 && i < kCount ? &kItems[i] : nullptr;
}

// The export items' handlers, asked in turn (each answers for its items).
static TMenuExportHandler g_exportHandlers[4] = {};

void SetMenuExportHandler(TMenuExportHandler handler) {
  for (TMenuExportHandler& h : g_exportHandlers) {
    if (h == handler) return;
    if (!h) {
      h = handler;
      return;
    }
  }
}

static bool g_exportHandler(int n, bool run) {
  for (TMenuExportHandler h : g_exportHandlers)
    if (h && h(n, run)) return true;
  return false;
}

bool MenuKeyItemBuilt(const TMenuKeyItem& item) {
  if (item.flags & kMkExportFirst) return g_exportHandler(item.n, false);
  return item.command == 0 || CommandBuilt(item.command);
}

const char* MenuGroupCaption(TMenuGroup g) {
  static const char* const kCaptions[kMgCount] = {"&Soubor", "&Zobrazit", "&Kreslení", "Kreslení &3D",
                                                  "Ú&pravy", "Úpravy 3&D", "&Architektura", "&Pohled",
                                                  "&Nástroje"};
  return g < kMgCount ? kCaptions[g] : "";
}

bool MenuKeyOfCode(int16_t code, uint16_t& vk, uint8_t& shift) {
  shift = 0;
  if (code >= kKeyF1 && code <= kKeyF10) {
    vk = uint16_t(kVkF1 + code - kKeyF1);
  } else if (code >= kKeyShiftF1 && code <= kKeyShiftF10) {
    vk = uint16_t(kVkF1 + code - kKeyShiftF1);
    shift = kShiftShift;
  } else if (code == 389 || code == 390) {
    vk = uint16_t(kVkF1 + 10 + code - 389);  // F11, F12
  } else if (code == 388) {
    vk = kVkPrior;
    shift = kShiftCtrl;
  } else if (code >= 1 && code <= 26) {
    vk = uint16_t('A' + code - 1);  // Ctrl+letter
    shift = kShiftCtrl;
  } else if (code == 1079) {
    vk = 'O';
    shift = kShiftAlt;
  } else {
    return false;
  }
  return true;
}

void RegisterMenuShortcutTexts() {
  RegisterResourceStrings(kShortcutTexts, int(sizeof kShortcutTexts / sizeof kShortcutTexts[0]));
}

int MenuShortcutCount() { return int(sizeof kShortcutItems / sizeof kShortcutItems[0]); }

const char* MenuShortcutItem(int i) { return i >= 0 && i < MenuShortcutCount() ? kShortcutItems[i] : nullptr; }

int MenuShortcutValue(int i) {
  const std::string text = Res(kResFirstShortcut + i);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return 0;
  return std::stoi(text);
}

std::string CommandMissingText() { return plat::OemToUtf8(MsgTextTrimmed(kMsgCommandMissing)); }

void MenuCommandMissing(const std::string& caption) {
  std::string name;
  for (char c : caption)
    if (c != '&') name += c;
  plat::MessageBox(FormatResText(Res(kResMenuCommandMissing), {plat::Utf8ToAnsi(name)}), Res(kResShellCaption),
                   plat::MB_OK | plat::MB_ICONINFORMATION);
}

bool MenuKeysRun(TEventGate& gate, int n) {
  const TMenuKeyItem* item = MenuKeyItem(n);
  if (!item) return false;
  if (item->flags & kMkExportFirst) {
    if (!g_exportHandler(n, false)) {
      MenuCommandMissing(item->caption);
      return true;
    }
    // The export runs while the key bar follows no command; the break
    // alone (the row's key) then restarts the root command, which builds
    // its keys when the bar follows the kernel again.
    KeyBarUpdateMode(0);
    g_exportHandler(n, true);
    TypeCodes(gate, item->codes);
    KeyBarUpdateMode(2);
    return true;
  }
  if (item->flags & kMkNoReset) {
    TypeCode(gate, item->codes[0]);
    return true;
  }
  if ((item->flags & kMkWallOn) || (item->flags & kMkWallOff)) {
    const int16_t ok = (item->flags & kMkWallOn) ? EnsureZakOn() : EnsureZakOff();
    if (!ok) {
      plat::MessageBox(Res(kResWallModeFixed), Res(kResWarningCaption), plat::MB_OK | plat::MB_ICONWARNING);
      return true;
    }
  }
  KeyBarUpdateMode(0);
  // Keys that go on after the circle menu's key at the root (Shift+F5) pass
  // through that menu: the user did not choose it, and the command they
  // start leaves to the root. Every other item clears the mark.
  SetMenuPassedThrough(item->codes[0] == kRootCircleMenuKey && item->codes[1] != 0);
  TypeCode(gate, kLeaveMenu);
  TypeCode(gate, kBreak);
  TypeCodes(gate, item->codes);
  KeyBarUpdateMode(2);
  return true;
}
