#pragma once
// Sub-command call stubs. A command calls a sub-command by returning its
// number: a stub writes the sub-command's arguments into an argument record
// inside the caller's own state record, makes that record the loop's pending
// argument record and sets the caller's result variable to the number. The
// caller returns that result; the sub-command leaves its answer in the record.
//
// Every stub takes its own arguments, then the record, then the result
// variable, and writes only the fields it names.

#include <cstdint>

#include "shell/cmdstate.h"
#include "kernel/base/lengthinput.h"
#include "kernel/base/shortstr.h"

#pragma pack(push, 1)

struct TKeyArgRec { int16_t key; };                                       // 2
struct TStringArgRec { unsigned char* text; int16_t maxLen; };            // 4
// Integer by keys: the variable, its longest text, the prompt (0 keep the
// current one, negative: no hint 866), the absolute-value byte.
struct TIntegerKeysArgRec { int16_t* var; int16_t maxLen; int16_t prompt; uint8_t absolute; };  // 5
struct TEscapeArgRec { int16_t key; };                                    // 6
// Real by keys: the variable, a word the input does not read, the prompt,
// the absolute-value byte.
struct TRealKeysArgRec { float* var; int16_t unused; int16_t prompt; uint8_t absolute; };      // 7
// Typed integer and real: the variable, its longest text; out: result (0
// Enter, 2 another key) and the key.
struct TIntegerArgRec { int16_t* var; int16_t maxLen; uint8_t result; int16_t key; };          // 9
struct TRealArgRec { float* var; int16_t maxLen; uint8_t result; int16_t key; };               // 10
struct TEntityArgRec { uint8_t option; };                                 // 11
// The menu answer with idle drawing (11): the show-prompts byte (1: the
// idle drawing's own prompts), then the function key that ended the wait.
struct TIdleDrawArgRec { TEntityArgRec ent; int16_t key; };
// Typed angle: the variable, its longest text; out: result, key, and the
// point when a click ended it; in: the relative byte.
struct TAngleArgRec {                                                      // 14
  float* var;
  int16_t maxLen;
  uint8_t result;
  int16_t key;
  uint8_t relative;
  TVec3 point;
  uint8_t pointGiven;
};
// Angle by keys: as the typed angle with the prompt and the allow-point byte
// (a click ends the input and gives the point).
struct TAngleKeysArgRec {                                                  // 15
  float* var;
  int16_t prompt;
  uint8_t relative;
  int16_t key;
  TVec3 point;
  uint8_t pointGiven;
  uint8_t allowPoint;
};
// Yes/no typed as a word: the answer (in: shown first), out: result, key.
struct TYesNoTextArgRec { uint8_t* answer; uint8_t result; int16_t key; };  // 17
// Command 1037, a circle or arc by one of seven constructions.
struct TArcInputArgRec {
  uint8_t resultKind;     // 0 an arc was given, 2 a key ended the input
  int16_t key;            // the ending key (0 none)
  int16_t promptTail;     // the prompt's tail is message n + 5000; 0: promptText
  uint8_t* firstUse;      // the caller's byte: non-zero starts afresh (and is cleared)
  int16_t state;          // the construction state the arc was finished or left in
  TVec3 p1, p2, p3;       // the points given
  TVec3 centre;
  float startAngle, endAngle;  // radians; a full circle is 0 and 2 pi
  float radius;
  Str255 promptText;
};
struct TScaledLengthArgRec { float* var; int16_t prompt; uint8_t flag; }; // 257

// The argument record of the contour input sub-commands 16 and 18.
struct TContourArgRec {
  int16_t prompt;           // appended to the contour prompt; 0 none
  uint8_t draw;             // the contour is drawn while it grows
  uint8_t closable;         // the closed flag may be toggled
  uint8_t* newContour;      // set: start empty (the input clears it)
  uint8_t* closed;          // the contour's closed flag
  void* first;              // TLglAddr*: the vertex list's first and last vertex
  void* last;
  uint8_t status;           // answer: 0 a contour, 1 failed, 2 ended by a key
  uint8_t passKeysOn;       // keys the input does not take go to the global keys
  int16_t endKey;           // answer: the key that ended the input (status 2)
  int16_t endSlot;          // answer: its function-key slot
  int16_t pointMode;        // mode word of every point input
  int16_t reserved;
  uint8_t extendedOptions;  // the options marked extended
  uint8_t emptyOptions;     // the boundary way offered on an empty contour
  int16_t restartKind;      // 0; 1 rectangle, 2 boundary: a new entry starts that way
};

struct TListPos { int16_t index; int16_t word; };
// File selection: name (a short string of capacity 255) receives the chosen
// file's name without folder and extension, fullName the full file name
// (keeping the extension when keepExtension is 1); the two caller flags are
// set by the caller and not read by the selection. The kernel's dialog-kind
// word (KernelGlobals->FileDialogKind: 1 open, 2 save, 3 open or name a
// new file) is set before.
struct TSelectFileArgRec {                                                 // 504
  void* name;
  int16_t filterMsg;   // message whose text is the filter (".pen", or "caption|patterns...")
  int16_t pathNumber;  // path-table entry of the start folder
  int16_t prompt;      // title message; 0 takes the input line's text
  uint8_t callerFlag1;
  uint8_t callerFlag2;
  void* fullName;
  uint8_t keepExtension;
  uint8_t status;      // out: 0 a file was chosen, 2 cancelled
  int16_t endKey;      // out: 349 when cancelled
  TListPos pos[2];
  int16_t filterIndex;  // in and out: the filter entry (1-based) shown first, then chosen
};
// The same with a start folder (folder, a short string of capacity 255,
// which receives the chosen file's folder) and a filter text that the
// caller gives.
struct TSelectFileExArgRec {                                               // 505
  void* name;
  void* folder;
  unsigned char filter[256];
  int16_t title;  // title message; 0 takes the input line's text
  uint8_t callerFlag1;
  uint8_t callerFlag2;
  void* fullName;  // the short string (capacity 255) that receives the full file name; may be nil
  uint8_t keepExtension;
  uint8_t status;   // out: 0 a file was chosen, 2 cancelled
  int16_t endKey;   // out: 349 when cancelled
  TListPos pos[2];
  int16_t filterIndex;  // in and out, as for 504
};
// Choosing an 8-character name from the files of folder that match
// extension: name is the editor's initial text and the chosen name,
// resultPath receives folder + name (+ extension when appendExtension).
struct TPickNameArgRec {                                                   // 588
  void* name;
  void* folder;
  unsigned char extension[256];
  int16_t prompt;           // prompt message; 0 takes the input line's text
  uint8_t showList;         // list the folder's names on the keys
  uint8_t strict;           // only a valid (non-empty) name is accepted
  int32_t resultPath;        // machine address of the path's string variable; 0 none
  uint8_t appendExtension;
  uint8_t resultKind;        // out: 0 a name was chosen, 2 another key
  int16_t resultKey;         // out: that key
};
struct TColorArgRec { int16_t* colour; int16_t prompt; };                 // 508
// Choosing from entries on the function keys: resultKind (set on return: 0
// chosen, 1 page changed, 2 another key), choice receives the chosen number
// or key, pageStart the entries before the page; prompt and the count of
// entries on the first page come from the caller.
struct TPickKeysArgRec {                                                   // 509
  int16_t resultKind;
  void* choice;
  void* pageStart;
  int16_t prompt;
  int16_t firstPageCount;
};
// 511: the box's corners (x and y used); project: the points are a 3D box
// seen through the working view.
struct TZoomArgRec { TVec3 p1; TVec3 p2; uint8_t project; };
struct TYesNoFlagArgRec { uint8_t answer; int16_t prompt; };              // 530
struct TYesNoArgRec { int16_t answer; };                                  // 531
// Opening the current drawing (532): out the result code and, on failure,
// its message; in the prototype's name.
struct TSelectDrawingArgRec { int16_t code; unsigned char text[256]; unsigned char* name; };  // 532
struct TScaleArgRec { int16_t* result; uint8_t cancel; };                 // 534: out: left with the exit key
struct TViewArgRec { int16_t view; };                                     // 537
struct TCmd545ArgRec { int16_t value; };                                  // 545
// 583: the path buffer (in the start path, out the chosen one), the prompt
// message (0 keeps the input line's text); out: 0 done or 2 ended by a key,
// and that key.
struct TPickFileArgRec { unsigned char* name; int16_t kind; uint8_t resultKind; int16_t key; };

#pragma pack(pop)

struct TByteArgRec;  // libstubs.h (374 takes one byte)
#pragma pack(push, 1)
// The records of the circle, arc and move commands' stubs.
struct TEntPtrArgRec { void* ent; uint8_t flag; };   // 362: the caller's entity record
struct TVectorArgRec { TVec3 v; };                   // 576, 577, 600, 601
#pragma pack(pop)

// Stubs of commands without an argument record: result := the number.
void CallCmd361(int16_t& result);
void CallCmd363(int16_t& result);
void CallCmd364(int16_t& result);
void CallCmd365(int16_t& result);
void CallCmd366(int16_t& result);
void CallCmd367(int16_t& result);
void CallCmd368(int16_t& result);
void CallCmd369(int16_t& result);
void CallCmd370(int16_t& result);
void CallCmd371(int16_t& result);
void CallCmd372(int16_t& result);
void CallCmd373(int16_t& result);
void CallCmd375(int16_t& result);
void CallCmd376(int16_t& result);
void CallCmd377(int16_t& result);
void CallCmd378(int16_t& result);
void CallCmd379(int16_t& result);
void CallCmd383(int16_t& result);
void CallCmd384(int16_t& result);
// Stubs that fill the caller's record and make it the pending record.
void CallCmd362(void* ent, uint8_t flag, TEntPtrArgRec& rec, int16_t& result);
void CallCmd374(uint8_t value, TByteArgRec& rec, int16_t& result);
void CallCmd576(const TVec3& v, TVectorArgRec& rec, int16_t& result);
void CallCmd577(const TVec3& v, TVectorArgRec& rec, int16_t& result);
void CallCmd600(const TVec3& v, TVectorArgRec& rec, int16_t& result);
void CallCmd601(const TVec3& v, TVectorArgRec& rec, int16_t& result);

// What every stub with an argument record does: result := command, and the
// record becomes the loop's pending argument record.
void CallWithRecord(int16_t command, void* rec, int16_t& result);

void WaitInput(uint8_t enterMode, TCmdInputRec& rec, int16_t& result);
void CallGetKey(TKeyArgRec& rec, int16_t& result);
void CallGetPoint(int16_t mode, TPointArgRec& rec, int16_t& result);
// Command 1037: result := 1037 with the record pending (the caller fills it).
void CallCmd1037(TArcInputArgRec& rec, int16_t& result);
void CallGetPointOpt(uint8_t options, int16_t mode, TPointArgRec& rec, int16_t& result);
void CallGetString(unsigned char* text, int16_t maxLen, TStringArgRec& rec, int16_t& result);
void CallGetIntegerKeys(int16_t prompt, int16_t* var, int16_t maxLen, uint8_t absolute, TIntegerKeysArgRec& rec,
                        int16_t& result);
void CallGlobalEscape(int16_t key, TEscapeArgRec& rec, int16_t& result);
void CallGetRealKeys(int16_t prompt, int16_t unused, float* var, uint8_t absolute, TRealKeysArgRec& rec,
                     int16_t& result);
void CallEditString(unsigned char* text, int16_t maxLen, TEditStringArgs& rec, int16_t& result);
void CallGetInteger(int16_t* var, int16_t maxLen, TIntegerArgRec& rec, int16_t& result);
void CallGetReal(float* var, int16_t maxLen, TRealArgRec& rec, int16_t& result);
void CallGetEntity(uint8_t option, TEntityArgRec& rec, int16_t& result);
void CallIdleDraw(uint8_t showPrompts, TIdleDrawArgRec& rec, int16_t& result);
void CallGetAngle(float* var, uint8_t relative, TAngleArgRec& rec, int16_t& result);
void CallGetAngleKeys(int16_t prompt, float* var, uint8_t relative, TAngleKeysArgRec& rec, int16_t& result);
void CallGetPointEx(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable, uint8_t* newContour,
                    uint8_t* closed, void* first, void* last, TContourArgRec& rec, int16_t& result);
void CallGetPointExKeysReturn(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable,
                              uint8_t* newContour, uint8_t* closed, void* first, void* last, TContourArgRec& rec,
                              int16_t& result);
void CallAskYesNoText(uint8_t* answer, TYesNoTextArgRec& rec, int16_t& result);
void CallGetPoint3(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable, uint8_t* newContour,
                   uint8_t* closed, void* first, void* last, TContourArgRec& rec, int16_t& result);
void CallDrawCommand19(int16_t& result);
void CallDrawCommand20(int16_t& result);
void CallGetScaledLength(int16_t prompt, float* var, uint8_t flag, TScaledLengthArgRec& rec, int16_t& result);
void CallSelectFile(void* name, int16_t filterMsg, int16_t pathNumber, int16_t prompt, void* fullName,
                    uint8_t keepExtension, uint8_t callerFlag1, uint8_t callerFlag2, TSelectFileArgRec& rec,
                    int16_t& result);
void CallSelectFileEx(void* name, void* folder, PCStr filter, int16_t title, void* fullName,
                      uint8_t keepExtension, uint8_t callerFlag1, uint8_t callerFlag2, TSelectFileExArgRec& rec,
                      int16_t& result);
void ResultIdle(int16_t& result);
void CallGetColor(int16_t prompt, int16_t* colour, TColorArgRec& rec, int16_t& result);
void CallPickFromKeys(void* choice, void* pageStart, int16_t prompt, int16_t firstPageCount, TPickKeysArgRec& rec,
                      int16_t& result);
void CallZoomWindow(const TVec3& p1, const TVec3& p2, TZoomArgRec& rec, int16_t& result);
// The label pair: 0 yes/no (459, 460), 1 (461, 462), 2 (620, 621); the caller
// shows its question as the prompt first.
void CallAskYesNoFlag(int16_t pair, TYesNoFlagArgRec& rec, int16_t& result);
// An alert (code 4), then the yes/no question (label pair 0) on a fresh record.
void CallAskYesNoAlert(TYesNoFlagArgRec& rec, int16_t& result);
void CallAskYesNo(TYesNoArgRec& rec, int16_t& result);
void CallSelectDrawing(unsigned char* name, TSelectDrawingArgRec& rec, int16_t& result);
void CallGetScale(int16_t* out, TScaleArgRec& rec, int16_t& result);
void CallGoToView(int16_t view, TViewArgRec& rec, int16_t& result);
void CallCommand545(int16_t value, TCmd545ArgRec& rec, int16_t& result);
void CallSaveDrawing(void* rec, int16_t& result);
void CallPickFile(unsigned char* name, int16_t kind, TPickFileArgRec& rec, int16_t& result);
void CallPickName(void* name, void* folder, PCStr extension, int16_t prompt, int32_t resultPath,
                  uint8_t appendExtension, uint8_t showList, uint8_t strict, TPickNameArgRec& rec,
                  int16_t& result);
void CallEditStringOrPoint(unsigned char* text, int16_t maxLen, TEditStringArgs& rec, int16_t& result);
// The length inputs (12, 13, 599) always hand a maximum length of 10.
void CallGetLength(float* var, TGetLengthArgs& rec, int16_t& result);
void CallGetLengthKeys(int16_t prompt, float* var, uint8_t flag, TGetLengthKeysArgs& rec, int16_t& result);
// The same with a prompt text of the caller's own (a short string that lives
// as long as the input, in the caller's state).
void CallGetLengthKeysText(const uint8_t* promptText, float* var, uint8_t flag, TGetLengthKeysArgs& rec,
                           int16_t& result);
void CallGetLengthOrPoint(int16_t prompt, float* var, uint8_t flag, TGetLengthKeysArgs& rec, int16_t& result);
