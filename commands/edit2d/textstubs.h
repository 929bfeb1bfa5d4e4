#pragma once
// Call stubs of the text sub-commands: the text position (253), the vector
// font file choice (251) and the commands of the text command's menu (252,
// 254, 255, 256, 258). A stub sets the caller's result to the number and,
// where the sub-command takes an argument, fills the caller's record and
// makes it the pending argument record.

#include <cstdint>

#pragma pack(push, 1)
// Command 253: the mode word in, the answer out (0 a point, 2 a key).
struct TTextPosArgRec {
  int16_t mode;
  uint8_t answer;
  int16_t key;
  float x, y, z;
};
// Command 251: the caller's font name (short string of 8 characters).
struct TFontNameArgRec {
  unsigned char* font;
};
#pragma pack(pop)

void CallCommand253(int16_t mode, TTextPosArgRec& rec, int16_t& result);
void CallCmd251(unsigned char* font, TFontNameArgRec& rec, int16_t& result);
void CallCmd252(int16_t& result);
void CallCmd254(int16_t& result);
void CallCmd255(int16_t& result);
void CallCmd256(int16_t& result);
void CallCmd258(int16_t& result);
