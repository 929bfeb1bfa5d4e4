// The catalogue's access to the drawing and its tables (see btlaccess.h).
#include "commands/building/catalogue/btlaccess.h"

#include <cstring>

#include "shell/elembind.h"
#include "commands/building/catalogue/cattable.h"
#include "commands/building/catalogue/compdb.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/dblinkquery.h"
#include "kernel/database/dblinks.h"
#include "kernel/database/drawing.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace catalogue {

namespace {

std::string Msg(int n) {
  std::string s;
  GetMsgLong(n, false, s);
  return s;
}

std::string Trim(std::string_view s) { return std::string(plat::TrimText(s)); }

// The kind's link attribute in a chain of the current drawing.
bool FindLink(int kind, const TLglAddr& chain, TAtrRec& atr) {
  // The name is empty for a kind without a link message, so kind 0 and unknown kinds stop here
  // before the chain is searched.
  const std::string name = BtlTableAttrName(kind);
  if (name.empty() || !CurDwgFile()) return false;
  ShortStr<kAtrNameLen> n(name);
  // An attribute of the right name but another kind does not count. Callers read atr.db after a
  // true result, and that part belongs to database links.
  return AtrFind(chain, n, atr) && atr.kind == kAtrDbLink;
}

// Empty means no override, so an empty wall element can't be forced through it.
std::string g_wallOverride;
// Holds only success: a failed preparation leaves it false and the next BtlTablesReady call tries
// again. It isn't tied to a drawing, hence BtlTablesReset.
bool g_tablesReady = false;

// The position is the wall type index, shared with BtlWallTypeName. Index 0, the unknown type, has
// no code.
const char* const kWallCodes[5] = {"", "AT", "IT", "IN", "F"};

}  // namespace

int16_t BtlLinkNameMsg(int kind) {
  switch (kind) {
    case kBtlWall: return kMsgLinkWall;
    case kBtlWindow: return kMsgLinkWindow;
    case kBtlDoor: return kMsgLinkDoor;
    case kBtlWinJamb: return kMsgLinkWinJamb;
    case kBtlDoorJamb: return kMsgLinkDoorJamb;
    default: return 0;
  }
}

std::string BtlTableAttrName(int kind) {
  const int16_t msg = BtlLinkNameMsg(kind);
  if (msg == 0) return {};
  return Msg(kMsgLinkPrefix) + Msg(msg);
}

std::string BtlEntLinkText(int kind, const TLglAddr& atrChain) {
  TAtrRec atr;
  if (!FindLink(kind, atrChain, atr)) return {};
  return plat::OemToChar(Trim(StrStd(atr.db.artName)));
}

std::string BtlLinkText(int kind) {
  if (!CurDwgFile()) return {};
  return BtlEntLinkText(kind, DwgFileAttrFirst());
}

std::string BtlLinkTable(int kind) {
  TAtrRec atr;
  if (!CurDwgFile() || !FindLink(kind, DwgFileAttrFirst(), atr)) return {};
  const std::string name = plat::OemToChar(Trim(StrStd(atr.db.dbName)));
  // A rejected name gives the same empty result as a missing link; HasLink tells the two cases
  // apart.
  if (name.empty() || !DataQueryPlainTableName(name)) return {};
  return name;
}

std::string BtlTablePath(const std::string& tableName) {
  ShortStr<255> dir;
  GetPath(kPathDbase, dir);
  // The name is joined directly to the folder text, so the path entry has to end with a separator.
  return TCatTable::FileOf(dir.str() + tableName);
}

int KindNameIndex(const std::string& linkName) {
  // The leading :: picks the global function, which takes the name in OEM, not this ANSI wrapper.
  return ::KindNameIndex(ShortStr<255>(plat::CharToOem(linkName)));
}

bool BtlSetLinkText(int kind, const std::string& id) {
  TAtrRec atr;
  if (!CurDwgFile() || !FindLink(kind, DwgFileAttrFirst(), atr)) return false;
  // This changes only the local copy of the attribute; the drawing gets the new text through
  // AtrUpdate. The other fields, the table name among them, go back as they were read.
  StrFromView(atr.db.artName, 80, plat::CharToOem(id));
  return AtrUpdate(atr);
}

// ---- Wall and jamb elements ------------------------------------------------------------

void BtlSetWallElement(const std::string& text) { g_wallOverride = text; }

std::string BtlWallElement() {
  if (!g_wallOverride.empty()) return g_wallOverride;
  return BtlLinkText(kBtlWall);
}

namespace {
int JambKindOf(int openingKind) {
  if (openingKind == 1 || openingKind == 2) return kBtlDoorJamb;
  if (openingKind == 3) return kBtlWinJamb;
  return kBtlNone;
}
}  // namespace

std::string BtlJambElement(int openingKind) {
  const int kind = JambKindOf(openingKind);
  return kind ? BtlLinkText(kind) : std::string();
}

void BtlSetJambElement(const std::string& text, int openingKind) {
  // An empty text falls back to the stored element, which is then written back unchanged. For an
  // opening kind without a jamb the fallback is empty as well, and the next check ends the call.
  const std::string value = text.empty() ? BtlJambElement(openingKind) : text;
  const int kind = JambKindOf(openingKind);
  if (value.empty() || kind == kBtlNone) return;
  BtlSetLinkText(kind, value);
}

std::string BtlJambLinkTable(int openingKind) {
  if (openingKind == 1 || openingKind == 2) return "Z_WJambDoor";
  if (openingKind == 3) return "Z_WJambWin";
  return {};
}

namespace {
// The rows of a jamb link table as (wall, jamb) pairs; empty when missing or
// damaged.
std::vector<std::pair<std::string, std::string>> LinkRows(const std::string& table) {
  std::vector<std::pair<std::string, std::string>> out;
  if (table.empty()) return out;
  const std::string path = BtlTablePath(table);
  if (!plat::FileExists(path)) return out;
  try {
    TCatTable t(path);
    const int w = t.FieldIndex("WALLID"), j = t.FieldIndex("JAMBID");
    // Without both columns no pair can be formed, so the table counts as having no rows.
    if (w < 0 || j < 0) return out;
    for (int r = 0; r < t.RowCount(); ++r) out.emplace_back(t.Text(r, w), t.Text(r, j));
  } catch (const ECatTable&) {
    // Rows gathered before the error are dropped, so callers get the whole table or nothing, not a
    // part of it.
    out.clear();
  }
  return out;
}
}  // namespace

std::string BtlJambForWall(int openingKind) {
  const std::string wall = BtlWallElement();
  // Row order decides. With the rows (W1, J1) and (W1, J2) wall W1 gets J1, while BtlJambFitsWall
  // accepts both jambs. Both functions compare exactly, case included, unlike BtlRecordQuery.
  for (const auto& [w, j] : LinkRows(BtlJambLinkTable(openingKind)))
    if (w == wall) return j;
  return {};
}

bool BtlJambFitsWall(const std::string& jambId, const std::string& wallId, int openingKind) {
  for (const auto& [w, j] : LinkRows(BtlJambLinkTable(openingKind)))
    if (w == wallId && j == jambId) return true;
  return false;
}

// ---- Catalogue rows ---------------------------------------------------------------------

int TBtlRecord::Index(const std::string& name) const {
  for (size_t i = 0; i < names.size(); ++i)
    if (plat::AnsiSameText(names[i], name)) return int(i);
  return -1;
}

// A missing name becomes index -1, which the indexed overload turns into an empty text. Callers
// therefore can't tell a missing field from an empty one; Index can.
std::string TBtlRecord::Value(const std::string& name) const { return Value(Index(name)); }

std::optional<TBtlRecord> BtlRecordQuery(const std::string& key, int kind) {
  const std::string table = BtlLinkTable(kind);
  if (table.empty()) return std::nullopt;
  try {
    TCatTable t(BtlTablePath(table));
    int keyCol = t.FieldIndex(Msg(kMsgKeyColumn));
    // A table without the named key column is searched by its first column.
    if (keyCol < 0) keyCol = 0;
    int found = -1;
    const std::string want = Trim(key);
    // The loop runs on after a match because uniqueness is part of the result. With keys A1, B2,
    // a1 the key "A1" matches rows 0 and 2 and yields no record, while "B2" yields row 1.
    for (int r = 0; r < t.RowCount(); ++r) {
      if (!plat::AnsiSameText(t.Text(r, keyCol), want)) continue;
      if (found >= 0) return std::nullopt;  // more than one row
      found = r;
    }
    if (found < 0) return std::nullopt;
    TBtlRecord rec;
    rec.table = t.Path();
    // Names and values are filled in step, so an index from Index() fits both vectors. The copies
    // stay valid after the table object is gone.
    for (int i = 0; i < t.FieldCount(); ++i) {
      rec.names.push_back(t.Field(i).name);
      rec.values.push_back(t.Text(found, i));
    }
    return rec;
  } catch (const ECatTable&) {
    return std::nullopt;
  }
}

std::string LookupTableField(const std::string& key, int kind) {
  const auto rec = BtlRecordQuery(key, kind);
  // Index 1 is the second column. A table with a single column gives an empty text through the
  // range check in Value.
  return rec ? rec->Value(1) : std::string();
}

// ---- Tables ---------------------------------------------------------------------------------

bool BtlTableAddColumns(const std::string& tableName) {
  if (tableName.empty()) return false;
  const std::string path = BtlTablePath(tableName);
  try {
    dbCheckMdxFlag(path);
    TCatTable t(path);
    if (!t.HasField("CATEGORY")) {
      ComponentDb().CloseIfTable(path);
      t.AddField({"CATEGORY", 'N', 11, 0});
    }
    // 254 is the longest character field dBase allows.
    if (!t.HasField("HINT")) t.AddField({"HINT", 'C', 254, 0});
    // Cleared even when no column was added. Cached link data could otherwise still describe the
    // table without the new columns.
    DbLinkCacheClear();
    return t.HasField("CATEGORY") && t.HasField("HINT");
  } catch (const ECatTable&) {
    return false;
  }
}

bool BtlTablesReady() {
  if (g_tablesReady) return true;
  bool result = false;
  // Kinds without a table are skipped, but one failure ends the loop and cancels earlier
  // successes. If the wall table is prepared and the window table fails, both the result and the
  // flag end up false. With no table named at all, the result keeps its initial false.
  for (int kind = kBtlNone; kind <= kBtlDoorJamb; ++kind) {
    const std::string table = BtlLinkTable(kind);
    if (table.empty()) continue;
    if (BtlTableAddColumns(table)) {
      g_tablesReady = result = true;
    } else {
      g_tablesReady = result = false;
      break;
    }
  }
  return result;
}

void BtlTablesReset() { g_tablesReady = false; }

// ---- The station's catalogue ---------------------------------------------------------------

namespace {

// True also for a link whose table name BtlLinkTable rejects, so a definition with an unusable
// name still counts as present.
bool HasLink(int kind) {
  TAtrRec atr;
  return CurDwgFile() && FindLink(kind, DwgFileAttrFirst(), atr);
}

}  // namespace

std::string BtlTableFaultText(const std::string& path, const std::string& readerMessage) {
  // A missing file takes precedence: the reader's message is then ignored and the path is shown
  // instead.
  if (!TCatTable::Exists(path)) return BtlResText(kResCatalogueMissing, TCatTable::FileOf(path));
  return BtlResText(kResCatalogueDamaged, readerMessage);
}

std::string BtlTableFault(const std::string& path) {
  try {
    // Constructing the table is the whole test, since a table that can't be read makes it throw.
    // The object is dropped at once.
    TCatTable t(path);
  } catch (const ECatTable& e) {
    return BtlTableFaultText(path, e.what());
  }
  return {};
}

std::string BtlDefaultTable(int kind) {
  const int16_t msg = BtlLinkNameMsg(kind);
  // The cut to 8 is made on the OEM message text, before the conversion, just as
  // BtlAddDefaultLinks cuts the link name.
  return msg ? Trim(plat::OemToChar(Msg(msg).substr(0, 8))) : std::string();
}

int BtlAddDefaultLinks() {
  if (!CurDwgFile()) return 0;
  int made = 0;
  for (int kind = kBtlWall; kind <= kBtlDoorJamb; ++kind) {
    const std::string table = BtlDefaultTable(kind);
    // An existing link is left alone, even with an unusable table name. A kind whose default file
    // is absent gets no definition, so no link is made to a table that isn't there.
    if (table.empty() || HasLink(kind) || !TCatTable::Exists(BtlTablePath(table))) continue;
    ShortStr<8> link(Msg(BtlLinkNameMsg(kind)).substr(0, 8));
    if (DbLinkDefPut(link, ShortStr<8>(plat::CharToOem(table)), ShortStr<8>("DBF"), 0, kQuerySourceDbf,
                     ShortStr<80>()))
      ++made;
  }
  if (made) DbLinkCacheClear();
  return made;
}

std::string BtlCatalogueFault(int kind) {
  if (BtlLinkNameMsg(kind) == 0) return {};
  std::string table = BtlLinkTable(kind);
  // The default table stands in only when the drawing has no link for the kind. A link with an
  // unusable table name leaves the name empty, and the next line reports the catalogue as missing.
  if (table.empty() && !HasLink(kind)) table = BtlDefaultTable(kind);
  if (table.empty()) return BtlResText(kResCatalogueMissing, BtlTablePath(BtlDefaultTable(kind)));
  return BtlTableFault(BtlTablePath(table));
}

std::string BtlTablesFault() {
  for (int kind = kBtlWall; kind <= kBtlDoorJamb; ++kind) {
    const std::string table = BtlLinkTable(kind);
    // A kind without a table is no fault here, so the result can be empty although BtlTablesReady
    // returned false, namely when no kind names a table.
    if (table.empty()) continue;
    const std::string fault = BtlTableFault(BtlTablePath(table));
    if (!fault.empty()) return fault;
  }
  return {};
}

// ---- Folders, files, texts -----------------------------------------------------------------

std::string BtlWorkFolder() {
  // The folder the building-element editor is started on: both must agree.
  return ElemEditFolder();
}

std::string BtlHelpFile() {
  ShortStr<255> dir;
  GetPath(kPathHelp, dir);
  return dir.str() + "BTE.hlp";
}

std::string BtlWallTypeName(int index) {
  if (index < 0 || index > 4) return {};
  // The texts must be registered before the lookup; any caller may be the first to need them.
  RegisterCatalogueTexts();
  std::string s;
  // The five names have consecutive ids in index order: index 2 gives 64907, the inner
  // load-bearing walls.
  GetResourceString(64905 + index, s);
  return s;
}

std::string BtlWallTypeCode(int index) { return index >= 0 && index <= 4 ? kWallCodes[index] : ""; }

int BtlWallTypeOfCode(const std::string& code) {
  const std::string c = Trim(code);
  // Starts at 1 because entry 0 is the empty code; a blank code falls through to 0. "it " is
  // trimmed and matches "IT", giving 2.
  for (int i = 1; i <= 4; ++i)
    if (plat::AnsiSameText(c, kWallCodes[i])) return i;
  return 0;
}

std::string BtlTextToField(const std::string& text, char c) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the full pair is replaced; a lone CR or LF is copied as it stands. With c = '|' the
    // text "a", CR LF, "b" becomes "a||b", so the length doesn't change.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += c;
      out += c;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string BtlFieldToText(const std::string& field, char c) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // Pairs are taken from the left and a single c stays: "|||" becomes CR LF followed by "|". A
    // text that held c twice before BtlTextToField comes back with a line break there.
    if (field[i] == c && i + 1 < field.size() && field[i + 1] == c) {
      out += "\r\n";
      ++i;
    } else {
      out += field[i];
    }
  }
  return out;
}

namespace {
// Ids 64905 to 64909 must stay consecutive and in the order of kWallCodes, since BtlWallTypeName
// computes them from the index. A "%s" marks the place BtlResText fills.
const TResourceString kTexts[] = {
    {64905, "Neznámý"},
    {64906, "Vnější stěny, nosné"},
    {64907, "Vnitřní stěny, nosné"},
    {64908, "Vnitřní stěny, nenosné"},
    {64909, "Základy"},
    {65024, "Nejsou k dispozici žádné úrovně detailů."},
    {65025, "Nebylo zjištěno jméno databáze."},
    {65026, "Při aktualizaci souboru pro symbol došlo k chybě."},
    {65027, "Soubor \"%s\" nebyl nalezen."},
    {65028, "Tato funkce ještě nebyla implementována."},
    {65029, "Při konverzi hodnot \"%s\" se vyskytla chyba."},
    {65030, "SYM\\ZAK\\"},
    {65008, "Left"},
    {65009, "Top"},
    {65036, "Nová kategorie"},
    {65038, "Výška"},
    {65039, "Šířka"},
    {65040, "Položka ceny pro atribut \"%s\" je neplatná."},
    {65047, "SYM_3D"},
    {65048, "LOCHPOLY"},
    {65049, "LAN\\BTE.HLP"},
    {65050, "3D symbol neexistuje, bude vytvořen nový symbol."},
    // The written "Přejete se úpravy skutečně stornovat?" has a word form
    // Czech does not use here ("se" for "si"): mended.
    {65051, "Přejete si úpravy skutečně stornovat?"},
    {65052, "Storno"},
    {65053, "Atribut \"%s\" nemá přidělenu žádnou hodnotu."},
    {65054, "Pracovní adresář \"%s\" nelze založit."},
    {65055, "Pracovní adresář \"%s\" nelze zrušit."},
    {kResCatalogueMissing,
     "Katalog prvků nebyl nalezen: tabulka \"%s\" chybí (složku určuje PATHDBASE ve voxt.cfg)."},
    {kResCatalogueDamaged, "Katalog prvků je poškozen (složku určuje PATHDBASE ve voxt.cfg): %s"},
    {kResNoCatalogueLink,
     "Spojení \"%s\" není spojením katalogu prvků a nemá ve výkresu definici; spojení katalogu zvolte "
     "klávesou Shift+F2"},
    {2027, "Adresář \"%s\" již není platný!"},
    {2028, "Bude použit standardní adresář \"%s\"."},
    {3015, "Tabulka \"%s\" je ve výhradním používání."},
    {3016, "Tabulka \"%s\" nebyla nalezena."},
};
}  // namespace

void RegisterCatalogueTexts() {
  // The initializer of a function's static variable runs once, on the first call, so later calls
  // cost only a check.
  static const bool done = [] {
    RegisterResourceStrings(kTexts, int(sizeof kTexts / sizeof kTexts[0]));
    return true;
  }();
  (void)done;
}

std::string BtlResText(int id, const std::string& arg) {
  RegisterCatalogueTexts();
  std::string s;
  GetResourceString(id, s);
  const size_t p = s.find("%s");
  // Only the first "%s" is filled, by plain replacement. A "%s" or other percent sign inside arg
  // stays literal, and a text without the mark ignores arg.
  if (p != std::string::npos) s.replace(p, 2, arg);
  return s;
}

}  // namespace catalogue
