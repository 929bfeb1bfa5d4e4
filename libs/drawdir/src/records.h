#pragma once
// Shared by the record units (entities, attributes, layers, vertices,
// symbols, views, wall-dimension parts): the entry buffer, chain reading,
// writing and rewriting, bounded walks, the headers of the open files, and
// text conversions between the format core's short strings and the
// library's zero-terminated ones.

#include <cstdint>
#include <cstring>

#include "libs/drawdir/src/internal.h"
#include "libs/vxformat/attribute.h"
#include "libs/vxformat/entity.h"

namespace drawdir {

// The library's working buffer of 32 entries in which records are built.
TChunk* EntryBuffer();

// Reads a record's chain from first: at most max chunks, following the links
// until one ends the chain. The number read; 0 on failure, with error 38 (a
// link outside the file) or 40 (a link back into the chain) reported.
int ReadChain(TLglAddr first, int max, TChunk* out, TLglAddr* addrs, int32_t file,
              const char* routine);

// Takes n chunks (all of them first), chains them and writes c[0..n-1]
// there; the first chunk's address, or nil when the chunks could not all be
// taken (those taken are given back) or a write failed. addrs (when given)
// receives each chunk's address.
TLglAddr WriteNewChain(TChunk* c, int n, int32_t file, const char* routine, TLglAddr* addrs = nullptr);

// Rewrites the stored chain at addrs[0..have-1] with the n chunks of c: more
// chunks than stored extend the chain behind the kept ones, fewer give the
// surplus back. False, nothing written, when the extra chunks cannot be taken.
bool RewriteChain(const TLglAddr* addrs, int have, TChunk* c, int n, int32_t file, const char* routine);

// A record of exactly n chunks: read (false, error 39 when its chain is
// shorter), or rewritten over its stored chain with the chunks of c.
bool ReadFixed(TLglAddr at, int n, TChunk* c, int32_t file, const char* routine);
bool RewriteFixed(TLglAddr own, TChunk* c, int n, int32_t file, const char* routine);

// Gives the chunks back (as far as they are in use).
void FreeChain(const TLglAddr* addrs, int n, int32_t file);
// Reads the chain at first and gives all its chunks back.
void FreeStoredChain(TLglAddr first, int max, int32_t file);

// Word w (1..7) of the chunk at a: read, changed and written back.
bool SetChunkWord(TLglAddr a, int w, TLglAddr v, int32_t file);

// A walk along next links: bounded by the chunks the file can hold, so that
// a chain that loops ends with error 40 instead of running forever.
class Walk {
 public:
  Walk(int32_t file, const char* routine);
  // Counts one more step; false (error reported) once the bound is passed.
  bool Step();

 private:
  int32_t file_;
  const char* routine_;
  int64_t left_;
};

// The ends of one of the chains a file's header holds (in the open-file
// table): the current entity chain (a drawing's current layer), the symbol
// definitions, or the file-level attributes. count is a drawing's symbol
// count (null otherwise). False for a file of no known kind.
enum class Chain { Entities, Symbols, Attributes };
struct ChainEnds {
  TLglAddr* first = nullptr;
  TLglAddr* last = nullptr;
  int16_t* count = nullptr;
  OpenFile* file = nullptr;
};
bool HeaderChain(int32_t file, Chain which, ChainEnds& ends);

// The open file's entry when it is of the kind (kKindNone: any kind).
OpenFile* FileOfKind(int32_t file, int32_t kind = kKindNone);

// Zero-terminated text (size bytes with the terminator) from a short string
// of at most cap characters, and back.
void LStrToC(char* dst, int size, const unsigned char* src);
void CToLStr(unsigned char* dst, int cap, const char* src);
// Zero-terminated text from a blank-padded field of n characters: all n
// characters (blanks kept) and a terminator.
void FieldToC(char* dst, const char* field, int n);

}  // namespace drawdir

namespace drawdir {
// Walks an attribute chain from a for the first attribute whose name starts
// with name (case-sensitive, over name's length).
bool AtrFindFrom(TLglAddr a, const char* name, VXAtrRec* r, int32_t file, const char* routine);
// Rewrites an attribute with the record's own next and previous links
// (VXAtrUpdate keeps the stored ones).
bool AtrRewriteLinks(VXAtrRec& r, int32_t file, const char* routine);
}  // namespace drawdir

namespace drawdir {
// The library's entity record and the format core's, by file position.
void EntToData(const VXEntRec& r, TEntData& d);
void EntFromData(const TEntData& d, VXEntRec& r);
void AtrToData(const VXAtrRec& r, TAtrData& d);
void AtrFromData(const TAtrData& d, VXAtrRec& r);
}  // namespace drawdir

namespace drawdir {
// Texts between the two forms of a record, by the types of the two fields:
// a short string of the format core (length byte first) and the library's
// zero-terminated text, cut to the smaller of the two; an 8-character
// blank-padded name and the library's 9-byte text of it.
template <size_t N, size_t M>
void Str(unsigned char (&d)[N], const char (&s)[M]) {
  CToLStr(d, int(N - 1 < M - 1 ? N - 1 : M - 1), s);
}
template <size_t N, size_t M>
void Str(char (&d)[N], const unsigned char (&s)[M]) {
  LStrToC(d, int(N), s);
}
inline void Str(char (&field)[8], const char (&text)[9]) {
  PutBlankPadded(reinterpret_cast<uint8_t*>(field), 8, text, int(strnlen(text, 8)));
}
inline void Str(char (&text)[9], const char (&field)[8]) { FieldToC(text, field, 8); }
}  // namespace drawdir

// Accessors of a field that the library's record (Lib) and the format
// core's (Core) name differently, so that one conversion serves both ways.
#define DRAWDIR_TWO_NAMES(Name, Lib, lib, Core, core)        \
  inline auto& Name(Lib& r) { return r.lib; }                \
  inline const auto& Name(const Lib& r) { return r.lib; }    \
  inline auto& Name(Core& d) { return d.core; }              \
  inline const auto& Name(const Core& d) { return d.core; }
