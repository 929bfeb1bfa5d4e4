#pragma once
// Command texts, key macros, context help, icon pages by number, the
// kernel's name stack and the stubs that push a fixed command.
//
// A command text is a prefix letter followed by tokens separated by "^";
// CommandTextRun turns it into the keys a user would have typed and puts
// them in front of the key ring, so the kernel reads them in text order:
//   "$" 13 (also inside a literal)   "E" 27   "T" 9   ";" 3   ":" 3 349
//   "F"d F-key (315 + d - 1, 324 for 0)   "S"d Shift+F-key (340.., 349 for 0)
//   "%d"name the characters of the name's full path (after a character 248:
//            the PATHTEMPLATE value cut before "TPL", then the name)
//   character 248: key 14        characters 183, 184, 200, 201: that code
//   anything else: each character as its own key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/base/shortstr.h"

// Interprets the text (at most 132 characters) and puts the keys back into
// the key ring; stops at CR or LF, at the end or on a user break. The keys
// are also returned in reading order.
std::vector<int16_t> CommandTextRun(std::string_view text);

// The key-macro file: path entry 6 followed by the file name of message 849.
std::string KeyMacroFileName();
// Runs the macro line chosen by the letter (with its "+" continuation lines,
// at most 128 characters; a longer continuation is left off and signals
// twice). False when the file or the line is missing.
bool KeyMacroRun(unsigned char letter);
bool KeyMacroRunFile(const std::string& fileName, unsigned char letter);

// ---- Context help ---------------------------------------------------------------
// The help index (path entry 6 + name + ".idx"): a flag byte, a 32-bit count
// and records of 24 bytes at 5 + (k - 1) x 24: a 16-character key (two
// blank-padded 8-character names) and the byte offsets of the entry's text
// in the help text file (name + ".hlp", lines of 78 characters, no line ends).
struct THelpEntry {
  int32_t start = 0;
  int32_t end = 0;
};
// Bisection search of the index for the 16-character key; when the index's
// flag byte equals the ninth character of a record's key only the first 8
// characters are compared.
bool HelpIndexFind(const std::string& indexFile, std::string_view key16, THelpEntry& entry);
// The 78-character lines of an entry, trailing blanks removed.
bool HelpReadText(const std::string& textFile, const THelpEntry& entry, std::vector<std::string>& lines);
// Shows a found topic: title (the key's first name) and lines. The text
// console registers the viewer; without one the text goes to a message box.
using THelpViewer = void (*)(const std::string& title, const std::vector<std::string>& lines);
void SetHelpViewer(THelpViewer viewer);
// Looks the kernel's help key (help key name or function-key menu name, then
// the menu name) up in the current help name's index, else in the default
// help name's (message 1849), and shows it. False when nothing was shown.
bool HelpShowTopic();
// The default help name (first 8 characters of message 1849) becomes current.
void HelpSetDefaultTopic();

// ---- Icon pages ----------------------------------------------------------------
// The icon bars' loader of a named menu; false when no icon-bar state exists.
using TIconNameShow = bool (*)(const std::string& name);
void SetIconNameShow(TIconNameShow show);
// Selects icon page `page` of the icon-page file (72-byte records, the name in
// characters 5 to 12). False while icon pages are off or when the file or
// record is missing; true when the page is current or was selected.
bool IconPageNameShow(const std::string& fileName, int page, int flag);

// ---- Name stack (10 names of at most 8 characters) -----------------------------------
void NameStackClear();
void NameStackPush(std::string_view name);  // ignored when full
void NameStackPop(PStr dst, int cap);       // empty when the stack is empty
int NameStackCount();

// ---- Fixed commands --------------------------------------------------------------------
void CallCmd553(int16_t& result);
void CallCmd554(int16_t& result);
void CallCmd551(int16_t& result);
void CallCmd598(int16_t& result);
void CallCmd1002(int16_t& result);
void CallCmd1003(int16_t& result);
void CallCmd1004(int16_t& result);
void CallCmd1005(int16_t& result);
void Call3DSave(int16_t& result);  // 1006
void Call3DClip(int16_t& result);  // 1042
