// The opening command's catalogue: the bound one, or the database links'.
#include "commands/building/walls/openingcatalogue.h"

#include <cstdlib>

#include "commands/building/catalogue/btlaccess.h"
#include "commands/building/walls/wallkit.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "platform/text/numtext.h"

namespace {

constexpr int16_t kMsgDepthField = 6394, kMsgDoubleMarker = 5909;

using wallkit::MsgText;

// A number of a catalogue row ("1,25" or "1.25"); false when there is none.
bool RowNumber(std::string t, float& v) {
  for (char& c : t)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double d = plat::NumStrtod(t.c_str(), &end);
  if (end == t.c_str()) return false;
  v = float(d);
  return true;
}

// The record through the drawing's link definition and its linked table
// row (the kernel's database links).
bool DbLinkRecord(const std::string& linkName, TOpeningRecord& rec) {
  rec = TOpeningRecord{};
  if (!CurDwgFile() || linkName.empty()) return false;
  const TLglAddr def = DbLinkFindAtr(DwgFileAttrFirst(), CurDwgFile(), ShortStr<8>(linkName.substr(0, 8)).b);
  if (IsNil(def)) return false;
  ShortStr<80> kind;
  if (!DbLinkText5907(def, kind, kind.cap)) return false;
  rec.kindText = kind.str();
  rec.hasWidth = DbLinkLen5910(def, rec.width);
  rec.hasHeight = DbLinkLen5911(def, rec.height);
  Str255 answer;
  if (DbLinkQuery(def, CurDwgFile(), ShortStr<1>().b, 255, answer, Str255(MsgText(kMsgDepthField)))) {
    rec.hasDepth = RowNumber(answer.str(), rec.depth);
    rec.depth *= DbLinkUnitFactor();
  }
  return true;
}

// The element catalogue: the current window, door and jamb elements' rows
// of the catalogue tables (measures in metres), the wall and jamb elements
// of the catalogue. Links the catalogue has no kind for (and elements its
// tables do not hold) answer through the database links.
class TBtlCatalogue : public IOpeningCatalogue {
 public:
  bool LinkRecord(const std::string& linkName, TOpeningRecord& rec) override {
    using namespace catalogue;
    const int kind = KindNameIndex(linkName);
    if (kind == kBtlWindow || kind == kBtlDoor || kind == kBtlWinJamb || kind == kBtlDoorJamb) {
      if (const auto row = BtlRecordQuery(BtlLinkText(kind), kind)) {
        rec = TOpeningRecord{};
        const float units = DbLinkUnitFactor();
        if (kind == kBtlWindow || kind == kBtlDoor) {
          // Columns: 2 the flags ("F" fixed measures, "D" two leaves), 4 width, 5 height.
          const std::string flags = row->Value(2);
          if (flags.find_first_of("Ff") != std::string::npos) rec.kindText += MsgText(kMsgFixedSizeMarker);
          if (flags.find_first_of("Dd") != std::string::npos) rec.kindText += " " + MsgText(kMsgDoubleMarker);
          rec.hasWidth = RowNumber(row->Value(4), rec.width);
          rec.hasHeight = RowNumber(row->Value(5), rec.height);
          rec.width *= units, rec.height *= units;
        } else {
          // A jamb's column 2 is its depth.
          rec.hasDepth = RowNumber(row->Value(2), rec.depth);
          rec.depth *= units;
        }
        return true;
      }
    }
    return DbLinkRecord(linkName, rec);
  }
  std::string WallElementOf(const TEntRec& wall) override {
    return catalogue::BtlEntLinkText(catalogue::kBtlWall, wall.firstAtr);
  }
  void SetWallElement(const std::string& element) override { catalogue::BtlSetWallElement(element); }
  std::string WallElement() override { return catalogue::BtlWallElement(); }
  std::string JambElement(int16_t jambKind) override { return catalogue::BtlJambElement(jambKind); }
  void SetJambElement(int16_t jambKind, const std::string& element) override {
    catalogue::BtlSetJambElement(element, jambKind);
  }
  bool JambFitsWall(int16_t jambKind, const std::string& jamb, const std::string& wall) override {
    return catalogue::BtlJambFitsWall(jamb, wall, jambKind);
  }
  std::string JambForWall(int16_t jambKind, const std::string&) override {
    return catalogue::BtlJambForWall(jambKind);
  }
};

TBtlCatalogue g_catalogue;
IOpeningCatalogue* g_bound = nullptr;

}  // namespace

IOpeningCatalogue& OpeningCatalogue() { return g_bound ? *g_bound : g_catalogue; }
void OpeningCatalogueBind(IOpeningCatalogue* catalogue) { g_bound = catalogue; }
