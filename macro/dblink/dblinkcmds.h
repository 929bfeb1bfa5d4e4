#pragma once
// The database-link commands: 591 the menu of the database functions (table
// menus, the link choice and attachment, the link text), 592 the direct
// entry that opens the table menu the current link's definition calls for,
// 593 choosing the current link from the link list file, 594 attaching the
// current link's definition to selected entities or removing it.

#include <cstdint>

#include "kernel/base/shortstr.h"

struct TAtrRec;

// 0 for an empty name; the name is upper-cased in place; 1 when it holds
// ".DBF" (a dBase table), else 2.
int16_t DbFileKind(PStr name);
// The current link's text (at most 17 characters) becomes its definition's
// text: the definition gets an empty table and extension and kind 0; a
// missing definition is created. The status display is refreshed.
bool DbLinkTextStore(PCStr text);
// A definition names an element link: the current link has a table, and the
// attribute's name holds "ROH_" but not "ROH_B".
bool DbLinkIsElementName(const TAtrRec& atr);

// Switches of the link commands, kept while the program runs.
struct TDbLinkSwitches {
  uint8_t codeShown = 0;   // the link menu shows the current link's code
  uint8_t databankOn = 0;  // the databank switch
  uint8_t attachMode = 1;  // link attachment: 1 attach, 0 remove
  uint8_t menuSwitch = 0;  // shared with the table menus; cleared by 593 and 594
};
TDbLinkSwitches& DbLinkSwitches();

// Registers commands 591 to 594.
void RegisterDbLinkCommands();
