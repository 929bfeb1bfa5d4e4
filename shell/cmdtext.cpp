// Command texts, key macros, context help, icon pages and the name stack.

#include "shell/cmdtext.h"

#include <cstring>

#include "kernel/base/globals.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/sys/paths.h"
#include "platform/ui/msgbox.h"
#include "platform/text/trim.h"
#include "platform/text/stringlist.h"

namespace {

constexpr int kLanguagePath = 6;
constexpr int kMsgKeyMacroFile = 849;
constexpr int kMsgDefaultHelp = 1849;
constexpr size_t kCommandTextMax = 132;
constexpr size_t kKeyMacroMax = 128;
constexpr int kHelpRecord = 24;
constexpr int kHelpLine = 78;
constexpr int kIconRecord = 72;

THelpViewer gHelpViewer = nullptr;
TIconNameShow gIconNameShow = nullptr;

std::string Msg(int n) {
  Str255 s;
  GetMsg(n, s);
  return s.str();
}

std::string PathEntry(int n) {
  Str255 p;
  GetPath(n, p);
  return p.str();
}

std::string Pad8(std::string_view s) {
  std::string r(s.substr(0, 8));
  r.resize(8, ' ');
  return r;
}

std::string TrimRight(const std::string& s) { return std::string(plat::TrimTextRight(s)); }

bool ReadFileBytes(const std::string& name, std::string& data) { return plat::ReadWholeFile(name, &data); }

unsigned char Up(unsigned char c) { return UpChar(c); }

}  // namespace

// ---- Command texts --------------------------------------------------------------------

std::vector<int16_t> CommandTextRun(std::string_view text) {
  std::string t(text.substr(0, kCommandTextMax));
  t.resize(plat::TrimTextRightOf(t, " ").size());
  std::vector<int16_t> keys;
  bool templatePath = false;
  size_t i = 1;  // the first character is the prefix letter
  while (i < t.size()) {
    if (t[i] == '\r' || t[i] == '\n') break;
    if (CheckUserBreak() != 0) break;
    size_t end = i;
    while (end < t.size() && t[end] != '^' && t[end] != '\r' && t[end] != '\n') ++end;
    const std::string token = t.substr(i, end - i);
    const unsigned char c0 = Up(static_cast<unsigned char>(token.empty() ? 0 : token[0]));
    const unsigned char c1 = token.size() > 1 ? static_cast<unsigned char>(token[1]) : 0;
    if (token.empty()) {
      // "^^": nothing between two separators
    } else if (c0 == 'E' && token.size() == 1) {
      keys.push_back(27);
    } else if (c0 == 'T' && token.size() == 1) {
      keys.push_back(9);
    } else if (c0 == ';') {
      keys.push_back(3);
    } else if (c0 == ':') {
      keys.push_back(3);
      keys.push_back(349);
    } else if ((c0 == 'F' || c0 == 'S') && IsDigit(c1)) {
      const int d = c1 - '0';
      const int base = c0 == 'F' ? 315 : 340;
      keys.push_back(int16_t(d == 0 ? base + 9 : base + d - 1));
    } else if (c0 == '%' && (c1 == 'd' || c1 == 'D')) {
      const std::string name = token.substr(2);
      std::string path;
      if (templatePath) {
        Str255 tpl;
        GetCfgValue("PATHTEMPLATE", tpl);
        path = tpl.str();
        const size_t at = path.find("TPL");
        if (at != std::string::npos) path.erase(at);
        path += name;
      } else {
        ExpandPathStr(name, path);
      }
      for (unsigned char ch : path) keys.push_back(ch);
    } else if (c0 == 248 && token.size() == 1) {
      keys.push_back(14);
      templatePath = true;
    } else if ((c0 == 183 || c0 == 184 || c0 == 200 || c0 == 201) && token.size() == 1) {
      keys.push_back(c0);
    } else {
      for (unsigned char ch : token) keys.push_back(ch == '$' ? 13 : ch);
    }
    i = end;
    if (i < t.size() && t[i] == '^') ++i;
  }
  for (size_t k = keys.size(); k-- > 0;) KeyBufUnget(keys[k]);
  return keys;
}

// ---- Key macros -------------------------------------------------------------------------

std::string KeyMacroFileName() { return PathEntry(kLanguagePath) + Msg(kMsgKeyMacroFile); }

bool KeyMacroRun(unsigned char letter) { return KeyMacroRunFile(KeyMacroFileName(), letter); }

bool KeyMacroRunFile(const std::string& fileName, unsigned char letter) {
  std::string data;
  if (!ReadFileBytes(fileName, data)) return false;
  std::vector<std::string> lines;
  size_t p = 0;
  while (p <= data.size()) {
    size_t e = data.find_first_of("\r\n", p);
    if (e == std::string::npos) e = data.size();
    lines.push_back(data.substr(p, e - p));
    if (e < data.size() && data[e] == '\r' && e + 1 < data.size() && data[e + 1] == '\n') ++e;
    p = e + 1;
  }
  const unsigned char want = Up(letter);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty() || static_cast<unsigned char>(lines[i][0]) != want) continue;
    std::string text = lines[i];
    for (size_t j = i + 1; j < lines.size() && !lines[j].empty() && lines[j][0] == '+'; ++j) {
      if (text.size() + lines[j].size() > kKeyMacroMax) {
        SignalAlert(1);
        SignalAlert(1);
        break;
      }
      text += lines[j].substr(1);
    }
    CommandTextRun(text);
    return true;
  }
  return false;
}

// ---- Context help ---------------------------------------------------------------------

bool HelpIndexFind(const std::string& indexFile, std::string_view key16, THelpEntry& entry) {
  std::string data;
  if (!ReadFileBytes(indexFile, data) || data.size() < 5) return false;
  const unsigned char flag = static_cast<unsigned char>(data[0]);
  int32_t count;
  std::memcpy(&count, data.data() + 1, 4);
  const int64_t fit = (int64_t(data.size()) - 5) / kHelpRecord;
  if (count < 0) return false;
  if (count > fit) count = int32_t(fit);
  std::string key = std::string(key16.substr(0, 16));
  key.resize(16, ' ');
  int32_t lo = 0, hi = count - 1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const char* rec = data.data() + 5 + size_t(mid) * kHelpRecord;
    const size_t n = static_cast<unsigned char>(rec[8]) == flag ? 8 : 16;
    const int cmp = std::memcmp(key.data(), rec, n);
    if (cmp == 0) {
      std::memcpy(&entry.start, rec + 16, 4);
      std::memcpy(&entry.end, rec + 20, 4);
      return true;
    }
    if (cmp < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return false;
}

bool HelpReadText(const std::string& textFile, const THelpEntry& entry, std::vector<std::string>& lines) {
  std::string data;
  lines.clear();
  if (!ReadFileBytes(textFile, data)) return false;
  if (entry.start < 0 || entry.end < entry.start || size_t(entry.start) > data.size()) return false;
  const size_t end = std::min(size_t(entry.end), data.size());
  for (size_t p = size_t(entry.start); p < end; p += kHelpLine)
    lines.push_back(TrimRight(data.substr(p, std::min(size_t(kHelpLine), end - p))));
  return true;
}

void SetHelpViewer(THelpViewer viewer) { gHelpViewer = viewer; }

namespace {

bool ShowFromIndex(const std::string& helpName, const std::string& key) {
  const std::string base = PathEntry(kLanguagePath) + TrimRight(helpName);
  THelpEntry entry;
  std::vector<std::string> lines;
  if (!HelpIndexFind(base + ".idx", key, entry) || !HelpReadText(base + ".hlp", entry, lines)) return false;
  const std::string title = TrimRight(key.substr(0, 8));
  if (gHelpViewer) {
    gHelpViewer(title, lines);
  } else {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    plat::MessageBox(text, title, plat::MB_OK | plat::MB_ICONINFORMATION);
  }
  return true;
}

}  // namespace

void HelpSetDefaultTopic() {
  if (KernelGlobals) KernelGlobals->HelpName = TrimRight(Msg(kMsgDefaultHelp).substr(0, 8));
}

bool HelpShowTopic() {
  if (!KernelGlobals) return false;
  TKernelGlobals& g = *KernelGlobals;
  std::string first = g.HelpKey.str();
  if (first.empty()) {
    char field[8];
    std::memset(field, ' ', 8);
    GetToolName(field);
    first = TrimRight(std::string(field, 8));
  }
  const std::string key = Pad8(first) + Pad8(g.MenuName.view());
  const std::string current = g.HelpName.str();
  if (!current.empty() && ShowFromIndex(current, key)) return true;
  const std::string def = TrimRight(Msg(kMsgDefaultHelp).substr(0, 8));
  if (def.empty() || def == current) return false;
  HelpSetDefaultTopic();
  return ShowFromIndex(def, key);
}

// ---- Icon pages ---------------------------------------------------------------------------

void SetIconNameShow(TIconNameShow show) { gIconNameShow = show; }

bool IconPageNameShow(const std::string& fileName, int page, int) {
  if (!KernelGlobals || !KernelGlobals->IconPageFlag) return false;
  TKernelGlobals& g = *KernelGlobals;
  if (page == g.IconPageCurrent) return true;
  g.IconPagePrev = int16_t(g.IconPageCurrent == 0 ? page : g.IconPageCurrent);
  g.IconPageCurrent = int16_t(page);
  std::string data;
  if (page < 1 || !ReadFileBytes(fileName, data)) return false;
  const size_t at = size_t(page - 1) * kIconRecord;
  if (at + kIconRecord > data.size()) return false;
  const std::string name = TrimRight(data.substr(at + 4, 8));
  if (gIconNameShow && gIconNameShow(name)) g.IconPageName = name;
  return true;
}

// ---- Name stack ----------------------------------------------------------------------------

void NameStackClear() {
  if (KernelGlobals) KernelGlobals->NameCount = 0;
}

void NameStackPush(std::string_view name) {
  if (!KernelGlobals || KernelGlobals->NameCount >= 10) return;
  KernelGlobals->NameStack[KernelGlobals->NameCount++] = name.substr(0, 8);
}

void NameStackPop(PStr dst, int cap) {
  if (!KernelGlobals || KernelGlobals->NameCount <= 0) {
    dst[0] = 0;
    return;
  }
  const auto& top = KernelGlobals->NameStack[--KernelGlobals->NameCount];
  StrFromView(dst, cap, top.view());
}

int NameStackCount() { return KernelGlobals ? KernelGlobals->NameCount : 0; }

// ---- Fixed commands -----------------------------------------------------------------------

void CallCmd553(int16_t& result) { result = 553; }
void CallCmd554(int16_t& result) { result = 554; }
void CallCmd551(int16_t& result) { result = 551; }
void CallCmd598(int16_t& result) { result = 598; }
void CallCmd1002(int16_t& result) { result = 1002; }
void CallCmd1003(int16_t& result) { result = 1003; }
void CallCmd1004(int16_t& result) { result = 1004; }
void CallCmd1005(int16_t& result) { result = 1005; }
void Call3DSave(int16_t& result) { result = 1006; }
void Call3DClip(int16_t& result) { result = 1042; }
