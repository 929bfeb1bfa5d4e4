// Call stubs of the text sub-commands.
#include "commands/edit2d/textstubs.h"

#include "app/shell/callstubs.h"
#include "app/shell/dbstubs.h"

// Passes a fixed sub-command number and the caller's result to a shared call helper. The two stubs
// with a record hand over its address and fill in its input field afterwards, so the caller's
// record has to outlive the stub.
void CallCommand253(int16_t mode, TTextPosArgRec& rec, int16_t& result) {
  CallWithRecord(253, &rec, result);
  rec.mode = mode;
}

void CallCmd251(unsigned char* font, TFontNameArgRec& rec, int16_t& result) {
  CallWithRecord(251, &rec, result);
  rec.font = font;
}

void CallCmd252(int16_t& result) { CallCmd(252, result); }
void CallCmd254(int16_t& result) { CallCmd(254, result); }
void CallCmd255(int16_t& result) { CallCmd(255, result); }
void CallCmd256(int16_t& result) { CallCmd(256, result); }
void CallCmd258(int16_t& result) { CallCmd(258, result); }
