#pragma once
// Layers of the open drawing: the five-chunk records (libs/vxformat/layer.h)
// in the drawing's layer list (heads in page 0, kept in the drawing state),
// the current layer (drawing settings), long names, on/off, usability and
// the CADID counter; layer walks of another open file.
//
// Names: 8 characters, blank-padded, compared without regard to case. A
// longer name is the layer's long name (up to 80 characters, in its
// attribute named by message 4945); its 8-character name is then derived by
// LyrShortName and holds "~".

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int16_t kDbErrLyrGet = 11;   // a checked layer read failed
constexpr int16_t kDbErrLyrPut = 12;   // a layer written with a nil address
constexpr int16_t kDbErrLyrNil = 52;   // the lock level of a nil layer
constexpr int16_t kLyrLimit = 4000;    // layers a drawing may hold
constexpr int kLyrLongNameLen = 80;

// LyrAddNew results.
enum : int16_t { kLyrAddOk = 0, kLyrAddLimit = 1, kLyrAddNoStorage = 3 };

// ---- Records --------------------------------------------------------------------

bool GetLyr(const TLglAddr& at, TLyrRec& l);
bool GetLyrFrom(TPageFile* file, const TLglAddr& at, TLyrRec& l);
bool GetLyrChecked(const TLglAddr& at, TLyrRec& l);  // database error 11
// Writes a layer record back (database error 12 for nil). The list links,
// the entity list's ends and count are the database's and are kept as
// stored, and the CADID counter never goes back, so that a record read
// before entities were added cannot lose them.
bool PutLyr(const TLyrRec& l);
// The storing step: every field as the record has it (list maintenance).
bool PutLyrBlocks(const TLyrRec& l);
bool GetCurrentLyr(TLyrRec& l);                       // database error 11
// The first layer of an open file (of a symbol or layer file: nil).
TLglAddr LyrFirst(TPageFile* file);

// A new layer record, stored but not in the list: name "INVALID*", nil
// lists, zero counts, on.
bool LyrCreate(TLyrRec& l);
// Appends the record to the end of the layer list, counts and writes it.
bool LyrAppend(TLyrRec& l);
// LyrCreate and LyrAppend: 0, 1 at the layer limit, 3 without storage.
// position -1 appends (the only position the program asks for).
int16_t LyrAddNew(int16_t position, TLyrRec& l);
// Frees the record's chunks and its attribute list.
void LyrFreeRecord(TLyrRec& l);
// Deletes a layer with its entities; the current layer moves to the first.
bool LyrDelete(const TLglAddr& at);
// Puts an empty layer's whole storage (LyrImageCapture, entimage.h) back
// where it was and into the layer list between the neighbours it had:
// undo's way back for a layer that was deleted. False when a chunk of it is
// taken by now or a neighbour is gone (nothing changed).
bool LyrImageRestore(TPageFile* file, const struct TEntImage& img);

// ---- Names --------------------------------------------------------------------------

// Finds a layer by name, without regard to case: up to 8 characters without
// "~" against the 8-character names, others against the long names.
bool LyrFind(PCStr name, TLglAddr& at);
// The search of the macro machine: the name padded with blanks or cut to 8
// characters and upper-cased (a to z only) is compared with all 8 bytes of
// each readable layer's name, upper-cased the same way, walking from the
// first layer. True with the layer in at; false when a layer cannot be read
// (or the list ends), at then holding the address whose read failed.
bool LyrFindByName8(PCStr name, TLglAddr& at);
// 0 usable; 1 control characters, blanks or any of " * . / : ? \ or
// non-ASCII characters; 2 a layer has the name (as name or long name); 3 empty.
int16_t LyrNameCheck(PCStr name, PCStr longName);
// An 8-character name no layer has for a long name: the name itself up to
// 8 characters, else 6 characters + "~" + a digit, else 5 + "~" + 10..99.
// False when none is free.
bool LyrShortName(PCStr longName, PStr name);
bool LyrSetLongName(const TLglAddr& at, PCStr text);
bool LyrGetLongName(const TLglAddr& at, PStr text);
// The long name when the 8-character name holds "~", else the name.
void LyrDisplayName(const TLyrRec& l, PStr text);
// The 8-character name without its trailing blanks.
void LyrName(const TLyrRec& l, PStr text);

// ---- State ------------------------------------------------------------------------------

bool LyrIsOn(const TLglAddr& at);
bool LyrSetOn(const TLglAddr& at, bool on, bool report);
// True when the layer may be worked on (no station other than this one
// owns it).
bool LyrIsUsable(const TLyrRec& l);
int16_t LyrGetLockLevel(const TLyrRec& l);
// Makes a layer current (the first usable one when it is not usable) and
// switches it on; the current pen takes its colour.
bool LyrSetCurrent(const TLglAddr& at, bool refresh);
// Marks the layer's last entity as the end of its group.
void LyrEndLastGroup(const TLglAddr& at);
void LyrsEndLastGroups();
// Raises the layer's CADID counter, writes the layer and gives the number.
int32_t LyrNewCadid(const TLglAddr& at);
// Layers before the layer in the list; -1 when it is not in the list.
int16_t LyrPosition(const TLglAddr& at);
// Deletes every entity of a usable layer.
bool LyrEmpty(const TLglAddr& at);

// Owner attribute ("@OWNER", the station name): the owned flag follows it;
// a claim adds it for this station when no station owns the layer; a
// release removes it when it names this station.
void LyrCheckOwner(TLyrRec& l);
bool LyrClaimOwner(TLyrRec& l);
bool LyrReleaseOwner(TLyrRec& l);
// The next (previous) usable layer that is on becomes current; false when
// there is no other.
bool LyrCurrentNext();
bool LyrCurrentPrev();
// Steps the current layer's colour through 1..15 (wrapping) and makes it
// current again.
bool LyrColourStep(bool forward);
// Moves a layer directly in front of another one in the layer list.
bool LyrMoveBefore(const TLglAddr& move, const TLglAddr& before);

// A string attribute of the layer named by message msg.
bool LyrSetTextAtr(const TLglAddr& at, int16_t msg, PCStr text);
bool LyrGetTextAtr(const TLglAddr& at, int16_t msg, PStr text, int cap);
