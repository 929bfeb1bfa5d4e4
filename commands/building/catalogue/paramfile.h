#pragma once
// Parameter files and the working configuration: ini files of the catalogue.
//
// Booleans are written as 1 and 0, numbers with "." as the decimal separator
// (a "," is read too). Writes collect until Commit, which writes the file
// through a temporary file renamed over it and raises EBtlItem when that
// fails. Texts are ANSI.

#include <string>

namespace plat {
class IniFile;
}

namespace catalogue {

class ParamFile {
 public:
  explicit ParamFile(const std::string& path);
  ~ParamFile();
  ParamFile(const ParamFile&) = delete;
  ParamFile& operator=(const ParamFile&) = delete;

  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def = {});
  bool ReadBool(const std::string& section, const std::string& key, bool def);
  int ReadInteger(const std::string& section, const std::string& key, int def);
  // def when the key is missing or not a number.
  double ReadFloat(const std::string& section, const std::string& key, double def);
  bool ValueExists(const std::string& section, const std::string& key);
  bool SectionExists(const std::string& section);

  void WriteString(const std::string& section, const std::string& key, const std::string& v);
  void WriteBool(const std::string& section, const std::string& key, bool v);
  void WriteInteger(const std::string& section, const std::string& key, int v);
  void WriteFloat(const std::string& section, const std::string& key, double v);
  void EraseSection(const std::string& section);
  void DeleteKey(const std::string& section, const std::string& key);

  // Writes the collected changes; raises EBtlItem when the file cannot be
  // written or a value could not be stored.
  void Commit();

 private:
  std::string path_;
  plat::IniFile* ini_;
  bool failed_ = false;
};

// A number as a parameter file writes it: shortest form, "." separator.
std::string ParamNumberText(double v);

}  // namespace catalogue
