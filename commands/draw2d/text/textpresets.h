#pragma once
// The text parameter presets file (command 256, textpresets.cpp): its
// records and the file operations the command and its tests use.

#include <array>
#include <string>
#include <vector>

struct TTextPreset {
  std::string nameLine;                 // "*" and the name as written
  std::array<std::string, 9> values;    // lines 2..10 of the record
};

// The presets file (message 1697 in the folder of path entry 6).
std::string TextPresetFileName();
// The records of a file (lines outside records dropped); false when it
// cannot be read.
bool TextPresetsRead(const std::string& file, std::vector<TTextPreset>& out);
// The search name of a record: upper case, up to the first ",".
std::string TextPresetName(const TTextPreset& p);
// The index of the record of a name (any case), -1 when none.
int TextPresetFind(const std::vector<TTextPreset>& list, const std::string& name);
// Writes the records to the temporary file and renames it over the
// presets file; on a failure the old file is left as it was.
bool TextPresetsWrite(const std::string& file, const std::vector<TTextPreset>& list);
// A record of the current text settings under a name (upper-cased, 8 characters).
TTextPreset TextPresetFromSettings(const std::string& name);
// Loads a record into the current text settings.
void TextPresetApply(const TTextPreset& p);
