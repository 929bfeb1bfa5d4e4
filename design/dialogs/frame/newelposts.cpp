// The newel-post catalogue: the 3D objects (".OVO", whatever the case of
// the name) in the stairs' standard folder "Pfosten", each with its
// description file beside it (same name, ".INI" whatever its case, read
// once through the platform's ini files): the
// designation and the two sizes. Read once in the library's life; fitout
// and the polygonal stair dialogs take it through the four exports.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "design/dialogs/frame/newelposts.h"
#include "design/dialogs/include/designdlg.h"
#include "design/dialogs/stairs/treppendlg.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"
#include "platform/text/inifile.h"

namespace {

struct Catalogue {
  bool tried = false;
  std::vector<PfostenEintrag> entries;
};
Catalogue& Posts() {
  static Catalogue c;
  return c;
}

// The extension of a listed name, upper-cased by the platform's rule.
std::string UpperExtension(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? std::string() : plat::AnsiUpper(name.substr(dot));
}

// A number with a point or a comma; the value stays when there is none.
// Read with a point whatever the process's locale (a companion's is the
// user's, where strtod read "12.5" as 12).
void Number(std::string text, double* value) {
  for (char& c : text)
    if (c == ',') c = '.';
  plat::NumParse(text, *value);
}

void Load(Catalogue& c) {
  c.tried = true;
  c.entries.clear();
  const StairCalls& s = Stairs();
  char* folder = nullptr;
  if (!s.StandardObjektPath || !s.StandardObjektPath(62091, &folder) || !folder) return;
  // fitout gives the folder as the system names it (UTF-8); designcore's
  // file entries take and give names in the platform's code page.
  const std::string dir = plat::Utf8ToAnsi(folder);
  heap_free(folder);
  DcDirEntry* listed = nullptr;
  int32_t count = 0;
  if (fio_listdir(dir.c_str(), "*", DC_LIST_FILES | DC_LIST_FOLDERS, &listed, &count) != 0) return;
  std::vector<std::string> files;
  for (int32_t i = 0; i < count; ++i)
    if ((listed[i].flags & DC_LIST_FILES) && !(listed[i].flags & DC_LIST_FOLDERS)) files.push_back(listed[i].name);
  if (listed) heap_free(listed);
  const std::string section = LoadStringID(61756);
  const std::string nameKey = LoadStringID(62154), widthKey = LoadStringID(61761), thickKey = LoadStringID(62080);
  for (const std::string& file : files) {
    // The names are CP1250, as the stair record and the dialogs hold them.
    if (UpperExtension(file) != ".OVO") continue;
    PfostenEintrag e;
    const std::string base = file.substr(0, file.find_last_of('.'));
    e.objekt = base;
    e.bezeichnung = file;
    // The description file beside it, found whatever the case of its name.
    const std::string wanted = plat::AnsiUpper(base + ".INI");
    for (const std::string& other : files) {
      if (plat::AnsiUpper(other) != wanted) continue;
      plat::IniFile ini(dir + "/" + other, false);
      static const std::string kAbsent = "\x01";
      const std::string name = ini.ReadString(section, nameKey, kAbsent);
      if (name != kAbsent) e.bezeichnung = name.substr(0, 259);
      Number(ini.ReadString(section, widthKey), &e.breite);
      Number(ini.ReadString(section, thickKey), &e.dicke);
      break;
    }
    c.entries.push_back(std::move(e));
  }
}

const std::vector<PfostenEintrag>& Loaded() {
  Catalogue& c = Posts();
  if (!c.tried) Load(c);
  return c.entries;
}

const PfostenEintrag* At(int32_t index) {
  const auto& v = Loaded();
  return index < 0 || size_t(index) >= v.size() ? nullptr : &v[size_t(index)];
}

}  // namespace

const std::vector<PfostenEintrag>& NewelPostCatalogue() { return Loaded(); }

void ForgetNewelPostCatalogue() { Posts() = Catalogue{}; }

extern "C" {

DDLG_EXPORT int32_t GetTreppenAnzahlPfostenObjekte(void) { return int32_t(Loaded().size()); }

DDLG_EXPORT const char* GetTreppenPfostenBezeichnung(int32_t index) {
  const PfostenEintrag* e = At(index);
  return e ? e->bezeichnung.c_str() : "";
}

DDLG_EXPORT const char* GetTreppenPfostenObjektNamen(int32_t index) {
  const PfostenEintrag* e = At(index);
  return e ? e->objekt.c_str() : "";
}

DDLG_EXPORT int32_t GetTreppenPfostenObjektAbmessungen(int32_t index, double* width, double* thickness) {
  // Does not load: only a catalogue read before answers.
  const Catalogue& c = Posts();
  if (!c.tried || index < 0 || size_t(index) >= c.entries.size()) return 0;
  if (width) *width = c.entries[size_t(index)].breite;
  if (thickness) *thickness = c.entries[size_t(index)].dicke;
  return 1;
}

}  // extern "C"
