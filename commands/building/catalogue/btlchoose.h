#pragma once
// Choosing the drawing's current catalogue element (command 602) and the
// catalogue front functions other parts of the program call.
//
// The browser itself is a form of the user interface; the window installs a
// factory that makes one per browser kind. Without a factory (a command run
// alone, tests without forms) no browser opens and the callers fall back as
// if the kind had none.
//
// Browser kinds: 0 walls, 1 windows, 2 doors, 3 window jambs, 4 door jambs,
// 5 none. The catalogue kinds of the tables are these plus 1.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/building/catalogue/btlitem.h"
#include "kernel/base/shortstr.h"

namespace catalogue {

constexpr int kBrowserNone = 5;

// One catalogue browser as its callers drive it (a modal form).
class IBtlBrowser {
 public:
  virtual ~IBtlBrowser() = default;
  virtual void SetElement(const std::string& id) = 0;
  // 1 after OK, 2 after Cancel or closing.
  virtual int Execute() = 0;
  virtual std::string Element() const = 0;
  // The chosen item (owned by the browser), or none.
  virtual const TCommonBtlItem* Item() const = 0;
  // Walls: the chosen wall's thickness (metres) and fixed-measure flag.
  virtual float Thickness() const { return 0; }
  virtual bool FixedThickness() const { return false; }
};

using TBtlBrowserFactory = std::function<std::unique_ptr<IBtlBrowser>(int browserKind)>;
void SetBtlBrowserFactory(TBtlBrowserFactory factory);

// The browser kind of a link name: compared without regard to case with
// messages 2396, 2737, 2738, 2748 and 2749, each cut to 8; 5 when none.
int BtlKindOfLink(const std::string& linkName);
// Message 2155 followed by the current link's name.
std::string BtlLinkAttrName();
// True when the drawing's attribute chain holds an attribute of that name.
bool BtlDrawingHasAttr(const std::string& name);
// The browser of kinds 0..4 (database-wait cursor while it is made); none
// for kind 5 or without a factory.
std::unique_ptr<IBtlBrowser> BtlOpenBrowser(int browserKind);
// The browser for a database-link name: 1 chosen (code := the element),
// 2 cancelled, -1 no catalogue for it (tables not ready or no browser).
int BtlBrowseTable(const std::string& tableName, std::string& code);

// Detached copies of the chosen windows, doors and walls, in the order of
// first choice and one per ID.
class TBtlCache {
 public:
  void Add(const TCommonBtlItem* item);
  const std::vector<std::unique_ptr<TCommonBtlItem>>& Windows() const { return windows_; }
  const std::vector<std::unique_ptr<TCommonBtlItem>>& Doors() const { return doors_; }
  const std::vector<std::unique_ptr<TCommonBtlItem>>& Walls() const { return walls_; }
  std::function<void()> OnChange;
  void Clear();

 private:
  std::vector<std::unique_ptr<TCommonBtlItem>> windows_, doors_, walls_;
};
TBtlCache& BtlCache();

#pragma pack(push, 1)
// The state record of command 602.
struct TBtlChooseState {
  uint8_t Kind;
  ShortStr<12> AttrName;
  int16_t Step;  // 0 done, 1 browse, 2 store, 3 command 592
  ShortStr<16> Code;
  float Thickness;
  uint8_t FixedThickness;
};
#pragma pack(pop)

bool BtlBrowse(TBtlChooseState& s);
bool BtlStoreChoice(TBtlChooseState& s);
void BtlApplyWallThickness(const TBtlChooseState& s);

// Command 602 and its registration.
int16_t CmdBtlChoose(uint8_t mode, void* state, void* arg);
void RegisterCatalogueCommands();

}  // namespace catalogue
