// The sizes the element catalogue fixes for ceilings and columns while the
// database-link mode is on.
#include "commands/building/elements/elemcatalogue.h"

#include <string_view>

#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/elements/elemlinks.h"

namespace {

constexpr int16_t kMsgCeilingLink = 5925, kMsgColumnLink = 6018;
constexpr int16_t kMsgFreeThickness = 5957, kMsgRoundMarker = 6040;

bool Holds(const ShortStr<80>& text, int16_t msg) {
  ShortStr<40> marker;
  GetMsgText16(msg, marker.b, marker.cap);
  return !marker.empty() && text.view().find(marker.view()) != std::string_view::npos;
}

// The kind text of the record linked by the attribute at `link`, when it
// fixes the size.
bool FixedKind(const TLglAddr& link, ShortStr<80>& kind) {
  return !IsNil(link) && DbLinkText5907(link, kind.b, kind.cap) && Holds(kind, kMsgFixedSizeMarker);
}

// The drawing's link of the element named by message `linkMsg` and its kind
// text, while the link mode is on and the record fixes the size.
bool FixedRecord(int16_t linkMsg, TAtrRec& link, ShortStr<80>& kind) {
  if (!DbLinkAuto()) return false;
  ShortStr<8> name;
  GetMsgText16(linkMsg, name.b, name.cap);
  return DrawingLinkAtrFind(name.b, link) && FixedKind(link.own, kind);
}

TColumnShape RecordColumnShape(const TLglAddr& link, const ShortStr<80>& kind) {
  TColumnShape c;
  if (Holds(kind, kMsgRoundMarker)) {
    if (DbLinkLen6033(link, c.a)) c.shape = 1;
  } else if (DbLinkLen6033(link, c.a) && DbLinkLen6041(link, c.b)) {
    c.shape = 2;
  }
  return c;
}

}  // namespace

bool CeilingLinkThickness(float& thickness) {
  TAtrRec link;
  ShortStr<80> kind;
  if (!FixedRecord(kMsgCeilingLink, link, kind) || Holds(kind, kMsgFreeThickness)) return false;
  float v = 0;
  if (!DbLinkLen5958(link.own, v)) return false;
  thickness = v;
  return true;
}

bool ColumnLinkSize(TColumnSettings& set) {
  TAtrRec link;
  ShortStr<80> kind;
  if (!FixedRecord(kMsgColumnLink, link, kind)) return false;
  const TColumnShape c = RecordColumnShape(link.own, kind);
  if (c.shape == 1) set.diameter = c.a;
  else if (c.shape == 2) set.width = c.a, set.depth = c.b;
  else return false;
  set.shape = c.shape;
  return true;
}

TColumnShape EntColumnShape(const TEntRec& column) {
  ShortStr<8> name;
  GetMsgText16(kMsgColumnLink, name.b, name.cap);
  const TLglAddr link = DbLinkFindAtr(column.firstAtr, column.file, name.b);
  ShortStr<80> kind;
  if (!FixedKind(link, kind)) return TColumnShape{};
  return RecordColumnShape(link, kind);
}
