// Settings of the catalogue browser (see btlsettings.h).
#include "commands/building/catalogue/btlsettings.h"

#include "commands/building/catalogue/btlaccess.h"
#include "platform/text/inifile.h"

namespace catalogue {

namespace {
// The first four resource numbers supply ini key names, the last one the text of ESettings.
// GetBounds and PutBounds must use the same number for a value, or a saved position is not found
// again.
enum : int { kResLeft = 65008, kResTop = 65009, kResHeight = 65038, kResWidth = 65039, kResNoSection = 65040 };
}  // namespace

TCommonSettings::TCommonSettings(const std::string& fileName) : ini_(std::make_unique<plat::IniFile>(fileName)) {}
// Defined here because the header only forward-declares IniFile, and unique_ptr needs the complete
// type to delete it.
TCommonSettings::~TCommonSettings() = default;

// An empty name raises ESettings before the assignment, so the section chosen earlier stays in
// force.
void TCommonSettings::SetSection(const std::string& name) {
  if (name.empty()) throw ESettings(BtlResText(kResNoSection, "Section"));
  section_ = name;
}

const std::string& TCommonSettings::CheckedSection() const {
  if (section_.empty()) throw ESettings(BtlResText(kResNoSection, "Section"));
  return section_;
}

// The Def values are handed over as fallbacks for the reads; they are 0 until SetDefaults has run.
void TPositionSettings::GetBounds(int& left, int& top, int& width, int& height) {
  const std::string& s = CheckedSection();
  left = ini_->ReadInteger(s, BtlResText(kResLeft), DefLeft);
  top = ini_->ReadInteger(s, BtlResText(kResTop), DefTop);
  width = ini_->ReadInteger(s, BtlResText(kResWidth), DefWidth);
  height = ini_->ReadInteger(s, BtlResText(kResHeight), DefHeight);
}

void TPositionSettings::SetDefaults(int left, int top, int width, int height) {
  DefLeft = left;
  DefTop = top;
  DefWidth = width;
  DefHeight = height;
}

void TPositionSettings::PutBounds(int left, int top, int width, int height) {
  const std::string& s = CheckedSection();
  ini_->WriteInteger(s, BtlResText(kResLeft), left);
  ini_->WriteInteger(s, BtlResText(kResTop), top);
  ini_->WriteInteger(s, BtlResText(kResWidth), width);
  ini_->WriteInteger(s, BtlResText(kResHeight), height);
}

bool TPositionSettings::CheckBounds(int& left, int& top, int& width, int& height, int desktopWidth,
                                    int desktopHeight) {
  bool changed = false;
  if (left < 0) left = 0, changed = true;
  if (top < 0) top = 0, changed = true;
  // Example: desktop width 1920, left 1500, width 800. As 1500 > 1120, width becomes DefWidth, say
  // 600, and left (1920 - 600) / 2 = 660. Width is replaced first because the centring uses it.
  if (left > desktopWidth - width) {
    width = DefWidth;
    left = (desktopWidth - width) / 2;
    changed = true;
  }
  if (top > desktopHeight - height) {
    height = DefHeight;
    top = (desktopHeight - height) / 2;
    changed = true;
  }
  return changed;
}

void TBtlSettings::SetAllDefaults(int left, int top, int width, int height, int splitV, int splitH) {
  SetDefaults(left, top, width, height);
  DefSplitV = splitV;
  DefSplitH = splitH;
}

// The corrected bounds only go back to the caller, while the splitter defaults are written to the
// ini file at once, so a correction needs a section to be set.
bool TBtlSettings::CheckBounds(int& left, int& top, int& width, int& height, int desktopWidth,
                               int desktopHeight) {
  if (!TPositionSettings::CheckBounds(left, top, width, height, desktopWidth, desktopHeight)) return false;
  WriteSplitV(DefSplitV);
  WriteSplitH(DefSplitH);
  return true;
}

int TBtlSettings::ReadSplitV() { return ini_->ReadInteger(CheckedSection(), "SplitV", DefSplitV); }
int TBtlSettings::ReadSplitH() { return ini_->ReadInteger(CheckedSection(), "SplitH", DefSplitH); }
void TBtlSettings::WriteSplitV(int v) { ini_->WriteInteger(CheckedSection(), "SplitV", v); }
void TBtlSettings::WriteSplitH(int v) { ini_->WriteInteger(CheckedSection(), "SplitH", v); }

// The array order is the browser kind's number, so entries must not be rearranged. A number
// outside 0 to 4 gives an empty name, which SetSection refuses.
std::string BtlBrowserSection(int browserKind) {
  static const char* const kSections[5] = {"WallBrowser", "WindowBrowser", "DoorBrowser", "WinJambBrowser",
                                           "DoorJambBrowser"};
  return browserKind >= 0 && browserKind < 5 ? kSections[browserKind] : "";
}

}  // namespace catalogue
