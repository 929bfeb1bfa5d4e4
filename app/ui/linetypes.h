#pragma once
// The user line types: the line-type file, its loader, and the two commands
// that work with it (toolkit-free; the commands talk through the input gate).
//
// Line-type file (text; lines of at most 80 characters are read):
//   *NAME....  rest ignored     header: "*" a fixed repeat, ">" a repeat
//                               fitted into each segment; characters 2..9
//                               are the name
//   2.5        rest ignored     the spacing factor
//   0 60                        one line per segment: an angle in degrees and
//   0 -40                       a length in hundredths of the repeat; a length
//                               not above 0 is a pen-up move (a gap)
// The segment lines of a type end at the next header. Reading stops at the
// end of the file, at an empty line, or at once when the first line is not a
// header. A word that is not a number counts as 1.0. At most 200 types of at
// most 20 segments are kept; more types give message 529, more segments are
// skipped.
//
// The default file is path-table entry 6 + message 1849 + message 1847
// (the extension, with its point).
//
// Commands:
//   586  CmdLineTypeFile  argument: a file name without folder and extension
//                         (TFileNameArgRec, may be empty: the user chooses one
//                         through file selection 505)
//   510  CmdLineTypeMenu  the line-type menu: line type, own-spacing switch,
//                         weight, colour, spacing and second length of the pen

#include <cstdint>
#include <string>

#include "kernel/base/cmdnumbers.h"
#include "kernel/base/shortstr.h"

constexpr int kLineTypePathEntry = 6;
constexpr int16_t kMsgLineTypeExt = 1847;
constexpr int16_t kMsgLineTypeDefault = 1849;

// Loads a line-type file (a full name) into the definitions store; a file
// that does not exist is replaced by the default file, and without that
// there are no user line types. Gives the number of types loaded (also
// KernelGlobals->LineTypeCount).
int16_t LineTypeFileLoad(const std::string& fileName);
// Path entry 6 + name + the extension of message 1847.
std::string LineTypeFilePath(std::string_view name);

// The status line and the info line of the current pen's line type: the
// name in the state bar's line field; "line type NAME. colour NAME." on the
// info line, after which a user line type with the own-spacing switch on
// gives the pen its own spacing (spacing factor x 384).
void ShowLineTypeName();
void ShowLineTypeColor();

int16_t CmdLineTypeFile(uint8_t mode, void* state, void* arg);
int16_t CmdLineTypeMenu(uint8_t mode, void* state, void* arg);

// Registers commands 510 and 586 with the dispatcher.
void RegisterLineTypeCommands();
