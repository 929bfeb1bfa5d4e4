// The vector font store (fontstore.h): loading ".chr" files into the
// definitions store and reading characters back.

#include "kernel/database/fontstore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kernel/base/fileio.h"
#include "kernel/base/fileutil.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/defstore.h"
#include "kernel/database/entops.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/chrfont.h"
#include "platform/sys/files.h"

namespace {

constexpr int kPage = 4096;
constexpr int kPageData = 32;
constexpr int16_t kMsgSignature = 1224, kMsgScrambled = 2970, kMsgExtension = 1325, kMsgLoading = 1327,
                  kMsgEllipsis = 278;
constexpr int kFontFolderEntry = 5;

struct TFontEntry {
  ShortStr<8> name;
  int16_t headerPage = 0;
  int16_t spaceWidth = 0;
  int16_t height = 0;  // upper + lower
  int16_t upper = 0, lower = 0;
  int16_t widths[256] = {};  // the directory's widths, kept for measuring
};

// Names that failed to load, and the font folder as it stood then (its
// path and last change): a text in a missing font does not search the
// folder again until the folder changes.
struct TFontMisses {
  std::string folder;
  int64_t changed = 0;
  std::vector<std::string> names;
};

struct TFontTable {
  TFontEntry e[kFontTableSize];
  uint8_t count = 0;
  TFontMisses misses;
};

std::unique_ptr<TFontTable> g_table;
// The last load failed on the store itself (FontStoreUnwritable).
bool g_storeUnwritable = false;

TPageFile* Store() { return KernelGlobals ? KernelGlobals->DefStore : nullptr; }

int16_t& NextFreePage() { return KernelGlobals->DefStoreNextPage; }

int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }
void PutLe16(uint8_t* p, int16_t v) {
  p[0] = uint8_t(uint16_t(v) & 0xFF);
  p[1] = uint8_t(uint16_t(v) >> 8);
}

// A page of the store to write a font into: a page the file has already
// (left by an earlier table) is emptied, a new one appended.
bool TakePage(int16_t n, uint8_t*& buf) {
  TPageFile* f = Store();
  if (!f) return false;
  if (n < f->pageCount) {
    if (!PageFetch(f, n, buf, true)) return false;
    std::memset(buf + kPageData, 0, kPage - kPageData);
    return true;
  }
  return PageAppend(f, n, buf);
}

// The 8-byte directory entry of character c of the font whose header is at page hp.
bool DirEntry(int16_t hp, int c, uint8_t*& p, bool write) {
  uint8_t* buf = nullptr;
  if (!PageFetch(Store(), hp, buf, write)) return false;
  p = buf + kPageData + 8 * c;
  return true;
}

bool StoreReady() {
  if (!KernelGlobals) return false;
  if (!g_table && !FontTableAlloc()) return false;
  if (!Store() && !FontTableReset()) {
    g_storeUnwritable = true;
    return false;
  }
  return true;
}

// The file's signature and separator; 1 plain, 2 scrambled, 0 neither.
int ReadSignature(FileCtl& f) {
  ShortStr<255> plain, scrambled;
  GetMsg(kMsgSignature, plain.b);
  GetMsg(kMsgScrambled, scrambled.b);
  const int n = plain.len();
  if (n == 0) return 0;  // no signature known: nothing can be checked
  std::string sig(size_t(n), '\0');
  if (FileCtlReadBytes(f, sig.data(), n) != kFcOk) return 0;
  unsigned char sep = 0;
  if (FileCtlReadChar(f, sep) != kFcOk) return 0;
  if (sig == plain.view()) return 1;
  if (scrambled.len() >= n && sig == scrambled.view().substr(0, size_t(n))) return 2;
  return 0;
}

// Writes the font's stroke bytes page after page; fails when the store is full.
struct TWriter {
  int16_t page;
  int16_t pos = kPageData;
  bool full = false;  // the page limit was reached
  bool NextPage() {
    if (page + 1 >= kDefStoreMaxPages) {
      full = true;
      return false;
    }
    uint8_t* buf = nullptr;
    if (!TakePage(int16_t(page + 1), buf)) return false;
    ++page;
    ++NextFreePage();
    pos = kPageData;
    return true;
  }
  bool Put(const uint8_t* bytes, int n) {
    while (n > 0) {
      if (pos >= kPage && !NextPage()) return false;
      uint8_t* buf = nullptr;
      if (!PageFetch(Store(), page, buf, true)) return false;
      const int k = std::min(n, kPage - pos);
      std::memcpy(buf + pos, bytes, size_t(k));
      pos = int16_t(pos + k);
      bytes += k;
      n -= k;
    }
    return true;
  }
};

// The font file through the kernel's file control.
struct TFileCtlSource final : TChrSource {
  FileCtl& f;
  explicit TFileCtlSource(FileCtl& file) : f(file) {}
  bool Read(void* buf, int n) override { return FileCtlReadBytes(f, buf, n) == kFcOk; }
};

// A cut-off or damaged record ends the font where it stands; only a store
// that cannot take the strokes fails the load (`unwritable` when it is not
// its page limit but its file that could not take them).
bool LoadRecords(FileCtl& f, TFontEntry& fe, int16_t firstData, bool& unwritable) {
  TWriter w{firstData};
  auto put = [&](const TChrRecord& r) {
    if (w.pos >= kPage && !w.NextPage()) return false;
    uint8_t* d = nullptr;
    if (!DirEntry(fe.headerPage, r.code, d, true)) return false;
    PutLe16(d, w.page);
    PutLe16(d + 2, w.pos);
    PutLe16(d + 4, r.length);
    const int16_t width = int16_t(std::nearbyint(r.width100 / 100.0));  // halves to even
    PutLe16(d + 6, width);
    fe.widths[r.code] = width;
    if (!w.Put(r.data, r.length)) {
      // What did not fit is not part of the font.
      if (DirEntry(fe.headerPage, r.code, d, true)) PutLe16(d + 4, 0);
      fe.widths[r.code] = 0;
      return false;
    }
    return true;
  };
  TFileCtlSource src(f);
  const bool loaded = ChrWalkRecords(src, put) != kChrStopped;
  unwritable = !loaded && !w.full;
  return loaded;
}

}  // namespace

int16_t TFontStorePort::FontIndex(PStr name) { return ::FontIndex(name); }
bool TFontStorePort::FontCharWidths(int16_t font, int16_t widths[256]) { return ::FontCharWidths(font, widths); }
bool TFontStorePort::FontGetHeights(int16_t font, int16_t& height, int16_t& upper) {
  int16_t space = 0;
  if (!::FontGetHeights(font, height, space)) return false;
  upper = FontUpperHeight(font);
  return true;
}

bool FontTableAlloc() {
  g_table.reset(new (std::nothrow) TFontTable());
  return g_table != nullptr;
}

bool FontTableReset() {
  if (!KernelGlobals) return false;
  if (g_table) {
    g_table->count = 0;
    g_table->misses = TFontMisses{};
  }
  if (!Store()) {
    // The font stores of runs that ended without closing theirs (killed, or
    // a test that never freed its fonts): no live process holds them.
    // The store is a scratch file of the program's temporary folder, as its
    // other scratch files are, not of the system's shared one.
    const std::string temp = FontStoreFolder();
    if (!temp.empty()) RemoveFilesNoOneHolds(temp, "QF*.TMP");
    std::string name;
    if (MakeTempFileName(temp, "QF", true, name) != 0) return false;
    if (!DefStoreCreate(ShortStr<255>(name))) return false;
  }
  NextFreePage() = kDefStoreReservedPages + 1;
  return true;
}

std::string FontStoreFolder() {
  // An entry that is not set would give the program's folder.
  const TPathTable* over = OverridePaths();
  const TPathTable* conf = ConfiguredPaths();
  const bool set = (over && over->entry[kPathTemp].len() > 0) || (conf && conf->entry[kPathTemp].len() > 0);
  std::string temp;
  if (set) {
    ShortStr<255> p;
    GetPath(kPathTemp, p.b);
    temp = StrStd(p.b);
    for (char& c : temp)
      if (c == '\\') c = '/';
    if (!temp.empty() && temp.back() != '/') temp += '/';
  }
  if (temp.empty() || !plat::DirectoryExists(temp)) GetTempDir(temp);
  return temp;
}

bool FontStoreUnwritable() { return g_storeUnwritable; }

void FontTableFree() {
  DefStoreClose();
  g_table.reset();
}

int16_t FontCount() { return g_table ? g_table->count : 0; }

void FontName(int16_t index, PStr name, int cap) {
  if (!g_table || index < 0 || index >= g_table->count) {
    name[0] = 0;
    return;
  }
  StrFromView(name, cap, g_table->e[index].name.view());
}

bool FontLoad(PCStr nameIn, int16_t& index) {
  index = 0;
  g_storeUnwritable = false;
  if (!StoreReady()) return false;
  ShortStr<8> name(StrView(nameIn));
  TFontTable& t = *g_table;
  if (t.count >= kFontTableSize) return true;  // the font falls back to font 0
  if (NextFreePage() + 1 >= kDefStoreMaxPages) return false;

  ShortStr<255> path, ext;
  GetPath(kFontFolderEntry, path.b);
  GetMsg(kMsgExtension, ext.b);
  StrAppend(path.b, 255, name.b);
  StrAppend(path.b, 255, ext.b);
  StrCase(path.b, false);
  FileCtl f;
  if (FileCtlOpen(f, path.b, false, 0) != kFcOk) return false;

  ShortStr<255> info;
  MsgSet(info.b, 255, kMsgLoading);
  StrAppend(info.b, 255, path.b);
  MsgAdd(info.b, 255, kMsgEllipsis);
  ShowInfoText(info.b);

  bool ok = false;
  if (ReadSignature(f) == 1) {
    const int16_t hp = NextFreePage();
    uint8_t* buf = nullptr;
    if (!TakePage(hp, buf) || !TakePage(int16_t(hp + 1), buf)) {
      g_storeUnwritable = true;
    } else {
      index = t.count;
      TFontEntry& fe = t.e[t.count++];
      fe = TFontEntry{};
      fe.name = name.view();
      StrCase(fe.name.b, false);
      fe.headerPage = hp;
      NextFreePage() = int16_t(NextFreePage() + 2);
      bool unwritable = false;
      ok = LoadRecords(f, fe, int16_t(hp + 1), unwritable);
      if (unwritable) g_storeUnwritable = true;
      if (ok) {
        TGlyphRead g;
        if (FontReadGlyph(0, index, g, true, false) && g.buf[0] >= 3) {
          fe.upper = g.buf[1];
          fe.lower = g.buf[2];
        }
        fe.height = int16_t(fe.upper + fe.lower);
        fe.spaceWidth = fe.widths[' '];
      } else {
        index = 0;
      }
    }
  }
  // The loading text goes whether the font loaded or not.
  ShowInfoText(ShortStr<1>().b);
  FileCtlClose(f);
  return ok;
}

int16_t FontIndex(PStr name) {
  for (int i = 1; i <= name[0]; ++i) name[i] = LowChar(name[i]);
  if (name[0] > 8) name[0] = 8;
  if (!StoreReady()) return 0;
  const TFontTable& t = *g_table;
  for (int i = 0; i < t.count; ++i)
    if (t.e[i].name.view() == StrView(name)) return int16_t(i);
  TFontMisses& m = g_table->misses;
  ShortStr<255> folder;
  GetPath(kFontFolderEntry, folder.b);
  const std::string dir = StrStd(folder.b), key = StrStd(name);
  plat::FileTimes times;
  const int64_t changed = plat::GetFileTimesByName(dir, &times) ? times.lastWrite : -1;
  if (dir != m.folder || changed != m.changed) {
    m.names.clear();
    m.folder = dir;
    m.changed = changed;
  }
  if (std::find(m.names.begin(), m.names.end(), key) != m.names.end()) return 0;
  int16_t index = 0;
  if (!FontLoad(name, index)) m.names.push_back(key);
  return index;
}

int16_t FontIndexOfText(int16_t stored, PCStr name) {
  if (!name || name[0] == 0) return stored;
  ShortStr<8> want(StrView(name));
  for (int i = 1; i <= want.b[0]; ++i) want.b[i] = LowChar(want.b[i]);
  if (g_table && stored >= 0 && stored < g_table->count && g_table->e[stored].name.view() == want.view())
    return stored;
  const int16_t found = FontIndex(want.b);
  // FontIndex gives 0 for a font it cannot load, and 0 for the first font.
  if (found == 0 && !(g_table && g_table->count > 0 && g_table->e[0].name.view() == want.view())) return stored;
  return found;
}

int16_t FontReadGlyph(uint8_t c, int16_t font, TGlyphRead& r, bool start, bool probe) {
  if (!g_table || font < 0 || font >= g_table->count || !Store()) {
    r.buf[0] = 1;
    return 0;
  }
  const int16_t hp = g_table->e[font].headerPage;
  if (start) {
    uint8_t* d = nullptr;
    if (!DirEntry(hp, c, d, false)) {
      r.count = r.read = 0;
      r.buf[0] = 1;
      return 0;
    }
    if (Le16(d + 4) <= 0 && !DirEntry(hp, ' ', d, false)) d = nullptr;
    r.page = d ? Le16(d) : 0;
    r.offset = d ? Le16(d + 2) : 0;
    r.count = d ? std::max<int16_t>(Le16(d + 4), 0) : 0;
    r.width = d ? Le16(d + 6) : 0;
    r.read = 0;
  }
  // A character without data (and no space character to stand in) is complete.
  if (r.count == r.read) {
    r.buf[0] = 1;
    return 0;
  }
  if (probe) return 1;
  int n = 0;
  while (n < kGlyphBufferBytes && r.read < r.count) {
    if (r.offset >= kPage) {
      ++r.page;
      r.offset = kPageData;
    }
    uint8_t* buf = nullptr;
    if (!PageFetch(Store(), r.page, buf, false)) {
      r.count = r.read;  // an unreadable page ends the character
      break;
    }
    const int k = std::min({kGlyphBufferBytes - n, r.count - r.read, kPage - r.offset});
    std::memcpy(r.buf + 1 + n, buf + r.offset, size_t(k));
    n += k;
    r.read = int16_t(r.read + k);
    r.offset = int16_t(r.offset + k);
  }
  r.buf[0] = uint8_t(n + 1);
  return 1;
}

bool FontCharWidths(int16_t font, int16_t widths[256]) {
  if (!g_table || font < 0 || font >= g_table->count) return false;
  std::memcpy(widths, g_table->e[font].widths, sizeof g_table->e[font].widths);
  return true;
}

bool FontGetHeights(int16_t font, int16_t& height, int16_t& spaceWidth) {
  if (!g_table || font < 0 || font >= g_table->count) return false;
  height = g_table->e[font].height;
  spaceWidth = g_table->e[font].spaceWidth;
  return true;
}

int16_t FontUpperHeight(int16_t font) {
  if (!g_table || font < 0 || font >= g_table->count) return 0;
  return g_table->e[font].upper;
}

void FontStoreInstallPort() {
  static TFontStorePort port;
  TextFontSetPort(&port);
}
