#pragma once
// Internals shared by the library's units: the open-file table, the error
// report, positioned file I/O, the page layer and the layer record I/O.

#include <cstddef>
#include <cstdint>

#include "libs/drawdir/include/drawdir.h"
#include "libs/vxformat/chunk.h"
#include "libs/vxformat/page.h"

namespace drawdir {

// ---- Error report -------------------------------------------------------------
//
// Every condition the library does not survive is reported here with its
// number and the routine's name. Nothing ends the process: the report is
// kept for VXGetLastError, the changed pages of the file concerned (when one
// is given and managed) are written back at once, and the caller's entry
// then fails.
void Fatal(int32_t error, const char* routine, int32_t file = -1);
// Keeps a write that failed for VXGetWriteFault (file -1: not known), with
// the platform's last error as its cause; Fatal does it for write errors.
void NoteWriteFault(int32_t error, int32_t file);

// ---- Open-file table --------------------------------------------------------------

enum FileKind : int32_t { kKindNone = 0, kKindLayer = 1, kKindDrawing = 2, kKindSymbol = 3 };
constexpr int kMaxOpenFiles = 10;

struct OpenFile {
  int32_t file = -1;
  int32_t kind = kKindNone;
  int32_t entCount = 0;
  int32_t mode = -1;
  int32_t headerKind = kKindNone;  // which header the entry holds (0 none yet)
  union {
    VXVx3Info dwg;
    VXSm3Header sym;
    VXLyrHeader lyr;
  } header;
};

OpenFile* FindFile(int32_t file);
// Appends an entry (kind none, counter 0); null when the table is full.
OpenFile* RegisterFile(int32_t file);
bool RemoveFile(int32_t file);
// Forgets the file's table of definitions by name (symbols.cpp).
void SymIndexDrop(int32_t file);
int OpenFileCount();

// ---- Positioned I/O ---------------------------------------------------------------

// Reads or writes exactly n bytes at pos; false on a short transfer. The
// file position is not moved.
bool ReadAt(int fd, int64_t pos, void* buf, size_t n);
bool WriteAt(int fd, int64_t pos, const void* buf, size_t n);
// Reads up to n bytes at pos; the count read (0 on an error).
size_t ReadUpTo(int fd, int64_t pos, void* buf, size_t n);
// While a file is page-managed, ReadAt serves its first two pages (the
// file header and the header pages of its tables) from a copy read once,
// and WriteAt writes through it.
void HeadCopyStart(int fd);
void HeadCopyStop(int fd);
int64_t FileLength(int fd);
// Opens a file named by a platform text: read only, read-write, or made
// (created or emptied) read-write. -1 when it cannot be.
enum class OpenHow { Read, ReadWrite, Create };
// Closed with plat::CloseHandle.
int OpenNamed(const char* name, OpenHow how);
bool NamedFileExists(const char* name);

// ---- Field streams (structures at fixed places) --------------------------------------

bool ReadPageHeader(int fd, int page, uint8_t out[32]);
bool WritePageHeader(int fd, int page, const uint8_t hdr[32]);
// Appends an empty page; its number, or -1 (error reported) when it cannot.
// wholePages: the file's count of whole pages when the caller keeps it
// (negative: the file's length is asked); image, when given, receives the
// page as written (kPageSize bytes).
int32_t VXNewPage(int32_t fd, int64_t wholePages = -1, uint8_t* image = nullptr);

// ---- Page layer ---------------------------------------------------------------------

bool VXStartPageManage(int32_t file);
// Whether the table of managed files is full (the failure of
// VXStartPageManage that is the caller's error 2; its other failures report
// their own error: no memory 29, the header 30, more than 4096 pages 34).
bool PageManageTableFull();
// Writes the changed pages back and ends the management; false when the
// file was not managed or a page could not be written.
bool StopPageManage(int32_t file);
bool IsManaged(int32_t file);
// Writes every changed page of the file back (true when all were written).
bool FlushPages(int32_t file);
// Pages the file holds (0 when not managed).
int32_t ManagedPageCount(int32_t file);
// A free chunk, marked in use; nil (error reported) when none.
TLglAddr VXFindUnused(int32_t file);
bool VXDisposeEntry(TLglAddr a, int32_t file);
// True when the address names a chunk (1..127) of a page of the file.
bool ChunkAddrValid(TLglAddr a, int32_t file);

// Reads a record of n chunks from its chain (at most 32): each link is
// checked before it is followed; false (error 38 reported) at a link that
// leaves the file or ends the chain too early. addrs (when given) receives
// each chunk's address.
bool ReadChunkChain(TLglAddr first, int n, TChunk* out, TLglAddr* addrs, int32_t file,
                    const char* routine);

// ---- Layer records ------------------------------------------------------------------

void LayerInit(VXLyrRec& r, const char* name);
bool LayerRead(TLglAddr a, VXLyrRec& r, int32_t file);
// Writes the record into its own five chunks (links kept).
bool LayerWriteInPlace(const VXLyrRec& r, int32_t file);

// ---- Settings blocks -------------------------------------------------------------------

// Offset of a named field in the record form of a settings block (the
// fields without pad bytes); -1 when the block has no such field.
int SettingsRecordOffset(bool secondBlock, const char* name);

// ---- Configuration --------------------------------------------------------------------

// The installation folder, "/"-separated, ending in "/" (empty when unknown).
bool InstallFolder(char* buf, size_t size);

}  // namespace drawdir
