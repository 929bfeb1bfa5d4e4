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

// The drawing's link of the element named by message `linkMsg` and its kind
// text, while the link mode is on and the record fixes the size.
bool FixedRecord(int16_t linkMsg, TAtrRec& link, ShortStr<80>& kind) {
  if (!DbLinkAuto()) return false;
  ShortStr<8> name;
  GetMsgText16(linkMsg, name.b, name.cap);
  if (!DrawingLinkAtrFind(name.b, link)) return false;
  if (!DbLinkText5907(link.own, kind.b, kind.cap)) return false;
  return Holds(kind, kMsgFixedSizeMarker);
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
  float a = 0, b = 0;
  if (Holds(kind, kMsgRoundMarker)) {
    if (!DbLinkLen6033(link.own, a)) return false;
    set.diameter = a;
    set.shape = 1;
    return true;
  }
  if (!DbLinkLen6033(link.own, a) || !DbLinkLen6041(link.own, b)) return false;
  set.width = a;
  set.depth = b;
  set.shape = 2;
  return true;
}
