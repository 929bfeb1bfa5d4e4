#pragma once
// The choice sub-commands on the function keys: a colour (508), a line
// type page by page (509), a yes/no question answered in a flag (530) and
// the question with a third answer on F1 (531).

#include <cstdint>

int16_t CmdPickColor(uint8_t mode, void* state, void* arg);     // 508
int16_t CmdPickLineType(uint8_t mode, void* state, void* arg);  // 509
int16_t CmdAskYesNoFlag(uint8_t mode, void* state, void* arg);  // 530
int16_t CmdAskYesNo(uint8_t mode, void* state, void* arg);      // 531

// The letter of an 8-character label: its first non-blank character, upper-cased; 0 for blanks.
unsigned char LabelLetter(const char label[8]);
// The yes and no slots from messages 1776 and 1777 (5 and 6 when not numbers).
void AnswerSlots(int16_t& yes, int16_t& no);
