// Database-link answers, their cache and the field readers.
#include "kernel/database/dblinkquery.h"

#include <cstring>
#include <string>

#include "kernel/base/messages.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/drawing.h"

namespace {

constexpr int16_t kMsgDbLinkPrefix = 2155;

struct CacheEntry {
  ShortStr<8> table;
  ShortStr<16> key;
  ShortStr<22> fields;
  ShortStr<80> answer;
  int64_t stamp = 0;  // the table file when the answer was read
};

struct Cache {
  CacheEntry entries[kDbLinkCacheSize + 1];  // 1..99
  bool primed = false;
  int last = 0;
};

Cache& TheCache() {
  static Cache c;
  return c;
}

int64_t LinkStamp(const TAtrData& atr) {
  TDataQuery q;
  DataQuerySourceFromLink(q, atr);
  return DataQuerySourceStamp(q);
}

bool Matches(const CacheEntry& e, const TAtrData& atr, PCStr fields, int64_t stamp) {
  return e.stamp == stamp && e.table.view() == StrFieldView(atr.db.dbName).substr(0, 8) &&
         e.key.view() == StrFieldView(atr.db.artName).substr(0, 16) &&
         e.fields.view() == StrView(fields).substr(0, 22);
}

bool FindEntry(const TAtrData& atr, PCStr fields, int64_t stamp, PStr answer, int cap) {
  const Cache& c = TheCache();
  for (int i = 1; i <= kDbLinkCacheSize; ++i) {
    if (Matches(c.entries[i], atr, fields, stamp)) {
      StrFromView(answer, cap, c.entries[i].answer.view());
      return true;
    }
  }
  return false;
}

// Runs the link's query; on success fills the entry (answer cut to cap for
// the caller, to 80 in the entry).
bool RunQuery(const TAtrData& atr, PCStr fields, int64_t stamp, CacheEntry& e) {
  TDataQuery q;
  DataQueryInit(q);
  DataQuerySetFieldList(q, fields);
  DataQuerySourceFromLink(q, atr);
  DataQueryKeyFromLink(q, atr);
  if (DataQueryOpen(q) != 0) return false;
  ShortStr<80> result;
  if (DataQueryRun(q, result.cap, result) != 0) return false;
  StrField(result, 0, 1, e.answer, e.answer.cap);
  e.table = StrFieldView(atr.db.dbName).substr(0, 8);
  e.key = StrFieldView(atr.db.artName).substr(0, 16);
  e.fields = StrView(fields).substr(0, 22);
  e.stamp = stamp;
  return true;
}

bool FindLink(const TLglAddr& atrStart, TPageFile* file, PCStr linkName, TAtrRec& atr) {
  if (!file) return false;
  if (linkName && linkName[0]) {
    ShortStr<8> link(StrView(linkName).substr(0, 8));
    ShortStr<kAtrNameLen> name;
    AtrNameFromMsg(name, kMsgDbLinkPrefix, link);
    return AtrFindFrom(file, atrStart, name, atr) && atr.kind == kAtrDbLink;
  }
  return !IsNil(atrStart) && AtrGetFrom(atr, atrStart, file) && atr.kind == kAtrDbLink;
}

bool QueryMsgField(const TLglAddr& atrStart, TPageFile* file, int16_t msg, PStr out, int cap) {
  ShortStr<22> field;
  GetMsgText16(msg, field, field.cap);
  const unsigned char none[1] = {0};
  return DbLinkQuery(atrStart, file, none, cap, out, field);
}

bool QueryReal(const TLglAddr& atrStart, int16_t msg, float factor, float& v) {
  ShortStr<80> text;
  if (!QueryMsgField(atrStart, CurDwgFile(), msg, text, text.cap)) return false;
  double d = 0;
  if (ParseRealText(text, d) != 0) return false;
  v = float(d * factor);
  return true;
}

bool QueryLen(const TLglAddr& atrStart, int16_t msg, float& v) {
  return QueryReal(atrStart, msg, DbLinkUnitFactor(), v);
}

}  // namespace

void DbLinkCacheClear() {
  Cache& c = TheCache();
  for (auto& e : c.entries) e = CacheEntry{};
  c.primed = false;
  c.last = 0;
}

bool DbLinkCacheFind(const TAtrData& atr, PCStr fields, PStr answer, int cap) {
  answer[0] = 0;
  return atr.kind == kAtrDbLink && FindEntry(atr, fields, LinkStamp(atr), answer, cap);
}

TLglAddr DbLinkFindAtr(const TLglAddr& atrStart, TPageFile* file, PCStr linkName) {
  TAtrRec atr;
  if (!linkName || linkName[0] == 0 || !FindLink(atrStart, file, linkName, atr)) return kNilAddr;
  return atr.own;
}

bool DbLinkQuery(const TLglAddr& atrStart, TPageFile* file, PCStr linkName, int cap, PStr answer,
                 PCStr fields) {
  answer[0] = 0;
  TAtrRec atr;
  if (!fields || !FindLink(atrStart, file, linkName, atr)) return false;
  Cache& c = TheCache();
  const int64_t stamp = LinkStamp(atr);
  bool ran = false;
  if (!c.primed) {
    // A fresh round: the answer becomes entry 1.
    c.primed = true;
    c.last = 1;
    CacheEntry e;
    ran = true;
    if (!RunQuery(atr, fields, stamp, e)) return FindEntry(atr, fields, stamp, answer, cap);
    c.entries[1] = e;
  }
  if (FindEntry(atr, fields, stamp, answer, cap)) return true;
  if (ran) return false;
  CacheEntry e;
  if (!RunQuery(atr, fields, stamp, e)) return false;
  StrFromView(answer, cap, e.answer.view());
  if (++c.last > kDbLinkCacheSize) {
    // Full: this answer is not kept and the next request starts a new round.
    c.primed = false;
  } else {
    c.entries[c.last] = e;
  }
  return true;
}

float DbLinkUnitFactor() {
  ShortStr<40> text;
  GetMsgText16(kMsgDbLinkUnits, text, text.cap);
  double d = 0;
  if (text.empty() || ParseRealText(text, d) != 0 || !(d > 0)) return float(1000.0 / 0.79375);
  return float(d);
}

bool DbLinkLen5958(const TLglAddr& a, float& v) { return QueryLen(a, 5958, v); }
bool DbLinkLen6033(const TLglAddr& a, float& v) { return QueryLen(a, 6033, v); }
bool DbLinkLen6041(const TLglAddr& a, float& v) { return QueryLen(a, 6041, v); }
bool DbLinkLen2398(const TLglAddr& a, float& v) { return QueryLen(a, kMsgFieldThickness, v); }
bool DbLinkLen5910(const TLglAddr& a, float& v) { return QueryLen(a, kMsgFieldWidth, v); }
bool DbLinkLen5911(const TLglAddr& a, float& v) { return QueryLen(a, kMsgFieldHeight, v); }
bool DbLinkReal6297(const TLglAddr& a, float& v) { return QueryReal(a, 6297, 1.0f, v); }
bool DbLinkText5907(const TLglAddr& a, PStr out, int cap) {
  return QueryMsgField(a, CurDwgFile(), kMsgFieldKind, out, cap);
}
bool DbLinkText6298(const TLglAddr& a, PStr out, int cap) {
  return QueryMsgField(a, CurDwgFile(), 6298, out, cap);
}
bool DbLinkText5912(const TLglAddr& a, TPageFile* f, PStr out, int cap) {
  return QueryMsgField(a, f, 5912, out, cap);
}
bool DbLinkText5913(const TLglAddr& a, TPageFile* f, PStr out, int cap) {
  return QueryMsgField(a, f, 5913, out, cap);
}
bool DbLinkText5915(const TLglAddr& a, TPageFile* f, PStr out, int cap) {
  return QueryMsgField(a, f, 5915, out, cap);
}
bool DbLinkText5916(const TLglAddr& a, TPageFile* f, PStr out, int cap) {
  return QueryMsgField(a, f, 5916, out, cap);
}

void EntSubtypeName(const TEntData& ent, PStr out, int cap) {
  int16_t msg = 0;
  if (ent.kind == VXEntWall) {
    msg = 2396;
  } else if (ent.kind == VXEntWallOpen) {
    switch (ent.wopen.Kind) {
      case 1: case 2: msg = 2738; break;
      case 3: msg = 2737; break;
      case 4: msg = 2739; break;
      case 5: case 6: msg = 2740; break;
      default: break;
    }
  } else if (ent.kind == VXEntPln) {
    switch (ent.pln.Typ) {
      case 1: msg = 2796; break;
      case 2: msg = 5925; break;
      case 3: msg = 6018; break;
      default: break;
    }
  }
  out[0] = 0;
  if (msg) GetMsgText16(msg, out, cap);
}

bool EntLinkFixesSize(const TEntRec& ent) {
  ShortStr<8> link;
  EntSubtypeName(ent, link, link.cap);
  return DbLinkFixesSize(DbLinkFindAtr(ent.firstAtr, ent.file, link), ent.file);
}

bool DbLinkFixesSize(const TLglAddr& atr, TPageFile* file) {
  if (IsNil(atr)) return false;
  ShortStr<80> kind;
  if (!QueryMsgField(atr, file, kMsgFieldKind, kind, kind.cap)) return false;
  ShortStr<80> marker;
  GetMsgText16(kMsgFixedSizeMarker, marker, marker.cap);
  return !marker.empty() && kind.view().find(marker.view()) != std::string_view::npos;
}
