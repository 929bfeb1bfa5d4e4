#pragma once
// The layer commands: the layer menu (519) and what it offers: switching a
// layer on or off (522), new layers (523), a layer's colour (524), its name
// (525), the current layer (526), deleting a layer (527), loading (578) and
// saving (579) layer files, the display switches (549) and the return to the
// previous current layer (585).
//
// Every handler is a state machine of the command protocol (mode, state
// record, argument record). Layer choices go through command 521, texts
// through the line editor (8), colours through 508, questions through 530;
// the menus wait for one key each.
//
// 578 and 579 take an argument record (below): with a file name in it they
// load or save at once and leave their result code in the record's first
// word; with an empty name they ask for the layer and the file name.

#include <cstdint>

#include "shell/cmdstate.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"

#pragma pack(push, 1)
// Argument record of command 578.
struct TLyrLoadArgRec {
  int16_t result;       // out: 0 loaded, 2 no such file, -5 no layer file, other file errors
  TLglAddr layer;       // the layer the file's entities are added to
  uint8_t emptyFirst;   // the layer's entities are deleted first
  uint8_t draw;         // the loaded entities are drawn
  unsigned char name[256];  // the file (short string); without extension message 308's is added
};
// Argument record of command 579.
struct TLyrSaveArgRec {
  int16_t result;       // out: 0 written, -99 refused, -3 cannot be created, -4 write error
  TLglAddr layer;
  unsigned char name[256];
};
#pragma pack(pop)
static_assert(sizeof(TLyrLoadArgRec) == 2 + 4 + 1 + 1 + 256);
static_assert(sizeof(TLyrSaveArgRec) == 2 + 4 + 256);

// Call stubs: make 578 / 579 the caller's next command on its record.
void CallCmd578(const TLglAddr& layer, PCStr path, uint8_t emptyFirst, int16_t& result, TLyrLoadArgRec& rec,
                uint8_t draw);
void CallCmd579(const TLglAddr& layer, PCStr path, TLyrSaveArgRec& rec, int16_t& result);

int16_t CmdLyrMenu(uint8_t mode, void* state, void* arg);
// The layer choice on the caller's TSelectLayerArgRec (layerchoice.cpp).
int16_t CmdLyrSelect(uint8_t mode, void* state, void* arg);
int16_t CmdLyrOnOff(uint8_t mode, void* state, void* arg);
int16_t CmdLyrAddN(uint8_t mode, void* state, void* arg);
int16_t CmdLyrColour(uint8_t mode, void* state, void* arg);
int16_t CmdLyrRename(uint8_t mode, void* state, void* arg);
int16_t CmdLyrSetCurrent(uint8_t mode, void* state, void* arg);
int16_t CmdLyrDelete(uint8_t mode, void* state, void* arg);
int16_t CmdDisplayOptions(uint8_t mode, void* state, void* arg);
int16_t CmdLyrLoadFile(uint8_t mode, void* state, void* arg);
int16_t CmdLyrSaveFile(uint8_t mode, void* state, void* arg);
// Makes the remembered previous current layer current again (the layer it
// replaces is remembered in its place).
int16_t CmdLyrPrevious(uint8_t mode, void* state, void* arg);

// Messages of the layer commands.
enum : int16_t {
  kMsgLyrFileExt = 308,        // ".LY6"
  kMsgLyrOnlyOne = 1559,
  kMsgLyrDeletePrompt = 1560,
  kMsgLyrDeleteAsk = 1561,
  kMsgLyrDeleteCurrent = 1562,
  kMsgLyrDeleted1 = 1563,
  kMsgLyrDeleted2 = 1564,
  kMsgLyrMenuName = 7101,
  kMsgLyrMenuPrompt = 7102,
  kMsgLyrKeyOnOff = 7103,      // 7103..7111: F1..F9 of the layer menu
  kMsgLyrKeyAllOn = 7112,      // Shift+F1
  kMsgLyrKeyOnlyCur = 7113,    // Shift+F2
  kMsgLyrOnOffPrompt = 7114,
  kMsgLyrCurNotOff = 7115,
  kMsgLyrAddPrompt = 7116,
  kMsgLyrAddBadCount = 7117,
  kMsgLyrAdded = 7118,
  kMsgLyrAddLimit = 7119,
  kMsgLyrColourPrompt = 7120,
  kMsgLyrColourAsk = 7121,
  kMsgLyrRenamePrompt = 7122,
  kMsgLyrRenameAsk = 7123,
  kMsgLyrNameBad = 8302,
  kMsgLyrNameAccents = 8309,  // a name with letters beyond ASCII: the drawing's names take none
  kMsgLyrNameTaken = 8303,
  kMsgLyrCurrentPrompt = 7126,
  kMsgLyrIsCurrent = 7127,
  kMsgLyrNotUsable = 7128,
  kMsgLyrDeleteAskEnd = 7129,
  kMsgLyrDeleteFailed = 7130,
  kMsgLyrLoadPrompt = 7131,
  kMsgLyrFileAsk = 7132,
  kMsgLyrLoaded = 7133,
  kMsgLyrFileMissing = 7134,
  kMsgLyrFileNotLayer = 7135,
  kMsgLyrFileError = 7136,
  kMsgLyrSavePrompt = 7137,
  kMsgLyrSaved = 7138,
  kMsgLyrSaveRefused = 7139,
  kMsgLyrFileNoCreate = 7140,
  kMsgLyrFileWriteError = 7141,
  kMsgDispMenuName = 7142,
  kMsgDispPrompt = 7143,
  kMsgDispKeyList = 7144,
  kMsgDispKeyHatch = 7145,
  kMsgDispListOn = 7146,
  kMsgDispListOff = 7147,
  kMsgDispListNone = 7165,
  kMsgLyrNoPrevious = 7148,
  kMsgLyrAllOn = 7149,
  kMsgLyrOnlyCurrent = 7150,
  kMsgUndoLyrColour = 7151,
  kMsgUndoLyrOnOff = 7152,
  kMsgUndoLyrRename = 7153,
  kMsgUndoLyrAdd = 7157,
};
