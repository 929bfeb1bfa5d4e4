#pragma once
// Where a macro may change files. Built-ins that write, create, rename or
// delete files act only inside the drawing folder, the project folder and
// the temporary folder, judged on where the change lands: every symbolic
// link on the way is read and followed, a dangling one too (a file created
// through it is its target), with ".." and the case the disk has; a chain
// of links that does not end is refused. A link inside that leads out is
// asked for even when the built-in acts on the link itself (deleting or
// renaming it): the stricter reading costs one question, never a file.
// Elsewhere the user is asked once per path and run (a yes/no question
// naming the macro and the path); the station key "MACROFILESANYWHERE" = 1
// allows every path always. A refusal is a failure result of the built-in.
// The judgement and the change are two steps: a link that another program
// puts in place between them is followed (no built-in makes links, so a
// macro cannot do it itself).

#include <functional>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

// The absolute path where a change lands: every link followed (a dangling
// link to its target), "." and ".." folded; the part that does not exist
// yet is kept as written. Empty for an empty or unusable name and for more
// than 40 links in a row.
std::string MacroResolvePath(const std::string& path);
// Inside one of the three folders (no question asked).
bool MacroPathInside(const std::string& path);
// Whether the running macro may change the file or folder: inside, allowed
// earlier in this run, allowed by the station, or allowed now by the user.
bool MacroMayChange(PCStr path);
// Whether the running macro may start the program (or open the document)
// named: asked once per program and run (a yes/no question naming the macro
// and the program); the station key "MACROFILESANYWHERE" = 1 allows it always.
bool MacroMayRun(const std::string& program);
// A file name as the macro holds it (the drawing's OEM code page) as the
// file layer takes it (an ANSI platform text, which the layer turns into
// the UTF-8 name on disk), and a name the file layer found back for the
// macro. Every file built-in passes its names through these.
std::string MacroFileName(std::string_view oem);
std::string MacroNameOfFile(std::string_view ansi);
// Forgets the paths the user allowed (each run starts without them).
void MacroConfineReset();

// The question asked for a path outside (text in the drawing's code page);
// the default asks through the command loop's host, and answers no without one.
using TMacroAsk = std::function<bool(const std::string& text)>;
void MacroConfineSetAsk(TMacroAsk ask);
