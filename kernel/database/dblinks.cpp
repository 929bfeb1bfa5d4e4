// Database links: the current link, applying definitions, menu and viewer.
#include "kernel/database/dblinks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>

#include "kernel/base/fileio.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/shellopen.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dbui.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "platform/text/trim.h"

namespace {

constexpr int16_t kMsgDbLinkPrefix = 2155;
constexpr int16_t kMsgDbLinkWalls = 2396;
constexpr int16_t kMsgQuantityProgram = 2880;
constexpr int kPathDbLinkList = 6;
constexpr int kPathQuantity = 29;
constexpr int kPathDescription = 32;
constexpr int kPathDocument = 24;
constexpr int kPathPicture = 21;
constexpr int kStoredKeyLen = 16;  // characters of a link's key kept on file
constexpr int kMaxList = 4096 * 127;
constexpr double kDegPerRad = 180 / std::numbers::pi;

std::string MsgStd(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, Str255::cap);
  return t.str();
}

// Trailing blanks removed.
std::string Trimmed(std::string_view s) { return std::string(plat::TrimTextRight(s)); }

// The drawing's definition named message 2155 + linkName.
bool FindDef(PCStr linkName, TAtrRec& def) {
  if (!CurDwgFile() || !linkName || linkName[0] == 0) return false;
  ShortStr<kAtrNameLen> name;
  AtrNameFromMsg(name, kMsgDbLinkPrefix, linkName);
  return AtrFind(DwgFileAttrFirst(), name, def) && def.kind == kAtrDbLink;
}

bool ApplyDef(TEntRec& ent, PCStr linkName, const TAtrRec& def) {
  return EntSetDbLink(ent, def.db.dbName, def.db.dbExt, def.db.dbType, def.db.artName, linkName);
}

bool ApplyMsgDef(TEntRec& ent, int16_t msg) {
  ShortStr<8> link;
  GetMsgText16(msg, link, link.cap);
  TAtrRec def;
  return FindDef(link, def) && ApplyDef(ent, link, def);
}

// A plain file name: no folder, no drive, not empty, not "." or "..".
bool PlainName(std::string_view s) {
  if (s.empty() || s == "." || s == "..") return false;
  return s.find_first_of("/\\:") == std::string_view::npos;
}

std::string PathEntry(int n) {
  Str255 p;
  GetPath(n, p);
  return p.str();
}

std::string TableFile(const TAtrRec& atr) {
  std::string f = Trimmed(StrFieldView(atr.db.dbName));
  const std::string ext = Trimmed(StrFieldView(atr.db.dbExt));
  if (!ext.empty()) f += "." + ext;
  return f;
}

int16_t Menu(const TEntRec& ent, TLglAddr* addrs, int max, bool typed) {
  ShortStr<kAtrNameLen> prefix;
  AtrNameFromMsg(prefix, kMsgDbLinkPrefix, nullptr);
  ShortStr<80> labels[kDbLinksMenuTypedMax];
  int16_t n = 0;
  TLglAddr at = ent.firstAtr;
  TAtrRec a;
  for (int32_t i = 0; i < kMaxList && !IsNil(at) && n < max; ++i) {
    if (!AtrGetFrom(a, at, ent.file)) break;
    at = a.next;
    if (a.kind != kAtrDbLink || a.name[0] < prefix.len() ||
        std::memcmp(a.name + 1, prefix.b + 1, size_t(prefix.len())) != 0)
      continue;
    if (typed && a.db.dbType != 4 && a.db.dbType != 6 && a.db.dbType != 8 && a.db.dbType != 9)
      continue;
    ShortStr<80>& l = labels[n];
    MsgClear(l, l.cap);
    MsgAddStr(l, l.cap, StrFieldView(a.name).substr(size_t(prefix.len())));
    MsgAdd(l, l.cap, kMsgDbLinkMenuTable);
    MsgAddStr(l, l.cap, StrFieldView(a.db.dbName));
    MsgAdd(l, l.cap, kMsgDbLinkMenuExt);
    MsgAddStr(l, l.cap, StrFieldView(a.db.dbExt));
    if (addrs) addrs[n] = a.own;
    ++n;
  }
  if (DbUi()) DbUi()->FnKeyMenu(labels, n);
  return n;
}

}  // namespace

// ---- Values as text ------------------------------------------------------------------

void AtrValueText(const TAtrRec& atr, PStr out, int cap) {
  MsgClear(out, cap);
  switch (atr.kind) {
    case kAtrInt: MsgAddInt(out, cap, atr.ival); break;
    case kAtrReal: MsgAddReal(out, cap, atr.rl); break;
    case kAtrString: MsgAddStr(out, cap, StrFieldView(atr.s.str)); break;
    case kAtrDistance: {
      Str255 t;
      LenToStr(t, atr.Dis);
      MsgAddStr(out, cap, t.view());
      break;
    }
    case kAtrAngle: MsgAddReal(out, cap, float(double(atr.Ang) * kDegPerRad)); break;
    case kAtrPoint: MsgAddPoint(out, cap, atr.Pnt.x, atr.Pnt.y, atr.Pnt.z, 0, true); break;
    case kAtrAddress:
      MsgAddInt(out, cap, atr.addr.page);
      MsgAddChar(out, cap, ':');
      MsgAddInt(out, cap, atr.addr.offset);
      break;
    case kAtrDbLink:
      MsgAddStr(out, cap, StrFieldView(atr.db.dbName));
      MsgAddChar(out, cap, '.');
      MsgAddStr(out, cap, StrFieldView(atr.db.dbExt));
      MsgAddChar(out, cap, ':');
      MsgAddStr(out, cap, StrFieldView(atr.db.artName));
      break;
    case kAtrDynString: {
      const std::string label = MsgStd(kMsgLabelPrefix);
      if (!label.empty() && StrFieldView(atr.name).find(label) != std::string_view::npos) {
        std::string ansi;
        OemToAnsiStr(StrFieldView(atr.s.str), ansi);
        MsgAddStr(out, cap, ansi);
      } else {
        MsgAddStr(out, cap, StrFieldView(atr.s.str));
      }
      break;
    }
    default: break;
  }
}

// ---- The current link --------------------------------------------------------------------

void DbLinkListFileName(PStr out, int cap) {
  Str255 t;
  GetPath(kPathDbLinkList, t);
  MsgAdd(t, t.cap, kMsgDbLinkList);
  StrFromView(out, cap, t.view());
}

bool DbLinkListLookupCode(PCStr name, PStr code, int cap) {
  StrFromView(code, cap, "");
  std::string key(StrView(name).substr(0, 8));
  key.resize(8, ' ');
  Str255 file;
  DbLinkListFileName(file, file.cap);
  FileCtl f{};
  if (FileCtlOpen(f, file, true, 0) != 0) return false;
  bool found = false;
  Str255 line;
  while (!found && !FileCtlEof(f)) {
    if (FileCtlReadLine(f, line, line.cap, 255) != 0 && line[0] == 0) break;
    std::string text(line.view());
    if (text.size() < 8) text.resize(8, ' ');
    if (text.compare(0, 8, key) != 0) continue;
    std::string c = text.size() > 9 ? text.substr(9, 8) : std::string();
    c.resize(plat::TrimTextRightOf(c, " ").size());
    StrFromView(code, cap, c);
    found = true;
  }
  FileCtlClose(f);
  return found;
}

namespace {

// One entry in the list file's columns: name 1-8, code 10-17, description
// from 19; names and codes keep their characters as they stand.
void ListEntry(std::string_view line, ShortStr<8>& name, ShortStr<8>& code, ShortStr<80>& desc) {
  name = line.substr(0, 8);
  code = line.size() > 9 ? line.substr(9, 8) : std::string_view();
  desc = line.size() > 18 ? line.substr(18) : std::string_view();
}

}  // namespace

void DbLinkListRead(int16_t& count, ShortStr<8>* names, ShortStr<8>* codes,
                    ShortStr<80>* descriptions) {
  count = 0;
  Str255 file;
  DbLinkListFileName(file, file.cap);
  FileCtl f{};
  if (FileCtlOpen(f, file, true, 0) != 0) return;
  ListEntry(MsgStd(kMsgDbLinkFirst), names[0], codes[0], descriptions[0]);
  count = 1;
  ShortStr<80> line;
  while (count < kDbLinkListMax && !FileCtlEof(f)) {
    if (FileCtlReadLine(f, line, line.cap, 80) != 0 && line.empty()) break;
    ListEntry(line.view(), names[count], codes[count], descriptions[count]);
    ++count;
  }
  FileCtlClose(f);
}

int16_t DbLinkListFind(PCStr name, int16_t count, const ShortStr<8>* names) {
  // Names are blank-padded 8-character fields, as in the list file.
  std::string wanted(StrView(name).substr(0, 8));
  wanted.resize(8, ' ');
  for (int16_t i = 0; i < count; ++i) {
    std::string_view n = names[i].view();
    n = n.substr(0, std::min(n.size(), n.find('\0')));
    if (!n.empty() && wanted.compare(0, n.size(), n) == 0) return int16_t(i + 1);
  }
  return -1;
}

bool DbLinkSelect(PCStr name) {
  ShortStr<8> names[kDbLinkListMax], codes[kDbLinkListMax];
  ShortStr<80> desc[kDbLinkListMax];
  int16_t count = 0;
  DbLinkListRead(count, names, codes, desc);
  const int16_t i = DbLinkListFind(name, count, names);
  if (i < 1) return false;
  DbLinkMakeCurrent(names[i - 1], codes[i - 1]);
  return true;
}

void DbLinkCurrentName(PStr out, int cap) {
  StrFromView(out, cap, Dwg() ? Dwg()->dbLink.name.view() : std::string_view());
}

namespace {

// The walls' link: a record that fixes the size gives the wall width.
void DbLinkApplyWallValue(const TAtrRec& def) {
  ShortStr<80> kind;
  float width = 0;
  const std::string marker = MsgStd(kMsgFixedSizeMarker);
  if (DbLinkText5907(def.own, kind, kind.cap) && !marker.empty() &&
      kind.view().find(marker) != std::string_view::npos && DbLinkLen2398(def.own, width))
    Dwg()->WallWidth = width;
}

}  // namespace

void DbLinkMakeCurrent(PCStr name, PCStr code) {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  TDbLinkCurrent& c = d->dbLink;
  c.name = Trimmed(StrView(name).substr(0, 8));
  c.code = StrView(code).substr(0, 8);
  c.primed = 1;
  DbLinkCacheClear();  // answers follow the definitions now in force
  TAtrRec def;
  if (FindDef(c.name, def)) {
    c.text = StrFieldView(def.db.artName);
    c.table = TableFile(def);
    if (c.name.view() == MsgStd(kMsgDbLinkWalls)) DbLinkApplyWallValue(def);
  } else {
    c.text = MsgStd(kMsgDbLinkNoDef);
    c.table = std::string_view();
  }
  RefreshDbLinkStatus();
}

void RefreshDbLinkStatus() {
  TOpenDrawing* d = Dwg();
  if (!d) return;
  TDbLinkCurrent& c = d->dbLink;
  if (!c.primed) {
    c.primed = 1;
    if (c.name.empty()) {
      // Columns of the link list file: name 1-8, code 10-17.
      const std::string first = MsgStd(kMsgDbLinkFirst);
      const std::string name = first.substr(0, 8);
      const std::string code = first.size() > 9 ? first.substr(9, 8) : std::string();
      DbLinkMakeCurrent(ShortStr<8>(Trimmed(name)), ShortStr<8>(code));
      return;  // DbLinkMakeCurrent shows the display
    }
  }
  Str255 info;
  MsgSet(info, info.cap, kMsgDbLinkInfo);
  MsgAddStr(info, info.cap, c.code.view());
  // The table between 2257 and 2258, an empty one too.
  MsgAdd(info, info.cap, kMsgDbLinkInfoTable);
  MsgAddStr(info, info.cap, c.table.view());
  MsgAdd(info, info.cap, kMsgDbLinkInfoEnd);
  Str255 tool;
  MsgAddStr(tool, tool.cap, c.name.view());
  MsgAddStr(tool, tool.cap, ": ");
  MsgAddStr(tool, tool.cap, c.text.view());
  if (DbUi()) DbUi()->DbLinkStatus(info, tool, DbLinkAuto() != 0);
}

// ---- Applying definitions ----------------------------------------------------------------------

bool EntSetDbLinkFromDef(TEntRec& ent, PCStr linkName) {
  TAtrRec def;
  return FindDef(linkName, def) && ApplyDef(ent, linkName, def);
}

bool EntApplyCurrentDbLink(TEntRec& ent) {
  if (!Dwg()) return false;
  const ShortStr<8> name = Dwg()->dbLink.name;
  return EntSetDbLinkFromDef(ent, name);
}

bool EntApplyDefaultDbLink(TEntRec& ent) {
  if (DbLinkDefault() != 1) return false;
  const bool e = ApplyMsgDef(ent, kMsgDbLinkDefaultE);
  const bool a = ApplyMsgDef(ent, kMsgDbLinkDefaultA);
  return e || a;
}

bool DbLinkKeyApply(TEntRec& ent, PCStr linkName, PStr text, int cap) {
  StrFromView(text, cap, "");
  TAtrRec def;
  if (!FindDef(linkName, def) || !ApplyDef(ent, linkName, def)) return false;
  StrFromView(text, cap, StrFieldView(def.db.artName));
  if (def.db.dbType == 0 && Dwg()->dbLinkAutoNumber) {
    // Count within the characters a stored key keeps, so the next key
    // written is the one counted.
    ShortStr<kStoredKeyLen> key(StrFieldView(def.db.artName).substr(0, kStoredKeyLen));
    IncTrailingNumberGrow(key, key.cap);
    StrFromView(def.db.artName, kAtrStrLen, key.view());
    DbLinkCacheClear();  // the definition's key changes
    return AtrUpdate(def);
  }
  return true;
}

bool EntApplyNumberedDbLink(TEntRec& ent) {
  ShortStr<8> link;
  GetMsgText16(kMsgDbLinkNumbered, link, link.cap);
  Str255 key;
  return DbLinkKeyApply(ent, link, key, 255);
}

void DbLinkAtrText(const TLglAddr& entAddr, int16_t linkMsg, PStr text, int cap) {
  StrFromView(text, cap, "");
  TEntRec e;
  if (!EntGet(e, entAddr)) return;
  ShortStr<8> link;
  GetMsgText16(linkMsg, link, link.cap);
  TAtrRec atr;
  if (EntGetDbLink(e, link, atr)) StrFromView(text, cap, StrFieldView(atr.db.artName));
}

void DbLinkAtrText2796(const TLglAddr& entAddr, PStr text, int cap) {
  DbLinkAtrText(entAddr, kMsgDbLinkRoom, text, cap);
}

void DbLinkAtrText6065(const TLglAddr& entAddr, PStr text, int cap) {
  DbLinkAtrText(entAddr, kMsgDbLinkNumbered, text, cap);
}

void EntDbLinkApply(TEntRec& ent, PStr text, PStr text2, int cap) {
  StrFromView(text, cap, "");
  StrFromView(text2, cap, "");
  if (!DbLinkAuto() || IsNil(DwgFileAttrFirst())) return;
  ShortStr<8> room;
  GetMsgText16(kMsgDbLinkRoom, room, room.cap);
  TAtrRec def;
  if (FindDef(room, def) && ApplyDef(ent, room, def)) StrFromView(text, cap, StrFieldView(def.db.artName));
  ShortStr<8> numbered;
  GetMsgText16(kMsgDbLinkNumbered, numbered, numbered.cap);
  DbLinkKeyApply(ent, numbered, text2, cap);
  if (DbLinkDefault() == 1) EntApplyDefaultDbLink(ent);
}

// ---- Menu and viewer ------------------------------------------------------------------------

int16_t EntDbLinksMenu(const TEntRec& ent, TLglAddr* addrs) {
  return Menu(ent, addrs, kDbLinksMenuMax, false);
}

int16_t EntDbLinksMenuTyped(const TEntRec& ent, TLglAddr* addrs) {
  return Menu(ent, addrs, kDbLinksMenuTypedMax, true);
}

bool DbLinkOpen(const TAtrRec& atr) {
  if (atr.kind != kAtrDbLink) return false;
  const std::string table = Trimmed(StrFieldView(atr.db.dbName));
  const std::string ext = Trimmed(StrFieldView(atr.db.dbExt));
  const std::string key = Trimmed(StrFieldView(atr.db.artName));
  if (!PlainName(table) || (!ext.empty() && !PlainName(ext))) return false;
  if (key.find('"') != std::string::npos) return false;
  const std::string quotedKey = "\"" + key + "\"";
  switch (atr.db.dbType) {
    case 4: {
      const std::string folder = PathEntry(kPathQuantity);
      const std::string program = folder + MsgStd(kMsgQuantityProgram);
      const std::string file = folder + TableFile(atr);
      if (file.find('"') != std::string::npos) return false;
      return ShellOpenFile(program, "\"" + file + "\" " + quotedKey, folder, 1) > 32;
    }
    case 6: {
      const std::string folder = PathEntry(kPathDescription);
      return ShellOpenFile(folder + table + ".EXE", quotedKey, folder, 1) > 32;
    }
    case 8:
    case 9: {
      const std::string folder = PathEntry(atr.db.dbType == 8 ? kPathDocument : kPathPicture);
      const std::string file = folder + TableFile(atr);
      if (!ShellPathConfined(file)) return false;
      return ShellOpenFile(file, std::string(), folder, 1) > 32;
    }
    default: return false;
  }
}
