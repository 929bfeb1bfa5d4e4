// The input sub-commands' call stubs (callstubs.h): each fills its argument
// record, makes it the loop's pending record and answers the sub-command's number.
#include "shell/callstubs.h"

#include <cstring>

#include "shell/cmdloop.h"
#include "shell/libstubs.h"
#include "kernel/base/globals.h"
#include "kernel/base/keys.h"

// Hands a sub-command request to the command loop without running anything: the number goes into
// the caller's result variable and the record's address into the loop's one pending slot. Only the
// address is stored, so the record must stay alive after the caller returns, and fields may be
// filled before or after this call. A second stub called before the loop takes over replaces both
// number and record. Fields that a stub does not set keep their former values, which matters when
// a state record is reused. Stubs that take only a result variable leave the pending slot as it
// was.
void CallWithRecord(int16_t command, void* rec, int16_t& result) {
  result = command;
  CmdLoop().pending = rec;
}

namespace {

void Call(int16_t command, void* rec, int16_t& result) { CallWithRecord(command, rec, result); }

// Falls back to mode 1 while the kernel's globals do not exist yet.
uint8_t PointDefault() { return KernelGlobals ? KernelGlobals->PointInputDefault : 1; }

// Common body of the contour stubs for 16 and 18. The one options byte sets both extendedOptions
// and emptyOptions, so a caller that wants them to differ, or wants a restartKind other than 0,
// must change the record after the stub. The answer fields status, endKey and endSlot are not
// cleared here.
void Contour(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable, uint8_t* newContour,
             uint8_t* closed, void* first, void* last, TContourArgRec& rec, int16_t& result, int16_t command,
             uint8_t passKeysOn, uint8_t options) {
  Call(command, &rec, result);
  rec.prompt = prompt;
  rec.draw = draw;
  rec.closable = closable;
  rec.newContour = newContour;
  rec.closed = closed;
  rec.first = first;
  rec.last = last;
  rec.passKeysOn = passKeysOn;
  rec.pointMode = pointMode;
  rec.reserved = 0;
  rec.extendedOptions = options;
  rec.emptyOptions = options;
  rec.restartKind = 0;
}

// Copies a length-prefixed string: src[0] is the text length, so ".pen" takes 4 + 1 = 5 bytes. The
// longest text, 255, takes 256 bytes, exactly the size of the filter and extension fields. A null
// source gives the empty string; bytes behind the copied text are left as they were.
void CopyShort(unsigned char* dst, PCStr src) {
  if (!src) {
    dst[0] = 0;
    return;
  }
  std::memcpy(dst, src, size_t(src[0]) + 1);
}

}  // namespace

// Uses the loop's wait code in place of a sub-command number, but passes its record the same way.
void WaitInput(uint8_t enterMode, TCmdInputRec& rec, int16_t& result) {
  Call(kResultWait, &rec, result);
  rec.enterMode = enterMode;
}

void CallGetKey(TKeyArgRec& rec, int16_t& result) { Call(2, &rec, result); }

void CallCmd1037(TArcInputArgRec& rec, int16_t& result) { Call(1037, &rec, result); }

// The plain form of the point input, with the options byte 0.
void CallGetPoint(int16_t mode, TPointArgRec& rec, int16_t& result) { CallGetPointOpt(0, mode, rec, result); }

void CallGetPointOpt(uint8_t options, int16_t mode, TPointArgRec& rec, int16_t& result) {
  Call(3, &rec, result);
  rec.flag = 0;
  // Read at the time of the call, so a later change of the global default does not reach a record
  // already filled.
  rec.defaultMode = PointDefault();
  rec.mode = mode;
  rec.options = options;
}

void CallGetString(unsigned char* text, int16_t maxLen, TStringArgRec& rec, int16_t& result) {
  Call(4, &rec, result);
  rec.text = text;
  rec.maxLen = maxLen;
}

// The prompt comes first in the arguments but third in the record, and both prompt and maxLen are
// int16_t, so a swap would compile unnoticed.
void CallGetIntegerKeys(int16_t prompt, int16_t* var, int16_t maxLen, uint8_t absolute, TIntegerKeysArgRec& rec,
                        int16_t& result) {
  Call(5, &rec, result);
  rec.var = var;
  rec.maxLen = maxLen;
  rec.prompt = prompt;
  rec.absolute = absolute;
}

void CallGlobalEscape(int16_t key, TEscapeArgRec& rec, int16_t& result) {
  Call(6, &rec, result);
  rec.key = key;
}

// Takes no maximum length, unlike the integer form; the word in that place is only stored.
void CallGetRealKeys(int16_t prompt, int16_t unused, float* var, uint8_t absolute, TRealKeysArgRec& rec,
                     int16_t& result) {
  Call(7, &rec, result);
  rec.var = var;
  rec.unused = unused;
  rec.prompt = prompt;
  rec.absolute = absolute;
}

void CallEditString(unsigned char* text, int16_t maxLen, TEditStringArgs& rec, int16_t& result) {
  Call(8, &rec, result);
  rec.text = text;
  rec.maxLen = maxLen;
}

void CallGetInteger(int16_t* var, int16_t maxLen, TIntegerArgRec& rec, int16_t& result) {
  Call(9, &rec, result);
  rec.var = var;
  rec.maxLen = maxLen;
}

void CallGetReal(float* var, int16_t maxLen, TRealArgRec& rec, int16_t& result) {
  Call(10, &rec, result);
  rec.var = var;
  rec.maxLen = maxLen;
}

void CallGetEntity(uint8_t option, TEntityArgRec& rec, int16_t& result) {
  Call(11, &rec, result);
  rec.option = option;
}

// Answers the same number, 11, as CallGetEntity.
void CallIdleDraw(uint8_t showPrompts, TIdleDrawArgRec& rec, int16_t& result) {
  CallGetEntity(showPrompts, rec.ent, result);
  // Points the slot at the whole record instead of its first part. Both have the same address,
  // since ent is the first field; key follows directly behind the one option byte because the
  // record is packed.
  CmdLoop().pending = &rec;
}

// The maximum length is fixed at 10; result, key and the point fields are not preset.
void CallGetAngle(float* var, uint8_t relative, TAngleArgRec& rec, int16_t& result) {
  Call(14, &rec, result);
  rec.var = var;
  rec.maxLen = 10;
  rec.relative = relative;
}

void CallGetAngleKeys(int16_t prompt, float* var, uint8_t relative, TAngleKeysArgRec& rec, int16_t& result) {
  Call(15, &rec, result);
  rec.var = var;
  rec.prompt = prompt;
  rec.relative = relative;
  // A click does not end this input unless the caller sets the byte after the stub has run.
  rec.allowPoint = 0;
}

// Passes on the keys that the input does not take (passKeysOn 1), with both option bytes 0.
void CallGetPointEx(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable, uint8_t* newContour,
                    uint8_t* closed, void* first, void* last, TContourArgRec& rec, int16_t& result) {
  Contour(prompt, pointMode, draw, closable, newContour, closed, first, last, rec, result, 16, 1, 0);
}

// Also number 16; it differs from CallGetPointEx only in passKeysOn 0, which keeps untaken keys
// from the global keys.
void CallGetPointExKeysReturn(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable,
                              uint8_t* newContour, uint8_t* closed, void* first, void* last, TContourArgRec& rec,
                              int16_t& result) {
  Contour(prompt, pointMode, draw, closable, newContour, closed, first, last, rec, result, 16, 0, 0);
}

void CallAskYesNoText(uint8_t* answer, TYesNoTextArgRec& rec, int16_t& result) {
  Call(17, &rec, result);
  rec.answer = answer;
}

// Number 18 on the same record type, with passKeysOn 1 and both option bytes 1.
void CallGetPoint3(int16_t prompt, int16_t pointMode, uint8_t draw, uint8_t closable, uint8_t* newContour,
                   uint8_t* closed, void* first, void* last, TContourArgRec& rec, int16_t& result) {
  Contour(prompt, pointMode, draw, closable, newContour, closed, first, last, rec, result, 18, 1, 1);
}

void CallDrawCommand19(int16_t& result) { result = 19; }
void CallDrawCommand20(int16_t& result) { result = 20; }

void CallGetScaledLength(int16_t prompt, float* var, uint8_t flag, TScaledLengthArgRec& rec, int16_t& result) {
  Call(257, &rec, result);
  rec.var = var;
  rec.prompt = prompt;
  rec.flag = flag;
}

// The name and fullName buffers are kept as pointers and must outlive the selection. filterIndex
// is not set here, so the caller has to give it a value.
void CallSelectFile(void* name, int16_t filterMsg, int16_t pathNumber, int16_t prompt, void* fullName,
                    uint8_t keepExtension, uint8_t callerFlag1, uint8_t callerFlag2, TSelectFileArgRec& rec,
                    int16_t& result) {
  Call(504, &rec, result);
  rec.name = name;
  rec.filterMsg = filterMsg;
  rec.pathNumber = pathNumber;
  rec.prompt = prompt;
  rec.callerFlag1 = callerFlag1;
  rec.callerFlag2 = callerFlag2;
  rec.fullName = fullName;
  rec.keepExtension = keepExtension;
  // Cancelled until the selection says otherwise.
  rec.status = 2;
  rec.endKey = 349;
  // Both list positions start at index -1, so none left from an earlier use of the record remains.
  rec.pos[0] = rec.pos[1] = TListPos{-1, 0};
}

// The filter text is copied into the record, so the caller's string may go away after the call;
// name, folder and fullName stay pointers to the caller's buffers.
void CallSelectFileEx(void* name, void* folder, PCStr filter, int16_t title, void* fullName,
                      uint8_t keepExtension, uint8_t callerFlag1, uint8_t callerFlag2, TSelectFileExArgRec& rec,
                      int16_t& result) {
  Call(505, &rec, result);
  rec.name = name;
  rec.folder = folder;
  CopyShort(rec.filter, filter);
  rec.title = title;
  rec.callerFlag1 = callerFlag1;
  rec.callerFlag2 = callerFlag2;
  rec.fullName = fullName;
  rec.keepExtension = keepExtension;
  // Cancelled until the selection says otherwise.
  rec.status = 2;
  rec.endKey = 349;
  rec.pos[0] = rec.pos[1] = TListPos{-1, 0};
}

// Leaves the pending slot alone.
void ResultIdle(int16_t& result) { result = kResultIdle; }

void CallGetColor(int16_t prompt, int16_t* colour, TColorArgRec& rec, int16_t& result) {
  Call(508, &rec, result);
  rec.colour = colour;
  rec.prompt = prompt;
}

void CallPickFromKeys(void* choice, void* pageStart, int16_t prompt, int16_t firstPageCount, TPickKeysArgRec& rec,
                      int16_t& result) {
  Call(509, &rec, result);
  rec.choice = choice;
  rec.pageStart = pageStart;
  rec.prompt = prompt;
  rec.firstPageCount = firstPageCount;
}

// Copies both corners, so temporaries may be passed. The project byte is not written and must be
// set by the caller.
void CallZoomWindow(const TVec3& p1, const TVec3& p2, TZoomArgRec& rec, int16_t& result) {
  Call(511, &rec, result);
  rec.p1 = p1;
  rec.p2 = p2;
}

// The label pair travels in the record's prompt field.
void CallAskYesNoFlag(int16_t pair, TYesNoFlagArgRec& rec, int16_t& result) {
  Call(530, &rec, result);
  rec.prompt = pair;
}

void CallAskYesNoAlert(TYesNoFlagArgRec& rec, int16_t& result) {
  SignalAlert(4);
  // CallAskYesNoFlag does not touch answer, so the reset is what removes the answer of an earlier
  // question.
  rec = TYesNoFlagArgRec{};
  CallAskYesNoFlag(0, rec, result);
}

void CallAskYesNo(TYesNoArgRec& rec, int16_t& result) { Call(531, &rec, result); }

void CallSelectDrawing(unsigned char* name, TSelectDrawingArgRec& rec, int16_t& result) {
  Call(532, &rec, result);
  rec.name = name;
}

// Two results meet here: out is where the scale goes and is stored in the record, while result
// receives the number 534.
void CallGetScale(int16_t* out, TScaleArgRec& rec, int16_t& result) {
  Call(534, &rec, result);
  rec.result = out;
}

void CallGoToView(int16_t view, TViewArgRec& rec, int16_t& result) {
  Call(537, &rec, result);
  rec.view = view;
}

void CallCommand545(int16_t value, TCmd545ArgRec& rec, int16_t& result) {
  Call(545, &rec, result);
  rec.value = value;
}

// The record is untyped, so the compiler cannot check that the caller passes the layout that 575
// expects.
void CallSaveDrawing(void* rec, int16_t& result) { Call(575, rec, result); }

void CallPickFile(unsigned char* name, int16_t kind, TPickFileArgRec& rec, int16_t& result) {
  Call(583, &rec, result);
  rec.name = name;
  rec.kind = kind;
  // Preset to 0, the value for done, whereas the file selection stubs preset 2 for cancelled.
  rec.resultKind = 0;
  rec.key = 0;
}

// The extension is copied, name and folder are kept as pointers, and resultPath is a 32-bit
// number, not a pointer. resultKind and resultKey are left unset.
void CallPickName(void* name, void* folder, PCStr extension, int16_t prompt, int32_t resultPath,
                  uint8_t appendExtension, uint8_t showList, uint8_t strict, TPickNameArgRec& rec,
                  int16_t& result) {
  Call(588, &rec, result);
  rec.name = name;
  rec.folder = folder;
  CopyShort(rec.extension, extension);
  rec.prompt = prompt;
  rec.showList = showList;
  rec.strict = strict;
  rec.resultPath = resultPath;
  rec.appendExtension = appendExtension;
}

// Shares its record type with CallEditString; only the number, 1104 instead of 8, tells the two
// apart.
void CallEditStringOrPoint(unsigned char* text, int16_t maxLen, TEditStringArgs& rec, int16_t& result) {
  Call(1104, &rec, result);
  rec.text = text;
  rec.maxLen = maxLen;
}

void CallGetLength(float* var, TGetLengthArgs& rec, int16_t& result) {
  Call(12, &rec, result);
  rec.target = var;
  rec.maxLen = 10;
}

namespace {
void LengthKeys(int16_t command, int16_t prompt, float* var, uint8_t flag, TGetLengthKeysArgs& rec,
                int16_t& result) {
  Call(command, &rec, result);
  rec.target = var;
  rec.promptMsg = prompt;
  rec.maxLen = 10;
  rec.absolute = flag;
  // Cleared because the record may last have served CallGetLengthKeysText, whose text pointer
  // would otherwise remain.
  rec.promptText = nullptr;
}
}  // namespace

void CallGetLengthKeys(int16_t prompt, float* var, uint8_t flag, TGetLengthKeysArgs& rec, int16_t& result) {
  LengthKeys(13, prompt, var, flag, rec, result);
}

void CallGetLengthKeysText(const uint8_t* promptText, float* var, uint8_t flag, TGetLengthKeysArgs& rec,
                           int16_t& result) {
  LengthKeys(13, 0, var, flag, rec, result);
  // Must follow LengthKeys, which clears this field; the message number is passed as 0.
  rec.promptText = promptText;
}

void CallGetLengthOrPoint(int16_t prompt, float* var, uint8_t flag, TGetLengthKeysArgs& rec, int16_t& result) {
  LengthKeys(599, prompt, var, flag, rec, result);
}

// ---- The circle, arc and move commands' stubs ----

void CallCmd361(int16_t& result) { result = 361; }
void CallCmd363(int16_t& result) { result = 363; }
void CallCmd364(int16_t& result) { result = 364; }
void CallCmd365(int16_t& result) { result = 365; }
void CallCmd366(int16_t& result) { result = 366; }
void CallCmd367(int16_t& result) { result = 367; }
void CallCmd368(int16_t& result) { result = 368; }
void CallCmd369(int16_t& result) { result = 369; }
void CallCmd370(int16_t& result) { result = 370; }
void CallCmd371(int16_t& result) { result = 371; }
void CallCmd372(int16_t& result) { result = 372; }
void CallCmd373(int16_t& result) { result = 373; }
void CallCmd375(int16_t& result) { result = 375; }
void CallCmd376(int16_t& result) { result = 376; }
void CallCmd377(int16_t& result) { result = 377; }
void CallCmd378(int16_t& result) { result = 378; }
void CallCmd379(int16_t& result) { result = 379; }
void CallCmd383(int16_t& result) { result = 383; }
void CallCmd384(int16_t& result) { result = 384; }

// Fills the record before making it pending; either order works, as only the address is handed
// over.
void CallCmd362(void* ent, uint8_t flag, TEntPtrArgRec& rec, int16_t& result) {
  rec.ent = ent;
  rec.flag = flag;
  Call(362, &rec, result);
}

void CallCmd374(uint8_t value, TByteArgRec& rec, int16_t& result) {
  rec.value = value;
  Call(374, &rec, result);
}

namespace {
// Copies the vector into the record, so v need not outlive the call.
void CallVector(int16_t command, const TVec3& v, TVectorArgRec& rec, int16_t& result) {
  rec.v = v;
  Call(command, &rec, result);
}
}  // namespace

// This and the next three stubs differ only in the number they answer.
void CallCmd576(const TVec3& v, TVectorArgRec& rec, int16_t& result) { CallVector(576, v, rec, result); }
void CallCmd577(const TVec3& v, TVectorArgRec& rec, int16_t& result) { CallVector(577, v, rec, result); }
void CallCmd600(const TVec3& v, TVectorArgRec& rec, int16_t& result) { CallVector(600, v, rec, result); }
void CallCmd601(const TVec3& v, TVectorArgRec& rec, int16_t& result) { CallVector(601, v, rec, result); }
