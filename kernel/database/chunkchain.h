#pragma once
// Chunk chains: records kept as chains of 32-byte chunks in a page file.
//
// A chunk's first four bytes link to the next chunk of its record (a nil link
// ends the chain; a link whose page is 0xFFFF or whose offset is 0 ends it
// too); 28 payload bytes follow. These routines allocate, resize and free
// chains, and move bytes, short strings, point pairs and matrices in and out
// of them. Addresses passed in/out for reading and writing move along the
// chain: after a chunk is read or written the address becomes its link.
//
// Layouts (point pair, matrix chunks A/B/C, byte runs of 28 per chunk) are
// those of libs/vxformat/chunk.h; BlocksForBytes is defined there.
//
// Failures are results: false when a chunk cannot be had or reached. Bad
// addresses are reported by the page store (database errors 9, 10, 19); a
// chain being extended whose last link is not nil is database error 37.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/chunk.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

constexpr int16_t kDbErrChainLink = 37;  // the last link of a chain being extended is not nil

// ---- Chains -------------------------------------------------------------------------

// Allocates n zeroed chunks in front of the chain at head (head nil first
// with reset): the chunks of one call end up in front of the old chain, the
// last allocated first. When a chunk cannot be had, every chunk of this call
// is freed again, head is as after the reset, and the result is false.
bool BlockChainAlloc(TPageFile* file, TLglAddr& head, int16_t n, bool reset);

// Frees the first n chunks; head moves to the chunk after them (it stops
// early at the end of the chain or at a chunk that cannot be freed).
void BlockChainFreeN(TPageFile* file, TLglAddr& head, int16_t n);

// Frees the chain from addr to its end (stopping at a chunk that cannot be
// read or freed, so a damaged chain that loops back ends there).
void BlockChainFree(TPageFile* file, const TLglAddr& addr);

// Makes the chain exactly n chunks long (n >= 1): a longer chain is cut after
// its n-th chunk and the rest freed; a shorter one gets zeroed chunks at its
// end (an empty chain, head nil, becomes a new chain). False, with the chain
// as it was and no chunk left behind, when chunks cannot be allocated, when
// the chain's last link is not nil (database error 37) or when n < 1.
bool BlockChainResize(TPageFile* file, TLglAddr& head, int16_t n);

inline bool ByteToBool(uint8_t b) { return b != 0; }

// The chunk at entry index of an address array (BlockPtr).
TChunk* BlockPtrIndexed(TPageFile* file, const TLglAddr* addrs, int index, bool write);

// ---- One chunk -----------------------------------------------------------------------

bool BlockPutPointPair(TPageFile* file, TLglAddr& addr, const TVec3& a, const TVec3& b, bool flagA,
                       bool flagB);
bool BlockGetPointPair(TPageFile* file, TLglAddr& addr, TVec3& a, TVec3& b, bool& flagA,
                       bool& flagB);

// count bytes (at most 28) from buf + index into one chunk's payload, or back.
bool BlockPutBytes(TPageFile* file, const void* buf, TLglAddr& addr, int count, int index);
bool BlockGetBytes(TPageFile* file, void* buf, TLglAddr& addr, int count, int index);

// ---- Matrices ------------------------------------------------------------------------------

// Two chunks (A, B), or three with the fourth column (C). The stored copy is
// scrubbed first (MatrixScrub: implausible elements and those below 1e-8
// become 0); a matrix read back without C has the fourth column 0, 0, 0, 1
// and is scrubbed the same way.
bool BlockPutMatrix(TPageFile* file, TLglAddr& addr, const TMat4& m, bool fourthColumn);
bool BlockGetMatrix(TPageFile* file, TLglAddr& addr, TMat4& m, bool fourthColumn);

// ---- Byte runs and strings --------------------------------------------------------------------

// n bytes over consecutive chunks from addr, 28 per chunk. Before each chunk
// `last` takes its address, after it `link` takes its link; n = 0 moves
// nothing and leaves both as they were. False when a chunk of the run cannot
// be reached (the bytes up to it are moved).
bool BlockChainPutData(TPageFile* file, const TLglAddr& addr, const void* buf, int n, TLglAddr& last,
                       TLglAddr& link);
bool BlockChainGetData(TPageFile* file, const TLglAddr& addr, void* buf, int n, TLglAddr& last,
                       TLglAddr& link);

// A short string with its length byte first (length + 1 bytes).
bool BlockChainPutStr(TPageFile* file, const TLglAddr& addr, PCStr s, TLglAddr& last, TLglAddr& link);
// Reads the stored length and length + 1 bytes; the text is cut at cap.
bool BlockChainGetStr(TPageFile* file, const TLglAddr& addr, PStr s, int cap, TLglAddr& last,
                      TLglAddr& link);
