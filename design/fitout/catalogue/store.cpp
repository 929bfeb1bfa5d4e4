// The catalogue stores: folder scan of "*.ovo" and "*.lmo" object files and
// the entries of the host's object database (through its table),
// the chunk payloads of each accepted file, lookups, type names, previews
// and texture names.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <cmath>

#include "catalogue.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "window_intern.h"

namespace fitout {
namespace {

// Holds one catalogue per KatalogArt and answers lookups by entry number, file name or database
// id. A folder scan keeps the object files with the right chunks, sorts their names, so that the
// position becomes the entry number, and parses their payloads into parallel tables; database
// entries are then added from the host's function table. A rescan frees both parts, so database
// entries have to be appended again after it. Records and previews handed out point into these
// tables and end with them. The parsers clear their target first and fill it on success only, so a
// zeroed record means missing data.
struct CatalogueStore {
  char folder[kFolderSize] = {};
  char (*names)[kNameSize] = nullptr;
  int32_t count = 0;
  // These five tables run parallel to names: row i of each belongs to entry i.
  EntryInfoRecord* infos = nullptr;
  FittingRecord* fittings = nullptr;
  DoorFittingRecord* doorFittings = nullptr;
  OutlineRecord* outlines = nullptr;
  ObjectHeader* headers = nullptr;
  // The list last handed out by GetCatalogueTextures. The store owns it, and the next successful
  // request replaces it.
  char** textures = nullptr;
  int32_t textureCount = 0;
  // The database part: entries base .. base + dbCount - 1.
  int32_t* ids = nullptr;
  // dbSize is the number of rows allocated, dbCount the number accepted. Freeing goes by dbSize,
  // lookups by dbCount.
  int32_t dbCount = 0, dbSize = 0, base = 0;
  EntryInfoRecord* dbInfos = nullptr;
  FittingRecord* dbFittings = nullptr;
  OutlineRecord* dbOutlines = nullptr;
  ObjectHeader* dbHeaders = nullptr;
  DefaultsRecord* dbDefaults = nullptr;
  std::unordered_map<std::string, int32_t> byName;  // upper-cased file name
  std::unordered_map<int32_t, int32_t> byId;        // database id: its position
};
CatalogueStore g_store[kArten];

// Puts the value together byte by byte, lowest first, so neither alignment nor the machine's byte
// order matters: 01 02 00 00 gives 513.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
float F32(const uint8_t* p) {
  uint32_t u = U32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// A cursor over a payload: every read checks the bytes left.
struct Leser {
  const uint8_t* p;
  uint32_t left;
  bool U(uint32_t* v) {
    // A failed read moves nothing and leaves the target as it was.
    if (left < 4) return false;
    *v = U32(p);
    p += 4, left -= 4;
    return true;
  }
  bool I(int32_t* v) { return U(reinterpret_cast<uint32_t*>(v)); }
  bool F(float* v) {
    if (left < 4) return false;
    *v = F32(p);
    p += 4, left -= 4;
    return true;
  }
  // length bytes into a new buffer; none for a length below 1.
  bool Bytes(int32_t length, uint8_t** out) {
    *out = nullptr;
    // Zero and negative lengths count as "nothing stored" and succeed with a null pointer, so
    // callers test the pointer as well as the length.
    if (length < 1) return true;
    // The length is at least 1 here, so the cast is exact, and the test keeps both the allocation
    // and the copy within the payload.
    if (uint32_t(length) > left) return false;
    *out = static_cast<uint8_t*>(heap_malloc(size_t(length) + 1));
    if (!*out) return false;
    std::memcpy(*out, p, size_t(length));
    (*out)[length] = 0;  // a stored text always ends in its zero here
    p += length, left -= uint32_t(length);
    return true;
  }
  bool Text(int32_t length, char** out) {
    return Bytes(length, reinterpret_cast<uint8_t**>(out));
  }
};

// A fitting name reduced to its file name: the length becomes its own.
bool NurDateiname(char** name, int32_t* length) {
  if (!*name) return true;
  char part[DC_MAX_PATH] = {};
  if (std::strlen(*name) >= DC_MAX_PATH) return false;
  fio_divide(*name, nullptr, nullptr, part);
  // The copy is made before the old name is freed, so a failed allocation leaves name and length
  // as they were. The new length counts the zero: a path ending in handle.lmo becomes that name
  // with length 11.
  char* kurz = str_alloc(part);
  if (!kurz) return false;
  heap_free(*name);
  *name = kurz;
  *length = int32_t(std::strlen(kurz)) + 1;
  return true;
}

// Three chunk kinds matter for each catalogue; doors differ from the others in the fittings kind
// alone.
bool IstGueltig(KatalogArt art, uint32_t kind) {
  return kind == CHUNK_ENTRY_INFO || kind == (art == kTuer ? CHUNK_DOOR_FITTINGS : CHUNK_FITTINGS) ||
         kind == CHUNK_OUTLINES;
}

// The file's chunk list through the renderer's reader.
bool ChunksLesen(const char* path, ObjectHeader* header, int32_t* count, LmoChunk** list) {
  char text[256];
  LmoHeader h{};
  // On success the caller has to release the list with LMOFreeGotChunkList. The header may be null
  // when just the chunks are of interest, as in IsCatalogueFile.
  if (!LMOGetChunksInfo(path, text, &h, count, list)) return false;
  if (header) std::memcpy(header->bytes, &h, sizeof h);
  return true;
}

bool IsCatalogueFile(KatalogArt art, const char* folder, const char* name) {
  char path[DC_MAX_PATH];
  if (!fio_makepath(path, nullptr, folder, name)) return false;
  int32_t n = 0;
  LmoChunk* list = nullptr;
  if (!ChunksLesen(path, nullptr, &n, &list)) return false;
  int32_t valid = 0;
  for (int32_t i = 0; i < n; ++i)
    if (IstGueltig(art, list[i].kind)) ++valid;
  LMOFreeGotChunkList(&list);
  // Counts matching chunks, and the sum must be exactly three: a file with all three kinds and one
  // of them repeated has four and is rejected. Chunks of other kinds do not count.
  return valid == 3;
}

// The payload bytes of one chunk, read from the file anew.
bool PayloadLesen(const char* path, const LmoChunk& c, std::vector<uint8_t>* out) {
  // The size comes from the file, so it is limited before the buffer grows to it.
  if (c.size > uint32_t(kMaxPayload)) return false;
  FILE* f = plat::OpenFileStream(path, "rb");
  if (!f) return false;
  out->resize(c.size);
  const bool ok = std::fseek(f, long(c.offset), SEEK_SET) == 0 &&
                  std::fread(out->data(), 1, c.size, f) == c.size;
  std::fclose(f);
  return ok;
}

void LoadFolderEntries(KatalogArt art, CatalogueStore& s) {
  for (int32_t i = 0; i < s.count; ++i) {
    char path[DC_MAX_PATH];
    if (!fio_makepath(path, nullptr, s.folder, s.names[i])) return;
    int32_t n = 0;
    LmoChunk* list = nullptr;
    if (!ChunksLesen(path, &s.headers[i], &n, &list)) return;
    std::vector<uint8_t> data;
    for (int32_t k = 0; k < n; ++k) {
      const uint32_t kind = list[k].kind;
      if (!IstGueltig(art, kind)) continue;
      if (!PayloadLesen(path, list[k], &data)) continue;
      if (kind == CHUNK_ENTRY_INFO) {
        // The parser clears its target without freeing it. Releasing first keeps a repeated chunk
        // of the same kind from losing the texts of the earlier one.
        InfoFreigeben(&s.infos[i]);
        InfoLesen(data.data(), uint32_t(data.size()), &s.infos[i]);
      } else if (kind == CHUNK_FITTINGS) {
        FittingRecord& b = s.fittings[i];
        BeschlagFreigeben(&b);
        // Both names must come down to plain file names. If either fails, the record is emptied,
        // so none remains with one name still holding a path.
        if (BeschlagLesen(data.data(), uint32_t(data.size()), &b) &&
            !(NurDateiname(&b.innerName, &b.innerLength) &&
              NurDateiname(&b.outerName, &b.outerLength)))
          BeschlagFreigeben(&b);
      } else if (kind == CHUNK_DOOR_FITTINGS) {
        TuerBeschlagFreigeben(&s.doorFittings[i]);
        TuerBeschlagLesen(data.data(), uint32_t(data.size()), &s.doorFittings[i]);
      } else {
        UmrisseFreigeben(&s.outlines[i]);
        UmrisseLesen(data.data(), uint32_t(data.size()), &s.outlines[i]);
      }
    }
    LMOFreeGotChunkList(&list);
  }
}

// Compares unsigned bytes up to the zero or kNameSize, with upper and lower case distinct. This
// order fixes the entry numbers, so they do not depend on the order in which the folder was
// listed.
int NamenVergleich(const void* a, const void* b) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (int i = 0; i < kNameSize; ++i) {
    if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    if (!x[i]) return 0;
  }
  return 0;
}

// Makes name lookups ignore case. The keys of byName and the names searched for must both pass
// through here or they will not meet.
std::string Gross(const char* name) {
  char buf[DC_MAX_PATH] = {};
  std::strncpy(buf, name, sizeof buf - 1);
  str_cap(buf);
  return buf;
}

// Frees n records of a table (what each owns through release), then the
// table itself.
template <class T>
void TabelleFreigeben(T*& table, int32_t n, void (*release)(T*) = nullptr) {
  for (int32_t i = 0; table && release && i < n; ++i) release(&table[i]);
  heap_free(table);
  table = nullptr;
}

// Frees the database tables with every text and array they own.
void DatenbankFreigeben(CatalogueStore& s) {
  TabelleFreigeben(s.ids, 0);
  // All allocated rows are released, not just the accepted ones. The counts are therefore reset
  // after the tables are gone.
  TabelleFreigeben(s.dbInfos, s.dbSize, InfoFreigeben);
  TabelleFreigeben(s.dbFittings, s.dbSize, BeschlagFreigeben);
  TabelleFreigeben(s.dbOutlines, s.dbSize, UmrisseFreigeben);
  TabelleFreigeben(s.dbHeaders, 0);
  TabelleFreigeben(s.dbDefaults, s.dbSize, VorgabenFreigeben);
  s.dbCount = s.dbSize = s.base = 0;
  s.byId.clear();
}

// The database position of entry, -1 for a folder entry or one out of range.
int32_t DbPosition(const CatalogueStore& s, int32_t entry) {
  // Folder numbers take precedence, and numbers between the folder count and base belong to
  // neither part. With count 10, base 10 and dbCount 3, entry 12 is position 2 and entry 13 gives
  // -1.
  if (entry < s.count || entry < s.base) return -1;
  const int32_t k = entry - s.base;
  return k < s.dbCount ? k : -1;
}

void TexturenFreigeben(CatalogueStore& s) {
  for (int32_t i = 0; s.textures && i < s.textureCount; ++i) heap_free(s.textures[i]);
  heap_free(s.textures);
  s.textures = nullptr;
  s.textureCount = 0;
}

}  // namespace

float ObjectHeader::F(int at) const { return F32(bytes + at); }

bool InfoLesen(const uint8_t* p, uint32_t size, EntryInfoRecord* out) {
  // Whatever out pointed to is dropped here, so callers free the old record first. The same holds
  // for the other parsers.
  std::memset(out, 0, sizeof *out);
  Leser r{p, size};
  EntryInfoRecord e{};
  if (!r.U(&e.reserved) || !r.I(&e.nameLength) || !r.Text(e.nameLength, &e.name)) return false;
  if (!r.I(&e.pictureLength) || !r.Bytes(e.pictureLength, &e.picture)) {
    heap_free(e.name);
    return false;
  }
  // Vorschau tests this length for zero, so a negative one is brought to 0.
  if (e.pictureLength < 0) e.pictureLength = 0;
  *out = e;
  return true;
}

bool BeschlagLesen(const uint8_t* p, uint32_t size, FittingRecord* out) {
  std::memset(out, 0, sizeof *out);
  Leser r{p, size};
  FittingRecord b{};
  // The chain stops at the first failed read. As b started zeroed, BeschlagFreigeben finds either
  // a text or null in each name.
  const bool ok = r.U(&b.reserved) && r.I(&b.innerLength) && r.Text(b.innerLength, &b.innerName) &&
                  r.F(&b.innerExtra) && r.I(&b.outerLength) &&
                  r.Text(b.outerLength, &b.outerName) && r.F(&b.outerExtra) &&
                  r.F(&b.frameDepth);
  if (!ok) {
    BeschlagFreigeben(&b);
    return false;
  }
  *out = b;
  return true;
}

bool UmrisseLesen(const uint8_t* p, uint32_t size, OutlineRecord* out) {
  std::memset(out, 0, sizeof *out);
  Leser r{p, size};
  OutlineRecord u{};
  if (!r.U(&u.reserved) || !r.I(&u.loopCount)) return false;
  // Each loop has two 12-byte headers, one per list, hence 24. The product is formed in 64 bits so
  // that a large count cannot wrap past the test, and the limit also keeps the header loop below
  // inside the payload.
  if (u.loopCount < 0 || uint64_t(u.loopCount) * 24 > r.left) return false;
  // The point counts first, so the pool's size is known before allocating.
  uint64_t points = 0;
  for (int32_t i = 0; i < 2 * u.loopCount; ++i) points += U32(r.p + 12 * size_t(i));
  // The points must fill the rest exactly. One loop with 4 points in each list gives 8 points: 8
  // bytes of head, 24 of loop headers and 96 of points, 128 in total.
  if (points * 12 != uint64_t(r.left) - uint64_t(u.loopCount) * 24) return false;
  if (u.loopCount == 0) {
    *out = u;
    return true;
  }
  u.loopsA = static_cast<FENSTER_UMRISS*>(heap_calloc(size_t(u.loopCount), sizeof(FENSTER_UMRISS)));
  u.loopsB = static_cast<FENSTER_UMRISS*>(heap_calloc(size_t(u.loopCount), sizeof(FENSTER_UMRISS)));
  u.points = points ? static_cast<UMRISS_PUNKT*>(heap_calloc(size_t(points), sizeof(UMRISS_PUNKT)))
                    : nullptr;
  if (!u.loopsA || !u.loopsB || (points && !u.points)) {
    UmrisseFreigeben(&u);
    return false;
  }
  for (FENSTER_UMRISS* list : {u.loopsA, u.loopsB})
    for (int32_t i = 0; i < u.loopCount; ++i) {
      uint32_t dummy;
      r.U(&list[i].lAnzahl);
      r.U(&dummy);
      r.F(&list[i].fTiefe);
      // Loops in the store carry counts without pointers; their points stay together in u.points.
      // UmrisseKopieren deals them out again by counting along.
      list[i].pPunkte = nullptr;
    }
  for (uint64_t k = 0; k < points; ++k) {
    r.F(&u.points[k].x);
    r.F(&u.points[k].y);
    r.I(&u.points[k].flag);
  }
  u.pointCount = int32_t(points);
  *out = u;
  return true;
}

bool TuerBeschlagLesen(const uint8_t* p, uint32_t size, DoorFittingRecord* out) {
  std::memset(out, 0, sizeof *out);
  Leser r{p, size};
  DoorFittingRecord b{};
  // The reads follow the payload's order, in which the two texts lie between the float groups.
  // Their lengths shift whatever comes after, so the order cannot be changed.
  bool ok = r.U(&b.reserved[0]) && r.U(&b.reserved[1]) && r.U(&b.reserved[2]);
  for (int i = 0; ok && i < 3; ++i) ok = r.F(&b.firstAnchor[i]);
  for (int i = 0; ok && i < 3; ++i) ok = r.F(&b.secondAnchor[i]);
  ok = ok && r.I(&b.firstLength) && r.Text(b.firstLength, &b.first);
  for (int i = 0; ok && i < 3; ++i) ok = r.F(&b.third[i]);
  ok = ok && r.I(&b.secondLength) && r.Text(b.secondLength, &b.second);
  for (int i = 0; ok && i < 3; ++i) ok = r.F(&b.fourth[i]);
  if (!ok) {
    TuerBeschlagFreigeben(&b);
    return false;
  }
  *out = b;
  return true;
}

void TuerBeschlagFreigeben(DoorFittingRecord* r) {
  heap_free(r->first);
  heap_free(r->second);
  std::memset(r, 0, sizeof *r);
}

// Like the other release functions, this zeroes the record, so that it can be released again or
// parsed into afterwards.
void InfoFreigeben(EntryInfoRecord* r) {
  heap_free(r->name);
  heap_free(r->picture);
  std::memset(r, 0, sizeof *r);
}
void BeschlagFreigeben(FittingRecord* r) {
  heap_free(r->innerName);
  heap_free(r->outerName);
  std::memset(r, 0, sizeof *r);
}
void UmrisseFreigeben(OutlineRecord* r) {
  heap_free(r->loopsA);
  heap_free(r->loopsB);
  heap_free(r->points);
  std::memset(r, 0, sizeof *r);
}

// Number of value words behind the size word; readers and writers therefore loop over indexes up
// to and including it.
int32_t VorgabeWerte(KatalogArt art) { return art == kDach ? 11 : 7; }
int32_t VorgabeTexturen(KatalogArt art) { return art == kDach ? 1 : 3; }

bool VorgabenLesen(KatalogArt art, const uint8_t* p, uint32_t size, DefaultsRecord* out) {
  std::memset(out, 0, sizeof *out);
  Leser r{p, size};
  DefaultsRecord v{};
  bool ok = true;
  // Takes the size word and then the values, 12 words for a roof window and 8 for a wall window.
  // The size word is kept but not compared with the payload.
  for (int32_t i = 0; ok && i <= VorgabeWerte(art); ++i) ok = r.U(&v.words[i]);
  for (int32_t i = 0; ok && i < VorgabeTexturen(art); ++i)
    ok = r.I(&v.textureLength[i]) && r.Text(v.textureLength[i], &v.texture[i]);
  if (!ok) {
    VorgabenFreigeben(&v);
    return false;
  }
  for (int32_t i = 0; i < 3; ++i)
    if (v.textureLength[i] < 0) v.textureLength[i] = 0;
  *out = v;
  return true;
}

// Defaults made from the object's header. The size word and the flags stay 0; VorgabenSchreiben
// computes the size when the record is written.
void VorgabenStandard(KatalogArt art, const ObjectHeader& header, DefaultsRecord* out) {
  std::memset(out, 0, sizeof *out);
  auto put = [&](int i, float f) { std::memcpy(&out->words[i], &f, 4); };
  put(1, header.Breite());
  put(2, header.Hoehe());
  if (art == kDach) {
    for (int i = 4; i <= 7; ++i) put(i, 90.0f);
  } else {
    // Lower edge from the header's centre height: centre 1.5 and height 1.2 give 0.9. Without a
    // positive centre, 0.9 is used.
    put(3, header.Mitte() > 0 ? header.Mitte() - header.Hoehe() / 2 : 0.9f);
  }
}

void VorgabenFreigeben(DefaultsRecord* r) {
  for (char* t : r->texture) heap_free(t);
  std::memset(r, 0, sizeof *r);
}

// Replaces the database part; the old one is gone even when the call fails. Call it after
// KatalogLesen with the running count in *count, since the new entries are numbered from there and
// a rescan would remove them.
bool AppendDatabaseEntries(KatalogArt art, const int32_t* ids, int32_t idCount, int32_t* count) {
  CatalogueStore& s = g_store[art];
  DatenbankFreigeben(s);
  if (art == kTuer || !count || idCount < 0 || (idCount && !ids)) return false;
  const FENSTER_OBJEKTFUNKTIONEN* t = Objektfunktionen();
  const size_t n = size_t(idCount);
  // At least one row is requested, so a null pointer means a failed allocation even when there are
  // no ids.
  s.ids = static_cast<int32_t*>(heap_calloc(n ? n : 1, sizeof(int32_t)));
  s.dbInfos = static_cast<EntryInfoRecord*>(heap_calloc(n ? n : 1, sizeof(EntryInfoRecord)));
  s.dbFittings = static_cast<FittingRecord*>(heap_calloc(n ? n : 1, sizeof(FittingRecord)));
  s.dbOutlines = static_cast<OutlineRecord*>(heap_calloc(n ? n : 1, sizeof(OutlineRecord)));
  s.dbHeaders = static_cast<ObjectHeader*>(heap_calloc(n ? n : 1, sizeof(ObjectHeader)));
  s.dbDefaults = static_cast<DefaultsRecord*>(heap_calloc(n ? n : 1, sizeof(DefaultsRecord)));
  if (!s.ids || !s.dbInfos || !s.dbFittings || !s.dbOutlines || !s.dbHeaders || !s.dbDefaults) {
    DatenbankFreigeben(s);
    return false;
  }
  s.dbSize = idCount;
  const uint32_t defaultsKind = art == kDach ? CHUNK_ROOF_DEFAULTS : CHUNK_WALL_DEFAULTS;
  // If the host lacks one of these functions, the call still succeeds, with no database entries.
  const bool tableOk = t && t->DbEntryHeader && t->DbChunkList && t->DbFreeChunkList &&
                       t->DbReadChunk;
  // A rejected id's position is reused: what its parse left there goes.
  auto clear = [&s](int32_t k) {
    InfoFreigeben(&s.dbInfos[k]);
    BeschlagFreigeben(&s.dbFittings[k]);
    UmrisseFreigeben(&s.dbOutlines[k]);
    VorgabenFreigeben(&s.dbDefaults[k]);
    std::memset(&s.dbHeaders[k], 0, sizeof(ObjectHeader));
  };
  for (int32_t i = 0; tableOk && i < idCount; ++i) {
    const int32_t id = ids[i], k = s.dbCount;
    clear(k);
    int32_t u1 = 0, u2 = 0;
    // The header comes before the chunks because VorgabenStandard below derives the defaults from
    // it.
    int successes = t->DbEntryHeader(id, &u1, &u2, s.dbHeaders[k].bytes) ? 1 : 0;
    int32_t chunks = 0;
    LmoChunk* list = nullptr;
    if (t->DbChunkList(id, &chunks, &list)) {
      std::vector<uint8_t> data;
      for (int32_t c = 0; list && c < chunks; ++c) {
        const uint32_t kind = list[c].kind, size = list[c].size;
        const bool wanted = kind == CHUNK_ENTRY_INFO || kind == CHUNK_FITTINGS || kind == CHUNK_OUTLINES;
        if (!wanted && kind != defaultsKind) continue;
        // The size is the host's word: checked before anything is allocated.
        bool read = size > 0 && size <= uint32_t(kMaxPayload);
        if (read) {
          data.assign(size, 0);
          read = t->DbReadChunk(id, kind, data.data(), size) != 0;
        }
        bool parsed = false;
        if (kind == CHUNK_ENTRY_INFO) {
          InfoFreigeben(&s.dbInfos[k]);
          parsed = read && InfoLesen(data.data(), size, &s.dbInfos[k]);
        } else if (kind == CHUNK_FITTINGS) {
          BeschlagFreigeben(&s.dbFittings[k]);
          parsed = read && BeschlagLesen(data.data(), size, &s.dbFittings[k]);
        } else if (kind == CHUNK_OUTLINES) {
          UmrisseFreigeben(&s.dbOutlines[k]);
          parsed = read && UmrisseLesen(data.data(), size, &s.dbOutlines[k]);
        } else {
          VorgabenFreigeben(&s.dbDefaults[k]);
          // A defaults chunk that is listed but empty or unreadable still counts, with values
          // taken from the header. One that was read but does not parse does not count.
          if (size == 0 || !read) {
            VorgabenStandard(art, s.dbHeaders[k], &s.dbDefaults[k]);
            parsed = true;
          } else {
            parsed = VorgabenLesen(art, data.data(), size, &s.dbDefaults[k]);
          }
        }
        if (parsed) ++successes;
      }
      t->DbFreeChunkList(id, &list);
    }
    // Five means the header plus info, fittings, outlines and defaults, each obtained once. An id
    // that falls short leaves dbCount alone, so the next one takes over its row.
    if (successes == 5) {
      s.ids[k] = id;
      s.byId.emplace(id, k);  // the first of repeated ids is the one found
      ++s.dbCount;
    }
  }
  // The last id may have been rejected and left data in the row behind the accepted ones. If all
  // were accepted there is no such row.
  if (s.dbCount < s.dbSize) clear(s.dbCount);
  s.base = *count;
  *count += s.dbCount;
  return true;
}

int32_t DatenbankAnzahl(KatalogArt art) { return g_store[art].dbCount; }

// Null for folder entries, whose defaults come from their ini file instead.
const DefaultsRecord* EintragVorgaben(KatalogArt art, int32_t entry) {
  const CatalogueStore& s = g_store[art];
  const int32_t k = DbPosition(s, entry);
  return k < 0 ? nullptr : &s.dbDefaults[k];
}

// Frees the folder and the database part together. The row counts are still needed while the
// tables are released, so count is reset after them.
void KatalogFreigeben(KatalogArt art) {
  CatalogueStore& s = g_store[art];
  DatenbankFreigeben(s);
  TabelleFreigeben(s.infos, s.count, InfoFreigeben);
  TabelleFreigeben(s.fittings, s.count, BeschlagFreigeben);
  TabelleFreigeben(s.doorFittings, s.count, TuerBeschlagFreigeben);
  TabelleFreigeben(s.outlines, s.count, UmrisseFreigeben);
  TabelleFreigeben(s.headers, 0);
  TabelleFreigeben(s.names, 0);
  TexturenFreigeben(s);
  s.count = 0;
  s.folder[0] = 0;
  s.byName.clear();
}

int32_t KatalogLesen(KatalogArt art, const char* folder) {
  KatalogFreigeben(art);  // a rescan frees the old tables
  CatalogueStore& s = g_store[art];
  if (!folder) return 0;
  DcDirEntry* lists[2] = {nullptr, nullptr};
  int32_t counts[2] = {0, 0};
  const char* patterns[2] = {"*.ovo", "*.lmo"};
  for (int k = 0; k < 2; ++k)
    if (fio_listdir(folder, patterns[k], DC_LIST_FILES, &lists[k], &counts[k]) != 0) counts[k] = 0;
  const int32_t total = counts[0] + counts[1];
  if (total > 0) s.names = static_cast<char(*)[kNameSize]>(heap_calloc(size_t(total), kNameSize));
  for (int k = 0; s.names && k < 2; ++k)
    for (int32_t i = 0; i < counts[k]; ++i)
      if (IsCatalogueFile(art, folder, lists[k][i].name)) {
        // Copies the start of the directory entry as the name, which relies on the name being the
        // entry's first member. The next line ends it with a zero if it filled the room.
        std::memcpy(s.names[s.count], &lists[k][i], kNameSize);
        s.names[s.count][kNameSize - 1] = 0;
        ++s.count;
      }
  heap_free(lists[0]);
  heap_free(lists[1]);
  if (s.count <= 0) {
    KatalogFreigeben(art);
    return 0;
  }
  // Has to happen before byName and the tables are filled, since both go by the sorted position.
  sort_quick(s.names, s.count, kNameSize, NamenVergleich);
  s.infos = static_cast<EntryInfoRecord*>(heap_calloc(size_t(s.count), sizeof(EntryInfoRecord)));
  s.fittings = static_cast<FittingRecord*>(heap_calloc(size_t(s.count), sizeof(FittingRecord)));
  s.doorFittings = static_cast<DoorFittingRecord*>(heap_calloc(size_t(s.count), sizeof(DoorFittingRecord)));
  s.outlines = static_cast<OutlineRecord*>(heap_calloc(size_t(s.count), sizeof(OutlineRecord)));
  s.headers = static_cast<ObjectHeader*>(heap_calloc(size_t(s.count), sizeof(ObjectHeader)));
  if (!s.infos || !s.fittings || !s.doorFittings || !s.outlines || !s.headers) {
    KatalogFreigeben(art);
    return 0;
  }
  // The folder is cut to its room.
  std::strncpy(s.folder, folder, kFolderSize - 1);
  s.folder[kFolderSize - 1] = 0;
  // Of names that differ in case alone, the first in sorted order is the one found.
  for (int32_t i = 0; i < s.count; ++i) s.byName.emplace(Gross(s.names[i]), i);
  LoadFolderEntries(art, s);
  return s.count;
}

int32_t KatalogAnzahl(KatalogArt art) { return g_store[art].count; }
const char* KatalogOrdner(KatalogArt art) { return g_store[art].folder; }

// The pointers in out lead into the store's tables and hold until the catalogue is rescanned or
// freed; for a database entry, also until the database part is replaced.
bool EintragHolen(KatalogArt art, int32_t entry, Eintrag* out) {
  CatalogueStore& s = g_store[art];
  if (entry < 0) return false;
  if (entry < s.count) {
    if (!s.infos) return false;
    *out = {s.names[entry], &s.infos[entry], &s.fittings[entry], &s.doorFittings[entry],
            &s.outlines[entry], &s.headers[entry]};
    return true;
  }
  const int32_t k = DbPosition(s, entry);
  if (k < 0) return false;
  *out = {nullptr,          &s.dbInfos[k],   &s.dbFittings[k], nullptr,
          &s.dbOutlines[k], &s.dbHeaders[k], s.ids[k],         &s.dbDefaults[k]};
  return true;
}

int32_t EintragZuId(KatalogArt art, int32_t id) {
  const CatalogueStore& s = g_store[art];
  const auto it = s.byId.find(id);
  // Id 0 stands for folder entries, so it is not looked up as a database id even if the map held
  // it.
  return id == 0 || it == s.byId.end() ? -1 : s.base + it->second;
}

bool EintragPfad(KatalogArt art, int32_t entry, char* target) {
  const CatalogueStore& s = g_store[art];
  if (entry < 0 || entry >= s.count) return false;
  return fio_makepath(target, nullptr, s.folder, s.names[entry]) != 0;
}

// Just the file name counts, in any case; the folder part of path is ignored. Database entries
// have no file name and are not found this way.
int32_t EintragZuPfad(KatalogArt art, const char* path) {
  if (!path || std::strlen(path) >= DC_MAX_PATH) return -1;
  char name[DC_MAX_PATH] = {};
  fio_divide(path, nullptr, nullptr, name);
  const auto& m = g_store[art].byName;
  auto it = m.find(Gross(name));
  return it == m.end() ? -1 : it->second;
}

// Fills list from first on, folder entries and then database entries, with new strings for the
// caller to free. After false the strings made so far are still in the list.
bool AppendTypeNames(KatalogArt art, char** list, int32_t first) {
  const CatalogueStore& s = g_store[art];
  for (int32_t i = 0; i < s.count; ++i) {
    const EntryInfoRecord& e = s.infos[i];
    list[first + i] = (e.nameLength >= 1 && e.name && e.name[0])
                          ? str_alloc(e.name)
                          : str_alloc(LoadStringID(art == kDach ? 61818 : 61796));
    if (!list[first + i]) return false;
  }
  for (int32_t k = 0; k < s.dbCount; ++k) {
    const EntryInfoRecord& e = s.dbInfos[k];
    char*& to = list[first + s.count + k];
    to = (e.nameLength >= 1 && e.name && e.name[0]) ? str_alloc(e.name)
                                                    : str_alloc(LoadStringID(61796));
    if (!to) return false;
  }
  return true;
}

DcIni* EintragIni(KatalogArt art, int32_t entry) {
  const CatalogueStore& s = g_store[art];
  if (entry < 0 || entry >= s.count) return nullptr;
  char name[kNameSize];
  std::memcpy(name, s.names[entry], kNameSize);
  const size_t n = std::strlen(name);
  if (n < 3) return nullptr;
  // The ini file lies beside the object under the same name: dach1.ovo becomes dach1.ini. Old and
  // new ending are equally long, so the name still fits.
  std::memcpy(name + n - 3, "ini", 3);
  return mini_open(s.folder, name, DC_INI_READ);
}

// The list handed out belongs to the store and ends with the next successful request for this
// catalogue, so the caller copies what it wants to keep and frees nothing.
int32_t GetCatalogueTextures(KatalogArt art, int32_t entry, char*** list, int32_t* count) {
  if (!list || !count) return 0;
  CatalogueStore& s = g_store[art];
  if (entry >= s.count && art != kTuer) {
    // A database entry: the texture texts of its stored defaults.
    const int32_t n = VorgabeTexturen(art), k = DbPosition(s, entry);
    *count = n;
    TexturenFreigeben(s);
    if (k < 0) return 0;
    s.textures = static_cast<char**>(heap_calloc(size_t(n), sizeof(char*)));
    if (!s.textures) return 0;
    const DefaultsRecord& v = s.dbDefaults[k];
    for (int32_t i = 0; i < n; ++i) {
      // A missing text becomes an empty string, so the list holds no null pointers.
      s.textures[i] = str_alloc(v.textureLength[i] > 0 && v.texture[i] ? v.texture[i] : "");
      s.textureCount = i + 1;
      if (!s.textures[i]) {
        TexturenFreigeben(s);
        return 0;
      }
    }
    *list = s.textures;
    return 1;
  }
  // Opened before the old list is freed: an entry without an ini file leaves the list from the
  // last request intact.
  DcIni* ini = EintragIni(art, entry);
  if (!ini) return 0;
  TexturenFreigeben(s);
  const int32_t n = art == kDach ? 1 : 3;
  s.textures = static_cast<char**>(heap_calloc(size_t(n), sizeof(char*)));
  if (!s.textures) {
    mini_close(&ini);
    return 0;
  }
  char section[64];
  str_ncpy(section, LoadStringID(61756), sizeof section - 1);
  const int32_t windowKeys[3] = {61757, 61758, 61759}, doorKeys[3] = {61757, 62034, 62035};
  const int32_t* keys = art == kTuer ? doorKeys : windowKeys;
  bool ok = true;
  for (int32_t i = 0; i < n; ++i) {
    char key[64], value[256] = {};
    str_ncpy(key, LoadStringID(keys[i]), sizeof key - 1);
    int32_t size = sizeof value;
    if (mini_read_string(ini, section, key, value, &size) != 0) value[0] = 0;
    s.textures[i] = str_alloc(value);
    // Counted even if the copy failed, so that TexturenFreigeben reaches the whole list made so
    // far.
    s.textureCount = i + 1;
    if (!s.textures[i]) ok = false;
  }
  mini_close(&ini);
  if (!ok) {
    TexturenFreigeben(s);
    return 0;
  }
  *count = n;
  *list = s.textures;
  return 1;
}

// Writes four groups of four floats: the images of the object's three axes, then the offset.
// Scaling acts on the object's own axes before the turn about the third one, and the offset is not
// scaled. With s1 = 2 and a turn of -90 degrees, the point (0, 1, 0) lands at (2, 0, 0) plus the
// offset.
void Platzierung(float* m, float s0, float s1, float s2, float a, float tx, float ty, float tz) {
  const float c = std::cos(a), sn = std::sin(a);
  const float p[16] = {c, sn, 0, 0, -sn, c, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
  const float s[3] = {s0, s1, s2};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 4; ++k) m[4 * r + k] = s[r] * p[4 * r + k];
  for (int k = 0; k < 4; ++k) m[12 + k] = p[12 + k];
}

// Without a table of its own the call uses the shared one. Slot and header are cleared first, so
// they do not keep old contents when a function is missing.
bool ObjektLaden(const char* path, lmiobjtyp** slot, ObjectHeader* header,
                 const FENSTER_OBJEKTFUNKTIONEN* table) {
  const FENSTER_OBJEKTFUNKTIONEN* t = table ? table : Objektfunktionen();
  std::memset(header, 0, sizeof *header);
  *slot = nullptr;
  return t && t->LoadObjectFile && t->LoadObjectFile(path, slot, header->bytes) != 0;
}

bool DbObjektLaden(int32_t id, lmiobjtyp** slot, ObjectHeader* header) {
  const FENSTER_OBJEKTFUNKTIONEN* t = Objektfunktionen();
  std::memset(header, 0, sizeof *header);
  *slot = nullptr;
  return t && t->DbInstantiate && t->DbInstantiate(id, slot, header->bytes) != 0;
}

bool DbBeschlagLaden(const char* name, int32_t length, lmiobjtyp** slot, ObjectHeader* header) {
  const FENSTER_OBJEKTFUNKTIONEN* t = Objektfunktionen();
  std::memset(header, 0, sizeof *header);
  *slot = nullptr;
  return t && t->DbInstantiateByName &&
         t->DbInstantiateByName(name, length, slot, header->bytes) != 0;
}

int32_t VorgabenSchreiben(KatalogArt art, int32_t entry, const uint32_t* words, char** textures,
                          int32_t count) {
  CatalogueStore& s = g_store[art];
  const int32_t k = art == kTuer ? -1 : DbPosition(s, entry);
  if (k < 0) return 0;
  DefaultsRecord& v = s.dbDefaults[k];
  const int32_t values = VorgabeWerte(art), texts = VorgabeTexturen(art);
  // The old record is released before the new values are copied. words and textures must therefore
  // not point into the record itself, as a pointer from EintragVorgaben would.
  VorgabenFreigeben(&v);
  uint32_t size = 0;
  for (int32_t i = 1; i <= values; ++i) {
    v.words[i] = words[i];
    size += 4;
  }
  bool ok = true;
  for (int32_t i = 0; i < texts; ++i) {
    if (textures && i < count && textures[i]) {
      v.texture[i] = str_alloc(textures[i]);
      if (!v.texture[i]) ok = false;
      else v.textureLength[i] = int32_t(std::strlen(textures[i])) + 1;
    }
    size += 4 + uint32_t(v.textureLength[i]);
  }
  // The size word counts what follows it. A roof record with one texture text of length 4 has 11 *
  // 4 + 4 + 4 = 52, and 56 bytes go to the host.
  v.words[0] = size;
  // A texture that could not be kept is not written as empty: nothing goes.
  if (!ok) return 0;
  // The serialised record: the size word, the value words, the texture
  // pairs. The host gets every byte of it (the size word does not count
  // itself).
  std::vector<uint8_t> bytes;
  // Lowest byte first, the order in which U32 reads it back.
  auto put = [&bytes](uint32_t u) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(u >> (8 * i)));
  };
  for (int32_t i = 0; i <= values; ++i) put(v.words[i]);
  for (int32_t i = 0; i < texts; ++i) {
    put(uint32_t(v.textureLength[i]));
    if (v.textureLength[i] > 0)
      bytes.insert(bytes.end(), v.texture[i], v.texture[i] + v.textureLength[i]);
  }
  const FENSTER_OBJEKTFUNKTIONEN* t = Objektfunktionen();
  if (!t || !t->DbWriteChunk) return 0;
  const uint32_t kind = art == kDach ? CHUNK_ROOF_DEFAULTS : CHUNK_WALL_DEFAULTS;
  return t->DbWriteChunk(s.ids[k], kind, bytes.data(), uint32_t(bytes.size()));
}

// Copies the outlines into res, scaled and moved, and hands the arrays over to it. With aFirst the
// first list becomes pUmrisse1, otherwise pUmrisse2. On failure res is left untouched.
bool UmrisseKopieren(const OutlineRecord& o, float cx, float sx, float cy, float sy, float t,
                     bool aFirst, FENSTER_ERGEBNIS* res) {
  const int32_t n = o.loopCount;
  auto* a = static_cast<FENSTER_UMRISS*>(heap_calloc(size_t(n), sizeof(FENSTER_UMRISS)));
  auto* b = static_cast<FENSTER_UMRISS*>(heap_calloc(size_t(n), sizeof(FENSTER_UMRISS)));
  bool ok = a && b;
  // Runs through the shared points across all loops. The copies below alternate, so the pool is
  // taken as first loop of A, first loop of B, second loop of A and so on, though the loop headers
  // are stored list by list.
  int32_t at = 0;
  auto copy = [&](const FENSTER_UMRISS& from, FENSTER_UMRISS* to) {
    to->lAnzahl = 0;
    to->fTiefe = from.fTiefe;
    if (!from.lAnzahl) return true;
    to->pPunkte = static_cast<UMRISS_PUNKT*>(heap_calloc(from.lAnzahl, sizeof(UMRISS_PUNKT)));
    if (!to->pPunkte) return false;
    for (uint32_t k = 0; k < from.lAnzahl; ++k) {
      const UMRISS_PUNKT& p = o.points[at++];
      // With cx 0.5 and sx -1.25, a stored x of 0.2 becomes 0.25. The sign of a factor thus
      // mirrors the outline about its centre.
      to->pPunkte[k] = {cx + sx * p.x, cy + sy * p.y, p.flag};
    }
    to->lAnzahl = from.lAnzahl;
    return true;
  };
  for (int32_t i = 0; ok && i < n; ++i) {
    ok = copy(o.loopsA[i], &a[i]) && copy(o.loopsB[i], &b[i]);
    // The depth of the A side is derived from the B side so that both add up to the thickness: t
    // 0.3 and 0.1 give 0.2. The stored A depth is not used.
    if (ok) a[i].fTiefe = t - b[i].fTiefe;
  }
  if (!ok) {
    for (int32_t i = 0; i < n; ++i) {
      // Either array may be missing, and loops that were not reached still have a null point
      // pointer from the calloc.
      if (a) heap_free(a[i].pPunkte);
      if (b) heap_free(b[i].pPunkte);
    }
    heap_free(a);
    heap_free(b);
    return false;
  }
  res->lAnzahlUmrisse = uint32_t(n);
  res->pUmrisse1 = aFirst ? a : b;
  res->pUmrisse2 = aFirst ? b : a;
  return true;
}

}  // namespace fitout

using namespace fitout;

extern "C" {

static int32_t Dateiname(KatalogArt art, int32_t entry, char* buffer, int32_t* size) {
  const CatalogueStore& s = g_store[art];
  if (entry < 0 || entry >= s.count || !size) return 0;
  // Both lengths plus a separator and the closing zero: a folder of 4 and a name of 5 characters
  // need 11. A null buffer asks for this size; the second call then fills the buffer.
  const int32_t need = int32_t(std::strlen(s.names[entry]) + std::strlen(s.folder) + 2);
  if (!buffer) {
    *size = need;
    return 1;
  }
  if (need > *size) return 0;
  char path[DC_MAX_PATH];
  if (!fio_makepath(path, nullptr, s.folder, s.names[entry])) return 0;
  // The joined path is measured itself before the copy, since need is just an estimate of what
  // fio_makepath produces.
  if (int32_t(std::strlen(path)) >= *size) return 0;
  std::strcpy(buffer, path);
  return 1;
}

FO_EXPORT int32_t FensterFestHoleDateiname(int32_t entry, char* buffer, int32_t* size) {
  return Dateiname(kWand, entry, buffer, size);
}
FO_EXPORT int32_t TuerFestHoleDateiname(int32_t entry, char* buffer, int32_t* size) {
  return Dateiname(kTuer, entry, buffer, size);
}

// Gives the path of the object file and the length of the picture, not its bytes as Vorschau does.
// A length of 0 is stored too, but answered with 0.
FO_EXPORT int32_t TuerFestHoleBitmapData(int32_t entry, char* path, int32_t* pictureLength) {
  const CatalogueStore& s = g_store[kTuer];
  if (s.count == 0) return 1;
  if (!path || !pictureLength || entry < 0 || entry >= s.count || !s.infos) return 0;
  *pictureLength = s.infos[entry].pictureLength;
  if (*pictureLength <= 0) return 0;
  return fio_makepath(path, nullptr, s.folder, s.names[entry]) ? 1 : 0;
}
FO_EXPORT void TuerFestFreeAll(void) { KatalogFreigeben(kTuer); }

// Hands out a pointer into the store without copying, for folder and database entries alike. It
// ends when the catalogue is freed or rescanned.
static int32_t Vorschau(KatalogArt art, int32_t entry, const uint8_t** picture) {
  const CatalogueStore& s = g_store[art];
  if (!picture || entry < 0) return 0;
  const EntryInfoRecord* info = nullptr;
  if (entry < s.count) {
    if (s.infos) info = &s.infos[entry];
  } else if (const int32_t k = DbPosition(s, entry); k >= 0) {
    info = &s.dbInfos[k];
  }
  if (!info) return 0;
  const EntryInfoRecord& e = *info;
  if (!e.pictureLength || !e.picture) return 0;
  *picture = e.picture;
  return 1;
}

FO_EXPORT int32_t FensterFestHoleBitmapData(int32_t entry, const uint8_t** picture) {
  return Vorschau(kWand, entry, picture);
}
FO_EXPORT int32_t DachFensterFestHoleBitmapData(int32_t entry, const uint8_t** picture) {
  return Vorschau(kDach, entry, picture);
}

// Folder entries have database id 0; database entries their own id.
static int32_t DbHandle(const FENSTER* w, KatalogArt art, int32_t* id) {
  if (!w || !id) return 0;
  *id = 0;
  const CatalogueStore& s = g_store[art];
  // A folder entry succeeds with id 0, so a caller that needs a database entry has to test the id
  // as well as the return value.
  if (w->F_Typ >= 0 && w->F_Typ < s.count) return 1;
  const int32_t k = DbPosition(s, w->F_Typ);
  if (k < 0) return 0;
  *id = s.ids[k];
  return 1;
}
FO_EXPORT int32_t FensterFestHoleDBHandle(const FENSTER* window, int32_t* id) {
  return DbHandle(window, kWand, id);
}
FO_EXPORT int32_t DachFensterFestHoleDBHandle(const FENSTER* window, int32_t* id) {
  return DbHandle(window, kDach, id);
}

// Previews, texture lists and entry pointers obtained earlier from this catalogue are no longer
// valid after this.
FO_EXPORT void FensterFestFreeAll(void) { KatalogFreigeben(kWand); }
FO_EXPORT void DachFensterFestFreeAll(void) { KatalogFreigeben(kDach); }

}  // extern "C"
