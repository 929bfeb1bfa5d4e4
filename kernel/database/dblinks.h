#pragma once
// Database links beyond the attribute records (attributes.h): the current
// link and its status display, applying the drawing's link definitions to
// new entities, the links of an entity in the function-key menu, opening
// what a link refers to, and an attribute's value as text.
//
// A link definition is a database-link attribute (kind 7) of the drawing's
// system list named message 2155 + the link's name; its value: table name,
// extension, source kind (dbType: 0 a plain text key, 4 quantity table,
// 6 description program, 8 document, 9 picture) and key text. Applying a
// definition to an entity gives the entity a link attribute of the same
// name with those values (EntSetDbLink).
//
// Names of the links used here (message texts): 2796 the room link, 6065
// the running (numbered) link, 4949 and 4950 the default links.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int16_t kMsgDbLinkList = 899;       // the link list file's name
constexpr int16_t kMsgDbLinkInfo = 2217;      // status: before the code
constexpr int16_t kMsgDbLinkInfoTable = 2257;  // status: before the table text
constexpr int16_t kMsgDbLinkInfoEnd = 2258;   // status: after it
constexpr int16_t kMsgDbLinkMenuTable = 2219;  // menu key: before the table
constexpr int16_t kMsgDbLinkMenuExt = 2349;   // menu key: before the extension
constexpr int16_t kMsgDbLinkNoDef = 2273;     // display text of a link without definition
constexpr int16_t kMsgDbLinkFirst = 2274;     // entry 1 of the link list
constexpr int16_t kMsgDbLinkDefaultE = 4949;
constexpr int16_t kMsgDbLinkDefaultA = 4950;
constexpr int16_t kMsgDbLinkNumbered = 6065;
constexpr int16_t kMsgDbLinkRoom = 2796;
constexpr int16_t kMsgLabelPrefix = 4681;     // name prefix of numbered labels

constexpr int kDbLinksMenuMax = 17;
constexpr int kDbLinksMenuTypedMax = 19;

// ---- Values as text ------------------------------------------------------------------

// The attribute's value as text by its kind: 0 integer, 1 real, 2 string,
// 3 length (drawing units), 4 angle (degrees), 5 point, 6 address as two
// integers "page:offset", 7 link "table.extension:key", 8 the text (OEM to
// ANSI when the name holds message 4681's text, a label drawn in a
// TrueType font); empty for other kinds.
void AtrValueText(const TAtrRec& atr, PStr out, int cap);

// ---- The current link --------------------------------------------------------------------

// Path-table entry 6 + message 899.
void DbLinkListFileName(PStr out, int cap);
// The code of a link in the link list file: the first line whose first 8
// characters equal the name (blank-padded to 8) gives columns 10..17, cut at
// its trailing blanks; false when no line matches or the file cannot be read.
bool DbLinkListLookupCode(PCStr name, PStr code, int cap);
// The link list: entry 1 from message 2274, then one entry per line of the
// list file (name columns 1-8, code 10-17, description from 19), at most 25
// in all; count 0 when the file cannot be read.
constexpr int kDbLinkListMax = 25;
void DbLinkListRead(int16_t& count, ShortStr<8>* names, ShortStr<8>* codes,
                    ShortStr<80>* descriptions);
// The first entry (1..count) whose name begins the given name (cut to 8), or -1.
int16_t DbLinkListFind(PCStr name, int16_t count, const ShortStr<8>* names);
// Makes the listed link of that name current; false when it is not listed.
bool DbLinkSelect(PCStr name);
inline int16_t DbLinkSetCurrent(PCStr name) { return DbLinkSelect(name) ? 1 : 0; }
// The current link's name (at most 8 characters).
void DbLinkCurrentName(PStr out, int cap);
inline void DbLinkCurrentName2(PStr out, int cap) { DbLinkCurrentName(out, cap); }
// Makes a link current: name and code (cut to 8); display text and table
// text from its definition (message 2273 and empty without one); then the
// status display is refreshed. For the walls' link (message 2396) whose
// record fixes its size (field 5907 holds message 5908), the record's
// thickness (field 2398) becomes the current wall width.
void DbLinkMakeCurrent(PCStr name, PCStr code);
// Redraws the status display of the current link. On first use a link
// without a name takes name and code from message 2274 (in the columns of
// the link list file: name 1-8, code 10-17). Info panel: message 2217, code, 2257, table text, 2258; the state
// toolbar: name, display text and the automatic-link switch.
void RefreshDbLinkStatus();

// ---- Definitions -------------------------------------------------------------------------

// The attribute name of a link: message 2155 + linkName.
void DbLinkName(PStr name, PCStr linkName);
// Writes the definition named message 2155 + linkName, creating it at the
// end of the drawing's list when missing; kind -1 keeps the stored kind (0
// for a new one).
bool DbLinkDefPut(PCStr linkName, PCStr table, PCStr ext, int16_t recNo, int16_t kind, PCStr text);

// ---- Applying definitions ----------------------------------------------------------------------

// Gives the entity the definition named linkName; false when the drawing
// has no such definition or the entity's attribute cannot be written.
bool EntSetDbLinkFromDef(TEntRec& ent, PCStr linkName);
// The definition of the current link onto the entity.
bool EntApplyCurrentDbLink(TEntRec& ent);
// With DbLinkDefault set to 1, the default definitions (messages 4949 and
// 4950) that the drawing has onto the entity; true when one was applied.
bool EntApplyDefaultDbLink(TEntRec& ent);
// The running definition (message 6065) onto the entity; for a plain text
// key (kind 0) with automatic numbering on, the number at the end of the
// definition's key then counts up (kept within the 16 characters a stored
// key holds) for the next entity.
bool EntApplyNumberedDbLink(TEntRec& ent);
// The definition named linkName onto the entity; text receives its key (as
// it was before counting up). False when the drawing has no such
// definition or the entity's attribute cannot be written.
bool DbLinkKeyApply(TEntRec& ent, PCStr linkName, PStr text, int cap);
// A new entity's links while automatic links are on and the drawing has
// definitions: the room link (message 2796; text its key), the running link
// (message 6065; text2 its key) and, with DbLinkDefault 1, the defaults.
void EntDbLinkApply(TEntRec& ent, PStr text, PStr text2, int cap);
// The key of the entity's link named by message linkMsg (2796 the room
// link, 6065 the running link); empty when the entity cannot be read or has
// no such link.
void DbLinkAtrText(const TLglAddr& entAddr, int16_t linkMsg, PStr text, int cap);
void DbLinkAtrText2796(const TLglAddr& entAddr, PStr text, int cap);
void DbLinkAtrText6065(const TLglAddr& entAddr, PStr text, int cap);

// ---- Menu and viewer ------------------------------------------------------------------------

// Lists the entity's link attributes (names beginning with message 2155) on
// the function keys (DbUi()->FnKeyMenu): key i shows the link's name,
// message 2219, the table, 2349, the extension. addrs[i] receives the
// attribute of key i; the result is the count (at most 17).
int16_t EntDbLinksMenu(const TEntRec& ent, TLglAddr* addrs);
// The same for links of kinds 4, 6, 8 and 9 only, at most 19.
int16_t EntDbLinksMenuTyped(const TEntRec& ent, TLglAddr* addrs);

// Opens what a link attribute refers to, by its kind:
//   4  the quantity program (path-table entry 29 + message 2880) with the
//      table file (entry 29 + table + "." + extension) and the key
//   6  the description program (entry 32 + table + ".EXE") with the key
//   8  the document entry 24 + table + "." + extension, 9 the picture
//      entry 21 + table + "." + extension, with the user's program for it
// Table and extension must be plain names (no folders) and the key may not
// hold a double quote, so data never names a file elsewhere or adds
// arguments. False for other kinds, refused texts or a failing start.
bool DbLinkOpen(const TAtrRec& atr);
