#pragma once
// The macro machine's memory, value stack and run errors.
//
// Machine memory is the open macro program file itself: a flat space of
// signed 32-bit byte addresses 0 .. 4,161,535, that is 1,024 pages of 4,064
// data bytes, reached page by page through the page cache. Address A lies in
// page A div 4064 at byte (A mod 4064) + 32 of the page (behind its 32-byte
// page header). Multi-byte values are little-endian; integers are 16-bit,
// reals IEEE single precision, longs and addresses 32-bit, strings a length
// byte and up to 255 characters.
//
// The value stack lies in machine memory from VmStackBase up and grows
// upward; VmStackTop is the first free byte. A push writes at the top, then
// advances it; a pop moves the top back, then reads. The registers are
// fields of TKernelGlobals (kernel/base/globals.h).
//
// Every instruction and every built-in reaches memory and stack through the
// routines below only. They go to the page cache through the pages they last
// used, held while they are still the cache's (macro/vmpages.h). Accesses outside the machine's address range are
// refused with a run error (82) and never reach host memory; a refused pop
// hands back zeros.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/lgladdr.h"
#include "libs/vxformat/vec3.h"

struct TEntScan;
struct TPageFile;

// ---- Layout -----------------------------------------------------------------------

constexpr int32_t kVmPageData = 4064;          // machine bytes per page
constexpr int32_t kVmPageHeader = 32;          // page header before them
constexpr int32_t kVmMemPages = 1024;          // pages the machine can address
constexpr int32_t kVmMemSize = kVmPageData * kVmMemPages;  // 4,161,536: end of memory and stack limit

// Header of a program at machine address 0.
constexpr int32_t kVmHeaderEntry = 4;          // int32: address of the first instruction
constexpr int32_t kVmHeaderStackBase = 8;      // int32: where the value stack starts

// Run states (VmRunState).
enum : uint8_t {
  kVmRunning = 0,
  kVmHalted = 1,     // the halt instruction
  kVmKeysQueued = 2, // ended so that the kernel takes the keys the macro queued
  kVmStopped = 3,    // run error, stop instruction, or return to address 0
};

// Run errors (message numbers), shown with the source line.
enum : int16_t {
  kVmErrStackOverflow = 76,
  kVmErrStackUnderflow = 77,
  kVmErrIndex = 80,         // array index outside its bounds
  kVmErrPC = 81,            // program counter beyond the machine memory
  kVmErrBadCode = 82,       // opcode or built-in number without meaning, or an address outside memory
  kVmErrStop = 1228,        // the program's own stop instruction
  kVmErrTextTooLong = 1455, // a text too long for the string variable that receives it
  kVmErrTangent = 1539,     // tangent of an angle whose cosine is 0
  kVmErrDivZero = 1540,     // division by 0
  kVmErrBreak = 6984,       // the user broke off the run with the break key
  kVmErrNotAvailable = 6985,// a built-in whose family this build does not have (name and number follow)
};

// Widths of the records that built-ins copy whole between machine memory
// and the kernel.
constexpr int kVmEntSize = 578;      // entity record image (576 bytes and 2 after it)
constexpr int kVmAtrSize = 170;      // attribute record image
constexpr int kVmScanSize = 158;     // entity scan record image
constexpr int kVmPolygonSize = 432;  // polygon of 36 points
constexpr int kVmMatrixSize = 64;    // TMat4

// ---- Memory -----------------------------------------------------------------------

// The cache buffer (4096 bytes, header included) of a page of the memory
// file; appends the page when it lies at or beyond the file's page count
// (failed is set only when that append fails). Marks it recently used, and
// changed when forWrite. Nil (failed set) without an open program.
uint8_t* VmPageGet(TPageFile* store, int32_t page, bool& failed, bool forWrite);

// Whether count bytes from address lie inside the machine memory.
bool VmInMemory(int32_t address, int count);

// Copy count bytes (at most 4,064) between host and machine memory. A value
// straddling a page end continues at the start of the next page's data.
// When a page cannot be had nothing more is copied; a peek then leaves the
// rest of its target as it was. Both give false when refused (run error for
// an address outside memory).
bool VmPoke(const void* source, int32_t address, int count);
bool VmPeek(void* target, int32_t address, int count);

// Strings: the length byte at the address cut to cap (at most 255), then
// the characters; a poke writes length + 1 bytes whatever the capacity.
void VmPeekStr(int32_t address, PStr target, int cap);
void VmPokeStr(int32_t address, PCStr s, int cap = 255);

// Typed accessors.
uint8_t VmPeekByte(int32_t address);
void VmPokeByte(int32_t address, uint8_t v);
uint16_t VmPeekWord(int32_t address);
int16_t VmPeekInt(int32_t address);
void VmPokeWord(int32_t address, uint16_t v);
inline void VmPokeInt(int32_t address, int16_t v) { VmPokeWord(address, uint16_t(v)); }
int32_t VmPeekLong(int32_t address);
void VmPokeLong(int32_t address, int32_t v);
inline int32_t VmPeekPtr(int32_t address) { return VmPeekLong(address); }
inline void VmPokePtr(int32_t address, int32_t v) { VmPokeLong(address, v); }
float VmPeekReal(int32_t address);
void VmPokeReal(int32_t address, float v);
TVec3 VmPeekPoint(int32_t address);
void VmPokePoint(int32_t address, const TVec3& p);
TMat4 VmPeekMatrix(int32_t address);
void VmPokeMatrix(int32_t address, const TMat4& m);
// 36 points (432 bytes).
void VmPeekPolygon(int32_t address, TVec3 (&poly)[36]);
void VmPokePolygon(int32_t address, const TVec3 (&poly)[36]);
// Record images of a fixed size (any of the record widths above).
inline void VmPeekRecord(void* target, int32_t address, int size) { VmPeek(target, address, size); }
inline void VmPokeRecord(const void* source, int32_t address, int size) { VmPoke(source, address, size); }

// Entity scan variables: the 158-byte scan image, followed, when its
// polygon filter is on, by the 432-byte polygon (36 points). The image holds
// no pointer: the file the scan walks is a handle (VmFileHandle).
bool VmPeekScan(TEntScan& scan, int32_t address);
void VmPokeScan(const TEntScan& scan, int32_t address);

// Page files named in records that macros hold: 0 is the open drawing's file
// (also for nil), other files get small numbers while the machine runs.
int32_t VmFileHandle(TPageFile* file);
TPageFile* VmFileOfHandle(int32_t handle);

// Drawing addresses as macros hold them: a long whose low word is the page
// and whose high word the offset (the record's bytes in memory order).
inline TLglAddr VmAddrOfLong(int32_t v) {
  return TLglAddr{uint16_t(uint32_t(v) & 0xFFFF), uint16_t(uint32_t(v) >> 16)};
}
inline int32_t VmLongOfAddr(const TLglAddr& a) { return int32_t(uint32_t(a.page) | uint32_t(a.offset) << 16); }

// Copies n bytes inside machine memory in pieces of at most 256 bytes,
// lowest addresses first, each read whole before it is written; nothing
// for n <= 0.
void VmMemCopy(int32_t from, int32_t to, int32_t n);

// ---- Value stack ------------------------------------------------------------------

// The bound checks are made before the move, against the current top only:
// a push is allowed while the top is below the limit, a pop unless the top
// equals the base. Refused: run error 76 or 77, run state 3.
bool VmCanPush();
bool VmCanPop();
// Gives count, or 0 when refused (nothing written).
int VmPush(const void* source, int count);
// When refused nothing is read and the target is zero-filled.
void VmPop(void* target, int count);

void VmPushByte(uint8_t v);
uint8_t VmPopByte();
void VmPushBool(bool v);
bool VmPopBool();  // bit 0 only
void VmPushWord(uint16_t v);
inline void VmPushInt(int16_t v) { VmPushWord(uint16_t(v)); }
uint16_t VmPopWord();
int16_t VmPopInt16();
void VmPushReal(float v);
float VmPopReal();
void VmPushLong(int32_t v);
int32_t VmPopLong();
inline void VmPushAddr(int32_t a) { VmPushLong(a); }
inline int32_t VmPopAddr() { return VmPopLong(); }
void VmPushPoint(const TVec3& p);
TVec3 VmPopPoint();
// Pushes the integer 1 when the status byte is 2 (input ended by a key), else 0.
void VmPushIsTwo(uint8_t status);

// A string argument with its two words (word, word, address on top): pops
// the address, then the two words; capacity = second popped - first popped
// (0 when the words give none). Gives the address.
int32_t VmPopStrRef(int16_t* capacity = nullptr);
// The same, reading the string into s (at most cap characters).
int32_t VmPopStr(PStr s, int cap);
// A string argument given by its address only: pops it and reads the string.
int32_t VmPopStrAddr(PStr s, int cap);

// ---- Registers and errors ---------------------------------------------------------

// VmPC := address; VmLine := VmLineAux := 0.
void VmSetEntry(int32_t address);
// VmStackBase := VmStackTop := address; VmStackLimit := 4,161,536.
void VmSetStackBase(int32_t address);

// The start-up reset: memory closed, escape mode word 0, top 4,161,536,
// frame 0, run state 1, every entry of the macro value table -1.
void VmReset();

// Whether the machine is stopping (run state 3 after an error).
bool VmStopped();

// Run error n: the text of message n, a blank and VmLine on the info line;
// run state 3; then waits for a key (prompt 281). A second error within the
// same step is not shown again.
void VmRunError(int16_t n);
inline void VmStackOverflow() { VmRunError(kVmErrStackOverflow); }
inline void VmStackUnderflow() { VmRunError(kVmErrStackUnderflow); }
// Run error n with a text appended before the line number (for errors that
// name what failed, such as a built-in that is not available).
void VmRunErrorText(int16_t n, PCStr detail);

// Where run errors go. By default the info line and a key wait (the kernel's
// services); tests and hosts without a window install their own.
class IVmErrorSink {
 public:
  virtual ~IVmErrorSink() = default;
  virtual void RunError(int16_t n, PCStr text) = 0;
};
// nil restores the default.
void VmSetErrorSink(IVmErrorSink* sink);
