// A walk of a drawing file's chains from its bytes (see dwgwalk.h).
#include "kernel/database/dwgwalk.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "libs/vxformat/entity.h"
#include "libs/vxformat/layer.h"
#include "libs/vxformat/page0.h"
#include "libs/vxformat/settings.h"
#include "libs/vxformat/symbol.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

// Findings are written here in UTF-8 and handed on in the platform code page.
std::string Ansi(const std::string& utf8) { return plat::Utf8ToAnsi(utf8); }

std::string AddrText(const TLglAddr& a) {
  char t[16];
  std::snprintf(t, sizeof t, "%04X:%04X", unsigned(a.page), unsigned(a.offset));
  return t;
}

// Czech plural of a count: 1; 2-4; 0 and 5 and more.
std::string Counted(int64_t n, const char* one, const char* few, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : (n >= 2 && n <= 4) ? few : many);
}

class Walker {
 public:
  explicit Walker(const std::vector<uint8_t>& image)
      : img_(image), pages_(int64_t(image.size()) / kPageSize), chunks_(int64_t(image.size()) / kChunkSize + 1) {}

  // The chunk at a, when it is a chunk of the file in use.
  const TChunk* Chunk(const TLglAddr& a) const {
    if (IsNil(a) || a.page >= pages_ || a.offset < kChunkSize || a.offset >= kPageSize || a.offset % kChunkSize)
      return nullptr;
    const uint8_t* page = img_.data() + size_t(a.page) * kPageSize;
    if (!PageChunkUsed(*PageHeaderOf(page), a.offset / kChunkSize)) return nullptr;
    return reinterpret_cast<const TChunk*>(page + a.offset);
  }
  // The n chunks of the record at a, along their links.
  bool Record(const TLglAddr& a, TChunk* out, int n) const {
    TLglAddr at = a;
    for (int i = 0; i < n; ++i) {
      const TChunk* c = Chunk(at);
      if (!c) return false;
      out[i] = *c;
      at = ChunkLink(*c);
    }
    return true;
  }
  // The whole record at a along its links to the chain's end, as the
  // drawing reads it: its chunk count, or -1 when a link leaves the chunks
  // in use or the chain runs past cap.
  int Chain(const TLglAddr& a, TChunk* out, int cap) const {
    TLglAddr at = a;
    for (int n = 0; n < cap;) {
      const TChunk* c = Chunk(at);
      if (!c) return -1;
      out[n++] = *c;
      at = ChunkLink(*c);
      if (LglAddrEndsChain(at)) return n;
    }
    return -1;
  }
  int64_t Chunks() const { return chunks_; }

 private:
  const std::vector<uint8_t>& img_;
  int64_t pages_;
  int64_t chunks_;
};

// An entity chain from first: its length, or -1 with the damage noted under
// the owner's name.
int64_t WalkEntities(const Walker& f, TLglAddr first, const std::string& owner, TDwgWalk& w, TLglAddr* last) {
  std::unordered_set<uint32_t> seen;
  int64_t n = 0;
  *last = kNilAddr;
  for (TLglAddr e = first; !IsNil(e);) {
    if (!seen.insert(LglAddrToU32(e)).second || int64_t(seen.size()) > f.Chunks()) {
      w.damage.push_back(Ansi(owner + ": řetěz prvků se na adrese " + AddrText(e) + " vrací do sebe"));
      return -1;
    }
    // The whole record, read as an open drawing reads it: a record cut short
    // or of a size its kind does not have is damage, not an entity.
    TChunk h[kEntMaxChunks];
    TEntData d;
    const int count = f.Chain(e, h, kEntMaxChunks);
    if (count < 2 || (EntUnpackHeader(h[0], h[1], d), !EntKindValid(d.kind)) || EntUnpack(h, count, d) != kEntOk) {
      w.damage.push_back(Ansi(owner + ": prvek na adrese " + AddrText(e) + " nelze přečíst"));
      return -1;
    }
    ++n;
    *last = e;
    e = d.next;
  }
  return n;
}

std::string LayerName(const TLyrData& l) {
  std::string n(l.name, kLyrNameLen);
  n.resize(plat::TrimTextRightOf(n, std::string_view(" \0", 2)).size());
  return plat::AnsiToUtf8(plat::OemToChar(n));
}

}  // namespace

std::string TDwgWalk::Text(size_t max) const {
  std::string t;
  for (const std::string& d : damage) t += (t.empty() ? "" : "; ") + d;
  if (t.size() > max) t = t.substr(0, max > 3 ? max - 3 : 0) + "...";
  return t;
}

TDwgWalk DwgWalkImage(const std::vector<uint8_t>& image) {
  TDwgWalk w;
  if (image.size() < size_t(kPageSize) || DwgBannerCheck(*DwgPage0Of(image.data())) < 0) {
    w.damage.push_back(Ansi("hlavičku výkresu nelze přečíst"));
    return w;
  }
  w.read = true;
  const TDwgPage0& p0 = *DwgPage0Of(image.data());
  Walker f(image);
  w.layersInHeader = p0.layerCount.get();
  const TLglAddr cur = GetLeAddr(p0.settings1 + kS1CurLayer);
  bool curFound = IsNil(cur);
  std::unordered_set<uint32_t> layers;
  TLglAddr last = kNilAddr;
  for (TLglAddr at = p0.firstLayer.get(); !IsNil(at);) {
    if (!layers.insert(LglAddrToU32(at)).second || int64_t(layers.size()) > f.Chunks()) {
      w.damage.push_back(Ansi("řetěz hladin se na adrese " + AddrText(at) + " vrací do sebe"));
      break;
    }
    TChunk c[kLyrChunks];
    if (!f.Record(at, c, kLyrChunks)) {
      w.damage.push_back(Ansi("hladinu na adrese " + AddrText(at) + " nelze přečíst"));
      break;
    }
    TLyrData l;
    LyrUnpack(c, l);
    ++w.layersWalked;
    last = at;
    if (LglAddrEqual(at, cur)) curFound = true;
    const std::string name = "hladina „" + LayerName(l) + "“";
    // Its entity chain, bounded by the chunks of the file.
    TLglAddr lastEnt;
    const int64_t n = WalkEntities(f, l.firstEnt, name, w, &lastEnt);
    if (n >= 0) {
      w.entitiesWalked += n;
      if (n != l.cnt)
        w.damage.push_back(Ansi(name + ": záznam hladiny uvádí " +
                                Counted(l.cnt, "prvek", "prvky", "prvků") + ", řetěz jich drží " +
                                std::to_string(n)));
      else if (!LglAddrEqual(lastEnt, l.lastEnt) && !(IsNil(lastEnt) && IsNil(l.lastEnt)))
        w.damage.push_back(Ansi(name + ": poslední prvek záznamu hladiny není posledním prvkem řetězu"));
    }
    at = l.next;
  }
  if (w.layersWalked != w.layersInHeader)
    w.damage.push_back(Ansi("hlavička výkresu uvádí " + Counted(w.layersInHeader, "hladinu", "hladiny", "hladin") +
                            ", řetěz jich drží " + std::to_string(w.layersWalked)));
  // The symbol definitions and their entity chains: loops and records that
  // cannot be read (their counts are the program's to mend).
  std::unordered_set<uint32_t> symbols;
  for (TLglAddr at = p0.firstSymbol.get(); !IsNil(at);) {
    if (!symbols.insert(LglAddrToU32(at)).second || int64_t(symbols.size()) > f.Chunks()) {
      w.damage.push_back(Ansi("řetěz symbolů se na adrese " + AddrText(at) + " vrací do sebe"));
      break;
    }
    TChunk c[kSymChunks];
    if (!f.Record(at, c, kSymChunks)) {
      w.damage.push_back(Ansi("symbol na adrese " + AddrText(at) + " nelze přečíst"));
      break;
    }
    TSymData sym;
    SymUnpack(c, sym);
    const std::string name(reinterpret_cast<const char*>(sym.name + 1), std::min<size_t>(sym.name[0], kSymNameLen));
    TLglAddr lastEnt;
    WalkEntities(f, sym.firstEnt, "symbol „" + plat::AnsiToUtf8(plat::OemToChar(name)) + "“", w, &lastEnt);
    at = sym.next;
  }
  if (!curFound) w.damage.push_back(Ansi("aktuální hladinu (adresa " + AddrText(cur) + ") nelze přečíst"));
  return w;
}

int DwgMendLayerCounts(std::vector<uint8_t>& image) {
  if (image.size() < size_t(kPageSize) || DwgBannerCheck(*DwgPage0Of(image.data())) < 0) return 0;
  const TDwgPage0& p0 = *DwgPage0Of(image.data());
  Walker f(image);
  TDwgWalk scratch;  // the chains' own damage is the walk's to name, not this mend's
  std::unordered_set<uint32_t> layers;
  int mended = 0;
  for (TLglAddr at = p0.firstLayer.get(); !IsNil(at);) {
    if (!layers.insert(LglAddrToU32(at)).second || int64_t(layers.size()) > f.Chunks()) break;
    TChunk c[kLyrChunks];
    if (!f.Record(at, c, kLyrChunks)) break;
    TLyrData l;
    LyrUnpack(c, l);
    TLglAddr lastEnt;
    const int64_t n = WalkEntities(f, l.firstEnt, std::string(), scratch, &lastEnt);
    const bool lastDiffers = !LglAddrEqual(lastEnt, l.lastEnt) && !(IsNil(lastEnt) && IsNil(l.lastEnt));
    if (n >= 0 && n <= INT32_MAX && (n != l.cnt || lastDiffers)) {
      // The record's first chunk, where the count and the last entity are.
      auto* c1 = reinterpret_cast<TLyrC1*>(image.data() + size_t(at.page) * kPageSize + at.offset);
      c1->cnt.set(int32_t(n));
      c1->lastEnt.set(lastEnt);
      ++mended;
    }
    at = l.next;
  }
  return mended;
}

TDwgWalk DwgWalkFile(const std::string& file) {
  std::vector<uint8_t> image;
  const int64_t size = plat::FileSizeByName(file);
  plat::FileHandle h = size >= kPageSize && size <= int64_t(kMaxPages) * kPageSize
                           ? plat::CreateFile(file, plat::kAccessRead, plat::kShareReadWrite,
                                              plat::Disposition::OpenExisting)
                           : plat::kInvalidHandle;
  if (h == plat::kInvalidHandle) {
    TDwgWalk w;
    w.damage.push_back(Ansi("soubor nelze přečíst"));
    return w;
  }
  image.resize(size_t(size));
  uint32_t done = 0;
  const bool ok = plat::ReadFile(h, image.data(), uint32_t(size), &done) && done == uint32_t(size);
  plat::CloseHandle(h);
  if (!ok) {
    TDwgWalk w;
    w.damage.push_back(Ansi("soubor nelze přečíst"));
    return w;
  }
  // A torn last page is not part of the drawing.
  image.resize(image.size() / kPageSize * kPageSize);
  return DwgWalkImage(image);
}
