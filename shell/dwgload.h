#pragma once
// The drawing-load command (-1) and its open sub-command (532).
//
// With no drawing open the command loop starts CmdDwgLoad. It takes the
// drawing named on the command line, else asks the start assistant (or the
// main window's request) which drawing to work on, and pushes CmdDwgOpen,
// which opens it: the drawing file is renamed to its locked name so other
// stations see it in use, the program works on a copy in the work folder,
// a missing file becomes a new empty drawing, a password is asked, and
// failures come back as numbered codes. With the drawing open the command
// ends and the loop starts the root command.
//
// The yes/no questions of both commands are the sub-command 530; a question
// that is not answered (left, or the sub-command missing) counts as No.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"

int16_t CmdDwgLoad(uint8_t mode, void* state, void* arg);  // -1
int16_t CmdDwgOpen(uint8_t mode, void* state, void* arg);  // 532

// Where the drawing-load command takes the drawing to work on instead of
// asking (the start assistant, the quit or new-drawing question): true with
// the name without folder and extension, path entry 0 set to its folder.
// It is asked once per load; no name, or a drawing that cannot be opened,
// ends the load without a drawing. Such a load asks nothing else either: a
// drawing that names no line-type file gets the default one. Nil (the
// program): ask the user.
using TDrawingNameSource = bool (*)(std::string& name);

// The line-type file an opened drawing is given: the one it names, or the
// station's own (message 1849) when it names none or the named one is not
// in the line-type folder (path entry 6). The drawing then names the
// station's file, and `note` says so for the info line (OEM; else empty):
// a drawing is never opened with a question for its line types.
std::string DrawingLineTypes(std::string& note);
void SetDrawingNameSource(TDrawingNameSource source);

// The questions of the file menu (message boxes; 6 Yes, 7 No, 2 Cancel).
int AskQuitOrNew();      // 3 quit, 6 new drawing, 7 neither
// Asked every time a drawing is open, changed or not.
int AskSaveBeforeLoad();
int AskSaveBeforeQuit();
// The same question where the drawing is closed and the program goes on:
// asked only about a drawing changed since it was saved or opened.
int AskSaveBeforeClose();
// An answer to the save question given for the user (an automation client
// that quits the program): 6 yes, 7 no, 0 ask the user. Nil: always ask.
using TSaveAnswer = int (*)();
void SetSaveQuestionAnswer(TSaveAnswer answer);
bool AskQuit();
int AskNewDrawing();
void WarnDrawingExists();
void WarnPrototypeMissing();

// Copies the default prototype (PATHDEFAULT + DEFAULTNAME) to a new drawing
// of that name in the drawing folder; false (with a warning) when the
// prototype is missing or the drawing exists.
bool DefaultPrototypeCopy(const std::string& name);
// Copies a prototype drawing to a new drawing's file, which the user may
// write whatever the prototype's permissions (an installed one is
// read-only); false when the copy fails.
bool PrototypeCopyTo(const std::string& source, const std::string& target);
// A new empty drawing for the current name: work file, the new drawing's
// tables (NewDrawingSetup), its first layer. 0 or the open codes.
int16_t DwgCreateNewDrawing();
// Sets the program up after an open: terrain repair, clocks, undo journals,
// the working view, reference drawings.
void DwgAfterLoad();
void LyrOwnerFlagsRefresh();
void ShowDwgLoadPrompt(PCStr file);
void D3TestSwitchRead();
// The message of an open result code (empty for -123 and unknown codes).
std::string DwgOpenCodeText(int16_t code);

// Leaves the open drawing (saved first when asked) for the drawing file
// `file` and opens it, without questions: the automation client's open.
// The file (a link: the drawing it names) is checked first: a drawing a
// dead program left gets its name back and that program's work is kept as
// drawings of their own; 6 it is no drawing, 3 a live program holds it,
// 4 the save failed; the open drawing stays open then. Afterwards 0
// opened (read-only when another station took it meanwhile), 8 opened but
// damaged (what could be read is open; DwgOpenDamage names the damage),
// 6 or 7 the open failed and no drawing is open. The caller ends the
// running commands.
constexpr int16_t kClientOpenDamaged = 8;
int16_t DwgOpenForClient(const std::string& file, bool save);

// The program is ending without questions (its last automation client has
// gone): the drawing choice then ends at once, without the start assistant
// and without asking whether to quit or to make a new drawing.
void SetEndingWithoutQuestions(bool on);
bool EndingWithoutQuestions();

// Registers -1, 532 and the file commands (568, 575) with the dispatcher,
// the texts, and the database's question port.
void RegisterDrawingFileCommands();
// The drawing's load, open, file menu and close alone, as a host of the
// kernel without the program's file management and questions runs them.
void RegisterDrawingLoadCommands();
