// Settings stores: reals and switches over texts and integers, and the
// store that keeps them in the platform registry.
#include "libs/regvals/regstore.h"

#include <charconv>
#include <cstring>

// ---------------------------------------------------------------------------
// Settings store: reals and switches over texts and integers.

std::string RealToText(double v) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
  if (r.ec != std::errc()) return "0.000000";
  return std::string(buf, r.ptr);
}

bool TextToReal(const std::string& s, double* v) {
  const char* p = s.c_str();
  const char* end = p + s.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  if (p < end && *p == '+') ++p;
  double out = 0;
  const auto r = std::from_chars(p, end, out, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr == p) return false;
  *v = out;
  return true;
}

double TSettingsStore::GetReal(const std::string& name, double def) {
  double v = def;
  if (!TextToReal(GetText(name, RealToText(def)), &v)) return def;
  return v;
}

void TSettingsStore::SetReal(const std::string& name, double value) {
  SetText(name, RealToText(value));
}

bool TSettingsStore::GetSwitch(const std::string& name, bool def) {
  return GetInt(name, def ? 1 : 0) != 0;
}

void TSettingsStore::SetSwitch(const std::string& name, bool value) { SetInt(name, value ? 1 : 0); }

// ---------------------------------------------------------------------------
// Registry store

TRegistryStore::TRegistryStore(plat::HKEY root, const std::string& path, Access access)
    : reg_(root), access_(access) {
  OpenPath(path);
}

TRegistryStore::~TRegistryStore() { reg_.CloseKey(); }

bool TRegistryStore::OpenComponent(const std::string& comp) {
  // Each component opens below the key that is open (or the root). A store
  // for reading asks for read rights only and never creates a key.
  if (access_ == kRead) return reg_.OpenKeyReadOnly(comp);
  return reg_.OpenKey(comp, false) || reg_.OpenKey(comp, true);
}

bool TRegistryStore::OpenPath(const std::string& path) {
  if (!path_.empty()) path_ += '\\';
  path_ += path;
  if (path.empty()) return true;
  // A path that begins with "\" is one component, taken from the root.
  if (path[0] == '\\') {
    if (OpenComponent(path)) return true;
    reg_.CloseKey();
    return false;
  }
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t sep = path.find('\\', pos);
    if (sep == std::string::npos) sep = path.size();
    const std::string comp = path.substr(pos, sep - pos);
    // An empty last component (a path ending in "\") ends the walk; an empty
    // one inside the path names the key that is open.
    if (!comp.empty() && !OpenComponent(comp)) {
      reg_.CloseKey();
      return false;
    }
    pos = sep + 1;
  }
  return true;
}

bool TRegistryStore::PushPath(const std::string& sub) {
  stack_.push_back(path_);
  return OpenPath(sub);
}

void TRegistryStore::PopPath() {
  reg_.CloseKey();
  if (!stack_.empty()) {
    path_.clear();
    // The saved path is opened again from the root.
    const std::string saved = stack_.back();
    OpenPath(saved);
    stack_.pop_back();
  }
}

std::string TRegistryStore::GetText(const std::string& name, const std::string& def) {
  if (!reg_.HasCurrentKey()) return def;
  if (reg_.GetDataSize(name) < 0) return def;
  std::vector<uint8_t> data;
  if (!reg_.ReadData(name, &data)) return def;
  // Any value reads as text, up to its first zero.
  const auto* p = reinterpret_cast<const char*>(data.data());
  return std::string(p, strnlen(p, data.size()));
}

void TRegistryStore::SetText(const std::string& name, const std::string& text) {
  if (!reg_.HasCurrentKey()) return;
  reg_.WriteData(name, plat::kRegSz, text.c_str(), text.size() + 1);
}

int32_t TRegistryStore::GetInt(const std::string& name, int32_t def) {
  if (!reg_.HasCurrentKey()) return def;
  std::vector<uint8_t> data;
  if (!reg_.ReadData(name, &data) || data.empty() || data.size() > 4) return def;
  uint32_t v = 0;
  for (size_t i = 0; i < data.size(); ++i) v |= uint32_t(data[i]) << (8 * i);
  return int32_t(v);
}

void TRegistryStore::SetInt(const std::string& name, int32_t value) {
  if (!reg_.HasCurrentKey()) return;
  const uint32_t v = uint32_t(value);
  const uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  reg_.WriteData(name, plat::kRegDword, bytes, 4);
}
