// The reading of a DXF file's sections: the header values, the tables, the
// blocks with their entity spans, the objects, the spans of model and paper
// space; the check of the block structure (no block inserting itself,
// nesting of at most 32 levels, the block lists within the expansion
// budget), the associative hatches tied to their polylines, and the block
// lists built.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "libs/dwgdxfr/dxfreader.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "platform/text/numtext.h"

namespace dwgdxf {

constexpr int kMaxNesting = 32;

// ---- the file's sections --------------------------------------------------

// Entity spans from pairs [from, to) up to the first (0, stop) pair.
size_t Spans(const Reader& r, size_t i, const char* stop, std::vector<Span>* out) {
  size_t n = r.pairs.size();
  while (i < n) {
    const Pair& p = r.pairs[i];
    if (p.code == 0 && (p.str() == stop || p.str() == "ENDSEC" || p.str() == "EOF")) return i;
    size_t j = i + 1;
    while (j < n && r.pairs[j].code != 0) ++j;
    if (p.code == 0 && out) out->push_back({i, j});
    i = j;
  }
  return i;
}

bool IsPaper(const Reader& r, const Span& s) {
  for (size_t i = s.begin + 1; i < s.end; ++i)
    if (r.pairs[i].code == 67) return r.pairs[i].num() == 1;
  return false;
}

void ReadHeader(Reader& r, size_t& i) {
  std::string var;
  for (; i < r.pairs.size() && !(r.pairs[i].code == 0); ++i) {
    const Pair& p = r.pairs[i];
    if (p.code == 9) {
      var = Upper(p.str());
      continue;
    }
    if (var == "$EXTMIN" && p.code >= 10 && p.code <= 30) r.extMin[(p.code - 10) / 10] = p.num();
    else if (var == "$EXTMAX" && p.code >= 10 && p.code <= 30) r.extMax[(p.code - 10) / 10] = p.num();
    else if (var == "$ACADVER" && p.code == 1) r.acadVer = std::string(p.str());
    else if (var == "$DWGCODEPAGE" && p.code == 3) r.dwgCodePage = std::string(p.str());
    else if (p.str().empty() && !r.header.count(var)) r.header[var] = p.num();
  }
  auto it = r.header.find("$LTSCALE");
  if (it != r.header.end()) r.ltScale = static_cast<float>(it->second);
  // A file that names no code page is taken to be in the station's.
  r.coding = FileCoding(r.acadVer, r.dwgCodePage, plat::AnsiCodePage());
}

void ReadTables(Reader& r, size_t& i) {
  std::vector<Span> entries;
  i = Spans(r, i, "ENDSEC", &entries);
  for (const Span& s : entries) {
    Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
    std::string_view type = e.b->str();
    std::string name(e.Str(2));
    if (name.empty()) continue;
    if (type == "LAYER") {
      Layer l;
      l.name = name;
      l.color = static_cast<int>(e.Num(62, 7));
      l.flags = static_cast<int>(e.Num(70));
      l.lineType = std::string(e.Str(6));
      if (r.layerIndex.emplace(Upper(name), r.layers.size()).second) r.layers.push_back(l);
    } else if (type == "LTYPE") {
      std::string dashes;
      for (const Pair* p = e.b + 1; p < e.e; ++p)
        if (p->code == 49) {
          dashes += (dashes.empty() ? "A," : ",") + plat::NumGeneral(p->num());
        }
      r.lineTypes.emplace_back(NeedsTextConversion(name) ? Name(r, name) : name, dashes);
    } else if (type == "STYLE") {
      r.styles.emplace_back(name, std::string(e.Str(3)));
    }
  }
}

void ReadBlockSection(Reader& r, size_t& i) {
  size_t n = r.pairs.size();
  while (i < n) {
    const Pair& p = r.pairs[i];
    if (p.code == 0 && (p.str() == "ENDSEC" || p.str() == "EOF")) return;
    if (p.code == 0 && p.str() == "BLOCK") {
      Block b;
      size_t j = i + 1;
      for (; j < n && r.pairs[j].code != 0; ++j) {
        const Pair& q = r.pairs[j];
        if (q.code == 2) b.name = std::string(q.str());
        else if (q.code >= 10 && q.code <= 30 && q.code % 10 == 0) b.base[(q.code - 10) / 10] = q.num();
      }
      i = Spans(r, j, "ENDBLK", &b.entities);
      std::string key = Upper(b.name);
      if (!b.name.empty() && !r.blockIndex.count(key)) {
        r.blockIndex.emplace(key, r.blocks.size());
        r.blocks.push_back(std::move(b));
      }
      if (i < n && r.pairs[i].str() == "ENDBLK") {
        ++i;
        while (i < n && r.pairs[i].code != 0) ++i;
      }
      continue;
    }
    ++i;
  }
}

// The picture files of the image definitions, by handle.
void ReadObjects(Reader& r, size_t& i) {
  std::vector<Span> objects;
  i = Spans(r, i, "ENDSEC", &objects);
  for (const Span& s : objects) {
    if (r.pairs[s.begin].str() != "IMAGEDEF") continue;
    Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
    std::string_view h = e.Str(5);
    if (!h.empty()) r.imageFiles.emplace(Upper(h), std::string(e.Str(1)));
  }
}

// The layers entities name that the table lacks (entities without a layer
// are on "0").
void FindUntabledLayers(Reader& r) {
  if (r.untabledFound) return;
  r.untabledFound = true;
  std::unordered_map<std::string, bool> seen;
  std::string last = "\x01";
  auto look = [&](const std::vector<Span>& spans) {
    for (const Span& s : spans) {
      // The layer comes early in a record: looked for directly.
      std::string_view name;
      for (size_t i = s.begin + 1; i < s.end; ++i)
        if (r.pairs[i].code == 8) {
          name = r.pairs[i].str();
          break;
        }
      if (name.empty()) name = "0";
      if (name == last) continue;
      last = std::string(name);
      std::string key = Upper(name);
      if (r.layerIndex.count(key) || !seen.emplace(key, true).second) continue;
      r.untabledLayers.emplace_back(name);
    }
  };
  look(r.model);
  look(r.paper);
  for (const Block& b : r.blocks) look(b.entities);
}

// Walks the inserts of a block; false with a text naming the bound.
bool Walk(Reader& r, size_t bi, int level, std::string& error) {
  Block& b = r.blocks[bi];
  if (b.mark == 1) {
    error = "block \"" + b.name + "\" inserts itself";
    return false;
  }
  if (b.mark == 2) {
    if (level + b.depth - 1 > kMaxNesting) {
      error = "blocks nested deeper than " + std::to_string(kMaxNesting) + " levels";
      return false;
    }
    return true;
  }
  if (level > kMaxNesting) {
    error = "blocks nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return false;
  }
  b.mark = 1;
  int deepest = 0;
  for (const Span& s : b.entities) {
    const Pair& t = r.pairs[s.begin];
    if (t.str() != "INSERT" && t.str() != "DIMENSION") continue;
    Ent e{&t, &r.pairs[0] + s.end};
    auto it = r.blockIndex.find(Upper(e.Str(2)));
    if (it == r.blockIndex.end()) continue;
    if (!Walk(r, it->second, level + 1, error)) return false;
    deepest = std::max(deepest, r.blocks[it->second].depth);
  }
  r.blocks[bi].depth = deepest + 1;
  r.blocks[bi].mark = 2;
  return true;
}

void TieHatches(Reader& r, const std::vector<Span>& spans) {
  std::unordered_map<std::string_view, size_t> polylines;  // handle -> span begin
  for (const Span& s : spans)
    if (r.pairs[s.begin].str() == "LWPOLYLINE") {
      Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
      std::string_view h = e.Str(5);
      if (!h.empty()) polylines.emplace(h, s.begin);
    }
  if (polylines.empty()) return;
  for (const Span& s : spans) {
    if (r.pairs[s.begin].str() != "HATCH") continue;
    Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
    if (e.Num(71) == 0 || e.Num(91) != 1) continue;
    std::string_view source;
    int sources = 0;
    bool inPaths = false;
    for (const Pair* p = e.b + 1; p < e.e; ++p) {
      if (p->code == 91) inPaths = true;
      else if (p->code == 75) break;
      else if (inPaths && p->code == 330) {
        source = p->str();
        ++sources;
      }
    }
    auto it = sources == 1 ? polylines.find(source) : polylines.end();
    if (it == polylines.end()) continue;
    r.tiedHatches[it->second].push_back(s.begin);
    r.tied[s.begin] = true;
  }
}

bool Load(Reader& r, std::string& error) {
  if (!SplitPairs(std::string_view(r.bytes.data, r.size), r.pairs, error, r.damage)) return false;
  r.coding = FileCoding({}, {}, plat::AnsiCodePage());
  size_t n = r.pairs.size();
  bool haveExt = false;
  for (size_t i = 0; i < n; ++i) {
    if (!(r.pairs[i].code == 0 && r.pairs[i].str() == "SECTION")) continue;
    if (i + 1 >= n || r.pairs[i + 1].code != 2) continue;
    std::string_view name = r.pairs[i + 1].str();
    i += 2;
    if (name == "HEADER") {
      ReadHeader(r, i);
      haveExt = r.extMax[0] >= r.extMin[0] && r.extMax[1] >= r.extMin[1] &&
                (r.extMax[0] != 0 || r.extMin[0] != 0 || r.extMax[1] != 0);
    } else if (name == "TABLES") {
      ReadTables(r, i);
    } else if (name == "BLOCKS") {
      ReadBlockSection(r, i);
    } else if (name == "OBJECTS") {
      ReadObjects(r, i);
    } else if (name == "ENTITIES") {
      // Spans go to model space; those of paper space are moved out after.
      // Room for as many as there are records from here to the end.
      size_t records = 0;
      for (size_t k = i; k < n; ++k) records += r.pairs[k].code == 0;
      r.model.reserve(r.model.size() + records);
      size_t had = r.model.size();
      i = Spans(r, i, "ENDSEC", &r.model);
      size_t keep = had;
      for (size_t k = had; k < r.model.size(); ++k) {
        const Span s = r.model[k];
        if (IsPaper(r, s)) r.paper.push_back(s);
        else r.model[keep++] = s;
      }
      r.model.resize(keep);
    }
  }
  for (const auto* sp : {&r.model, &r.paper}) TieHatches(r, *sp);
  int64_t total = 0;
  for (const Block& b : r.blocks) total += static_cast<int64_t>(b.entities.size());
  if (total > g_budget) {
    error = "more than " + std::to_string(g_budget) + " entities in the blocks (expansion budget)";
    return false;
  }
  for (size_t b = 0; b < r.blocks.size(); ++b)
    if (!Walk(r, b, 1, error)) return false;
  // Paper space of later versions sits in its own block.
  auto ps = r.blockIndex.find("*PAPER_SPACE");
  if (ps != r.blockIndex.end())
    for (const Span& s : r.blocks[ps->second].entities) r.paper.push_back(s);
  if (!haveExt) {
    bool any = false;
    for (const auto* sp : {&r.model, &r.paper})
      for (const Span& s : *sp)
        for (size_t i = s.begin + 1; i + 1 < s.end; ++i) {
          const Pair& p = r.pairs[i];
          if (p.code >= 10 && p.code <= 18 && r.pairs[i + 1].code == p.code + 10) {
            double x = p.num(), y = r.pairs[i + 1].num();
            if (!any) {
              r.extMin[0] = r.extMax[0] = x;
              r.extMin[1] = r.extMax[1] = y;
              any = true;
            }
            r.extMin[0] = std::min(r.extMin[0], x);
            r.extMin[1] = std::min(r.extMin[1], y);
            r.extMax[0] = std::max(r.extMax[0], x);
            r.extMax[1] = std::max(r.extMax[1], y);
          }
        }
  }
  return true;
}

void BuildBlocks(Reader& r) {
  if (r.blocksBuilt) return;
  r.blocksBuilt = true;
  // Block base points are subtracted by the caller, so block entities are
  // handed over in the same frame as the base point of ReadBlockBase.
  for (Block& b : r.blocks) {
    TDwgEntityNode** link = &b.list;
    for (const Span& s : b.entities) {
      auto* node = r.Make<TDwgEntityNode>();
      if (!Fill(r, s, &node->entity)) continue;
      *link = node;
      link = &node->next;
    }
  }
  // Inserts and dimensions point to the lists of the blocks they name;
  // blocks later in the file were not built yet at their first pass.
  for (Block& b : r.blocks) {
    size_t k = 0;
    for (TDwgEntityNode* n = b.list; n; n = n->next) {
      while (k < b.entities.size() && r.pairs[b.entities[k].begin].str() != "INSERT" &&
             r.pairs[b.entities[k].begin].str() != "DIMENSION")
        ++k;
      if (n->entity.code != DWGDXF_INSERT && n->entity.code != DWGDXF_DIMENSION) continue;
      if (k >= b.entities.size()) break;
      Ent e{&r.pairs[b.entities[k].begin], &r.pairs[0] + b.entities[k].end};
      TDwgEntityNode* list = BlockList(r, e.Str(2));
      if (n->entity.code == DWGDXF_INSERT) {
        n->entity.u.insert.entities = list;
      } else {
        n->entity.u.dim.entities = list;
        if (list) n->entity.u.dim.kind = 0;
      }
      ++k;
    }
  }
}
}  // namespace dwgdxf
