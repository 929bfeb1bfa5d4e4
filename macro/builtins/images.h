#pragma once
// Record images that built-ins copy whole between machine memory and the
// kernel: entity, attribute, symbol definition, view and polyline vertex
// variables. Images hold no pointers: the page file a record belongs to is a
// small handle (VmFileHandle, machine.h; 0 is the open drawing).
//
//   image        size  layout
//   entity        578  the entity data (560 bytes) | 560: file handle int32 | zero
//   attribute     170  the attribute data (164)    | 164: file handle int32 | zero
//   symbol        130  the definition data up to its serial (126) | 126: file handle int16 | zero
//   view          368  the view data (232) | 232 zoom | 236 M3 | 300 M4 | 364 perspective flag
//                      | 366: file handle int16
//   vertex         48  0 handle int16 | 2 own | 6 next | 10 prev | 14 kind | 16 point | 28 bulge
//                      | 32 next point | 44 last flag | 45 zero | 46 tag
//
// Peeks read the whole image (a refused read leaves the record zero-filled,
// with nil links); pokes write the whole image. A peeked image whose text
// length byte or point count claims more than its field holds (a macro may
// write anything there) is cut to the field and stops the run with run
// error 82, so that no routine reads beyond the record.
//
// Addresses travel on the stack and in variables as 32-bit values: the page
// in the low half, the byte offset in the high half.

#include <cstdint>

#include "kernel/database/records.h"
#include "kernel/geometry/polyvert.h"

constexpr int kVmSymSize = 130;
constexpr int kVmViewSize = 368;
constexpr int kVmVertexSize = 48;

void VmPeekEnt(int32_t address, TEntRec& e);
void VmPokeEnt(int32_t address, const TEntRec& e);
void VmPeekAtr(int32_t address, TAtrRec& a);
void VmPokeAtr(int32_t address, const TAtrRec& a);
void VmPeekSym(int32_t address, TSymRec& s);
void VmPokeSym(int32_t address, const TSymRec& s);
void VmPeekView(int32_t address, TViewRec& v);
void VmPokeView(int32_t address, const TViewRec& v);
void VmPeekVertex(int32_t address, TPolyvertRec& v);
void VmPokeVertex(int32_t address, const TPolyvertRec& v);

inline TLglAddr VmAddr(int32_t v) { return LglAddrFromU32(uint32_t(v)); }
inline int32_t VmLong(const TLglAddr& a) { return int32_t(LglAddrToU32(a)); }
TLglAddr VmPopLgl();
void VmPushLgl(const TLglAddr& a);
TLglAddr VmPeekLgl(int32_t address);
void VmPokeLgl(int32_t address, const TLglAddr& a);

// A drawing address that can name a record of the open drawing: not nil,
// a chunk of one of its pages. Addresses that macros compute are checked
// before any read, so that a wrong one never makes the store grow.
bool VmAddrInDrawing(const TLglAddr& a);
// The layer at a macro's address; false (nothing read) for an address that
// names none.
bool VmGetLyr(const TLglAddr& a, TLyrRec& l);
// The entity at a macro's address, the same way.
bool VmGetEnt(const TLglAddr& a, TEntRec& e);
