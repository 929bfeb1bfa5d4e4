// Single-instance guard, registry class, resource texts and object creators.
#include "kernel/base/instance.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "platform/sys/instance.h"
#include "platform/ui/msgbox.h"

namespace {

plat::InstanceGuard& Guard() {
  static plat::InstanceGuard g;
  return g;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TGuid Guid(const char* text) {
  TGuid g;
  GuidFromText(text, g);
  return g;
}

struct TGuidLess {
  bool operator()(const TGuid& a, const TGuid& b) const { return GuidToText(a) < GuidToText(b); }
};

std::map<TGuid, TClassCreator, TGuidLess>& Creators() {
  static std::map<TGuid, TClassCreator, TGuidLess> m;
  return m;
}

std::mutex& CreatorsLock() {
  static std::mutex m;
  return m;
}

}  // namespace

const TGuid CLSID_QxPoint = Guid("{AB662313-4DA8-11D4-BE81-00105ADBDB43}");
const TGuid IID_IQxPoint = Guid("{AB662311-4DA8-11D4-BE81-00105ADBDB43}");
const TGuid CLSID_QxEntities = Guid("{321876AB-29AB-4C7B-9FB1-FC705DE2AA08}");
const TGuid IID_IQxEntities = Guid("{24A5CFCD-B2C7-47B8-B014-F0303F644F28}");

TInstanceStart SingleInstanceAcquire(const std::string& folder) {
  if (Guard().Held()) return TInstanceStart::First;
  bool already = false;
  if (Guard().Acquire(kInstanceGuardName, &already, folder)) return TInstanceStart::First;
  return already ? TInstanceStart::AlreadyRunning : TInstanceStart::NoGuard;
}

void SingleInstanceGuard(const std::string& folder) {
  if (SingleInstanceAcquire(folder) != TInstanceStart::AlreadyRunning) return;
  RegisterKernelResourceTexts();
  std::string text, caption;
  GetResourceString(kResAlreadyRunning, text);
  GetResourceString(kResCaption, caption);
  if (!text.empty()) plat::MessageBox(text, caption, plat::MB_OK);
  std::exit(1);
}

void SingleInstanceRelease() { Guard().Release(); }

bool TQXRegistry::OpenKey(const std::string& path, bool create) {
  if (create && !path.empty() && path != "\\") return plat::Registry::OpenKey(path, true);
  if (plat::Registry::OpenKey(path, false)) return true;
  return OpenKeyReadOnly(path);
}

void GetResStr10000(int n, std::string& out) { GetResourceString(n + 10000, out); }

bool TGuid::operator==(const TGuid& o) const {
  if (d1 != o.d1 || d2 != o.d2 || d3 != o.d3) return false;
  for (int i = 0; i < 8; ++i)
    if (d4[i] != o.d4[i]) return false;
  return true;
}

bool GuidFromText(std::string_view text, TGuid& g) {
  if (text.size() == 38 && text.front() == '{' && text.back() == '}')
    text = text.substr(1, 36);
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
      text[23] != '-')
    return false;
  uint8_t bytes[16];
  int k = 0;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '-') {
      ++i;
      continue;
    }
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[k++] = uint8_t(hi * 16 + lo);
    i += 2;
  }
  g.d1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  g.d2 = uint16_t(bytes[4] << 8 | bytes[5]);
  g.d3 = uint16_t(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) g.d4[i] = bytes[8 + i];
  return true;
}

std::string GuidToText(const TGuid& g) {
  char s[40];
  std::snprintf(s, sizeof s, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.d1),
                unsigned(g.d2), unsigned(g.d3), g.d4[0], g.d4[1], g.d4[2], g.d4[3], g.d4[4],
                g.d4[5], g.d4[6], g.d4[7]);
  return s;
}

void RegisterClassCreator(const TGuid& clsid, TClassCreator creator) {
  std::lock_guard<std::mutex> lock(CreatorsLock());
  if (creator)
    Creators()[clsid] = std::move(creator);
  else
    Creators().erase(clsid);
}

void UnregisterClassCreator(const TGuid& clsid) {
  std::lock_guard<std::mutex> lock(CreatorsLock());
  Creators().erase(clsid);
}

TQxObject CreateComObject(const TGuid& clsid, const TGuid& iid) {
  TClassCreator creator;
  {
    std::lock_guard<std::mutex> lock(CreatorsLock());
    auto it = Creators().find(clsid);
    if (it != Creators().end()) creator = it->second;
  }
  if (!creator)
    throw EOleSysError("Class not registered " + GuidToText(clsid), kClassNotRegistered);
  TQxObject obj = creator(iid);
  if (!obj) throw EOleSysError("Interface not supported " + GuidToText(iid), kNoInterface);
  return obj;
}

void CoQxPointCreate(TQxObject& out) { out = CreateComObject(CLSID_QxPoint, IID_IQxPoint); }

void CoQxEntitiesCreate(TQxObject& out) {
  out = CreateComObject(CLSID_QxEntities, IID_IQxEntities);
}
