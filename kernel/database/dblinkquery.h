#pragma once
// Answers from the records that entities are linked to: a database-link
// attribute names the table and the key, a field list names what is asked.
// Answers are kept in a cache of 99 entries for the whole run; an entry
// serves only while its table file is unchanged, and the cache is emptied
// when a link definition changes (DbLinkCacheClear).

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "kernel/database/records.h"

constexpr int kDbLinkCacheSize = 99;

// Message numbers of the linked record's field names and the size marker.
constexpr int16_t kMsgFieldKind = 5907;         // the record's kind text
constexpr int16_t kMsgFixedSizeMarker = 5908;   // in field 5907: the catalogue fixes the size
constexpr int16_t kMsgFieldThickness = 2398;
constexpr int16_t kMsgFieldWidth = 5910;
constexpr int16_t kMsgFieldHeight = 5911;
constexpr int16_t kMsgDbLinkUnits = 2397;       // internal units per metre

// The first field of the answer for the fields list from the record linked
// by the attribute named message 2155 + linkName (cut to 8) in the chain at
// atrStart; without a link name the attribute at atrStart itself when it is a
// link. False when there is no link or no answer.
bool DbLinkQuery(const TLglAddr& atrStart, TPageFile* file, PCStr linkName, int cap, PStr answer,
                 PCStr fields);
// The own address of the attribute named message 2155 + linkName in the
// chain; nil for none or an empty name.
TLglAddr DbLinkFindAtr(const TLglAddr& atrStart, TPageFile* file, PCStr linkName);
// A cached answer for the link's table, key and field list.
bool DbLinkCacheFind(const TAtrData& atr, PCStr fields, PStr answer, int cap);
// Empties the answer cache.
void DbLinkCacheClear();
// Internal units per metre: message 2397, else 1000 / 0.79375.
float DbLinkUnitFactor();

// Field readers of the record linked to the chain at atrStart (the current
// drawing unless a file is given); false when there is no answer. Lengths
// are in internal units and false when the answer is not a number.
bool DbLinkLen5958(const TLglAddr& atrStart, float& v);
bool DbLinkLen6033(const TLglAddr& atrStart, float& v);
bool DbLinkLen6041(const TLglAddr& atrStart, float& v);
bool DbLinkLen2398(const TLglAddr& atrStart, float& v);
bool DbLinkLen5910(const TLglAddr& atrStart, float& v);
bool DbLinkLen5911(const TLglAddr& atrStart, float& v);
bool DbLinkReal6297(const TLglAddr& atrStart, float& v);
bool DbLinkText5907(const TLglAddr& atrStart, PStr out, int cap);
bool DbLinkText6298(const TLglAddr& atrStart, PStr out, int cap);
bool DbLinkText5912(const TLglAddr& atrStart, TPageFile* file, PStr out, int cap);
bool DbLinkText5913(const TLglAddr& atrStart, TPageFile* file, PStr out, int cap);
bool DbLinkText5915(const TLglAddr& atrStart, TPageFile* file, PStr out, int cap);
bool DbLinkText5916(const TLglAddr& atrStart, TPageFile* file, PStr out, int cap);

// The display name of a wall's, an opening's or a polyline's subtype (also
// the name of its first link); empty for anything else.
void EntSubtypeName(const TEntData& ent, PStr out, int cap);
// True when the record of the entity's first link marks its size as fixed
// (field 5907 holds the text of message 5908).
bool EntLinkFixesSize(const TEntRec& ent);
// The same for the link attribute at atr (false for nil).
bool DbLinkFixesSize(const TLglAddr& atr, TPageFile* file);
