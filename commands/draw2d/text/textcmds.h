#pragma once
// The text commands: text entry (250) with its fitted texts, justification
// and font table, the text position (253) and font file (251) sub-commands,
// the text file import (252) and export (258), leader arrows (254), text
// alignment (255) and the text parameter presets (256); and what they share
// to make, measure and place text entities in the current text settings.
//
// The double-line menu (390), the opening engine (391), the cut-out (392)
// and windows (393) and doors (394) in double lines are registered with
// them (dlinecmds.h).

#include <cstdint>

#include "kernel/base/cmdnumbers.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

#pragma pack(push, 1)
// Argument record of command 253, owned by the caller.
struct TTextPositionArgRec {
  int16_t textKind;  // the text kind whose style the style form edits (0 plain text)
  uint8_t result;    // 0 a point was given, 2 a key ended the input
  int16_t key;       // the key that ended it
  float x, y, z;     // the point (also the cursor point when a key ended it)
};
// Argument record of command 251: the caller's font name (at most 8 characters).
struct TFontFileArgRec {
  ShortStr<8>* fontName;
};
#pragma pack(pop)

// Call entries: 251 and 253 fill the caller's record (253's first word is
// the text kind) and make it the pending record; the others only make
// their command the next one. result := the command's number.
void CallCmd251(ShortStr<8>* fontName, TFontFileArgRec& rec, int16_t& result);
void CallCommand253(int16_t textKind, TTextPositionArgRec& rec, int16_t& result);
void CallCmd252(int16_t& result);
void CallCmd254(int16_t& result);
void CallCmd255(int16_t& result);
void CallCmd256(int16_t& result);
void CallCmd258(int16_t& result);

// The entity selection (503) on a fresh scan, preset so that a selection
// that answers nothing reads as Shift+F10.
struct TEntScan;
struct TSelectMsgArgRec;
void CallSelectOrExit(int16_t prompt, TEntScan& scan, TVec3* fence, TSelectMsgArgRec& rec, int16_t& result);

// The text export's question before it replaces an existing file, asked
// elsewhere (the 2D editor asks its host window): answered at once, true to
// replace. With it the export also leaves the function key bar as it is.
using TTextExportAskHook = bool (*)(PCStr question);
void TextExportAskHookSet(TTextExportAskHook hook);

// The undo label of placed texts.
constexpr int16_t kUndoLabelText = 3272;

// What the text commands need of the main window's text style form and
// text style bar; the user interface installs them. Without a form the
// style key answers "not available" (message 6997); without a bar nothing
// is shown.
struct TTextUiEntries {
  void (*styleDialog)(int16_t textKind) = nullptr;   // the text style form for a text kind
  void (*styleBarShow)(bool visible) = nullptr;      // the text style bar shown or hidden
  void (*styleBarDisable)(bool disabled) = nullptr;  // disabled while a line is typed
};
void SetTextUiEntries(const TTextUiEntries& entries);
const TTextUiEntries& TextUiEntries();

// Info line: size, angle, weight, slant and aspect of the current text settings.
void TextShowParams();
// A text entity of the text at a point, filled from the current text
// settings (leading and trailing blanks dropped), with the z base and
// height; false for a text that is empty or only blanks.
bool TextMakeEntity(TEntRec& e, PCStr text, const TVec3& at);
// Adds the text to the current layer with the current pen at the text's
// weight, draws it and notes it for undo; false when it could not be added.
bool TextAddEntity(TEntRec& e);
// The text's width along its base line in its vector font (TrueType texts
// too, by the widths of their font number).
float TextEntWidth(const TEntRec& e);
// The same measured in the TrueType face of the current font choice for a
// TrueType text.
float TextEntWidthAny(const TEntRec& e);
// The distance from one text line to the next at the current settings.
float TextLineDistance();
// Moves a point one text line on (down across the text angle).
void TextLineFeed(TVec3& p);
// True when the text holds no character other than blanks.
bool TextIsBlank(PCStr text);

// Registers the text commands and the double-line commands.
void RegisterTextAndDoubleLineCommands();
