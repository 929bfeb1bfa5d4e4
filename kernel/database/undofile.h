#pragma once
// The file form of the undo and redo journals: an append-only file of
// checksummed records grouped into steps.
//
// File header (16 bytes):
//   OFFSET SIZE CONTENT
//    0     8    "ADJOURN" + 0x1A
//    8     2    version (1)
//   10     1    journal kind (0 undo, 1 redo)
//   11     1    zero
//   12     4    journal id (little-endian; 0 in files without one): the
//               drawing's pages name the journals they belong to by it
// Record:
//   OFFSET SIZE CONTENT
//    0     4    n, the payload length (little-endian)
//    4     1    record kind (TUndoRecKind)
//    5     3    zero
//    8     n    payload
//    8+n   4    CRC-32 of bytes 0 .. 8+n-1
// A step is a begin record, its notes, and an end record; only a step whose
// end record is complete counts. Opening a journal keeps its complete steps
// and cuts everything behind the last of them (a step torn by a crash).
// See undofile.cpp for the invariants and the life of a step.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/files.h"

constexpr uint16_t kUndoFileVersion = 1;
constexpr int kUndoFileHeaderSize = 16;
constexpr int kUndoRecHeaderSize = 8;
constexpr uint32_t kUndoRecMaxPayload = 1u << 20;  // larger lengths mark a damaged record
constexpr int kUndoLabelLen = 8;

enum TUndoRecKind : uint8_t {
  kUrStepBegin = 1,   // payload: step serial (int32)
  kUrStepEnd = 2,     // payload: label (8, blank-padded), notes (int32), serial (int32)
  kUrAdded = 3,       // an entity was added: its 20-byte reference
  kUrChanged = 4,     // an entity is about to change: reference and its chunk images
  kUrDeleted = 5,     // an entity is about to be deleted: reference and its whole storage
  kUrLayer = 6,       // a layer record is about to change: address and its five chunks
  kUrSymAdded = 7,    // a symbol definition was made: its address and name (64)
  kUrSymDeleted = 8,  // a definition is about to be deleted: its whole storage (entimage.h)
  kUrLyrAdded = 9,    // a layer was made: its address and name (8)
  kUrLyrDeleted = 10, // an empty layer is about to be deleted: its whole storage (entimage.h)
  kUrChangedShort = 17,  // the short change note: reference and the entity's own chunks
};

enum TUndoJournalKind : uint8_t { kJournalUndo = 0, kJournalRedo = 1 };

// One complete step in the file.
struct TUndoStepPos {
  int64_t begin;            // offset of its begin record
  int64_t end;              // offset just behind its end record
  int32_t notes;
  int32_t serial;
  char label[kUndoLabelLen];  // blank-padded
};

// One record read back.
struct TUndoRecord {
  uint8_t kind;
  std::vector<uint8_t> payload;
};

struct TUndoFile {
  plat::FileHandle h = plat::kInvalidHandle;
  std::string name;
  uint8_t kind = kJournalUndo;
  uint32_t id = 0;           // the journal id of the header
  int64_t size = 0;          // bytes of the file that count (header and records written)
  int64_t openBegin = -1;    // offset of the open step's begin record, -1 when none is open
  int32_t openNotes = 0;     // notes written into the open step
  int32_t openSerial = 0;
  int32_t nextSerial = 1;
  uint8_t lastKind = 0;      // kind of the last record written, 0 none
  std::vector<TUndoStepPos> steps;  // complete steps, oldest first
  int64_t cutBytes = 0;      // bytes cut away by the last open (a torn step), for the caller
  std::vector<uint8_t> held;  // the open step's last notes, not yet written (the tail of `size`)
  int32_t heldNotes = 0;      // notes in `held`
};

// Creates (or empties) a journal file with its id; false when it cannot be
// created.
bool UndoFileCreate(TUndoFile& f, const std::string& name, uint8_t kind, uint32_t id = 0);
// Opens an existing journal, keeps its complete steps and cuts the rest;
// false when it cannot be opened or its header is not one of a journal of
// this version and kind (the file is left untouched then).
bool UndoFileOpen(TUndoFile& f, const std::string& name, uint8_t kind);
// Closes the handle; deletes the file when asked.
void UndoFileClose(TUndoFile& f, bool deleteFile);
inline bool UndoFileIsOpen(const TUndoFile& f) { return f.h != plat::kInvalidHandle; }

// Starts a step (begin record); false when one is open or the write fails.
bool UndoFileBeginStep(TUndoFile& f);
// Appends a note to the open step; false when none is open or the write fails.
// Notes wait in memory (up to kUndoNotesHeld bytes) and are written in one
// go: when that much is held, when the step ends and on UndoFileFlush.
bool UndoFileNote(TUndoFile& f, uint8_t kind, const void* payload, uint32_t n);
constexpr size_t kUndoNotesHeld = 64 * 1024;
// Writes the notes held in memory; false when the write fails (the held
// notes are then dropped from the open step, the file cut back).
bool UndoFileFlush(TUndoFile& f);
// Ends the open step with its label (up to 8 characters) and flushes the
// file; the step counts from then on.
bool UndoFileEndStep(TUndoFile& f, const char* label, int len);
// Drops the open step (cuts the file back to its begin record).
bool UndoFileDropOpen(TUndoFile& f);

// Reads the records of complete step i (0 = oldest), its begin and end
// records left out; false when a record cannot be read or fails its checksum.
bool UndoFileReadStep(TUndoFile& f, int i, std::vector<TUndoRecord>& notes);
// Removes the newest complete step (cuts the file back to its begin).
bool UndoFilePopStep(TUndoFile& f);
// Removes the steps newer than serial `keep` (every step when keep is 0).
bool UndoFileCutAfter(TUndoFile& f, int32_t keep);
// The serial of the newest complete step, 0 when there is none.
inline int32_t UndoFileNewestSerial(const TUndoFile& f) { return f.steps.empty() ? 0 : f.steps.back().serial; }
// Removes every step.
bool UndoFileClear(TUndoFile& f);
