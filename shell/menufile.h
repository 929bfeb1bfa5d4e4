#pragma once
// Menu files of the icon bars (".MNU"): ini files that describe toolbars of
// picture buttons, each button with a hint, a picture and action lines.
//
//   [MAINMENU]            the start section; others are reached by "callmenu"
//   Name=caption          the bar's caption (default: the section name)
//   Items=n               items MAINMENU1 .. MAINMENUn follow
//   [MAINMENU1]
//   hint=...  image=file  style=separator  group=n  down=0|1  name=...
//   callvelmarmenu=N      key code 8000 + N (the icon code dispatcher)
//   sendvelmarkey=c       the first character typed
//   sendvelmarvirtualkey=N  a key code of the list below
//   sendvelmarmacro=text  a command text (only from trusted menu files)
//   callmenu=section      the bar shows another section of its file
//   exec=file             the file opened with its program (argument vector)
//   playsound=file        a wave file played
//
// Property keys take their first line; action lines stay whole and run in
// file order. The reading and the actions are toolkit-free; the bars over
// them are app/ui/iconbars.h.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TEventGate;

struct TMenuItemState {
  std::string name, hint, image;
  uint8_t down = 0;
  bool separator = false;
  int32_t group = 0;
  std::vector<std::pair<std::string, std::string>> actions;  // key (lower case), value
};

struct TMenuSection {
  std::string file, section, caption;
  int32_t itemCount = 0;
  std::vector<std::string> itemSections;
  std::vector<TMenuItemState> items;
  // Empty when every item was loaded; else the error text (ANSI) naming the
  // file and the item section that failed, and no items.
  std::string error;
};

// Loads `section` of the menu file. A missing file reads as one without
// sections. A key that is none of the 13 words shows a warning box and is
// skipped. False (with the error text) when an item section is missing or
// empty or holds a "down" or "group" value that is not an integer.
bool MenuLoadSection(const std::string& file, const std::string& section, TMenuSection& out);

// What the actions of one bar reach.
struct TMenuActionContext {
  TEventGate* gate = nullptr;
  // Command texts run only from a trusted menu file.
  bool trusted = false;
  // The menu file's folder: relative names of "exec" and "playsound".
  std::string folder;
  // The section shown now; "callmenu" to another one calls showSection.
  std::string section;
  std::function<void(const std::string&)> showSection;
};

// The actions of the item, in order; an action that fails is skipped.
void MenuRunItem(const TMenuItemState& item, const TMenuActionContext& context);
// Whether one action line does something in this build and from this file.
bool MenuActionAvailable(const std::string& key, const std::string& value, bool trusted);
// A button is available when one of its actions does something and none
// names a command this build lacks or a command text the file may not run.
bool MenuItemAvailable(const TMenuItemState& item, bool trusted);
// The codes "sendvelmarvirtualkey" acts on.
bool MenuVirtualKeyAllowed(int32_t code);

// A menu file is trusted when it lies directly in the program folder, the
// icon folder (path entry 23), the station's init folder (22) or its
// user-definition folder (12); a file in a drawing folder is not.
bool MenuFileTrusted(const std::string& file);
// The file as found on disk (the extension in any case); empty when none.
std::string MenuFileFind(const std::string& folder, const std::string& base);

// Texts 2050, 2051 and 64901 of the reader.
void RegisterMenuFileTexts();
