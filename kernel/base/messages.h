#pragma once
// The numbered message file and the message-text builder.
//
// The kernel holds no prompts, hints, errors or names as literals: it shows
// them by number from the message file "Velmar9.msg", loaded whole at
// start-up. Line 0's first character is the separator; line N is message N:
// columns 1-4 are not part of the text, the text runs from column 5 up to the
// character before the line's first separator (columns 5 to 84 when the line
// has none), and column 81 holds the mark: '*' warning, '!' stop. Texts are in
// the OEM code page, like every kernel text shown on the prompt and info lines.
//
// Fetching a message sets the info panel's icon from its mark (0 info,
// 1 warning, 2 stop) while an info panel is registered.
//
// The builder composes short strings: destination first, its capacity
// second, then the value; every append is cut at 255 and at the capacity.
// A negative message number N given to the builder stands for 5000 - N.

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

struct FileCtl;

// The fixed name of the message file, in the folder of PATHLANGUAGE.
constexpr const char* kMsgFileName = "Velmar9.msg";

// The info panel's icon, set by the main window while its info panel exists.
class TMsgInfoIcon {
 public:
  virtual ~TMsgInfoIcon() = default;
  virtual void SetIcon(int icon) = 0;  // 0 info, 1 warning, 2 stop
};
// The panel the messages report their marks to (nullptr: none). The caller
// keeps it alive.
void MsgSetInfoIcon(TMsgInfoIcon* panel);

// ---- Message file --------------------------------------------------------------
// Loads the file whole; true when it holds at least one line whose first
// character (the separator) exists. The separator goes to the kernel state
// record, which must exist. Any failure leaves no list behind.
bool MsgFileLoad(PCStr fileName);
bool MsgFileFree();  // true
bool MsgFileLoaded();
int MsgLineCount();  // lines of the loaded file, 0 without one

// The text of message n (empty without a file, for n < 0, n beyond the file
// or an empty line). With icon set, the info icon follows the message's mark.
void GetMsgLong(int n, bool icon, std::string& out);
// The text cut at 255 and at the capacity; sets the info icon.
void GetMsgText(int n, PStr dst, int cap);
void GetMsgText16(int16_t n, PStr dst, int cap);
void GetMsg(int n, PStr dst);  // capacity 255
// The same text (cut at 255, the info icon set) as a string.
std::string GetMsgString(int n);

// The text of record n of a fixed-record message file opened by the caller
// as a binary FileCtl file with record length L (FileCtlSetRecLen): bytes 3..
// L - 6 the text field (length byte first), ended by the separator within its
// first T characters (none: empty text); byte L - 4 the mark, which sets the
// icon '*' 2 (stop), '!' 1 (warning), else 0. Returns the file's status; a
// failed read leaves the destination empty and the icon untouched.
int16_t MsgReadRecord(FileCtl& f, int16_t n, PStr dst, int cap);

// ---- Message-text builder ----------------------------------------------------------
void MsgClear(PStr dst, int cap);
// dst := text of message n (n > 0), of 5000 - n (n < 0); empty for n = 0.
void MsgSet(PStr dst, int cap, int16_t n);
// Appends that text; nothing for n = 0.
void MsgAdd(PStr dst, int cap, int16_t n);
void MsgAddStr(PStr dst, int cap, std::string_view s);
// Appends the n characters of a fixed-width field without trailing blanks.
void MsgAddChars(PStr dst, int cap, const char* field, int n);
// Appends the character when the length is below the capacity.
void MsgAddChar(PStr dst, int cap, unsigned char c);
void MsgAddInt(PStr dst, int cap, int32_t v);      // LongIntToStr text
void MsgAddLongInt(PStr dst, int cap, int32_t v);  // the same
void MsgAddReal(PStr dst, int cap, float v);       // RealToStr text
// The Czech form of a word after a count: message one for 1, few for 2 to 4,
// many for 0 and 5 or more (negative counts by their size).
int16_t PluralMsg(int32_t count, int16_t one, int16_t few, int16_t many);
// Appends that form's text.
void MsgAddPlural(PStr dst, int cap, int32_t count, int16_t one, int16_t few, int16_t many);

// dst := the name of an entity kind (1..37; message 642 for any other kind);
// case mode 0 unchanged, 1 upper case, any other value lower case.
void EntTypeName(PStr dst, int cap, int16_t kind, int16_t caseMode);
void MsgAddEntTypeName(PStr dst, int cap, int16_t kind, int16_t caseMode);
// The message number of an entity kind's name.
int16_t EntTypeMsg(int16_t kind);
