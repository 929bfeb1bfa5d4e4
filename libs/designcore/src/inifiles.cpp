// Ini files over the platform's ini files. Writes collect in memory and are
// written once at mini_close: a new file renamed over the old one.
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

#include "libs/designcore/include/designcore.h"
#include "libs/designcore/src/numtext.h"
#include "libs/designcore/src/paths.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"

// Ini files are read and changed through a DcIni handle that owns one plat::IniFile. The readers
// go through Lookup, which tells a missing section from a missing key; the number readers add
// ReadNumber on top. The writers turn values into text and change only the copy in memory.
// mini_close must therefore end every use: it writes the file, frees the handle and reports a
// failure.
struct DcIni {
  std::unique_ptr<plat::IniFile> ini;
  bool writer = false;
};

namespace {
// 0 with the value; DC_INI_NO_SECTION or DC_INI_NO_KEY when absent.
int32_t Lookup(DcIni* h, const char* section, const char* key, std::string* value) {
  // -1 marks a bad call and stays apart from the positive codes for absent entries. The section is
  // tested before the key, as otherwise a missing section would be reported as a missing key.
  if (!h || !section || !key) return -1;
  if (!h->ini->SectionExists(section)) return DC_INI_NO_SECTION;
  if (!h->ini->ValueExists(section, key)) return DC_INI_NO_KEY;
  *value = h->ini->ReadString(section, key);
  return 0;
}

// A key's value read as a number (a comma as decimal sign when commaToo).
int32_t ReadNumber(DcIni* h, const char* section, const char* key, bool commaToo, double* out) {
  std::string v;
  int32_t rc = Lookup(h, section, key, &v);
  // Lookup's code is passed on unchanged, so callers of the number readers can tell an absent key
  // from an unreadable value.
  if (rc) return rc;
  return dc::ParseNumber(v.c_str(), commaToo, out, nullptr) ? 0 : DC_INI_BAD_VALUE;
}
}  // namespace

extern "C" {

DcIni* mini_open(const char* folder, const char* file, int32_t mode) {
  if (!file || !*file) return nullptr;
  if (mode != DC_INI_WRITE && mode != DC_INI_READ && mode != DC_INI_READ_ALT) return nullptr;
  std::string path = folder && *folder ? dc::JoinPath(folder, file) : std::string(file);
  // Only a writer may name a file that does not exist yet; for a reader that is a failed open.
  if (mode != DC_INI_WRITE && !plat::FileExists(path)) return nullptr;
  DcIni* h = new DcIni;
  h->ini = std::make_unique<plat::IniFile>(path, /*autoFlush=*/false);
  h->writer = mode == DC_INI_WRITE;
  return h;
}

// The caller's handle is cleared and freed even when writing fails, so the changes are lost then
// and the call cannot be repeated.
int32_t mini_close(DcIni** handle) {
  if (!handle || !*handle) return -1;
  DcIni* h = *handle;
  *handle = nullptr;
  bool ok = h->ini->UpdateFile();
  // Copied before the delete, because the message below still needs the name.
  std::string name = h->ini->FileName();
  delete h;
  if (!ok) {
    std::string msg = "Soubor " + name + " nelze zapsat; změny nejsou uloženy.";
    // The message is a CP1250 text like every other.
    kq_error(plat::Utf8ToSingleByte(1250, msg).c_str(), 0, 0, __FILE__, __LINE__);
    return -1;
  }
  return 0;
}

int32_t mini_read_long(DcIni* h, const char* section, const char* key, int32_t* value) {
  double d = 0;
  int32_t rc = ReadNumber(h, section, key, false, &d);
  if (rc) return rc;
  // Refuses a value with a fraction instead of cutting it: 12.5 becomes 12, which differs, so the
  // result is DC_INI_BAD_VALUE and *value keeps its old content.
  if (!value || d != double(int32_t(d))) return DC_INI_BAD_VALUE;
  *value = int32_t(d);
  return 0;
}

int32_t mini_read_double(DcIni* h, const char* section, const char* key, double* value) {
  double d = 0;
  int32_t rc = ReadNumber(h, section, key, true, &d);
  if (rc) return rc;
  if (!value) return DC_INI_BAD_VALUE;
  *value = d;
  return 0;
}

// *size is only read, never set to the length found. With *size 5 a value of 10 bytes arrives as 4
// bytes and a zero, and the result is still 0, so the cut is not reported.
int32_t mini_read_string(DcIni* h, const char* section, const char* key, char* buffer, int32_t* size,
                         ...) {
  if (!buffer || !size || *size < 1) return -1;
  std::string v;
  int32_t rc = Lookup(h, section, key, &v);
  if (rc) return rc;
  size_t n = std::min(v.size(), size_t(*size - 1));
  std::memcpy(buffer, v.data(), n);
  buffer[n] = 0;
  return 0;
}

// A result of 0 means the value was taken into memory; whether it reached the disk is known only
// from mini_close.
int32_t mini_write_long(DcIni* h, const char* section, const char* key, int32_t value) {
  if (!h || !section || !key) return -1;
  return h->ini->WriteString(section, key, std::to_string(value)) ? 0 : -1;
}

int32_t mini_write_double(DcIni* h, const char* section, const char* key, double value) {
  if (!h || !section || !key) return -1;
  return h->ini->WriteString(section, key, dc::FormatDouble(value)) ? 0 : -1;
}

int32_t mini_write_string(DcIni* h, const char* section, const char* key, const char* value) {
  if (!h || !section || !key) return -1;
  // A null value is stored as an empty text; it does not ask for the key to be removed.
  return h->ini->WriteString(section, key, value ? value : "") ? 0 : -1;
}

}  // extern "C"
