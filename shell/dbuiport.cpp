// The database's user-interface port over the shell: the panels, the
// function-key bar, the command loop's boxes and the kernel's screen port.
#include "shell/dbuiport.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "shell/cmdloop.h"
#include "shell/fnkeys.h"
#include "shell/statustexts.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/restexts.h"
#include "kernel/base/strings.h"
#include "kernel/database/dbui.h"
#include "kernel/database/viewhelp.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/workview.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"

namespace {

constexpr int16_t kMsgHatchScale = 2084, kMsgHatchAngle = 2085, kMsgNoHatch = 2086;

class TShellDbUiPort final : public IDbUiPort {
 public:
  void InfoMsg(int16_t n, PCStr extra) override {
    Str255 t;
    MsgSet(t, Str255::cap, n);
    if (extra) MsgAddStr(t, Str255::cap, StrView(extra));
    ShowInfoText(t.b);
  }
  // The pattern's name on key 1; an entity without hatch says so on the
  // info line and leaves only the exit key.
  void HatchMenu(const THatch& h, bool found) override {
    ClearFunctionKeys();
    if (!found) {
      InfoMsg(kMsgNoHatch, nullptr);
      SetExitKey();
      return;
    }
    const std::string pattern(reinterpret_cast<const char*>(h.Pattern + 1),
                              std::min<size_t>(h.Pattern[0], sizeof h.Pattern - 1));
    SetFunctionKeyLabel(1, pattern.substr(0, 8).c_str());
    SetExitKey();
  }
  void HatchPrompt(const THatch& h) override {
    Str255 t;
    MsgSet(t, Str255::cap, kMsgHatchScale);
    MsgAddReal(t, Str255::cap, h.Scale.get());
    MsgAdd(t, Str255::cap, kMsgHatchAngle);
    MsgAddReal(t, Str255::cap, float(double(h.Rotation.get()) * 180.0 / std::numbers::pi));
    ShowPromptText(t.b);
  }
  void XrefMissingBox(PCStr names) override {
    std::string head, hint;
    GetResourceString(kResXrefMissing, head);
    GetResourceString(kResXrefMissingHint, hint);
    std::string text = head + "\n" + std::string(StrView(names)) + "\n" + hint;
    std::string caption;
    GetResourceString(kResCaption, caption);
    plat::MessageBox(text, caption, plat::MB_OK | plat::MB_ICONERROR);
  }
  void PostKey(int16_t code) override { KeyBufPut(code); }
  void Redraw() override { RequestRedrawLater(kRedrawWindow | kRedrawOverview); }
  void StatusChanged() override {
    ShowCurrentLayer();
    ShowSetName();
  }
  void RebuildDisplay() override {
    RequestRedrawLater(kRedrawWindow | kRedrawOverview | kRedrawKeyBar | kRedrawScreenMap);
    StatusChanged();
  }
  bool AskYesNo(int16_t question, int16_t detail) override {
    ICmdLoopHost* host = CmdLoop().host;
    if (!host) return false;
    std::string text = GetMsgString(question);
    const std::string more = GetMsgString(detail);
    if (!more.empty()) text += "\n" + more;
    return host->AskYesNo(text);
  }
  // The page strip is drawn directly (not into the display list) in pixels
  // of the strip; leaving it puts the list and the view's mapping back.
  void SelectDrawArea(int16_t kind) override {
    IScreenPort& s = ScreenPort();
    if (kind == 3) {
      if (!inStrip_) savedDpl_ = s.DplMode();
      inStrip_ = true;
      s.SetDplMode(0);
      s.SetDrawArea(3);
      int16_t w = 0, h = 0;
      s.AreaSize(w, h);
      s.SetWorldWindow(0, 0, float(w > 1 ? w - 1 : 1), float(h > 1 ? h - 1 : 1));
      s.AreaViewport();
      return;
    }
    if (inStrip_) s.SetDplMode(savedDpl_);
    inStrip_ = false;
    s.SetDrawArea(kind);
    ViewUpdateScreenMap();
  }
  void ClearDrawArea() override { ScreenPort().ClearDrawArea(); }
  void WorldToScreen(float x, float y, float& sx, float& sy) override { ::WorldToScreen(x, y, sx, sy); }
  bool UserBreak() override { return CheckUserBreak() != 0; }
  // The link's text on the info line (the state toolbar has no field of
  // its own for it).
  void DbLinkStatus(PCStr info, PCStr, bool) override { ShowInfoText(info); }
  void FnKeyMenu(const ShortStr<80>* labels, int16_t count) override {
    ClearFunctionKeys();
    for (int16_t i = 0; i < count && i < 20; ++i) {
      const std::string l(StrView(labels[i].b));
      SetFunctionKeyLabel(int16_t(i + 1), l.substr(0, 8).c_str());
      SetFunctionKeyHint(int16_t(i + 1), labels[i].b);
    }
    SetExitKey();
  }

 private:
  bool inStrip_ = false;
  int16_t savedDpl_ = 0;
};

TShellDbUiPort g_port;

}  // namespace

void DbUiPortInstall() { DbUiSet(&g_port); }
