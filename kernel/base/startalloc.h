#pragma once
// Long file names, playing sound files, and the kernel start steps that
// allocate working records.

#include <string>

// The on-disk name of the path's last component (found without regard to
// case); the path itself when nothing is found or it is a bare drive.
void LongFileName(const std::string& path, std::string& out);
// The absolute path with every component as it is spelled on disk, from the
// last up to the root; components that do not exist stay as written.
void LongPathName(const std::string& path, std::string& out);
// Plays the file asynchronously through the system's sound player; false
// when there is no player or no such file (as on a machine without sound).
bool PlaySoundFile(const std::string& name);

// Kernel start steps 6108..6112 (each false only when memory runs out).
bool KernStartStepTrue();   // 6108: nothing
bool KernStartAllocBlock();  // 6109: 510 bytes, KernelGlobals->StartBlock
bool KernStartAllocRecA();   // 6110: 74 bytes, KernRecA (zoom scales)
bool KernStartAllocRecB();   // 6111: 74 bytes, KernRecB (presets of command 7)
bool KernStartAllocRecC();   // 6112: 74 bytes, KernelGlobals->StartRecC
// Program end: frees what the steps allocated.
void KernStartFree();

constexpr int kKernStartBlockSize = 510;
constexpr int kKernStartRecSize = 74;
extern unsigned char* KernRecA;
extern unsigned char* KernRecB;
