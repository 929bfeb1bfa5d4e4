// The state of the DXF reader and what its parts share: the file read into
// pairs, its tables and blocks, the entity spans of each space, and an
// entity's pairs read by code. dwgdxfr.cpp holds the C entries and the one
// reader (g_reader, from InitAcad to CloseAll), dxfentities.cpp the entity
// records, dxfsections.cpp the reading of the file's sections.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "libs/dwgdxfr/dwgdxfr.h"
#include "libs/dwgdxfr/dxfpairs.h"
#include "libs/dwgdxfr/dxftext.h"
#include "platform/sys/memory.h"

namespace dwgdxf {

extern int64_t g_budget;

struct Span {
  size_t begin, end;  // pairs of one entity: begin is its (0, type) pair
};

struct Layer {
  std::string name, lineType;
  int color = 7;
  int flags = 0;
};

struct Block {
  std::string name;
  double base[3] = {0, 0, 0};
  std::vector<Span> entities;
  TDwgEntityNode* list = nullptr;  // built by ReadBlocks
  int mark = 0;                    // structure walk: 1 on the path, 2 done
  int depth = 0;
};

struct Reader {
  // The whole file, left uninitialised before the read.
  struct Bytes {
    char* data = nullptr;
    size_t room = 0;
    ~Bytes() { plat::FreeLarge(data, room); }
  } bytes;
  size_t size = 0;
  PairList pairs;
  std::vector<Layer> layers;
  std::unordered_map<std::string, size_t> layerIndex;
  std::vector<std::pair<std::string, std::string>> lineTypes;  // name, dash pattern
  std::vector<std::pair<std::string, std::string>> styles;     // name, font file
  std::vector<Block> blocks;
  std::unordered_map<std::string, size_t> blockIndex;
  std::vector<Span> model, paper;
  Damage damage;  // what ended the read before the file's end
  // Layers the entities name that the layer table does not list, in the
  // order first named (found at the first layer list asked for).
  std::vector<std::string> untabledLayers;
  bool untabledFound = false;
  std::unordered_map<std::string, std::string> imageFiles;  // IMAGEDEF handle -> file
  std::unordered_map<std::string, double> header;  // numeric header values
  std::string acadVer, dwgCodePage;                 // the header's version and code page
  // How the file spells its texts, and the characters of the texts and
  // names handed over that the drawing's code page lacks.
  TFileCoding coding;
  mutable int32_t substitutes = 0;
  // Names in the drawing's code page, each converted (and counted) once:
  // every entity names its layer.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> names;
  double extMin[3] = {0, 0, 0}, extMax[3] = {0, 0, 0};
  double factor = 1.0;
  double move[3] = {0, 0, 0};
  float ltScale = 1.0f;
  const std::vector<Span>* space = nullptr;
  size_t cursor = 0;
  bool blocksBuilt = false;
  bool skipSeqend = false;
  // Associative hatches of one path bounded by one light-weight polyline of
  // the same space: handed over with that polyline (hasAssociativeHatch),
  // not as records of their own.
  std::unordered_map<size_t, std::vector<size_t>> tiedHatches;  // polyline span -> hatch spans
  std::unordered_map<size_t, bool> tied;                          // hatch span begins
  std::vector<size_t> pendingHatches;
  // The layers last asked for by the names as the entities spell them:
  // files mostly cycle through a few layers.
  struct LayerSeen {
    std::string_view name;
    const Layer* layer = nullptr;
    bool valid = false;
  };
  mutable std::array<LayerSeen, 8> layersSeen{};
  mutable size_t layersSeenNext = 0;
  std::deque<std::unique_ptr<char[]>> arena;

  template <class T>
  T* Make(size_t n = 1) {
    auto block = std::make_unique<char[]>(sizeof(T) * n);
    std::memset(block.get(), 0, sizeof(T) * n);
    T* t = reinterpret_cast<T*>(block.get());
    arena.push_back(std::move(block));
    return t;
  }
};

extern std::unique_ptr<Reader> g_reader;
extern std::unique_ptr<TDwgReaderEntity> g_spareEntity;

// The pairs of one entity, read by code.
struct Ent {
  Ent(const Pair* begin, const Pair* end) : b(begin), e(end) {}
  const Pair* b;
  const Pair* e;
  // Where codes 0 to 255 first occur, noted at the first look-up: an entity
  // is asked for a dozen codes, most of which it leaves out. 0: absent;
  // kFar: first at an offset the byte cannot hold, looked for from there.
  static constexpr uint8_t kFar = 255;
  mutable uint8_t first[256];
  mutable bool noted = false;
  // Noted codes are answered here; the rest (and the first look-up) below.
  const Pair* Find(int code) const {
    if (noted && code >= 0 && code < 256 && first[code] != kFar) return first[code] ? b + first[code] : nullptr;
    return FindNoting(code);
  }
  const Pair* FindNoting(int code) const {
    if (code >= 0 && code < 256) {
      if (!noted) {
        std::memset(first, 0, sizeof first);
        const Pair* stop = e - b > kFar ? b + kFar : e;
        for (const Pair* p = stop - 1; p > b; --p)
          if (p->code >= 0 && p->code < 256) first[p->code] = static_cast<uint8_t>(p - b);
        for (const Pair* p = stop; p < e; ++p)
          if (p->code >= 0 && p->code < 256 && !first[p->code]) first[p->code] = kFar;
        noted = true;
      }
      uint8_t at = first[code];
      if (at != kFar) return at ? b + at : nullptr;
      for (const Pair* p = b + kFar; p < e; ++p)
        if (p->code == code) return p;
      return nullptr;
    }
    for (const Pair* p = b + 1; p < e; ++p)
      if (p->code == code) return p;
    return nullptr;
  }
  double Num(int code, double dflt = 0.0) const {
    const Pair* p = Find(code);
    return p ? p->num() : dflt;
  }
  std::string_view Str(int code) const {
    const Pair* p = Find(code);
    return p ? p->str() : std::string_view{};
  }
  void Point(int code, double* v) const {
    v[0] = Num(code);
    v[1] = Num(code + 10);
    v[2] = Num(code + 20);
  }
};

// A record type against a literal: the length first, then the bytes compared
// with their number known (short types are looked at on every record).
template <size_t N>
inline bool Is(std::string_view type, const char (&literal)[N]) {
  return type.size() == N - 1 && std::memcmp(type.data(), literal, N - 1) == 0;
}

std::string Upper(std::string_view s);
void CopyName(char* to, size_t room, std::string_view s);

// dxfentities.cpp
void Pt(const Reader& r, const double* v, float* out);
const std::string& Name(const Reader& r, std::string_view value);
void Common(const Reader& r, const Ent& e, int16_t code, TDwgReaderEntity* d);
TDwgEntityNode* BlockList(Reader& r, std::string_view name);
void HatchPattern(const Reader& r, const Ent& e, TDwgHatchPattern* p);
bool Fill(Reader& r, const Span& s, TDwgReaderEntity* d);

// dxfsections.cpp
void FindUntabledLayers(Reader& r);
bool Load(Reader& r, std::string& error);
void BuildBlocks(Reader& r);

}  // namespace dwgdxf
