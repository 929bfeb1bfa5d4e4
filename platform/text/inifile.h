#pragma once
// Ini files as the program's ini-file class reads and writes them.
//
// Lines "[section]" open a section; lines "key=value" in a section are its
// keys. Sections and keys are matched without regard to case (ANSI); the
// first of two equal ones counts. Keys and values are trimmed of blanks and
// tabs; a value enclosed in a pair of single or double quotes loses them.
// There is no escaping. Comment lines (";" first), blank lines and any other
// lines are kept as they are when the file is rewritten; so is the spelling
// of existing keys and sections.
//
// Each read sees the file as it is on disk (it is read again when it changed).
// Each write changes the file at once, as the private-profile functions do:
// the whole file is written with CR LF line ends to a temporary file that is
// renamed over it, and only when the contents really changed. With
// autoFlush false the writes collect until UpdateFile() (or the destructor).
//
// Texts are bytes in the ANSI code page; the file name is a platform text.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class StringList;

class IniFile {
 public:
  explicit IniFile(std::string fileName, bool autoFlush = true);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  const std::string& FileName() const { return fileName_; }
  // Section names as given, blanks at their ends included, in lookups and
  // writes (files whose sections are fixed-width names, such as layer
  // names padded to 8 characters). Off by default: names are trimmed.
  void SetKeepSectionBlanks(bool on);

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def = {});
  // Decimal, or hexadecimal after "$" or "0x"; def for a missing value or
  // one that is not a 32-bit number.
  int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def);
  // A number: non-zero is true; def for a missing or unreadable value.
  bool ReadBool(const std::string& section, const std::string& key, bool def);

  // Writes key=value (the value as given, untrimmed). False when the section
  // or key is empty, holds a line break, a key holds "=" or begins with "["
  // or ";", a value holds a line break, or the file cannot be written.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInteger(const std::string& section, const std::string& key, int32_t value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);  // "1" / "0"

  // The keys of a section, in file order (each once).
  std::vector<std::string> ReadSection(const std::string& section);
  void ReadSection(const std::string& section, StringList* keys);
  // The names of all sections, in file order (each once).
  std::vector<std::string> ReadSections();
  void ReadSections(StringList* sections);
  // The lines "key=value" of a section (trimmed key and value).
  void ReadSectionValues(const std::string& section, StringList* lines);
  // Every key line of the first section of that name, in file order, keys
  // given twice included: (trimmed key, value as ReadString gives it).
  std::vector<std::pair<std::string, std::string>> ReadSectionLines(const std::string& section);

  bool SectionExists(const std::string& section);
  bool ValueExists(const std::string& section, const std::string& key);

  // Removes the section with all its lines; true when it is gone.
  bool EraseSection(const std::string& section);
  // Removes the key's line; true when it is gone.
  bool DeleteKey(const std::string& section, const std::string& key);

  // Writes collected changes (autoFlush false); true when nothing is pending
  // or the file was written.
  bool UpdateFile();

 private:
  struct Data;
  bool Load();
  bool Changed();
  std::string fileName_;
  bool autoFlush_;
  std::unique_ptr<Data> d_;
};

}  // namespace plat
