#pragma once
// The link side of element definition records: the three links of an
// element, their texts in the data fields, their descriptions taken from
// the entity's link attributes or the drawing's link definitions, and the
// catalogue queries that fetch an element's measures from its linked record.
//
// Links of an element: 1 the entity's subtype name (cut to 8); 2 openings
// only, message 2748 for a window (Kind 3), 2749 for a door (Kind 1, 2);
// 3 message 6065. A link attribute is named message 2155 + the link's name.
//
// Queries read link 1 (link 2 for the depth): they fail on a removed link,
// run a data query of the named fields on the link's table and key, and
// give lengths in internal units (DbLinkUnitFactor). Field names are the
// texts of messages 5907, 5910, 5911, 2398, 6394 and 6517.

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"
#include "kernel/expansion/elements/elemdef.h"

constexpr int16_t kMsgLinkWindow = 2748;
constexpr int16_t kMsgLinkDoor = 2749;
constexpr int16_t kMsgLinkRunning = 6065;
constexpr int16_t kMsgFieldDepth = 6394;
constexpr int16_t kMsgFieldLabel = 6517;

// The names of links 1, 2 and 3 of an entity (at most 8 characters).
void Link1Name(const TEntRec& ent, PStr out);
void Link2Name(const TEntRec& ent, PStr out);
void Link3Name(PStr out);

// TABLE.SECOND, both in upper case.
void LinkQualifiedName(PCStr table, PCStr second, PStr out, int cap = 255);
// The entity's link attribute of that name; false without an attribute chain.
bool EntLinkAtrFind(const TEntRec& ent, PCStr linkName, TAtrRec& atr);
// keyFlag: the link's key, " " without one; else TABLE.SECOND for a link
// with a table (source kind not 0), empty otherwise.
void EntLinkText(const TEntRec& ent, bool keyFlag, PCStr linkName, PStr out, int cap = 80);
void EntLink1Text(const TEntRec& ent, bool keyFlag, PStr out, int cap = 80);
// Openings of Kind 1..3 only; empty for anything else.
void EntLink2Text(const TEntRec& ent, bool keyFlag, PStr out, int cap = 80);
void EntLink3Text(const TEntRec& ent, bool keyFlag, PStr out, int cap = 80);
// The catalogue description of link 1; empty without its attribute.
void EntLink1Description(const TEntRec& ent, PStr out, int cap = 80);

// The drawing's link definition of that name; false for an empty name.
bool DrawingLinkAtrFind(PCStr linkName, TAtrRec& atr);
bool DrawingHasLink3();
// Link description n (1..3) of the entity: its name, whether it drives
// measures, then table, second name, source kind and key from the entity's
// attribute, else from the drawing's definition.
void LinkRecordFill(const TEntRec& ent, int n, TElemLinkRec& rec);
// Table, second name, source kind and key from the drawing's definition of
// rec's name; rec unchanged without one.
void LinkRecordFromDrawing(TElemLinkRec& rec);
// 0 when a link of that name (the entity's, else the drawing's) is a plain
// text (source kind 0); 3 (a link field) otherwise, also when none exists.
int16_t LinkFieldKind(PCStr linkName, const TEntRec& ent);
// With a named link: field fieldNo becomes a link field (3), or a plain
// text field (0) for a plain text link.
void LayoutKindFromLink(TElemDefRec& def, const TElemLinkRec& rec, int fieldNo);

// Path-table entry 18 for a dBase link; empty otherwise.
void LinkSourcePath(const TElemLinkRec& rec, PStr out, int cap = 255);
bool LinkQuery5910And5911(const TElemDefRec& def, float& width, float& height);
bool LinkQuery2398(const TElemDefRec& def, float& value);
bool LinkQuery6517(const TElemDefRec& def, PStr text, int cap = 80);
bool LinkQuery5911(const TElemDefRec& def, float& value);
bool LinkQuery5907Marker(const TElemDefRec& def);
bool LinkQuery6394(const TElemDefRec& def, float& value);
