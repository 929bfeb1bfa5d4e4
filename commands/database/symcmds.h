#pragma once
// Symbol commands and the symbol library page (kernel/database/sympage.h):
//   402 CmdSymPageHide   hide the library page
//   403 CmdSymChoose     choose a symbol on the page or an instance in the drawing
//   407 CmdSymPageShow   show the current page again
//   409 CmdSymCreate     a definition from the entities of a scan
//   410 CmdSymWriteFile  a definition into its symbol file
//   411 CmdSymReadFile   a definition from its symbol file
//   413 CmdSymLibrary    pick symbols on the page and place them
//   414 CmdSymCellDraw   draw or erase a definition in its page cell
// Each is a state machine of the command protocol (shell/cmdstate.h).
// The sub-commands with an argument record answer in it; their call stubs
// fill the record, make it the pending argument and set the result (those
// of 409, 410 and 411, which the macro machine calls too, are the shell's:
// shell/libstubs.h).

#include <cstdint>

#include "shell/cmdstate.h"
#include "shell/libstubs.h"
#include "commands/database/cmdkit.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

struct TEntScan;

#pragma pack(push, 1)

// 403: the chosen definition is read into *sym.
struct TSymPickArgRec {
  TSymRec* sym;
  int16_t result;        // out: 0 chosen, 2 ended by a key
  int16_t key;           // out: that key
  uint8_t handleWanted;  // in: a handle point is wanted
  TVec3* handle;         // out: the handle point in the symbol's coordinates: its origin,
                         // or for a right click on the page the symbol point clicked
  int16_t prompt;        // in: the caller's prompt message (0: 403's own)
};

// 414: draws (mode 1) or erases (mode 0) *sym in page cell `cell`.
struct TSymCellArgRec {
  TSymRec* sym;
  int16_t cell;
  int16_t mode;
  int16_t result;        // out: 0, -1 no such cell, 100 the user broke off
};

#pragma pack(pop)

// Messages.
constexpr int16_t kMsgPageNotShown = 399;
constexpr int16_t kMsgNotOnPage = 382;
constexpr int16_t kMsgSymFileMissing = 1843;
constexpr int16_t kMsgSymFileBad = 1890;
constexpr int16_t kMsgPickOnPage = 7200;
constexpr int16_t kMsgPlacePoint = 7201;
constexpr int16_t kMsgPickSymbol = 7202;

int16_t CmdSymPageHide(uint8_t mode, void* state, void* arg);
int16_t CmdSymChoose(uint8_t mode, void* state, void* arg);
int16_t CmdSymPageShow(uint8_t mode, void* state, void* arg);
int16_t CmdSymCreate(uint8_t mode, void* state, void* arg);
int16_t CmdSymWriteFile(uint8_t mode, void* state, void* arg);
int16_t CmdSymReadFile(uint8_t mode, void* state, void* arg);
int16_t CmdSymLibrary(uint8_t mode, void* state, void* arg);
int16_t CmdSymCellDraw(uint8_t mode, void* state, void* arg);

// Call stubs.
void CallCmd403(TSymRec* sym, uint8_t handleWanted, TVec3* handle, int16_t& result, TSymPickArgRec& rec,
                int16_t prompt = 0);
void CallCmdSymCellDraw(TSymRec* sym, int16_t cell, int16_t mode, int16_t& result, TSymCellArgRec& rec);

// The symbol menu's colour-mapping switch: on, command 411 maps the colours
// of what it reads through the colour-mapping table (SymColourMapLoad).
// The switch is the drawing's and is saved with it.
uint8_t& SymColourMapSwitch();

// Places an instance (kind 11) of a definition of the current drawing at a
// point on the current layer with the current pen, drawn, as one undo step.
bool SymPlaceInstance(const TSymRec& sym, const TVec3& at, TEntRec& out);
