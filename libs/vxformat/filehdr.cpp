// Page 0 of symbol and layer files.
#include "libs/vxformat/filehdr.h"

#include <cstring>

#include "libs/vxformat/page0.h"

namespace {

void FirstPageHeader(TPageHeader& h, int chunks) {
  PageHeaderInitBlank(h, 0);
  for (int c = 1; c < chunks; ++c) PageMarkChunk(h, c, true);
}

void SetVec(LeVec3& v, float x, float y, float z) {
  v.x.set(x);
  v.y.set(y);
  v.z.set(z);
}

// Banner: prefix, version text, then the given tail bytes.
void PutBanner(char* banner, const char* prefix, int prefixLen, const char* text,
               const char* tail, int tailLen) {
  std::memset(banner, 0, 32);
  std::memcpy(banner, prefix, size_t(prefixLen));
  std::memcpy(banner + prefixLen, text, kVersionTextLen);
  std::memcpy(banner + prefixLen + kVersionTextLen, tail, size_t(tailLen));
}

int CheckBanner(const char* banner, const char* prefix, int prefixLen, const char* tail,
                int tailLen) {
  if (std::memcmp(banner, prefix, size_t(prefixLen)) != 0) return -1;
  if (std::memcmp(banner + prefixLen + kVersionTextLen, tail, size_t(tailLen)) != 0) return -1;
  return VersionTextParse(banner + prefixLen);
}

constexpr int kSymPrefixLen = int(sizeof kSymBannerPrefix) - 1;
constexpr int kLyrPrefixLen = int(sizeof kLyrBannerPrefix) - 1;
const char kSymTail[] = {'.', 0x1A};
const char kLyrTail[] = {'.', 0x1A, 0};

}  // namespace

int SymFileHeaderAt(int version) {
  if (version < 0 || version > 600) return -1;
  return version < 500 ? 64 : 96;
}

bool SymFilePage0Init(uint8_t* page, int version) {
  if (version != 300 && (version < 500 || version > 600)) return false;
  char text[kVersionTextLen];
  VersionTextFormat(version, text);
  std::memset(page, 0, kPageSize);
  bool v3 = version < 500;
  FirstPageHeader(*PageHeaderOf(page), v3 ? 7 : 8);
  PutBanner(reinterpret_cast<char*>(page) + 32, kSymBannerPrefix, kSymPrefixLen, text, kSymTail,
            int(sizeof kSymTail));
  TSymFileHeader& h = *SymFileHeaderOf(page, version);
  h.firstEntity.set(kNilAddr);
  h.lastEntity.set(kNilAddr);
  h.firstAttr.set(kNilAddr);
  h.lastAttr.set(kNilAddr);
  h.firstSymbol.set(kNilAddr);
  h.lastSymbol.set(kNilAddr);
  h.entityCount.set(0);
  SetVec(h.min, -200000.0f, -200000.0f, -200000.0f);
  SetVec(h.max, 200000.0f, 200000.0f, 200000.0f);
  return true;
}

int SymFileBannerCheck(const uint8_t* page) {
  return CheckBanner(reinterpret_cast<const char*>(page) + 32, kSymBannerPrefix, kSymPrefixLen,
                     kSymTail, int(sizeof kSymTail));
}

TSymFileHeader* SymFileHeaderOf(uint8_t* page, int version) {
  int at = SymFileHeaderAt(version);
  return at < 0 ? nullptr : reinterpret_cast<TSymFileHeader*>(page + at);
}

bool LyrFilePage0Init(uint8_t* page, const char* name, int nameLen, int version) {
  char text[kVersionTextLen];
  if (!VersionTextFormat(version, text)) return false;
  std::memset(page, 0, kPageSize);
  FirstPageHeader(*PageHeaderOf(page), 7);
  auto& p = *reinterpret_cast<LayerFileHeader*>(page);
  PutBanner(p.banner, kLyrBannerPrefix, kLyrPrefixLen, text, kLyrTail, int(sizeof kLyrTail));
  TLyrFileHeader& h = p.file;
  PutBlankPadded(reinterpret_cast<uint8_t*>(h.name), 8, name, nameLen);
  h.setting8.set(8);
  h.setting10.set(24);
  h.setting12.set(0);
  for (uint8_t& f : h.flags) f = 1;
  SetVec(h.point2, 1259.8425f, 1259.8425f, 0.0f);
  SetVec(h.point3, 6299.2124f, 6299.2124f, 0.0f);
  SetVec(h.point4, 125.98425f, 125.98425f, 0.0f);
  for (LeAddr* a : {&h.firstEntity, &h.lastEntity, &h.firstSymbol, &h.lastSymbol, &h.carried124,
                    &h.firstAttr, &h.lastAttr})
    a->set(kNilAddr);
  return true;
}

int LyrFileBannerCheck(const uint8_t* page) {
  // Byte 63 carries the shell-construction flag: compare the tail up to it.
  return CheckBanner(reinterpret_cast<const char*>(page) + 32, kLyrBannerPrefix, kLyrPrefixLen,
                     kLyrTail, int(sizeof kLyrTail) - 1);
}

void LyrFileSetShellFlag(uint8_t* page, bool on) {
  if (on)
    page[kLyrShellFlagAt] |= kLyrShellFlag;
  else
    page[kLyrShellFlagAt] &= uint8_t(~kLyrShellFlag);
}
