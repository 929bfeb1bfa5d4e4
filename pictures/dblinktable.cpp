// Command 1079: the drawing linked to a record of a dBase table chosen in
// the table browser.
//
// States: 1 the table (file selection, the stored link's table in edit
// mode, or the station's default table), 2 the record browsed and the link
// stored.

#include "pictures/dblinktable.h"

#include "pictures/dblinkprogs.h"

#include <algorithm>
#include <cctype>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/cmdstate.h"
#include "shell/dispatch.h"
#include "shell/elemactions.h"
#include "shell/fnkeys.h"
#include "shell/stationcfg.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "pictures/photo/photocommon.h"
#include "pictures/placecmd.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

constexpr int16_t kKeyExit = 349;
constexpr int16_t kTitle = 1931, kPrompt = 8597, kMsgMissingBefore = 6380, kMsgMissingAfter = 6381,
                  kMsgNoBrowser = 8596;
constexpr int16_t kPathTables = 18;
constexpr int kCfgDefaultFolder = 98, kCfgDefaultName = 99;
constexpr int kLineMax = 79;

struct TTableLinkState {
  int16_t state;
  Str255 fileName, folder, filter, tablePath, fullName, key;
  uint8_t edit, defaultTable, chosen;
  TSelectFileExArgRec select;
};

std::string Upper(std::string s) {
  s = plat::UpperText(plat::kAsciiCase, s);
  return s;
}

// The drawing's current link attribute: its kind, table name and key.
bool StoredLink(int16_t& kind, std::string& table, std::string& key) {
  Str255 link;
  DbLinkCurrentName(link, 8);
  Str255 t, ext, text;
  int16_t rec = 0;
  if (!DbLinkDefGet(link, t, ext, rec, text)) return false;
  ShortStr<kAtrNameLen> name;
  DbLinkName(name, link);
  TAtrRec a;
  if (!AtrFind(DwgFileAttrFirst(), name, a)) return false;
  kind = a.db.dbType;
  table = t.str();
  key = text.str();
  return true;
}

int16_t AskTable(TTableLinkState& s) {
  ClearFunctionKeys();
  s.key = Str255();
  s.fileName = Str255();
  s.fullName = Str255();
  if (KernelGlobals) KernelGlobals->FileDialogKind = 1;
  int16_t r = kResultDone;
  CallSelectFileEx(s.fileName.b, s.folder.b, s.filter, kTitle, s.fullName.b, 0, 0, 0, s.select, r);
  return r;
}

int16_t Enter(TTableLinkState& s, int16_t arg) {
  s.state = 1;
  s.edit = arg == 1 || arg == 3;
  s.defaultTable = arg == 2 || arg == 3;
  s.folder = Str255(LinkFolder(kPathTables) + "/");
  s.filter = Str255(".DBF");
  if (s.defaultTable) {
    Str255 folder, name;
    if (GetCfgValue(ConfigKeyName(kCfgDefaultFolder), folder) == 0 &&
        GetCfgValue(ConfigKeyName(kCfgDefaultName), name) == 0) {
      std::string n = Upper(name.str());
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".DBF") == 0) n.resize(n.size() - 4);
      std::string f = folder.str();
      if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
      s.tablePath = Str255(f + n);
    } else {
      s.defaultTable = 0;
    }
  }
  if (s.edit) {
    int16_t kind = -1;
    std::string table, key;
    // A table name from the drawing is taken only as a bare file name in
    // the table folder.
    const bool stored = StoredLink(kind, table, key);
    if (stored && kind == 1 && !table.empty() && table.find_first_of("/\\:") == std::string::npos &&
        table != "..") {
      s.fileName = Str255(table);
      s.tablePath = Str255(s.folder.str() + table);
      s.key = Str255(key);
    } else if (stored && kind == 0) {
      s.key = Str255(key);
      if (!s.defaultTable) s.edit = 0;
    } else {
      s.edit = 0;
    }
  }
  if (s.edit || s.defaultTable) return kResultIdle;
  return AskTable(s);
}

// The table's missing file named in the info panel, its path cut from the
// front so that the line keeps its end.
void ShowMissing(const std::string& path) {
  Str255 a, b;
  GetMsg(kMsgMissingBefore, a);
  GetMsg(kMsgMissingAfter, b);
  std::string p = path;
  const size_t room = size_t(std::max(0, kLineMax - a.len() - b.len()));
  if (p.size() > room) p = p.substr(p.size() - room);
  ShowInfoText(Str255(a.str() + p + b.str()));
}

int16_t Browse(TTableLinkState& s) {
  s.state = 2;
  // The table is found whatever the case of its name on disk ("okna.dbf").
  const std::string wanted = s.tablePath.str() + ".DBF";
  std::string table;
  if (!plat::FindFileNoCase(wanted, &table)) {
    ShowMissing(wanted);
    s.state = 0;
    return kResultDone;
  }
  ClearFunctionKeys();
  PictureCommandPrompt(kPrompt);
  if (!ElemCatalogue().browse) {
    PhotoInfo(kMsgNoBrowser);
    s.state = 0;
    return kResultDone;
  }
  Str255 name;
  int16_t closeKey = 27;
  ElemCatalogue().browse(Str255(table), s.key.b, 80, 1023, name.b, name.cap, closeKey);
  s.chosen = closeKey == 13;
  return kResultIdle;
}

// The walls' link (message 2396) takes the wall width from the chosen
// record's field 2398, times the factor of message 2397; a text that is no
// number changes nothing.
void WallWidthFromRecord(const TTableLinkState& s) {
  Str255 link, walls, factorText, field, value;
  DbLinkCurrentName(link, 8);
  GetMsg(2396, walls);
  TOpenDrawing* d = Dwg();
  if (!d || walls.len() == 0 || link.str() != walls.str()) return;
  GetMsg(2397, factorText);
  GetMsg(2398, field);
  float factor = 1, width = 0;
  if (StrToReal(factorText, factor) != 0) return;
  if (LookupTableValue(Str255(s.tablePath.str() + ".DBF"), Str255(), 0, value.cap, value, field, 80, s.key) !=
      kLookupFound)
    return;
  if (StrToReal(value, width) != 0) return;
  d->WallWidth = width * factor;
}

int16_t Store(TTableLinkState& s) {
  if (s.chosen) {
    WallWidthFromRecord(s);
    Str255 link;
    DbLinkCurrentName(link, 8);
    const std::string key = s.key.str();
    const std::string table = s.defaultTable ? std::string() : LinkFileStem(s.tablePath.str());
    if (TOpenDrawing* d = Dwg()) {
      d->dbLink.text = ShortStr<17>(key.substr(0, 17));
      d->dbLink.table = ShortStr<17>(s.defaultTable ? std::string() : (table + ".DBF").substr(0, 17));
    }
    RefreshDbLinkStatus();
    DbLinkDefPut(link, ShortStr<8>(table.substr(0, 8)), ShortStr<8>(s.defaultTable ? "" : "DBF"), 0,
                 s.defaultTable ? 0 : 1, ShortStr<80>(key.substr(0, 80)));
  }
  s.state = 0;
  return kResultDone;
}

}  // namespace

int16_t CmdDbTableLink(uint8_t mode, void* state, void* arg) {
  static constexpr TCmdPrompts<TTableLinkState, TStatePlace::kAligned> kPrompts{
      [](TTableLinkState& s, void* arg) -> int16_t {
        RefreshDbLinkStatus();  // the current link taken from the link list on first use
        return Enter(s, arg ? *static_cast<const int16_t*>(arg) : 0);
      },
      [](TTableLinkState& s) -> int16_t {
        if (s.state == 1) {
          if (s.edit || s.defaultTable) return Browse(s);
          SetPath(kPathTables, s.folder.str());
          if (s.select.status == 0 && s.fullName.len() > 0) {
            std::string full = s.fullName.str();
            const size_t dot = full.rfind('.');
            if (dot != std::string::npos && full.find_first_of("/\\", dot) == std::string::npos) full.resize(dot);
            s.tablePath = Str255(full);
            s.fileName = Str255(LinkFileStem(full));
            return Browse(s);
          }
          if (s.select.endKey == kKeyExit || s.select.status == 2) {
            s.state = 0;
            return kResultDone;
          }
          return AskTable(s);
        }
        return Store(s);
      },
      [](TTableLinkState& s) { s.state = 0; }};
  return RunCmdPrompts(kPrompts, mode, state, arg);
}

void RegisterDbTableLinkCommand() { RegisterCommand(kCmdDbTableLink, CmdDbTableLink); }
