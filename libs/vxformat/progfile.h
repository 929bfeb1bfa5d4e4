#pragma once
// Compiled macro program files (".VXX"): a whole number of 4,096-byte pages,
// each the drawing database's 32-byte page header and 4,064 bytes of machine
// memory. Machine address A lies at file offset
// (A div 4064) * 4096 + 32 + (A mod 4064).
//
//   machine address  width  field
//   0                2      reserved word
//   2                2      reserved word
//   4                4      entry address (the first instruction)
//   8                4      stack base (where the value stack starts)
//   12               -      code and static data

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kProgPageData = 4064;     // machine bytes per page
constexpr int32_t kProgHeaderEntry = 4;     // int32: entry address
constexpr int32_t kProgHeaderStackBase = 8; // int32: stack base
constexpr int32_t kProgHeaderSize = 12;     // code begins here

// The file bytes of a memory image: its pages (at least minPages), each
// with a fresh page header; the header words of the image are taken as
// they stand.
std::string ProgramFileFromImage(const std::vector<uint8_t>& image, int minPages = 1);
