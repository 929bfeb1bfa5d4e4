#pragma once
// Attributes: named values in lists (first and last address) that hang from
// entities, layers, symbol definitions and the drawing itself (its system
// attribute list, whose heads are in the drawing settings).
//
// An attribute is a chain of entries (libs/vxformat/attribute.h); the list
// is linked through each attribute's next and previous fields. Names are
// compared on their first 12 characters, exactly.
//
// Settings blocks "ID@"N: the drawing's system attributes named "ID@" and a
// decimal number, each a string attribute (kind 2) whose length byte is
// 1 + the payload size, then a version byte, then the payload (at most 79
// bytes). Text style N (0..6) keeps its two records in blocks 21 + 2N and
// 22 + 2N.
//
// Database links are attributes of kind 7 named by message 2155 followed by
// the link's name; the drawing keeps link definitions under the same names
// in its system list.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/records.h"

constexpr int16_t kDbErrAtrPrev = 42;  // an attribute's previous link is broken
constexpr int16_t kDbErrAtrNext = 43;  // an attribute's next link is broken
constexpr int kIdBlockMax = 79;        // largest payload of an "ID@" block
constexpr int kAtrStringLen = 80;      // longest value of a string attribute

// ---- Records ---------------------------------------------------------------------

// A fresh record of a value kind: nil addresses, empty name, zero value.
void AtrInit(TAtrRec& atr, int16_t kind);
// Reads the attribute at an address of the current drawing; false for a
// nil or invalid address or a damaged record.
bool AtrGet(const TLglAddr& addr, TAtrRec& atr);
bool AtrGetFrom(TAtrRec& atr, const TLglAddr& addr, TPageFile* file);
inline TLglAddr AtrNextAddr(const TAtrRec& atr) { return atr.next; }

// The drawing's system list: the string attribute of a name (cut to 12)
// gets the value bytes (at most 80; its length byte is len), replacing the
// value of one that exists (left alone when the bytes are the same) or
// appended; false without a drawing or when storage runs out.
bool DwgAttrPutBytes(PCStr name, const uint8_t* value, int len);
// The stored value of the drawing's string attribute of that name.
bool DwgAttrGetBytes(PCStr name, TAtrRec& atr);

// Searches the list that starts at `start` for a name (cut to 12).
bool AtrFind(const TLglAddr& start, PCStr name, TAtrRec& atr);
bool AtrFindFrom(TPageFile* file, const TLglAddr& start, PCStr name, TAtrRec& atr);

// Appends the record to the end of a list of the current drawing (its own
// address and links are set); false when storage cannot be had.
bool AtrAdd(TAtrRec& atr, TLglAddr& first, TLglAddr& last);
bool AtrAddTo(TPageFile* file, TAtrRec& atr, TLglAddr& first, TLglAddr& last);
// Writes the record back into its file (its chain resized to its entries).
bool AtrUpdate(TAtrRec& atr);
// Takes the attribute out of its list and frees it (database errors 42, 43
// when its neighbours do not point back at it).
bool AtrDelete(TAtrRec& atr, TLglAddr& first, TLglAddr& last);
// Frees every attribute of a list; first and last end nil.
void AtrDeleteAll(TPageFile* file, TLglAddr& first, TLglAddr& last);
// Appends copies of every attribute of the source list to a list of another
// (or the same) file; false when storage runs out.
bool AtrCopyList(TPageFile* src, const TLglAddr& srcFirst, TPageFile* dst, TLglAddr& first,
                 TLglAddr& last);
bool AtrCopyListLocal(const TLglAddr& first, const TLglAddr& last, TLglAddr& targetFirst,
                      TLglAddr& targetLast);

// The name of an attribute from a message text plus a suffix.
void AtrNameFromMsg(PStr name, int16_t msg, PCStr suffix);

// ---- "ID@" settings blocks -------------------------------------------------------------

// Reads block n of the drawing's system list: up to size bytes of payload
// (the rest of buf zeroed) and its version. False when there is none.
bool IdBlockGet(int16_t n, void* buf, int size, uint8_t& version);
// Stores (creates or rewrites) block n with a version; false when size is
// outside 1..79 or storage runs out.
bool IdBlockPut(int16_t n, const void* buf, int size, uint8_t version);

bool GetIdBlocks1to3(void* b1, void* b2, void* b3);
bool PutIdBlocks1to3(const void* b1, const void* b2, const void* b3);
bool GetIdBlocks4to8(void* b4, void* b5, void* b6, void* b8);
bool PutIdBlocks4to8(const void* b4, const void* b5, const void* b6, const void* b8);
bool GetIdBlock7(void* b7);
bool PutIdBlock7(const void* b7);
bool GetIdBlocks9to18(void* b9, void* b10, void* b11, void* b18);
bool PutIdBlocks9to18(const void* b9, const void* b10, const void* b11, const void* b18);
bool GetIdBlock12(int16_t& value);
bool PutIdBlock12(int16_t value);
bool GetIdBlock13(void* b13);
bool PutIdBlock13(const void* b13);
bool GetIdBlock14(void* b14);
bool PutIdBlock14(const void* b14);
bool GetIdBlocks15and16(void* b15, void* b16);
bool PutIdBlocks15and16(const void* b15, const void* b16);
bool GetIdBlock20(void* b20);
bool PutIdBlock20(const void* b20);

constexpr int kTextStyleSizeA = 47;
constexpr int kTextStyleSizeB = 66;
// Text style 0..6: its two records; true when both exist (get) or were stored.
bool TextStyleAttrGet(int16_t style, void* a47, void* b66);
bool TextStyleAttrPut(int16_t style, const void* a47, const void* b66);

// ---- Database links --------------------------------------------------------------------------

// Fills a database-link attribute (kind 7): table name, second name (the
// extension), key text, record number, source kind.
void AtrSetDbLink(TAtrRec& atr, PCStr table, PCStr second, PCStr key, int16_t recNo, int16_t kind);
// Attaches (or rewrites) the entity's link attribute named message 2155 +
// linkName and writes the entity back.
bool EntSetDbLink(TEntRec& ent, PCStr table, PCStr second, int16_t kind, PCStr key, PCStr linkName);
bool EntGetDbLink(const TEntRec& ent, PCStr linkName, TAtrRec& atr);
bool EntHasDbLink(const TEntRec& ent);
bool EntDeleteDbLink(TEntRec& ent, PCStr linkName);
// The drawing's link definition named message 2155 + linkName.
bool DbLinkDefGet(PCStr linkName, PStr table, PStr ext, int16_t& recNo, PStr text);
bool SetDefaultDbLink(PCStr linkName, PCStr table, PCStr ext, int16_t recNo, PCStr text);
