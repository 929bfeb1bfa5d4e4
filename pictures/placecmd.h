#pragma once
// Command 1082, the picture placement menu: pictures shown or not, a
// picture file loaded into a free slot and placed with one click, a slot
// emptied, a placed picture moved.

#include <cstdint>

constexpr int16_t kCmdPicturePlace = 1082;

int16_t CmdPicturePlace(uint8_t mode, void* state, void* arg);
void RegisterPictureCommands();
// Message n as the prompt of a picture command (the key bar keeps it).
void PictureCommandPrompt(int16_t n);
