// The choice lists of the dialogs: roof forms, dormer kinds, and the texture
// names stored as defaults for roofs and for each dormer kind.
#include <cstring>
#include <string>

#include "familien_ini.h"
#include "gaube_schnittstelle.h"
#include "roof_defaults.h"
#include "roofgen.h"
#include "string_ids.h"

namespace {

const int32_t kFormCodes[8] = {-1, 0, 1, 2, 3, 4, 5, 6};
const char kLeer[] = "";
constexpr size_t kListeMax = 1024;  // the dialogs' buffer
constexpr int32_t kRoofTexturLaenge = 512, kGaubeTexturLaenge = 260;

// A text of the ini file, or the empty text when it cannot be read.
std::string TexturLesen(DcIni* h, const std::string& sektion, const std::string& key, int32_t n) {
  std::string puffer(size_t(n), '\0');
  int32_t groesse = n;
  if (mini_read_string(h, sektion.c_str(), key.c_str(), puffer.data(), &groesse) != 0) return {};
  return std::string(puffer.c_str());
}

}  // namespace

extern "C" {

int32_t Dach32HoleTypenInfo(int32_t* count, char* buffer, const int32_t** codes) {
  if (count) *count = 8;
  if (codes) *codes = kFormCodes;
  if (!buffer) return 1;
  size_t n = 0;
  buffer[0] = '\0';
  for (int32_t id : ids::kFormNamen) {
    std::string name = older::Text(id);
    if (name.size() > 255) name.resize(255);
    name += '|';
    // Names that would overrun the buffer are left out whole.
    if (n + name.size() + 1 > kListeMax) break;
    std::memcpy(buffer + n, name.data(), name.size());
    n += name.size();
    buffer[n] = '\0';
  }
  return 1;
}

void Dach32GetTexture(const char** names, int32_t* count) {
  if (count) *count = 4;
  if (!names) return;
  char** cache = DachTexturCache();
  if (!cache[0]) {
    older::FamilienIni ini(DC_INI_READ);
    if (!ini.ok()) {
      for (int i = 0; i < 4; ++i) names[i] = kLeer;
      return;
    }
    const std::string s = older::Text(ids::kSektionDach);
    for (int i = 0; i < 4; ++i) {
      const std::string key = older::Text(ids::kTexturen[i]);
      cache[i] = str_alloc(TexturLesen(ini.handle(), s, key, kRoofTexturLaenge).c_str());
    }
  }
  for (int i = 0; i < 4; ++i) names[i] = cache[i] ? cache[i] : kLeer;
}

int32_t GaubenHoleInfos(int32_t* count, char*** table) {
  if (count) *count = 8;
  if (!table) return 0;
  auto* t = static_cast<char**>(heap_calloc(9, sizeof(char*)));
  if (!t) return 0;
  for (int i = 0; i < 8; ++i) {
    t[i] = str_alloc(LoadStringID(ids::kGaubenArten[i]));
    if (!t[i]) {
      for (int k = 0; k < i; ++k) heap_free(t[k]);
      heap_free(t);
      return 0;
    }
  }
  *table = t;
  GaubenInfosMerken(t);
  return 1;
}

void GaubenGetTexture(int32_t kind, const char** names, int32_t* count) {
  if (count) *count = 2;
  if (!names) return;
  // Only the eight slots of the cache exist.
  if (kind < 0 || kind > 7) {
    names[0] = names[1] = kLeer;
    return;
  }
  if (!cGaubenTextur(kind, 0)) {
    std::string keys[2];
    if (kind == 7) {
      keys[0] = older::Text(ids::kTexturBlende);
    } else {
      keys[0] = older::Text(ids::kTexturGaube);
      if (kind == 5) keys[1] = older::Text(ids::kTexturBlende);
    }
    std::string werte[2];
    older::FamilienIni ini(DC_INI_READ);
    if (ini.ok()) {
      const std::string s = older::Text(ids::kGaubenArten[kind]);
      for (int k = 0; k < 2; ++k) werte[k] = TexturLesen(ini.handle(), s, keys[k], kGaubeTexturLaenge);
    }
    const char* neu[2] = {werte[0].c_str(), werte[1].c_str()};
    GaubenSetTexture(kind, neu, 2);
  }
  for (int k = 0; k < 2; ++k) {
    const char* t = cGaubenTextur(kind, k);
    names[k] = t ? t : kLeer;
  }
}

}  // extern "C"
