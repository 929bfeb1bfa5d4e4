// Page 0 of a drawing file.
#include "libs/vxformat/page0.h"

#include <cstring>

namespace {

// Builds and checks page 0 of a drawing, and reaches the chain heads that lie inside its two
// settings blocks. DwgPage0Init clears the page, then fills in header, banner and empty chains
// through the other functions; DwgBannerCheck reads back the layout DwgBannerPut writes. All state
// lives in the caller's page buffer.
constexpr int kPrefixLen = int(sizeof kDwgBannerPrefix) - 1;  // 26
constexpr int kBannerPad = int(sizeof(TDwgPage0::banner)) - kPrefixLen;
static_assert(kBannerPad == 5, "the prefix ends right before the version text");

}  // namespace

// Reads exactly five characters, so the text needs no terminator; "05.00" accumulates 0, 5, 50,
// 500.
int VersionTextParse(const char* t) {
  int v = 0;
  for (int i = 0; i < kVersionTextLen; ++i) {
    if (i == 2) continue;
    if (t[i] < '0' || t[i] > '9') return -1;
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

bool VersionTextFormat(int version, char* t) {
  if (version < 0 || version > 9999) return false;
  // Version 1234 gives 1, 12 % 10 = 2, 123 % 10 = 3 and 4, so "12.34"; no terminator is added.
  t[0] = char('0' + version / 1000);
  t[1] = char('0' + version / 100 % 10);
  t[2] = '.';
  t[3] = char('0' + version / 10 % 10);
  t[4] = char('0' + version % 10);
  return true;
}

bool DwgBannerPut(TDwgPage0& p, int version) {
  char text[kVersionTextLen];
  // Formatting into a local first leaves the page untouched when the version is out of range.
  if (!VersionTextFormat(version, text)) return false;
  std::memset(p.banner, ' ', kBannerPad);
  std::memcpy(p.banner + kBannerPad, kDwgBannerPrefix, kPrefixLen);
  std::memcpy(p.version, text, kVersionTextLen);
  p.bannerEnd[0] = '.';
  p.bannerEnd[1] = 0x1A;
  return true;
}

int DwgBannerCheck(const TDwgPage0& p) {
  for (int i = 0; i < kBannerPad; ++i)
    if (p.banner[i] != ' ') return -1;
  if (std::memcmp(p.banner + kBannerPad, kDwgBannerPrefix, kPrefixLen) != 0) return -1;
  if (p.bannerEnd[0] != '.' || p.bannerEnd[1] != 0x1A) return -1;
  return VersionTextParse(p.version);
}

void DwgPage0Init(uint8_t* page, int version) {
  std::memset(page, 0, kPageSize);
  TDwgPage0& p = *DwgPage0Of(page);
  PageHeaderInitBlank(p.header, 0);
  // The blank header counts 1 chunk in use; marking the other 127 brings inUse to 128, so
  // PageFirstFreeChunk finds nothing on this page.
  for (int c = 1; c < kChunksPerPage; ++c) PageMarkChunk(p.header, c, true);
  DwgBannerPut(p, version);
  p.firstLayer.set(kNilAddr);
  p.lastLayer.set(kNilAddr);
  p.layerCount.set(0);
  DwgSetFileAttrs(p, kNilAddr, kNilAddr);
  DwgSetViews(p, kNilAddr, kNilAddr, 0);
  p.firstSymbol.set(kNilAddr);
  p.lastSymbol.set(kNilAddr);
  p.symbolCount.set(0);
}

TLglAddr DwgFirstFileAttr(const TDwgPage0& p) { return GetLeAddr(p.settings1 + kS1FirstFileAttr); }
TLglAddr DwgLastFileAttr(const TDwgPage0& p) { return GetLeAddr(p.settings1 + kS1LastFileAttr); }

void DwgSetFileAttrs(TDwgPage0& p, const TLglAddr& first, const TLglAddr& last) {
  PutLeAddr(p.settings1 + kS1FirstFileAttr, first);
  PutLeAddr(p.settings1 + kS1LastFileAttr, last);
}

TLglAddr DwgFirstView(const TDwgPage0& p) { return GetLeAddr(p.settings2 + kS2FirstView); }
TLglAddr DwgLastView(const TDwgPage0& p) { return GetLeAddr(p.settings2 + kS2LastView); }
int16_t DwgViewCount(const TDwgPage0& p) { return GetLeI16(p.settings2 + kS2ViewCount); }

// The count is stored as given, so the caller must keep it in step with the chain.
void DwgSetViews(TDwgPage0& p, const TLglAddr& first, const TLglAddr& last, int16_t count) {
  PutLeAddr(p.settings2 + kS2FirstView, first);
  PutLeAddr(p.settings2 + kS2LastView, last);
  PutLeI16(p.settings2 + kS2ViewCount, count);
}
