// The DXF reader behind the import: reads a whole file at InitAcad into
// code/value pairs, checks its block structure (no block inserting itself,
// nesting of at most 32 levels, the block lists within the expansion
// budget), and then hands the tables, the block lists and the entities of
// each space over as records, scaled by the file factor and moved by the
// move vector as they are handed over. One file is read at a time. This
// file holds the C entries and the reader they share; the entity records
// are in dxfentities.cpp, the reading of the sections in dxfsections.cpp.
#include "libs/dwgdxfr/dwgdxfr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <numbers>

#include "libs/dwgdxfr/dxfpairs.h"
#include "libs/dwgdxfr/dxftext.h"
#include "platform/sys/files.h"
#include "platform/sys/memory.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"
#include "libs/dwgdxfr/dxfreader.h"

// The entries share one global reader, and the order of calls matters. InitAcad creates it, the
// setters then change its factor and move vector, ReadSpace picks a space, and GetEntity walks
// that space one record at a time, with hasAssociativeHatch answering for the record just
// returned. Settings kept in the reader are lost when the next file is opened. Names come in as
// length-prefixed texts, while lists go out as linked nodes that the caller gives back through the
// matching Free entry.
#define DWGDXF_EXPORT __attribute__((visibility("default")))

namespace dwgdxf {

// Kept outside the reader, so a value set by the caller outlives InitAcad and CloseAll.
int64_t g_budget = 4000000;

// Null means that no file is open, which the entries test first. A reader is put here only after
// it has loaded completely.
std::unique_ptr<Reader> g_reader;
// The record the caller gave back last, handed out again by the next
// GetEntity (records are asked for one at a time, by the hundred thousand).
std::unique_ptr<TDwgReaderEntity> g_spareEntity;

// ---- small helpers -------------------------------------------------------

// Names are in the file's own encoding (UTF-8 from AC1021 on): folding
// their bytes by a code page would split UTF-8 letters, so only ASCII
// letters are folded, as other DXF readers fold them.
std::string Upper(std::string_view s) { return plat::UpperText(plat::kAsciiCase, s); }

// Writes exactly room bytes: the text, cut to room - 1, then zeros to the end, so a reused record
// keeps nothing of an older name. The room must be at least 1, as room - 1 would wrap around at 0.
void CopyName(char* to, size_t room, std::string_view s) {
  size_t n = std::min(s.size(), room - 1);
  if (n) std::memcpy(to, s.data(), n);
  std::memset(to + n, 0, room - n);
}

namespace {

// The caller may pass null when it wants no text. Unlike the names, the message is a plain
// zero-terminated text, and it ends at index 254 at the latest.
void SetError(char* error, const std::string& text) {
  if (!error) return;
  CopyName(error, DWGDXF_ERROR_ROOM, text);
  error[254] = 0;
}

// A length-prefixed text with its closing zero counted in the length.
std::string FromPascal(const char* p) {
  if (!p) return {};
  // Read as unsigned, because a length above 127 would otherwise turn negative and then into a
  // huge size.
  size_t n = static_cast<unsigned char>(p[0]);
  return std::string(plat::TrimText(std::string_view(p + 1, n)));
}

// The length must fit into one byte, so longer texts are cut to 255 and the caller needs room for
// 256 bytes. No closing zero is written: "ab" becomes 2, 'a', 'b'.
void ToPascal(char* out, std::string_view s) {
  size_t n = std::min<size_t>(s.size(), 255);
  out[0] = static_cast<char>(n);
  if (n) std::memcpy(out + 1, s.data(), n);
}

}  // namespace

void SetBudget(int64_t n) { g_budget = n; }

// For nodes made with new that own nothing but themselves. The next pointer is read before its
// node goes, and a null head is an empty list.
template <class T>
void FreeList(T* head) {
  while (head) {
    T* next = head->next;
    delete head;
    head = next;
  }
}


}  // namespace dwgdxf

using dwgdxf::g_reader;
using dwgdxf::Reader;

extern "C" {

// Returns -1 when no file could be opened, else the kind of damage found, 0 for none. With a
// damage kind the reader is in place and can be used, and the error text describes the damage.
DWGDXF_EXPORT int32_t InitAcad(const char* file, const char* /*support*/, char* error) {
  // The old file goes first, so after a failed call no file is open, and the two files are not
  // held in memory together.
  g_reader.reset();
  std::string name = dwgdxf::FromPascal(file);
  // The name is a platform text (ANSI), found without regard to case.
  plat::FileHandle in = plat::CreateFile(name, plat::kAccessRead, plat::kShareRead, plat::Disposition::OpenExisting);
  if (in == plat::kInvalidHandle) {
    dwgdxf::SetError(error, "cannot open " + name);
    return -1;
  }
  auto r = std::make_unique<Reader>();
  const int64_t size = plat::GetFileSize(in);
  // A negative size is a failure. An empty file is not: it skips the reading and leaves the
  // verdict to Load.
  bool readOk = size >= 0;
  if (size > 0) {
    r->bytes.room = static_cast<size_t>(size);
    r->bytes.data = static_cast<char*>(plat::AllocateLarge(r->bytes.room));
    readOk = r->bytes.data != nullptr;
    while (readOk && r->size < r->bytes.room) {
      // ReadFile counts in 32 bits, so larger files are read in pieces of at most 1 GiB: 2.5 GiB
      // takes at least three reads.
      const uint32_t want = static_cast<uint32_t>(std::min<size_t>(r->bytes.room - r->size, 1u << 30));
      uint32_t got = 0;
      readOk = plat::ReadFile(in, r->bytes.data + r->size, want, &got);
      if (got == 0) break;  // the file became shorter while it was read
      r->size += got;
    }
  }
  plat::CloseHandle(in);
  if (!readOk) {
    dwgdxf::SetError(error, "cannot read " + name);
    return -1;
  }
  std::string text;
  if (!dwgdxf::Load(*r, text)) {
    dwgdxf::SetError(error, text);
    return -1;
  }
  const int32_t damage = static_cast<int32_t>(r->damage.kind);
  if (damage) dwgdxf::SetError(error, r->damage.text);
  g_reader = std::move(r);
  return damage;
}

// May be called with no file open and then reports an empty Damage. Either pointer may be null,
// and a position beyond 32 bits is capped.
DWGDXF_EXPORT int32_t DwgDxfDamage(int32_t* where, int32_t* inBytes) {
  const dwgdxf::Damage none;
  const dwgdxf::Damage& d = g_reader ? g_reader->damage : none;
  if (where) *where = static_cast<int32_t>(std::min<size_t>(d.where, INT32_MAX));
  if (inBytes) *inBytes = d.inBytes ? 1 : 0;
  return static_cast<int32_t>(d.kind);
}

// The facts are set to their unknown values before the reader is tested, so the caller gets a
// defined record with the -1 as well.
DWGDXF_EXPORT int32_t DwgDxfFileFacts(TDwgFileFacts* facts) {
  if (!facts) return -1;
  *facts = TDwgFileFacts{-1, -1, 0, 0};
  if (!g_reader) return -1;
  const dwgdxf::Reader& r = *g_reader;
  auto whole = [&](const char* name) {
    auto it = r.header.find(name);
    // A missing variable gives -1, because 0 is a real value for both: no units for $INSUNITS,
    // English for $MEASUREMENT.
    return it == r.header.end() ? -1 : static_cast<int32_t>(it->second);
  };
  facts->insUnits = whole("$INSUNITS");
  facts->measurement = whole("$MEASUREMENT");
  facts->skippedHeader = r.damage.skippedHeader;
  int64_t n = 0;
  for (const auto* sp : {&r.model, &r.paper})
    for (const dwgdxf::Span& s : *sp) {
      std::string_view type = plat::TrimText(r.pairs[s.begin].str());
      // These are pieces of the polyline, insert or other entity they go with. A POLYLINE with
      // four VERTEX records and a SEQEND counts as one.
      if (type == "VERTEX" || type == "SEQEND" || type == "ATTRIB" || r.tied.count(s.begin)) continue;
      ++n;
    }
  facts->entities = static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
  return 0;
}

DWGDXF_EXPORT int32_t CloseAll(char* /*error*/) {
  g_reader.reset();
  return 0;
}

// The returned number counts spans, including VERTEX, SEQEND and ATTRIB, so it can be larger than
// the count of DwgDxfFileFacts: a POLYLINE with four vertices is six here and one there.
DWGDXF_EXPORT int32_t ReadHeaderInfo(char* error, TDwgHeaderInfo* header) {
  if (!g_reader) {
    dwgdxf::SetError(error, "no file is open");
    return -1;
  }
  Reader& r = *g_reader;
  if (header) {
    header->flags = 0;
    // Scaled first, then moved, and narrowed to float only at the end: 100 with factor 0.5 and
    // move 10 gives 60.
    header->minX = static_cast<float>(r.extMin[0] * r.factor + r.move[0]);
    header->minY = static_cast<float>(r.extMin[1] * r.factor + r.move[1]);
    header->maxX = static_cast<float>(r.extMax[0] * r.factor + r.move[0]);
    header->maxY = static_cast<float>(r.extMax[1] * r.factor + r.move[1]);
  }
  size_t n = r.model.size() + r.paper.size() - r.tied.size();
  return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX));
}

// The return value is 0 even with no file open; only the status tells, with -1.
DWGDXF_EXPORT int32_t ReadBlocks(int16_t* status) {
  if (status) *status = g_reader ? 0 : -1;
  if (g_reader) dwgdxf::BuildBlocks(*g_reader);
  return 0;
}

// Chooses the space that GetEntity walks and starts it from the beginning, also when the same
// space is chosen again. An unknown name leaves the earlier choice and its position as they were.
DWGDXF_EXPORT int32_t ReadSpace(const char* space, char* error) {
  if (!g_reader) {
    dwgdxf::SetError(error, "no file is open");
    return -1;
  }
  std::string name = dwgdxf::Upper(dwgdxf::FromPascal(space));
  Reader& r = *g_reader;
  if (name == "*MODEL_SPACE") r.space = &r.model;
  else if (name == "*PAPER_SPACE") r.space = &r.paper;
  else {
    dwgdxf::SetError(error, "no space " + name);
    return -1;
  }
  // Done here too, so a caller may leave out ReadBlocks.
  dwgdxf::BuildBlocks(r);
  r.cursor = 0;
  // A flag left by an insert in the earlier walk would swallow the first SEQEND of this one.
  r.skipSeqend = false;
  return 0;
}

// Gives the next entity of the chosen space, or null at its end. Null also means that no space is
// chosen, and status is 0 either way. The record is the caller's until it goes to FreeEntity.
DWGDXF_EXPORT TDwgReaderEntity* GetEntity(int16_t* status) {
  if (status) *status = 0;
  if (!g_reader || !g_reader->space) return nullptr;
  Reader& r = *g_reader;
  std::unique_ptr<TDwgReaderEntity> d(dwgdxf::g_spareEntity ? dwgdxf::g_spareEntity.release()
                                                             : new TDwgReaderEntity);  // Fill clears it
  while (r.cursor < r.space->size()) {
    // The cursor moves on before the tests below, so a skipped span is not met again.
    const dwgdxf::Span& s = (*r.space)[r.cursor++];
    std::string_view type = r.pairs[s.begin].str();
    // The end of an insert's attributes is not a polyline's end.
    if (dwgdxf::Is(type, "SEQEND") && r.skipSeqend) {
      r.skipSeqend = false;
      continue;
    }
    // After an INSERT the next SEQEND closes its attributes, unless a POLYLINE comes first. In
    // INSERT, POLYLINE, VERTEX, SEQEND the insert had no attributes, and the SEQEND must get
    // through as the end of the polyline.
    if (dwgdxf::Is(type, "INSERT")) r.skipSeqend = true;
    else if (dwgdxf::Is(type, "POLYLINE")) r.skipSeqend = false;
    if (!r.tied.empty() && r.tied.count(s.begin)) continue;
    // An entity that Fill turns down is passed over and does not end the walk.
    if (!dwgdxf::Fill(r, s, d.get())) continue;
    // The list holds the hatches of this entity alone, so hasAssociativeHatch has to be called
    // before the next entity is fetched.
    r.pendingHatches.clear();
    auto tied = r.tiedHatches.find(s.begin);
    if (tied != r.tiedHatches.end()) r.pendingHatches = tied->second;
    return d.release();
  }
  return nullptr;
}

DWGDXF_EXPORT int32_t GetAcadLayers(TDwgLayerNode** head) {
  if (!head || !g_reader) return -1;
  *head = nullptr;
  // Points to the place where the next node is to be hung, first the caller's head and then the
  // last next field, so the list keeps the table's order without a special case for its first
  // node.
  TDwgLayerNode** link = head;
  for (const auto& l : g_reader->layers) {
    auto* n = new TDwgLayerNode{};
    dwgdxf::CopyName(n->name, DWGDXF_NAME_ROOM, dwgdxf::Name(*g_reader, l.name));
    // The sign says whether the layer is on and the size gives the colour: -3 is colour 3,
    // switched off. Values outside 1 to 255 become 7.
    int c = std::abs(l.color);
    n->color = static_cast<int16_t>(c >= 1 && c <= 255 ? c : 7);
    n->on = l.color < 0 ? 0 : 1;
    // Bit 1 of a DXF layer's flags marks it as frozen.
    n->state = (l.flags & 1) ? 1 : 0;
    *link = n;
    link = &n->next;
  }
  // Layers in use that no table lists: on, colour 7.
  dwgdxf::FindUntabledLayers(*g_reader);
  for (const auto& name : g_reader->untabledLayers) {
    auto* n = new TDwgLayerNode{};
    dwgdxf::CopyName(n->name, DWGDXF_NAME_ROOM, dwgdxf::Name(*g_reader, name));
    n->color = 7;
    n->on = 1;
    *link = n;
    link = &n->next;
  }
  return 0;
}

DWGDXF_EXPORT int32_t GetAcadLineTypes(TDwgLineTypeNode** head) {
  if (!head || !g_reader) return -1;
  *head = nullptr;
  TDwgLineTypeNode** link = head;
  for (const auto& l : g_reader->lineTypes) {
    auto* n = new TDwgLineTypeNode{};
    dwgdxf::CopyName(n->name, DWGDXF_NAME_ROOM, l.first);
    *link = n;
    link = &n->next;
  }
  return 0;
}

DWGDXF_EXPORT int32_t FreeLayerMem(TDwgLayerNode* head) { dwgdxf::FreeList(head); return 0; }
DWGDXF_EXPORT int32_t FreeLineTypeMem(TDwgLineTypeNode* head) { dwgdxf::FreeList(head); return 0; }
// Keeps one record for GetEntity and deletes any further one. The spare is not part of the reader,
// so it stays when the file is closed.
DWGDXF_EXPORT int32_t FreeEntity(TDwgReaderEntity* entity) {
  if (entity && !dwgdxf::g_spareEntity)
    dwgdxf::g_spareEntity.reset(entity);
  else
    delete entity;
  return 0;
}

// A factor that is zero, negative or not finite is ignored and the old one stays, still with 0 as
// the result. With no file open the value is lost.
DWGDXF_EXPORT int32_t SetDxfFactor(float factor) {
  if (g_reader && std::isfinite(factor) && factor > 0) g_reader->factor = factor;
  return 0;
}

// Bound in the table but never called by the program.
DWGDXF_EXPORT int32_t getcenterradius(void) { return 0; }

// Collects each pattern name once, from both spaces and from the blocks. A hatch with a nonzero
// code 70 is a solid fill and is listed as SOLID whatever its name.
DWGDXF_EXPORT TDwgHatchNode* GetHatchList(void) {
  if (!g_reader) return nullptr;
  Reader& r = *g_reader;
  std::vector<std::string> names;
  auto scan = [&](const std::vector<dwgdxf::Span>& spans) {
    for (const auto& s : spans) {
      if (r.pairs[s.begin].str() != "HATCH") continue;
      // The end is built by pointer arithmetic because it may lie one past the last pair, where
      // indexing is not allowed.
      dwgdxf::Ent e{&r.pairs[s.begin], &r.pairs[0] + s.end};
      std::string name = e.Num(70) != 0 ? "SOLID" : std::string(e.Str(2));
      // Cut before the search for duplicates, so that two long names that would look alike in
      // their nodes give one node.
      name = name.substr(0, DWGDXF_NAME_ROOM - 1);
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
  };
  scan(r.model);
  scan(r.paper);
  for (const auto& b : r.blocks) scan(b.entities);
  TDwgHatchNode* head = nullptr;
  TDwgHatchNode** link = &head;
  for (const auto& n : names) {
    auto* node = new TDwgHatchNode{};
    dwgdxf::CopyName(node->name, DWGDXF_NAME_ROOM, n);
    *link = node;
    link = &node->next;
  }
  return head;
}

DWGDXF_EXPORT int32_t FreeHatchList(TDwgHatchNode* head) { dwgdxf::FreeList(head); return 0; }

DWGDXF_EXPORT TDwgFontNode* GetFontList(void) {
  if (!g_reader) return nullptr;
  TDwgFontNode* head = nullptr;
  TDwgFontNode** link = &head;
  std::vector<std::string> seen;
  for (const auto& s : g_reader->styles) {
    // Several styles may share one font, which is listed once; styles without a font are left out.
    if (s.second.empty() || std::find(seen.begin(), seen.end(), s.second) != seen.end()) continue;
    seen.push_back(s.second);
    auto* n = new TDwgFontNode{};
    dwgdxf::CopyName(n->name, sizeof n->name, s.second);
    *link = n;
    link = &n->next;
  }
  return head;
}

DWGDXF_EXPORT int32_t FreeFontList(TDwgFontNode* head) { dwgdxf::FreeList(head); return 0; }
// Each node owns its header and pattern, so the simple list release would leak them. The header
// goes here and must not be given to FreeEntity as well.
DWGDXF_EXPORT int32_t FreeLwHatch(TDwgAssocHatch* head) {
  while (head) {
    TDwgAssocHatch* next = head->next;
    delete head->header;
    delete head->pattern;
    delete head;
    head = next;
  }
  return 0;
}

// Hands over the hatches tied to the entity GetEntity returned last. The pending list is emptied,
// so a second call gives null.
DWGDXF_EXPORT TDwgAssocHatch* hasAssociativeHatch(void) {
  if (!g_reader) return nullptr;
  Reader& r = *g_reader;
  TDwgAssocHatch* head = nullptr;
  TDwgAssocHatch** link = &head;
  for (size_t begin : r.pendingHatches) {
    // The pair at begin is the entity's own code 0. The search starts behind it and stops at the
    // next code 0, where another entity begins.
    size_t end = begin + 1;
    while (end < r.pairs.size() && r.pairs[end].code != 0) ++end;
    dwgdxf::Ent e{&r.pairs[begin], &r.pairs[0] + end};
    auto* n = new TDwgAssocHatch{};
    n->header = new TDwgReaderEntity{};
    dwgdxf::Common(r, e, DWGDXF_HATCH, n->header);
    n->pattern = new TDwgHatchPattern{};
    dwgdxf::HatchPattern(r, e, n->pattern);
    // Has to follow HatchPattern, which fills the pattern.
    n->elevation = n->pattern->elevation;
    *link = n;
    link = &n->next;
  }
  r.pendingHatches.clear();
  return head;
}

// Unlike the file factor, zero and negative scales are accepted here.
DWGDXF_EXPORT int32_t SetLtScale(float scale) {
  if (g_reader && std::isfinite(scale)) g_reader->ltScale = scale;
  return 0;
}

DWGDXF_EXPORT float GetLtScale(void) { return g_reader ? g_reader->ltScale : 1.0f; }

DWGDXF_EXPORT int32_t GetMoveVec(double* xyz) {
  if (!xyz) return -1;
  for (int i = 0; i < 3; ++i) xyz[i] = g_reader ? g_reader->move[i] : 0.0;
  return 0;
}

DWGDXF_EXPORT int32_t SetMoveVec(double x, double y, double z) {
  // All three numbers or none: one that is not finite leaves the whole old vector in place.
  if (g_reader && std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) {
    g_reader->move[0] = x;
    g_reader->move[1] = y;
    g_reader->move[2] = z;
  }
  return 0;
}

// Looks a name up without regard to ASCII case; the first match wins. A name that is not found
// also returns 0, with an empty text, so the caller has to look at the length byte.
static int32_t FindPair(const std::vector<std::pair<std::string, std::string>>& table, const char* name,
                        char* out) {
  if (!out) return -1;
  out[0] = 0;
  std::string key = dwgdxf::Upper(dwgdxf::FromPascal(name));
  for (const auto& t : table)
    if (dwgdxf::Upper(t.first) == key) {
      dwgdxf::ToPascal(out, t.second);
      return 0;
    }
  return 0;
}

DWGDXF_EXPORT int32_t GetLtypeSeg(const char* name, char* out) {
  // Even without a file the text is set to length 0, so the caller does not read old bytes.
  if (!g_reader) return out ? (out[0] = 0, -1) : -1;
  return FindPair(g_reader->lineTypes, name, out);
}

DWGDXF_EXPORT int32_t GetStyleFont(const char* name, char* out) {
  if (!g_reader) return out ? (out[0] = 0, -1) : -1;
  return FindPair(g_reader->styles, name, out);
}

DWGDXF_EXPORT int32_t GetMinMax(float* point, int32_t which) {
  if (!point || !g_reader || (which != 1 && which != 2)) return -1;
  const double* v = which == 1 ? g_reader->extMin : g_reader->extMax;
  dwgdxf::Pt(*g_reader, v, point);
  return 0;
}

// Needs room for three floats. A block that is not found gives the origin and -1.
DWGDXF_EXPORT int32_t ReadBlockBase(float* point, const char* block) {
  if (!point || !g_reader) return -1;
  Reader& r = *g_reader;
  std::string key = dwgdxf::Upper(dwgdxf::FromPascal(block));
  auto it = r.blockIndex.find(key);
  if (it == r.blockIndex.end()) {
    // Names come back as the inserts gave them: in the drawing's code page,
    // and cut to their room (matched on their start).
    for (const auto& b : r.blocks) {
      const std::string n = dwgdxf::Upper(dwgdxf::Name(r, b.name));
      // Only a key that fills its room may have been cut, so only then is a matching start enough.
      // A shorter key must match the whole name. If several names share the start, the first block
      // wins.
      if (n == key || (key.size() >= DWGDXF_NAME_ROOM - 1 && n.compare(0, key.size(), key) == 0)) {
        dwgdxf::Pt(r, b.base, point);
        return 0;
      }
    }
  }
  if (it == r.blockIndex.end()) {
    point[0] = point[1] = point[2] = 0;
    return -1;
  }
  dwgdxf::Pt(r, r.blocks[it->second].base, point);
  return 0;
}

DWGDXF_EXPORT int32_t GetTextSubstitutes(void) { return g_reader ? g_reader->substitutes : 0; }

// A negative number counts as 0 and does not bring back the default. No file needs to be open.
DWGDXF_EXPORT void DwgDxfSetExpansionBudget(int64_t entities) {
  dwgdxf::SetBudget(entities > 0 ? entities : 0);
}

}  // extern "C"
