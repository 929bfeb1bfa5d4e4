#pragma once
// 583: a folder chosen on the function keys (subfolders fifteen to a page,
// the root, the home folder and the folder above), or typed; a typed folder
// that does not exist is made after a question.

#include <cstdint>
#include <string>

int16_t PickDirCmd(uint8_t mode, void* state, void* arg);
// A path the user may make: 20 empty, 10 a character other than letters,
// digits, "-", "_", "." and "/", 0 good.
int16_t CheckPathName(const std::string& path);
// CheckPathName, then the folder made: 0 made, 5 it exists, 3 it could not be
// made, or the name's code.
int16_t MakeDirChecked(const std::string& path);
void RegisterPickDirCommand();
