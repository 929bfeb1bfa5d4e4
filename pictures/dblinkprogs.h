#pragma once
// Commands 1124 and 1128: the drawing linked to the key an outside program
// chooses. The quantity program (1124) and the description program (1128)
// are named by the station configuration (bare file names in their
// configured folders, never taken from a drawing), started with an argument
// vector whose last argument is the result file, and waited for with the
// break key polled; the result file is deleted before the start and read
// only after the end, so a stale one is never taken. The first line's text
// becomes the key of the drawing's link attribute.

#include <cstdint>
#include <string>

constexpr int16_t kCmdQuantityLink = 1124, kCmdDescProgLink = 1128;

enum : int16_t { kLinkProgRan = 0, kLinkProgFailed = 1, kLinkProgBroken = 2 };
// Starts folder/name with the arguments and the result file's path, waits
// (polling the break key: a break ends the program) and reads the result's
// first line into key. kLinkProgRan also when no key was found (key empty).
int16_t RunLinkProgram(const std::string& folder, const std::string& name, const std::string& params,
                       const std::string& resultFile, std::string& key);
// The key of a result line: the line when one of its first 16 characters is
// not blank, else empty.
std::string ResultLineKey(const std::string& line);

// The folder of a path-table entry without its trailing separator.
std::string LinkFolder(int pathEntry);
// The file part of a path without its extension.
std::string LinkFileStem(const std::string& path);

int16_t CmdQuantityLink(uint8_t mode, void* state, void* arg);
int16_t CmdDescProgLink(uint8_t mode, void* state, void* arg);
void RegisterDbLinkProgramCommands();
