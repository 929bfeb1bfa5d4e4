#pragma once
// The undo and redo journals of the open drawing: steps of notes taken
// before each change (or, for an added entity, right after it), undone and
// redone step by step. The file form is undofile.h; what a note holds is
// below; undo.cpp opens with the invariants and the life of a step.
//
// Entity reference (20 bytes, TEntRef):
//   OFFSET SIZE CONTENT
//    0     4    the entity's address
//    4     2    its kind
//    6     2    zero
//    8     4    its CADID (the running index on its layer)
//   12     8    its layer's name, blank-padded
// Notes (payloads of the journal records):
//   added           reference
//   changed, 17     reference, then the storage image of the entity before
//                   the change (entimage.h)
//   deleted         reference, then the storage image of the whole entity
//   layer           layer address, then the record's five chunks (32 each)
//   symbol added    the definition's address (4), then its name (64, a
//                   short string)
//   symbol deleted  the storage image of the definition (its record, its
//                   attributes and its body; layer nil)

#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "kernel/database/entscan.h"
#include "kernel/database/undofile.h"

#pragma pack(push, 1)
struct TEntRef {
  LeAddr addr;
  LeI16 kind;
  uint8_t zero[2];
  LeI32 cadid;
  char layer[8];
};
#pragma pack(pop)
static_assert(sizeof(TEntRef) == 20 && offsetof(TEntRef, kind) == 4 && offsetof(TEntRef, cadid) == 8 &&
              offsetof(TEntRef, layer) == 12);

// Builds the reference of an entity record (the layer's name read from the
// record's file; blanks when it has no layer).
void EntRefMake(const TEntRec& e, TEntRef& ref);
// Reads the entity a reference names: at its address when kind and CADID
// agree there, else the entity of that kind and CADID on the layer of that
// name. False when there is none.
bool EntRefFind(TPageFile* file, const TEntRef& ref, TEntRec& e);

// What the journal tells the user interface after each change of its state:
// whether a step can be undone or redone and their labels (OEM texts).
struct IUndoStatePort {
  virtual ~IUndoStatePort() = default;
  virtual void UndoStateChanged(bool canUndo, bool canRedo, PCStr undoLabel, PCStr redoLabel) = 0;
};
void UndoSetStatePort(IUndoStatePort* port);

// The pending list of wall dimensions: one entry per dimension touched by a
// change of a wall (its layer name, CADID and an operation: 0 delete, 1 note
// changed and redraw, 2 redraw, 3 rebuild only). A later request with 0
// turns an entry into 0. UndoEndStep hands each entry to the procedure set
// here (the wall-dimension update, WallDimUpdate; its result tells whether
// the dimension was rebuilt and still exists) and empties the list.
using TWallDimUpdateProc = bool (*)(const char layerName[8], int32_t cadid, int16_t op);
void UndoSetWallDimUpdate(TWallDimUpdateProc proc);
void UndoWallPendingAdd(const char layerName[8], int32_t cadid, int16_t op);
int UndoWallPendingCount();

// ---- Journals ----------------------------------------------------------------------------

// Opens both journals afresh (emptied) for a drawing file; names are the
// work files' full names. False when one cannot be created.
bool UndoJournalsOpen(TPageFile* file, const std::string& undoName, const std::string& redoName);
// The journal names of a program run: folder + "UNDO" / "REDO" + the
// instance number + ".JNL".
std::string UndoJournalName(const std::string& folder, int16_t instance, bool redo);
// Closes and deletes both journals.
void UndoJournalsClose();

// ---- The journals and the drawing's pages -------------------------------------------------
// The order that keeps them in step: a save first syncs the journals, then
// writes and syncs the pages, whose page 0 carries the journal mark (the
// journals' id and the newest step of each the pages hold). After a power
// loss the journals are never behind the pages; steps they hold beyond the
// mark are cut when the journals are opened again.
//
// Syncs both journals through the save's file table (save.h). True when
// none is open.
bool UndoJournalsSync();
// Fills the journal mark of a page 0 when the journals belong to `file`;
// leaves it as it is otherwise.
void UndoJournalMarkPut(TPageFile* file, struct TJournalMark& mark);
// Opens the journals left for a drawing file (by a run that ended without
// closing them), keeping only the steps its pages hold: steps newer than
// the mark in its page 0 are cut; journals of another id keep no step.
// False when one cannot be opened as a journal.
bool UndoJournalsReopen(TPageFile* file, const std::string& undoName, const std::string& redoName);
// Empties both journals for the drawing now open (the current drawing's
// file) and refreshes the undo state.
bool UndoJournalsRestart();

// ---- Steps ---------------------------------------------------------------------------------

// Drops the pending notes and starts a step, unless one is open with no
// note yet.
void UndoBeginStep();
// Ends the open step labelled with the first 8 characters of message
// `label`: replays the pending wall dimensions, drops an empty step, clears
// the redo journal and refreshes the undo state.
void UndoEndStep(int16_t label);
// The same with the label text given (8 characters are kept).
void UndoEndStepText(PCStr label);

// ---- Notes -----------------------------------------------------------------------------------
// A note outside a step starts one. An entity without a layer that is a
// wall's opening or junction is noted through its wall (once a step, the
// wall's whole storage with its parts): a caller that adds a part notes the
// wall as changed before it adds.

void UndoNoteAdded(const TEntRec& e);
void UndoNoteChanged(const TEntRec& e);
// The short note (type 17): the entity's own storage with its reference;
// openings and junctions go through UndoNoteChanged.
void UndoNoteChangedEnt(const TEntRec& e);
// UndoNoteChanged for every entity of the scan (walked on a copy).
void UndoNoteChangedScan(const TEntScan& scan);
void UndoNoteDeleted(const TEntRec& e);
// The layer record before a change of its own fields.
void UndoNoteLayerFwd(const TLyrRec& l);
// A layer just made (and appended to the list): undoing the step deletes it
// again once its entities of the step are gone, redo puts it back.
void UndoNoteLayerAdded(const TLyrRec& l);
// A symbol definition of the current drawing about to be deleted (whole,
// with SymDelete). True when noted or when no journal is open; false when
// its image cannot be taken or written, and the caller keeps it.
bool UndoNoteSymDeleted(const TSymRec& s);

// ---- Undo and redo ------------------------------------------------------------------------------

// Undoes the newest step (its inverse goes to the redo journal); false when
// there is none. A step still open is ended first (dropped when empty).
bool UndoStepGlobal();
bool UndoStepB();
// Redoes the newest undone step; false when there is none.
bool RedoStep();

// State for callers and tests.
int UndoStepCount();
int RedoStepCount();
bool UndoStepOpen();
// Database error site of a note that could not be applied.
constexpr int16_t kDbErrUndoApply = 61;
// Database error site of a journal that could not be written.
constexpr int16_t kDbErrUndoWrite = 62;
