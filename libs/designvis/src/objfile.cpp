// Object files: one little-endian chunk container (layout in designvis.h).
// The reader checks every offset, size and count against the file before it
// allocates anything, and every index against what it has read.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"
#include "libs/designvis/src/model.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace dv {
namespace {

// Sizes in bytes as stored in the file. ParseObjectFile and WriteObjectFile both step by these
// constants, so changing one changes what is read and what is written together.
constexpr char kMagic[4] = {'D', 'V', 'O', 'F'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 64;
constexpr size_t kEntrySize = 16;
constexpr size_t kVertexSize = 20;
constexpr size_t kFaceSize = 16;
constexpr size_t kMaterialSize = 64;
constexpr size_t kMaxFileSize = size_t(256) << 20;
// The header, the chunk entries and the materials are copied between file bytes and structs with
// memcpy or field by field, so a struct that grew or gained padding has to stop the build here.
static_assert(sizeof(LmoHeader) == kHeaderSize && sizeof(LmoChunk) == kEntrySize);
static_assert(sizeof(LmMaterial) == kMaterialSize && sizeof(LmAreaPoint) == kVertexSize);

// Assembles the value byte by byte, so neither the alignment of p nor the byte order of the
// machine matters. The bytes 01 02 00 00 give 513.
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
// Goes through an integer and memcpy to keep the exact bit pattern without an aliasing cast;
// PutFloat is the reverse.
float GetFloat(const uint8_t* p) {
  uint32_t u = Get32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  Put32(out, u);
}

// The reason a file is refused, Czech in code page 1250 like every text the
// hosts take from the library.
bool Fail(std::string* why, const std::string& text) {
  // Returns false so that a check can refuse and leave in one statement; why may be null when the
  // caller wants no reason.
  if (why) *why = text;
  return false;
}

}  // namespace

// Works in three passes: header, chunk table, then payloads. mesh, header, chunks, text and why
// may each be null. On a refusal *mesh is left as it was, but header, chunks and text may already
// have been filled, because they are handed over before the later checks run.
bool ParseObjectFile(const uint8_t* data, size_t size, Mesh* mesh, LmoHeader* header,
                     std::vector<LmoChunk>* chunks, std::string* text, std::string* why) {
  if (size < kHeaderSize) return Fail(why, "soubor je krat\x9A\xED ne\x9E jeho hlavi\xE8ka");
  if (std::memcmp(data, kMagic, 4) != 0) return Fail(why, "nen\xED to soubor objektu");
  // The whole head is handed on: writers keep the object's extents in it.
  LmoHeader h{};
  std::memcpy(&h, data, kHeaderSize);
  // The three fields used here are read again through Get32, so their values don't depend on the
  // byte order of the machine.
  h.version = Get32(data + 4);
  h.count = Get32(data + 8);
  h.flags = Get32(data + 12);
  if (h.version != kVersion) return Fail(why, "nezn\xE1m\xE1 verze souboru objektu");
  // Checked before count is used in the table size and in the allocation of list.
  if (h.count > DV_MAX_CHUNKS) return Fail(why, "p\xF8\xEDli\x9A mnoho blok\xF9");
  if (kHeaderSize + size_t(h.count) * kEntrySize > size) return Fail(why, "tabulka blok\xF9 sah\xE1 za konec souboru");
  if (header) *header = h;
  std::vector<LmoChunk> list(h.count);
  for (uint32_t i = 0; i < h.count; ++i) {
    const uint8_t* e = data + kHeaderSize + size_t(i) * kEntrySize;
    LmoChunk c{Get32(e), Get32(e + 4), Get32(e + 8), Get32(e + 12)};
    // A payload may not start inside the header or the table: with 5 chunks the lowest offset is
    // 64 + 5 * 16 = 144. The size is compared with what remains after the offset, not added to it,
    // so a huge size can't wrap past the check.
    if (c.offset < kHeaderSize + size_t(h.count) * kEntrySize || size_t(c.offset) > size ||
        size_t(c.size) > size - size_t(c.offset))
      return Fail(why, "blok " + std::to_string(i) + " le\x9E\xED mimo soubor");
    list[i] = c;
  }
  if (chunks) *chunks = list;
  if (text) text->clear();
  Mesh m;
  bool haveVertices = false, haveFaces = false, haveMaterials = false;
  // Points into list, which must not be changed until the faces are decoded below.
  const LmoChunk* faces = nullptr;
  for (const LmoChunk& c : list) {
    const uint8_t* p = data + c.offset;
    switch (c.kind) {
      case DV_CHUNK_VERTICES:
        // One such chunk at most, made of whole records: 60 bytes are 3 vertices, 50 bytes are
        // refused. An empty chunk passes and gives no vertices.
        if (haveVertices || c.size % kVertexSize) return Fail(why, "po\x9Akozen\xFD blok vrchol\xF9");
        haveVertices = true;
        // The allocation follows the chunk size, which has been checked against the file, so a
        // small file can't ask for a large array.
        m.vertices.resize(c.size / kVertexSize);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
          const uint8_t* v = p + i * kVertexSize;
          m.vertices[i] = {GetFloat(v), GetFloat(v + 4), GetFloat(v + 8), GetFloat(v + 12), GetFloat(v + 16)};
        }
        break;
      // Faces are only noted here. Their indices are checked against the vertices and materials,
      // and those chunks may come later in the table.
      case DV_CHUNK_FACES:
        if (haveFaces || c.size % kFaceSize) return Fail(why, "po\x9Akozen\xFD blok ploch");
        haveFaces = true;
        faces = &c;
        break;
      case DV_CHUNK_MATERIALS:
        if (haveMaterials || c.size % kMaterialSize) return Fail(why, "po\x9Akozen\xFD blok materi\xE1l\xF9");
        haveMaterials = true;
        m.materials.resize(c.size / kMaterialSize);
        for (size_t i = 0; i < m.materials.size(); ++i) {
          // Sixteen 4-byte little-endian values.
          uint32_t w[16];
          for (int k = 0; k < 16; ++k) w[k] = Get32(p + i * kMaterialSize + 4 * k);
          // Copies the raw words, so integer and float fields of the material both keep their
          // bits.
          std::memcpy(&m.materials[i], w, sizeof w);
        }
        break;
      // Names stand one after another, each ended by a zero: "a.png", 0, "b.png", 0 is 12 bytes
      // and gives two names, starting at 0 and 6. An empty name is kept, so later names don't move
      // down an index. Several texture chunks add up in table order.
      case DV_CHUNK_TEXTURES: {
        size_t at = 0;
        while (at < c.size) {
          size_t n = strnlen(reinterpret_cast<const char*>(p + at), c.size - at);
          // strnlen returns the whole remainder when it finds no zero, which means the last name
          // runs to the end of the chunk.
          if (at + n >= c.size) return Fail(why, "jm\xE9no textury bez konce");
          m.textures.emplace_back(reinterpret_cast<const char*>(p + at), n);
          at += n + 1;
        }
        break;
      }
      case DV_CHUNK_TEXT:
        // Unlike a texture name, the text may lack its closing zero; it then ends with the chunk.
        // With several text chunks the last one stays.
        if (text) *text = std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), c.size));
        break;
      default:
        break;  // another writer's chunk
    }
  }
  // The vertices and materials are complete by now, whatever order the chunks came in.
  if (faces) {
    const uint8_t* p = data + faces->offset;
    m.faces.resize(faces->size / kFaceSize);
    for (size_t i = 0; i < m.faces.size(); ++i) {
      const uint8_t* f = p + i * kFaceSize;
      Face& face = m.faces[i];
      for (int k = 0; k < 3; ++k) {
        face.v[k] = int32_t(Get32(f + 4 * k));
        // An index of 2^31 or more turns negative in the conversion, so both ends of the range
        // need a test.
        if (face.v[k] < 0 || size_t(face.v[k]) >= m.vertices.size())
          return Fail(why, "plocha " + std::to_string(i) + " odkazuje na neexistuj\xED" "c\xED vrchol");
      }
      face.material = int32_t(Get32(f + 12));
      // A file with faces but no materials is refused here, since no index is below zero
      // materials.
      if (face.material < 0 || size_t(face.material) >= m.materials.size())
        return Fail(why, "plocha " + std::to_string(i) + " odkazuje na neexistuj\xED" "c\xED materi\xE1l");
    }
  }
  // Handed over only after the last check, so the caller doesn't see a half-read mesh.
  if (mesh) *mesh = std::move(m);
  return true;
}

// Builds the payloads first, because the table in front of them needs their sizes. All five chunks
// are written even when empty, and ParseObjectFile accepts them with size 0.
std::vector<uint8_t> WriteObjectFile(const Mesh& mesh, const std::string& text) {
  // The position in payloads must match the position in kinds below.
  std::vector<std::vector<uint8_t>> payloads(5);
  for (const LmAreaPoint& v : mesh.vertices)
    for (float f : {v.x, v.y, v.z, v.u, v.v}) PutFloat(payloads[0], f);
  for (const Face& f : mesh.faces)
    for (int32_t w : {f.v[0], f.v[1], f.v[2], f.material}) Put32(payloads[1], uint32_t(w));
  for (const LmMaterial& m : mesh.materials) {
    uint32_t w[16];
    // The counterpart of the copy in ParseObjectFile: sixteen raw words, whatever their type.
    std::memcpy(w, &m, sizeof w);
    for (uint32_t x : w) Put32(payloads[2], x);
  }
  for (const std::string& t : mesh.textures) {
    payloads[3].insert(payloads[3].end(), t.begin(), t.end());
    payloads[3].push_back(0);
  }
  payloads[4].assign(text.begin(), text.end());
  // Written for an empty text too, so this payload is at least one byte long.
  payloads[4].push_back(0);
  const uint32_t kinds[5] = {DV_CHUNK_VERTICES, DV_CHUNK_FACES, DV_CHUNK_MATERIALS, DV_CHUNK_TEXTURES,
                             DV_CHUNK_TEXT};
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  Put32(out, kVersion);
  // The number of table entries; it must agree with kinds, payloads and the starting offset.
  Put32(out, 5);
  Put32(out, 0);
  // The four values so far take 16 bytes; the other 48 bytes of the header are zero.
  out.resize(kHeaderSize, 0);
  // The first payload follows the table at 64 + 80 = 144. With 3 vertices and 1 face, the faces
  // start at 204 and the materials at 220.
  uint32_t offset = uint32_t(kHeaderSize + 5 * kEntrySize);
  for (int i = 0; i < 5; ++i) {
    Put32(out, kinds[i]);
    Put32(out, offset);
    Put32(out, uint32_t(payloads[size_t(i)].size()));
    Put32(out, 0);
    offset += uint32_t(payloads[size_t(i)].size());
  }
  for (const auto& p : payloads) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace dv

namespace {
// Appends to out, so the caller passes an empty vector. After a failure out may hold the part that
// was read.
bool ReadWhole(const char* path, std::vector<uint8_t>* out, std::string* why) {
  if (!path || !*path) return dv::Fail(why, "chyb\xED jm\xE9no souboru");
  std::FILE* f = plat::OpenFileStream(path, "rb");
  if (!f) return dv::Fail(why, "soubor nelze otev\xF8\xEDt");
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    // Tested before the block is added, so out doesn't grow past kMaxFileSize even if the file
    // grows while it is being read.
    if (out->size() + n > dv::kMaxFileSize) {
      std::fclose(f);
      return dv::Fail(why, "soubor je p\xF8\xEDli\x9A velk\xFD");
    }
    out->insert(out->end(), buf, buf + n);
  }
  // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
  // and it has to be asked before fclose.
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok || dv::Fail(why, "soubor nelze p\xF8" "e\xE8\xEDst");
}

// A new file beside the old one, renamed over it once complete.
bool WriteAtomically(const char* path, const std::vector<uint8_t>& bytes) {
  std::string tmp = std::string(path) + ".new";
  std::FILE* f = plat::OpenFileStream(tmp, "wb");
  if (!f) return false;
  // The result is gathered with ok on the right of each &&, so the flush and the close still run
  // after a short write. A full disk may show up only at one of those two steps.
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  // On a write error the file at path hasn't been opened or replaced; only the unfinished one is
  // removed.
  if (!ok || !plat::MoveFile(tmp, path, true)) {
    plat::DeleteFile(tmp);
    return false;
  }
  return true;
}

// Cuts s to size - 1 characters and adds the closing zero: a size of 256 leaves room for 255.
void CopyText(char* target, size_t size, const std::string& s) {
  if (!target || !size) return;
  size_t n = std::min(s.size(), size - 1);
  std::memcpy(target, s.data(), n);
  target[n] = 0;
}
}  // namespace

extern "C" {

int32_t lmLoadObj(const char* path, char* scratch, int32_t, LmoHeader* header, lmobjtyp** object,
                  int32_t* extra) {
  // The outputs are reset before anything can fail, so a refused load leaves a null object rather
  // than an old pointer.
  if (object) *object = nullptr;
  if (extra) *extra = 0;
  if (scratch) scratch[0] = 0;
  std::vector<uint8_t> data;
  std::string why;
  auto mesh = std::make_shared<dv::Mesh>();
  // The steps stop at the first failure. Without object the file isn't even opened, and why stays
  // empty.
  bool ok = object && ReadWhole(path, &data, &why) &&
            dv::ParseObjectFile(data.data(), data.size(), mesh.get(), header, nullptr, nullptr, &why);
  if (ok) *object = dv::NewObject(mesh);
  else CopyText(scratch, 512, why);
  DV_RECORD("lmLoadObj(" << (path ? path : "null") << ") = " << ok);
  return ok ? 1 : 0;
}

// Writes the mesh behind the object without any placement; a null text is stored as an empty one.
int32_t lmSaveObj(const lmobjtyp* object, const char* path, const char* text) {
  auto mesh = dv::MeshOf(object);
  if (!mesh || !path || !*path) return 0;
  return WriteAtomically(path, dv::WriteObjectFile(*mesh, text ? text : "")) ? 1 : 0;
}

// Merges the placed instances into one mesh in world coordinates and saves that. The list ends
// with a null pointer; an empty list still writes a file, with no vertices or faces.
int32_t lmSaveIObjList(lmiobjtyp* const* list, const char* path, const char* text) {
  if (!list || !path || !*path) return 0;
  dv::Mesh all;
  for (size_t i = 0; list[i]; ++i) {
    auto mesh = dv::MeshOfInstance(list[i]);
    if (!mesh) return 0;  // not a live instance: nothing is written
    const float* m = list[i]->matrix;
    // Both taken before this mesh is added: they are what its own indices must be shifted by.
    // After a first mesh of 8 vertices, index 2 of the second becomes 10.
    const int32_t base = int32_t(all.vertices.size()), textureBase = int32_t(all.textures.size());
    for (const LmAreaPoint& p : mesh->vertices) {
      LmAreaPoint q = p;
      // A row vector times the matrix, with the shift in m[12] to m[14]. An identity matrix with
      // m[12] = 10 moves (1, 2, 3) to (11, 2, 3).
      q.x = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
      q.y = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
      q.z = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
      all.vertices.push_back(q);
    }
    all.textures.insert(all.textures.end(), mesh->textures.begin(), mesh->textures.end());
    // Maps this mesh's material numbers to those that all.Material returns, which the faces below
    // then use.
    std::vector<int32_t> materials(mesh->materials.size());
    for (size_t k = 0; k < materials.size(); ++k) {
      LmMaterial mat = mesh->materials[k];
      // The textures were appended as a block, so each number moves by the count that was there
      // before. A mesh without textures keeps its number unchanged.
      if (!mesh->textures.empty()) mat.texture += textureBase;
      materials[k] = all.Material(mat);
    }
    for (const dv::Face& f : mesh->faces)
      all.faces.push_back({{f.v[0] + base, f.v[1] + base, f.v[2] + base}, materials[size_t(f.material)]});
  }
  const int32_t ok = WriteAtomically(path, dv::WriteObjectFile(all, text ? text : "")) ? 1 : 0;
  DV_RECORD("lmSaveIObjList(" << path << ") = " << ok);
  return ok;
}

// Passes no mesh to the parser, yet the whole file is still checked. text receives the description
// on success and the reason on failure, cut to 256 bytes with the closing zero, so a buffer given
// here must hold that many.
int32_t LMOGetChunksInfo(const char* path, char* text, LmoHeader* header, int32_t* count, LmoChunk** list) {
  if (count) *count = 0;
  if (list) *list = nullptr;
  std::vector<uint8_t> data;
  std::vector<LmoChunk> chunks;
  std::string why, description;
  if (!ReadWhole(path, &data, &why) ||
      !dv::ParseObjectFile(data.data(), data.size(), nullptr, header, &chunks, &description, &why)) {
    CopyText(text, 256, why);
    return 0;
  }
  CopyText(text, 256, description);
  // A file without chunks succeeds with a null list and a count of 0.
  if (list && !chunks.empty()) {
    *list = static_cast<LmoChunk*>(std::calloc(chunks.size(), sizeof(LmoChunk)));
    // count is set only after this point, so a failed allocation leaves it at 0.
    if (!*list) return 0;
    std::memcpy(*list, chunks.data(), chunks.size() * sizeof(LmoChunk));
  }
  if (count) *count = int32_t(chunks.size());
  return 1;
}

// Frees with std::free to match the calloc in LMOGetChunksInfo. Clearing the caller's pointer
// makes a second call harmless.
void LMOFreeGotChunkList(LmoChunk** list) {
  if (!list) return;
  std::free(*list);
  *list = nullptr;
}

}  // extern "C"
