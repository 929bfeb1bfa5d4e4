#pragma once
// The catalogue's access to the drawing and its tables.
//
// Each catalogue kind has a database-link attribute in the drawing's system
// list, named message 2155 followed by the kind's link name (messages 2396,
// 2737, 2738, 2748, 2749): its table name is the kind's item table (a file
// "<name>.dbf" in the folder of path-table entry 18), its text (article
// name) the drawing's current element of the kind.
//
// Texts handed out and taken here are ANSI (platform texts); the drawing's
// texts are converted from and to the OEM code page on the way.
//
// Rows are looked up by comparing stored field texts with the key; nothing
// of a key ever becomes part of a path or a query text. Table names from the
// drawing must be plain file names (no folder), else the kind has no table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/database/records.h"

namespace catalogue {

// Catalogue kinds.
enum TBtlKind : int {
  kBtlNone = 0,
  kBtlWall = 1,
  kBtlWindow = 2,
  kBtlDoor = 3,
  kBtlWinJamb = 4,
  kBtlDoorJamb = 5,
};

// Messages of the catalogue.
constexpr int16_t kMsgLinkPrefix = 2155;     // "DB@": names of link attributes
constexpr int16_t kMsgLinkWall = 2396;
constexpr int16_t kMsgLinkWindow = 2737;
constexpr int16_t kMsgLinkDoor = 2738;
constexpr int16_t kMsgLinkWinJamb = 2748;
constexpr int16_t kMsgLinkDoorJamb = 2749;
constexpr int16_t kMsgDetailsTable = 6248;   // name of the details table
constexpr int16_t kMsgKeyColumn = 6485;      // name of the item tables' key column
constexpr int16_t kMsgWindowSymFolder = 6823;
constexpr int16_t kMsgDoorSymFolder = 6824;
constexpr int16_t kMsgWindowHoleFolder = 6825;
constexpr int16_t kMsgDoorHoleFolder = 6826;

constexpr int kPathDbase = 18;    // the dBase tables
constexpr int kPathWork = 11;     // parent of the working folder
constexpr int kPathHelp = 6;
constexpr int kPathSymbols = 2;   // parent of the symbol root

// The message of a kind's link name; 0 for kind 0 and unknown kinds.
int16_t BtlLinkNameMsg(int kind);

// ---- Names and links ----------------------------------------------------------------

// Message 2155 + the kind's link name text; empty for kind 0.
std::string BtlTableAttrName(int kind);
// The text (current element) of the kind's link attribute in an attribute
// chain; empty when the chain has none.
std::string BtlEntLinkText(int kind, const TLglAddr& atrChain);
// The same in the current drawing's system list.
std::string BtlLinkText(int kind);
// The table name of the kind's link attribute in the current drawing; empty
// when missing or not a plain file name.
std::string BtlLinkTable(int kind);
// The path of a table file in the folder of path-table entry 18.
std::string BtlTablePath(const std::string& tableName);
// The kind whose link name (cut to 8) equals the name, case ignored; 0 none.
int KindNameIndex(const std::string& linkName);
// Makes id the drawing's current element of a kind (the link attribute's
// text, at most 80 characters); false when the drawing has no such link.
bool BtlSetLinkText(int kind, const std::string& id);

// ---- Wall and jamb elements --------------------------------------------------------------

// The wall element override, while set, stands for the drawing's current
// wall element; an empty text clears it.
void BtlSetWallElement(const std::string& text);
std::string BtlWallElement();
// The current jamb element of an opening kind (1, 2 doors: kind 5; 3
// windows: kind 4); empty for others.
std::string BtlJambElement(int openingKind);
// Makes text (or, when empty, the current one) the jamb element of the
// opening kind; nothing when that is empty too or the kind has no jamb.
void BtlSetJambElement(const std::string& text, int openingKind);
// The jamb link table of an opening kind: "Z_WJambDoor" for 1 and 2,
// "Z_WJambWin" for 3, empty for others.
std::string BtlJambLinkTable(int openingKind);
// The first jamb registered for the current wall element; empty when none.
std::string BtlJambForWall(int openingKind);
// True when the link table holds the pair.
bool BtlJambFitsWall(const std::string& jambId, const std::string& wallId, int openingKind);

// ---- Catalogue rows ------------------------------------------------------------------------

// One row of a catalogue table, detached from its file.
struct TBtlRecord {
  std::string table;                // the table's path
  std::vector<std::string> names;   // field names
  std::vector<std::string> values;  // ANSI texts, trailing blanks removed
  int Index(const std::string& name) const;  // -1 when missing (case ignored)
  std::string Value(const std::string& name) const;
  std::string Value(int i) const { return i >= 0 && i < int(values.size()) ? values[size_t(i)] : ""; }
};

// The single row of the kind's table whose key column (message 6485, else
// the first column) equals the key, case ignored; none when the table is
// missing, damaged, or does not hold exactly one such row.
std::optional<TBtlRecord> BtlRecordQuery(const std::string& key, int kind);
// The second column of that row; empty when there is none.
std::string LookupTableField(const std::string& key, int kind);

// ---- Tables --------------------------------------------------------------------------------

// Makes sure a catalogue table has the columns CATEGORY (integer) and HINT
// (254 characters); false when that fails or the table is missing.
bool BtlTableAddColumns(const std::string& tableName);
// Prepares the tables of every kind once per run; false when a kind's table
// cannot be prepared or no kind names a table.
bool BtlTablesReady();
// Forgets that the tables were prepared (a new drawing, tests).
void BtlTablesReset();

// ---- The station's catalogue ---------------------------------------------------------------
// The catalogue that comes with the station: for every kind a table named
// like the kind's link (STENY, OKNA, DVERE, OKNAPUD, DVEREPUD) in the folder
// of path-table entry 18 (the configuration key PATHDBASE), beside the
// details table (message 6248).

// The default table name of a kind: its link name (cut to 8); empty for 0.
std::string BtlDefaultTable(int kind);
// Gives the drawing a link definition for every catalogue kind it has none
// for and whose default table exists: that table, extension "DBF", no
// current element. The number of definitions made (0 without a drawing).
int BtlAddDefaultLinks();
// The Czech message (ANSI) of a catalogue table that cannot be read: the
// file missing, or damaged with the reader's message; either names the
// setting of the tables' folder. BtlTableFault reads the table: empty when
// it can be read.
std::string BtlTableFaultText(const std::string& path, const std::string& readerMessage);
std::string BtlTableFault(const std::string& path);
// Why the catalogue of a kind cannot be opened (BtlTableFault of its item
// table: the drawing's, or the default one when the drawing has no
// definition); empty when it can be read.
std::string BtlCatalogueFault(int kind);
// The message of BtlCatalogueFault for the first kind whose table the
// drawing names and that cannot be read; empty when there is none.
std::string BtlTablesFault();

// ---- Folders, files, texts ----------------------------------------------------------------

// Path-table entry 11 + "ZIZode" + the instance number + a separator: the
// folder the building-element editor works on (ElemEditFolder).
std::string BtlWorkFolder();
// Path-table entry 6 + "BTE.hlp".
std::string BtlHelpFile();

std::string BtlWallTypeName(int index);  // index 0..4, else empty
std::string BtlWallTypeCode(int index);
int BtlWallTypeOfCode(const std::string& code);  // 0 for anything unknown

// CR LF <-> the character c twice.
std::string BtlTextToField(const std::string& text, char c);
std::string BtlFieldToText(const std::string& field, char c);

// Resource texts of the station's catalogue: its table missing (%s the
// file), damaged (%s the reader's message), and a current link that is no
// catalogue link and has no definition (%s its name).
constexpr int kResCatalogueMissing = 65060;
constexpr int kResCatalogueDamaged = 65061;
constexpr int kResNoCatalogueLink = 65062;

// The catalogue's resource texts (registered once; any number of calls).
void RegisterCatalogueTexts();
// The text of a resource id with "%s" filled (ANSI).
std::string BtlResText(int id, const std::string& arg = {});

}  // namespace catalogue
