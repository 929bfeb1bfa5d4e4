#pragma once
// Reading typed lengths, and the length input sub-commands of the command
// loop: command 12 (a length typed in an edit line), 13 (a length composed
// with function keys from the preset length table) and 599 (both, and a
// cursor click also answers).
//
// The edit line shows plain numbers without unit marks in the drawing's unit
// format: feet, inches and fractions separated by "." and "/" (5.3.1/2),
// metric values as decimals in the format's unit (1.613, 161.29, 1.61.3).
// DisToStr writes such a text and StrToDis reads it back. Expressions (a
// leading "?" or "=") go to the evaluator in the metric formats.
//
// The sub-commands follow the command protocol: (mode, state record,
// argument record) -> 16-bit result, mode 0 enter, 1 leave, 2 step, 3 query
// of the state size (answered in KernelGlobals->CmdStateSize). They return
// the number of the sub-command they want pushed next (8 or 1104 for the
// line editor, 12 for the length input), or 0 when they are done.

#include <cstdint>

#include "kernel/base/shortstr.h"

// Reads a typed length in the drawing's unit format; value is in internal
// units. True when the text was valid; value is computed even when it was
// not. "INCH" reads as 32; an empty text leaves value unchanged.
bool StrToDis(PCStr text, double& value);
// The edit-line text of a length (32 units as "INCH").
void DisToStr(PStr out, double value, int cap = 255);
// Internal units per displayed unit of the current format (per foot, inch,
// metre, centimetre or millimetre).
double DisplayUnitFactor();
// The preset lengths as labels of function keys 1..count.
void FnKeyLengthLabels();

// ---- Records of the sub-commands ---------------------------------------------
// The records live in the callers' state records, which the command loop's
// frames align to 4 bytes only: they are packed to 4 accordingly.
#pragma pack(push, 4)

// Argument record of the line editors (sub-commands 8 and 1104), filled by
// the caller before the editor runs and by the editor when it ends.
struct TEditStringArgs {
  PStr text = nullptr;      // the text to edit (capacity 132)
  int16_t maxLen = 0;       // longest text the user may type
  uint8_t endedByKey = 0;   // out: ended by a key other than Enter
  int16_t key = 0;          // out: that key
  uint8_t pointFlag = 0;    // out (1104): a cursor click answered
  float x = 0, y = 0, z = 0;  // out (1104): the clicked point
  uint8_t masked = 0;       // in (8): a password, shown as "*"
};

// Argument record of command 12.
struct TGetLengthArgs {
  float* target = nullptr;  // the length, read and written
  int16_t maxLen = 0;       // longest text accepted
  uint8_t endedByKey = 0;   // out
  int16_t endKey = 0;       // out
};

// Argument record of commands 13 and 599.
struct TGetLengthKeysArgs {
  float* target = nullptr;  // the length, read and written
  int16_t promptMsg = 0;    // prompt message; 0 takes the input panel's text
  int16_t maxLen = 0;       // longest text accepted
  uint8_t absolute = 0;     // store the absolute value
  int16_t endKey = 0;       // out: the key that ended the input
  uint8_t pointFlag = 0;    // out (599): a cursor click answered
  float x = 0, y = 0, z = 0;  // out (599): the clicked point
  const uint8_t* promptText = nullptr;  // command 13: the caller's own prompt (short string) instead of promptMsg
};

#pragma pack(pop)

// State sizes answered in mode 3.
constexpr int16_t kGetLengthStateSize = 408;
constexpr int16_t kGetLengthKeysStateSize = 288;
constexpr int16_t kGetLengthOrPointStateSize = 688;

// ---- What the length input needs of the command loop and the main window -----
class TLengthInputHost {
 public:
  virtual ~TLengthInputHost() = default;
  // Call stubs: hand the record to the next sub-command and give its number
  // (8 the line editor, 1104 the editor that also takes a click, 12 the
  // length input). The record lives in the caller's state until it is
  // stepped again.
  virtual int16_t CallEditString(TEditStringArgs& args) = 0;
  virtual int16_t CallEditStringOrPoint(TEditStringArgs& args) = 0;
  virtual int16_t CallGetLength(TGetLengthArgs& args) = 0;
  // The info panel, the input panel and the function-key bar.
  virtual void ShowInfoText(PCStr text) = 0;
  virtual void ShowPromptText(PCStr text) = 0;
  virtual void ClearFunctionKeys() = 0;
  virtual void SetFunctionKeyLabel(int slot, const char* label8) = 0;
  virtual void SetToggleKeyMsg(int slot, int16_t msg, bool on) = 0;
  virtual void SetFunctionKeyMsg(int slot, int16_t msg, bool show) = 0;
  virtual void SetExitKey() = 0;
};

// The host the measures, the expressions and the sub-commands use (nullptr:
// none; nothing is shown and no sub-command can be pushed). The caller keeps
// it alive.
void SetLengthInputHost(TLengthInputHost* host);
TLengthInputHost* LengthInputHost();
// Message n on the info line (nothing without a host).
void LengthInfoMsg(int16_t n);

// ---- The sub-commands ---------------------------------------------------------
int16_t GetLengthCmd(int16_t mode, void* state, void* args);         // command 12
int16_t GetLengthKeysCmd(int16_t mode, void* state, void* args);     // command 13
int16_t GetLengthOrPointCmd(int16_t mode, void* state, void* args);  // command 599
