// The opening command's catalogue: the bound one, or the database links'.
#include "commands/building/walls/openingcatalogue.h"

#include <cstdlib>
#include <map>

#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"

namespace {

constexpr int16_t kMsgWallLink = 2396, kMsgDepthField = 6394;

std::string Msg(int16_t n) {
  Str255 t;
  MsgSet(t, 255, n);
  std::string s = t.str();
  return s.erase(s.find_last_not_of(' ') + 1);
}

// The drawing's link definitions answer; the current elements are kept for
// the run of the program.
class TDbLinkCatalogue : public IOpeningCatalogue {
 public:
  bool LinkRecord(const std::string& linkName, TOpeningRecord& rec) override {
    rec = TOpeningRecord{};
    if (!CurDwgFile() || linkName.empty()) return false;
    const TLglAddr def =
        DbLinkFindAtr(DwgFileAttrFirst(), CurDwgFile(), ShortStr<8>(linkName.substr(0, 8)).b);
    if (IsNil(def)) return false;
    ShortStr<80> kind;
    if (!DbLinkText5907(def, kind, kind.cap)) return false;
    rec.kindText = kind.str();
    rec.hasWidth = DbLinkLen5910(def, rec.width);
    rec.hasHeight = DbLinkLen5911(def, rec.height);
    Str255 answer;
    const std::string field = Msg(kMsgDepthField);
    if (DbLinkQuery(def, CurDwgFile(), ShortStr<1>().b, 255, answer, Str255(field))) {
      char* end = nullptr;
      const std::string t = answer.str();
      const double v = std::strtod(t.c_str(), &end);
      if (end != t.c_str()) rec.hasDepth = true, rec.depth = float(v) * DbLinkUnitFactor();
    }
    return true;
  }
  std::string WallElementOf(const TEntRec& wall) override {
    ShortStr<80> t;
    DbLinkAtrText(wall.own, kMsgWallLink, t, t.cap);
    return t.str();
  }
  void SetWallElement(const std::string& element) override { wall_ = element; }
  std::string WallElement() override { return wall_; }
  std::string JambElement(int16_t jambKind) override { return jamb_[jambKind]; }
  void SetJambElement(int16_t jambKind, const std::string& element) override { jamb_[jambKind] = element; }
  bool JambFitsWall(int16_t, const std::string&, const std::string&) override { return true; }
  std::string JambForWall(int16_t, const std::string&) override { return std::string(); }

 private:
  std::string wall_;
  std::map<int16_t, std::string> jamb_;
};

TDbLinkCatalogue g_dbLinks;
IOpeningCatalogue* g_bound = nullptr;

}  // namespace

IOpeningCatalogue& OpeningCatalogue() { return g_bound ? *g_bound : g_dbLinks; }
void OpeningCatalogueBind(IOpeningCatalogue* catalogue) { g_bound = catalogue; }
