#pragma once
// Layer files through the file dialog: 529 loads one into a new layer named
// after the file, 528 writes chosen layers to files; and the name checks
// they share.

#include <cstdint>
#include <string>

#include "shell/callstubs.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"

int16_t CmdLyrImport(uint8_t mode, void* state, void* arg);
int16_t CmdLyrExport(uint8_t mode, void* state, void* arg);

// An 8-character layer name: non-blank first, blanks only at the end, no
// control or non-ASCII characters and none of ? * : . \ / ".
bool LyrNameValid(const char name[8]);
// Another layer (not own) whose 8-character name equals the name, ignoring
// the case of a to z, or whose display name equals the long name when one
// is given; found is that layer.
bool LyrNameTaken(const char name[8], const std::string& longName, const TLglAddr& own, TLglAddr& found);
// A layer file's name (without folder): 1 to 80 characters of the allowed
// codes; false with the message number that says why.
bool FileNameCheck(const std::string& name, int16_t& message);

// The file dialog (kind 1 open, 2 save) in the layer-file folder with the
// name proposed; a cancel answers as the exit key. The path comes without
// extension.
int16_t AskLayerFile(int16_t kind, int16_t title, Str255& name, Str255& path, TSelectFileArgRec& rec);
// The dialog's path plus the layer-file extension.
std::string LayerFileOf(const Str255& path);
// A failed layer write (command 579's result code) on the info line with
// the file's name.
void ShowLayerSaveFailure(int16_t code, const std::string& file);

void RegisterLayerFileCommands();
