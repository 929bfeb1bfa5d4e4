// Parameter files (see paramfile.h).
#include "commands/building/catalogue/paramfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "commands/building/catalogue/btlitem.h"
#include "platform/text/inifile.h"
#include "platform/text/numtext.h"

namespace catalogue {

// Passes typed reads and writes on to one owned ini object. A value that cannot be stored raises
// nothing at once: failed_ remembers it and Commit reports it together with a failed file write.
// Numbers leave through ParamNumberText and WriteString and come back through ReadFloat.
ParamFile::ParamFile(const std::string& path) : path_(path), ini_(new plat::IniFile(path, false)) {}

ParamFile::~ParamFile() { delete ini_; }

std::string ParamFile::ReadString(const std::string& s, const std::string& k, const std::string& def) {
  return ini_->ReadString(s, k, def);
}

bool ParamFile::ReadBool(const std::string& s, const std::string& k, bool def) {
  return ini_->ReadBool(s, k, def);
}

int ParamFile::ReadInteger(const std::string& s, const std::string& k, int def) {
  return ini_->ReadInteger(s, k, def);
}

// "12,5" with blanks around it becomes "12.5" and reads as 12.5; "12.5 mm" gives def, because the
// whole trimmed text must be the number.
double ParamFile::ReadFloat(const std::string& s, const std::string& k, double def) {
  std::string t = ini_->ReadString(s, k, "");
  for (char& c : t)
    if (c == ',') c = '.';
  size_t a = 0, b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t')) --b;
  t = t.substr(a, b - a);
  if (t.empty()) return def;
  char* end = nullptr;
  const double v = plat::NumStrtod(t.c_str(), &end);
  if (end == t.c_str() || *end != 0 || !std::isfinite(v)) return def;
  return v;
}

bool ParamFile::ValueExists(const std::string& s, const std::string& k) { return ini_->ValueExists(s, k); }
bool ParamFile::SectionExists(const std::string& s) { return ini_->SectionExists(s); }

void ParamFile::WriteString(const std::string& s, const std::string& k, const std::string& v) {
  if (!ini_->WriteString(s, k, v)) failed_ = true;
}
void ParamFile::WriteBool(const std::string& s, const std::string& k, bool v) {
  if (!ini_->WriteBool(s, k, v)) failed_ = true;
}
void ParamFile::WriteInteger(const std::string& s, const std::string& k, int v) {
  if (!ini_->WriteInteger(s, k, v)) failed_ = true;
}
void ParamFile::WriteFloat(const std::string& s, const std::string& k, double v) {
  WriteString(s, k, ParamNumberText(v));
}
void ParamFile::EraseSection(const std::string& s) { ini_->EraseSection(s); }
void ParamFile::DeleteKey(const std::string& s, const std::string& k) { ini_->DeleteKey(s, k); }

void ParamFile::Commit() {
  // UpdateFile stands first, so it runs even when one of the values could not be stored.
  const bool ok = ini_->UpdateFile() && !failed_;
  // Cleared before the throw, so a later Commit is judged by its own writes.
  failed_ = false;
  if (!ok) throw EBtlItem("Soubor \"" + path_ + "\" nelze zapsat.");
}

std::string ParamNumberText(double v) {
  // Infinity or NaN is written as 0, as ReadFloat would refuse it.
  if (!std::isfinite(v)) v = 0;
  return plat::NumGeneral(v, 6);
}

}  // namespace catalogue
