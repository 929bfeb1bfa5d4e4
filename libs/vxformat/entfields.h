#pragma once
// Field lists of the entity codec: each stored field of an entity record
// once, with where it lies on file and how its value is stored, so that one
// list drives packing, reading and the dump of a kind.
//
// A field (TEntField) is one value of TEntData at a fixed place: chunk index
// (0 is chunk 1), byte offset within the 32-byte chunk, the storage codec and
// the member's byte offset in TEntData. A run (TEntRun) is a counted or fixed
// series of items of one codec laid out `perChunk` to a chunk from a first
// chunk on. Packing writes every field and run into zeroed chunks; reading
// reads each field back with the inverse of the same codec, so the two
// cannot disagree. Fields marked kEntCopy are written but not read (a value
// the format stores twice is read from its first place).
//
// The field and run functions are inline so that a kind's list, handed to
// the templates below as a constant, compiles to straight code.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "libs/vxformat/chunk.h"
#include "libs/vxformat/entity.h"
#include "libs/vxformat/le.h"

namespace entfields {

// How a value is stored. Members are of the type named first.
enum class TCodec : uint8_t {
  None,
  F32,       // float as float32
  I16,       // int16 as int16
  I32,       // int32 as int32
  I32Low16,  // int32 as int16 (its low 16 bits), read sign-extended
  U8,        // one byte as one byte
  Low8,      // int16 or uint16 as its low byte, read zero-extended
  LenI16,    // a short string's length byte as int16
  Bit0I16,   // a flag byte as int16 holding bit 0
  Addr,      // TLglAddr as page, offset
  Vec3,      // TVec3 as x, y, z
  XY,        // TVec3 as x, y; read with z from the member `arg` (0: z 0)
  Radius,    // float radius, stored negated when the CCW byte (member `arg`) is 0
  LStr,      // short string of at most `arg` characters in arg + 1 bytes
  LStrRun,   // the same over the payloads of consecutive chunks
  Blank8,    // 8 characters, written blank-padded after the first zero byte
  Bytes,     // `arg` bytes as they are
  BytesRun,  // `arg` bytes over the payloads of consecutive chunks
  Mat,       // TMat4 in two matrix chunks, without its fourth column
  MatFull,   // TMat4 in three matrix chunks, with its fourth column
  LStrPad8,  // short string of at most 8 characters, written blank-padded in 8
             // bytes; read as 8 characters
  LStrBlank, // short string written blank-padded in `arg` bytes (cut at arg);
             // read without its trailing blanks
  Nil,       // an address that reads as nil and is not stored
  ConstI16,  // nothing read; the int16 `arg` written
  Bit,       // a flag byte as bit `arg` of a byte; read 0 or 1
  BitAll,    // the same, read 0 or 0xFF
};

enum : uint8_t { kEntCopy = 1 };

struct TEntField {
  uint8_t chunk;  // 0-based chunk index
  uint8_t at;     // byte offset in the chunk (the link word is bytes 0-3)
  TCodec codec;
  uint8_t flags;
  uint16_t mem;   // byte offset of the member in TEntData
  uint16_t arg;   // codec argument (see TCodec)
  const char* name;
};

struct TEntRun {
  TCodec item;        // None: no run
  uint8_t chunk, at;  // where item 0 lies
  uint8_t perChunk;   // items a chunk holds, then the next chunk at `at`
  uint8_t step;       // stored bytes from one item to the next in a chunk
  uint16_t mem;       // member offset of item 0
  uint16_t memStep;   // member bytes from one item to the next
  uint16_t arg;       // item codec argument (XY: z member)
  uint8_t flagAt;     // pairs with flags: stored offset of item 0's flag byte (0: none)
  uint16_t flagMem;   // member offset of item 0's flag byte (one byte each)
  uint8_t fixed;      // items of a run of fixed length; 0: counted
  // A counted run: its count as stored (chunk, at, I16 or U8) and in memory.
  uint8_t countChunk, countAt;
  TCodec countCodec;
  uint16_t countMem;
  TCodec countMemCodec;  // I16 or U8 member
  uint8_t max;           // more items than this: refused, or read as this many (clamp)
  bool clamp;
  uint16_t condMem;      // nonzero: the run exists only when bit 0 of this byte is set
  bool even;             // an odd count also moves the slot after the last item
  uint8_t minChunks;     // chunks the run takes at count 0 (0 or 1)
  const char* name;
};

// ---- Fields ---------------------------------------------------------------------------

inline uint8_t* At(TChunk* c, int chunk, int at) { return reinterpret_cast<uint8_t*>(&c[chunk]) + at; }
inline const uint8_t* At(const TChunk* c, int chunk, int at) {
  return reinterpret_cast<const uint8_t*>(&c[chunk]) + at;
}

template <class T>
inline T Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
inline void Store(uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

inline void PutVec(uint8_t* d, const uint8_t* m) {
  for (int i = 0; i < 3; ++i) PutLeF32(d + 4 * i, Load<float>(m + 4 * i));
}
inline void GetVec(uint8_t* m, const uint8_t* s) {
  for (int i = 0; i < 3; ++i) Store(m + 4 * i, GetLeF32(s + 4 * i));
}

// A short string of at most cap characters (member of cap + 1 bytes).
inline void PutShortStr(uint8_t* dst, const uint8_t* s, int cap) {
  int n = s[0] < cap ? s[0] : cap;
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, s + 1, size_t(n));
}
inline void GetShortStr(uint8_t* dst, const uint8_t* src, int cap) { PutShortStr(dst, src, cap); }

// One value of the record (rec: the bytes of TEntData) into the chunks.
[[gnu::always_inline]] inline void PutValue(TCodec codec, uint16_t arg, const uint8_t* rec, uint16_t mem,
                                            TChunk* c, int chunk, int at) {
  const uint8_t* m = rec + mem;
  uint8_t* d = At(c, chunk, at);
  switch (codec) {
    case TCodec::F32: PutLeF32(d, Load<float>(m)); break;
    case TCodec::I16: PutLeI16(d, Load<int16_t>(m)); break;
    case TCodec::I32: PutLeI32(d, Load<int32_t>(m)); break;
    case TCodec::I32Low16: PutLeI16(d, int16_t(Load<int32_t>(m))); break;
    case TCodec::U8: d[0] = m[0]; break;
    case TCodec::Low8: d[0] = uint8_t(Load<uint16_t>(m)); break;
    case TCodec::LenI16: PutLeI16(d, m[0]); break;
    case TCodec::Bit0I16: PutLeI16(d, int16_t(m[0] & 1)); break;
    case TCodec::Addr: PutLeAddr(d, Load<TLglAddr>(m)); break;
    case TCodec::Vec3: PutVec(d, m); break;
    case TCodec::XY:
      PutLeF32(d, Load<float>(m));
      PutLeF32(d + 4, Load<float>(m + 4));
      break;
    case TCodec::Radius: {
      float r = Load<float>(m);
      PutLeF32(d, rec[arg] ? r : -r);
      break;
    }
    case TCodec::LStr: PutShortStr(d, m, arg); break;
    case TCodec::LStrRun: {
      uint8_t s[256];
      std::memset(s, 0, size_t(arg) + 1);
      PutShortStr(s, m, arg);
      ChunksPutRun(c + chunk, s, arg + 1);
      break;
    }
    case TCodec::Blank8: {
      const char* s = reinterpret_cast<const char*>(m);
      int n = 0;
      while (n < 8 && s[n] != 0) ++n;
      PutBlankPadded(d, 8, s, n);
      break;
    }
    case TCodec::Bytes: std::memcpy(d, m, arg); break;
    case TCodec::BytesRun: {
      // The run starts at payload byte at - 4 of the chunk.
      int skip = at - 4, n = arg, done = 0;
      for (int k = chunk; done < n; ++k, skip = 0) {
        int part = kChunkPayload - skip < n - done ? kChunkPayload - skip : n - done;
        std::memcpy(c[k].data + skip, m + done, size_t(part));
        done += part;
      }
      break;
    }
    case TCodec::Mat: ChunkPutMatrix(reinterpret_cast<const TMat4*>(m)->m, c[chunk], c[chunk + 1], nullptr); break;
    case TCodec::MatFull:
      ChunkPutMatrix(reinterpret_cast<const TMat4*>(m)->m, c[chunk], c[chunk + 1], &c[chunk + 2]);
      break;
    case TCodec::LStrPad8:
      PutBlankPadded(d, 8, reinterpret_cast<const char*>(m + 1), m[0] < 8 ? m[0] : 8);
      break;
    case TCodec::LStrBlank:
      PutBlankPadded(d, arg, reinterpret_cast<const char*>(m + 1), m[0] < arg ? m[0] : arg);
      break;
    case TCodec::Nil: break;
    case TCodec::ConstI16: PutLeI16(d, int16_t(arg)); break;
    case TCodec::Bit:
    case TCodec::BitAll: {
      uint8_t bit = uint8_t(1u << arg);
      d[0] = uint8_t((d[0] & ~bit) | (m[0] ? bit : 0));
      break;
    }
    case TCodec::None: break;
  }
}

// The inverse of PutValue.
[[gnu::always_inline]] inline void GetValue(TCodec codec, uint16_t arg, uint8_t* rec, uint16_t mem,
                                            const TChunk* c, int chunk, int at) {
  uint8_t* m = rec + mem;
  const uint8_t* s = At(c, chunk, at);
  switch (codec) {
    case TCodec::F32: Store(m, GetLeF32(s)); break;
    case TCodec::I16: Store(m, GetLeI16(s)); break;
    case TCodec::I32: Store(m, GetLeI32(s)); break;
    case TCodec::I32Low16: Store(m, int32_t(GetLeI16(s))); break;
    case TCodec::U8: m[0] = s[0]; break;
    case TCodec::Low8: Store(m, uint16_t(s[0])); break;
    case TCodec::LenI16: m[0] = uint8_t(GetLeI16(s)); break;
    case TCodec::Bit0I16: m[0] = uint8_t(GetLeI16(s) & 1); break;
    case TCodec::Addr: Store(m, GetLeAddr(s)); break;
    case TCodec::Vec3: GetVec(m, s); break;
    case TCodec::XY:
      Store(m, GetLeF32(s));
      Store(m + 4, GetLeF32(s + 4));
      Store(m + 8, arg ? Load<float>(rec + arg) : 0.0f);
      break;
    case TCodec::Radius: {
      float r = GetLeF32(s);
      rec[arg] = r < 0.0f ? 0 : 1;
      Store(m, r < 0.0f ? -r : r);
      break;
    }
    case TCodec::LStr: GetShortStr(m, s, arg); break;
    case TCodec::LStrRun: {
      uint8_t t[256];
      ChunksGetRun(c + chunk, t, arg + 1);
      GetShortStr(m, t, arg);
      break;
    }
    case TCodec::Blank8: std::memcpy(m, s, 8); break;
    case TCodec::Bytes: std::memcpy(m, s, arg); break;
    case TCodec::BytesRun: {
      int skip = at - 4, n = arg, done = 0;
      for (int k = chunk; done < n; ++k, skip = 0) {
        int part = kChunkPayload - skip < n - done ? kChunkPayload - skip : n - done;
        std::memcpy(m + done, c[k].data + skip, size_t(part));
        done += part;
      }
      break;
    }
    case TCodec::Mat: {
      TMat4 t;
      ChunkGetMatrix(c[chunk], c[chunk + 1], nullptr, t.m);
      std::memcpy(m, &t, sizeof t);
      break;
    }
    case TCodec::MatFull: {
      TMat4 t;
      ChunkGetMatrix(c[chunk], c[chunk + 1], &c[chunk + 2], t.m);
      std::memcpy(m, &t, sizeof t);
      break;
    }
    case TCodec::LStrPad8:
      m[0] = 8;
      std::memcpy(m + 1, s, 8);
      break;
    case TCodec::LStrBlank: {
      const int n = BlankPaddedLen(s, arg);
      m[0] = uint8_t(n);
      std::memcpy(m + 1, s, size_t(n));
      break;
    }
    case TCodec::Nil: {
      TLglAddr a;
      SetNil(a);
      Store(m, a);
      break;
    }
    case TCodec::ConstI16: break;
    case TCodec::Bit: m[0] = (s[0] >> arg) & 1; break;
    case TCodec::BitAll: m[0] = ((s[0] >> arg) & 1) ? 0xFF : 0; break;
    case TCodec::None: break;
  }
}

// ---- Runs ---------------------------------------------------------------------------

// Items the record's run holds (0 when the run is absent).
[[gnu::always_inline]] inline int RunCount(const TEntRun& r, const uint8_t* rec) {
  if (r.item == TCodec::None) return 0;
  if (r.fixed) return r.fixed;
  if (r.condMem && !(rec[r.condMem] & 1)) return 0;
  return r.countMemCodec == TCodec::U8 ? rec[r.countMem] : Load<int16_t>(rec + r.countMem);
}

// A counted run whose count the record holds (not switched off by its flag).
[[gnu::always_inline]] inline bool RunPresent(const TEntRun& r, const uint8_t* rec) {
  return r.item != TCodec::None && !r.fixed && (!r.condMem || (rec[r.condMem] & 1));
}

// The stored count of a counted run.
[[gnu::always_inline]] inline int StoredCount(const TEntRun& r, const TChunk* c) {
  const uint8_t* s = At(c, r.countChunk, r.countAt);
  return r.countCodec == TCodec::U8 ? s[0] : GetLeI16(s);
}

// Chunks a counted run of n items takes.
[[gnu::always_inline]] inline int RunChunks(const TEntRun& r, int n) {
  if (r.minChunks) return 1 + (n - 1) / r.perChunk;  // division toward zero, as the format counts
  return (n + r.perChunk - 1) / r.perChunk;
}

[[gnu::always_inline]] inline void PutRun(const TEntRun& r, const uint8_t* rec, TChunk* c, int n) {
  if (r.even) n += n & 1;
  if (r.item == TCodec::U8 && r.step == 1 && !r.flagAt) {  // bytes: a chunk's share at once
    for (int i = 0, ch = r.chunk; i < n; i += r.perChunk, ++ch)
      std::memcpy(At(c, ch, r.at), rec + r.mem + i, size_t(n - i < r.perChunk ? n - i : r.perChunk));
    return;
  }
  for (int i = 0; i < n; ++i) {
    int ch = r.chunk + i / r.perChunk, slot = i % r.perChunk;
    PutValue(r.item, r.arg, rec, uint16_t(r.mem + i * r.memStep), c, ch, r.at + slot * r.step);
    if (r.flagAt) At(c, ch, r.flagAt + slot)[0] = rec[r.flagMem + i] ? 1 : 0;
  }
}

[[gnu::always_inline]] inline void GetRun(const TEntRun& r, uint8_t* rec, const TChunk* c, int n) {
  if (r.even) n += n & 1;
  if (r.item == TCodec::U8 && r.step == 1 && !r.flagAt) {
    for (int i = 0, ch = r.chunk; i < n; i += r.perChunk, ++ch)
      std::memcpy(rec + r.mem + i, At(c, ch, r.at), size_t(n - i < r.perChunk ? n - i : r.perChunk));
    return;
  }
  for (int i = 0; i < n; ++i) {
    int ch = r.chunk + i / r.perChunk, slot = i % r.perChunk;
    GetValue(r.item, r.arg, rec, uint16_t(r.mem + i * r.memStep), c, ch, r.at + slot * r.step);
    if (r.flagAt) rec[r.flagMem + i] = At(c, ch, r.flagAt + slot)[0] != 0 ? 1 : 0;
  }
}

// ---- A kind's lists as straight code ----------------------------------------------------

// The lists' values are handed on as arguments, not captured, so that the
// stores into the chunks do not make the compiler reload them.
template <const auto& Fields, size_t... I>
[[gnu::always_inline]] inline void PackEach(const uint8_t* rec, TChunk* c, std::index_sequence<I...>) {
  (PutValue(Fields[I].codec, Fields[I].arg, rec, Fields[I].mem, c, Fields[I].chunk, Fields[I].at), ...);
}
template <const auto& Fields, size_t... I>
[[gnu::always_inline]] inline void UnpackEach(uint8_t* rec, const TChunk* c, std::index_sequence<I...>) {
  ((Fields[I].flags & kEntCopy
        ? void()
        : GetValue(Fields[I].codec, Fields[I].arg, rec, Fields[I].mem, c, Fields[I].chunk, Fields[I].at)),
   ...);
}

template <const auto& Fields>
void PackFields(const uint8_t* rec, TChunk* c) {
  PackEach<Fields>(rec, c, std::make_index_sequence<std::size(Fields)>{});
}
template <const auto& Fields>
void UnpackFields(uint8_t* rec, const TChunk* c) {
  UnpackEach<Fields>(rec, c, std::make_index_sequence<std::size(Fields)>{});
}

// True when every XY field that takes its z from a member comes after a
// read field of that member, so that reading finds the z already there.
template <size_t N>
constexpr bool ZSourcesComeFirst(const TEntField (&f)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (f[i].codec != TCodec::XY || f[i].arg == 0) continue;
    bool seen = false;
    for (size_t j = 0; j < i; ++j)
      if (f[j].mem == f[i].arg && f[j].codec == TCodec::F32 && !(f[j].flags & kEntCopy)) seen = true;
    if (!seen) return false;
  }
  return true;
}

// Bytes of one chunk a codec takes (0 for those that span chunks or store nothing).
constexpr int StoredBytes(TCodec c, uint16_t arg) {
  switch (c) {
    case TCodec::F32:
    case TCodec::I32:
    case TCodec::Addr: return 4;
    case TCodec::I16:
    case TCodec::I32Low16:
    case TCodec::LenI16:
    case TCodec::Bit0I16:
    case TCodec::ConstI16: return 2;
    case TCodec::U8:
    case TCodec::Low8: return 1;
    case TCodec::Vec3: return 12;
    case TCodec::XY: return 8;
    case TCodec::Radius: return 4;
    case TCodec::LStr: return arg + 1;
    case TCodec::Blank8: return 8;
    case TCodec::Bytes: return arg;
    default: return 0;
  }
}

// True when every field lies within its chunk's payload and no two fields
// that are read share a byte (flag bits of one byte excepted).
template <size_t N>
constexpr bool FieldsApart(const TEntField (&f)[N]) {
  for (size_t i = 0; i < N; ++i) {
    int a = f[i].at, n = StoredBytes(f[i].codec, f[i].arg);
    if (n && (a < 4 || a + n > kChunkSize)) return false;
    for (size_t j = 0; j < i; ++j) {
      int b = f[j].at, m = StoredBytes(f[j].codec, f[j].arg);
      bool bits = (f[i].codec == TCodec::Bit || f[i].codec == TCodec::BitAll) &&
                  (f[j].codec == TCodec::Bit || f[j].codec == TCodec::BitAll || f[j].codec == TCodec::ConstI16);
      if (n && m && !bits && f[i].chunk == f[j].chunk && a < b + m && b < a + n) return false;
    }
  }
  return true;
}

}  // namespace entfields
