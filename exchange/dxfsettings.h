#pragma once
// The assignment settings the DXF/DWG import and export share:
//   - the string values of the registry subkey "DWGDXF" of the program's
//     per-user key (switches are "TRUE" / "FALSE");
//   - the assignment file (ini-style, default "transfer.dfg"), whose sections
//     map exchange names to drawing names (LINETYPE, LTYPE_SEG, HATCH, FONTS,
//     FONT_STYLE, DEFAULTS, COLOR);
//   - the exchange colour table DxfColourTable;
//   - the export's used and assigned line-type and font lists;
//   - the TrueType face / font file helpers over the installed fonts table.
//
// Locating the assignment file: one rule for loading and saving. The value
// DXFIN_DFG names the file when it holds a path; when it was never stored
// the file is "transfer.dfg" in the folder of path entry 6; a value stored
// empty means that no file is used (every lookup takes its default, the
// colours map to themselves, nothing is written).
//
// No toolkit header here: the forms reach these through plain types.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// ---- Registry values (subkey DWGDXF) ------------------------------------------------
constexpr const char* kDwgDxfSubkey = "DWGDXF";
// The value, or def when it is missing.
std::string DxfRegGet(const std::string& name, const std::string& def = {});
// False when the value is missing (out untouched); an empty value is there.
bool DxfRegTryGet(const std::string& name, std::string* out);
// Writes the value, creating the key; a failed write is ignored.
void DxfRegSet(const std::string& name, const std::string& value);
// The value is exactly "TRUE".
bool DxfRegIsTrue(const std::string& name);
// "TRUE" or "FALSE".
void DxfRegSetBool(const std::string& name, bool on);
// DXFIN_Original_Position: every text but "FALSE" (also a missing or empty
// value) keeps the original position.
bool DxfKeepOriginalPosition();

// Output version: "AutoCad Version 12" / 13 / 14 / 2000 give 12, 13, 14, 2000;
// any other text gives 14.
int16_t DxfVersionCode(const std::string& text);
std::string DxfVersionText(int16_t code);  // "AutoCad Version 14" for other codes
// DXFOUT_VERSION read; a text other than the four is stored back as version 14.
int16_t DxfOutVersion();
// Rounding codes for the writer: coordinates -1 (none, "Original" or any
// other text), 0..6 decimals, + 10 with half-unit rounding when rounding is
// on; angles -1 or 0..3.
int16_t DxfKoordExactCode(const std::string& text, bool roundHalf);
int16_t DxfGradExactCode(const std::string& text);

// ---- The assignment file -------------------------------------------------------------
constexpr const char* kDefaultAssignFile = "transfer.dfg";
// The assignment file by the rule above; "" when no file is used.
std::string DxfAssignFilePath();
// Whether that file exists (false when no file is used).
bool DxfAssignFileExists();
// The value of a key of a section of the assignment file, def when there is
// no file, no such key or the value is empty.
std::string DxfAssignRead(const std::string& section, const std::string& key, const std::string& def = {});
// "key=value" lines of a section in file order; entries count only when the
// "=" stands after the first character.
struct TDfgEntry {
  std::string key, value;
};
std::vector<TDfgEntry> DxfAssignSection(const std::string& fileName, const std::string& section);

// The five DEFAULTS values copied from one file to another when the
// assignments are saved under a new name (each with its default: the name of
// line type 1, "ROMAN", "ANSI31", "dummy", "dummy").
void DxfCopyDefaults(const std::string& fromFile, const std::string& toFile);

// ---- Colour table ---------------------------------------------------------------------
// Byte n-1 is the colour that colour n becomes (export: drawing colour n to
// exchange colour; import: exchange colour n to drawing colour).
extern uint8_t DxfColourTable[255];
// Fills DxfColourTable from the assignment file's section under keys
// prefix + n (callers pass "COLOR" and "A_Color_"); identity when no file is
// used or it does not exist. Always true.
bool LoadColourTable(const std::string& section, const std::string& prefix);
// Identity table.
void ColourTableReset();
// Writes DxfColourTable into the file's COLOR section: every key of colour n
// is deleted and written again only when the entry is not n. Nothing for an
// empty file name.
void StoreColourTable(const std::string& fileName);
// The name of drawing colour c: message 601 + c for c below 16, else c in
// decimal; an empty name gives "1". Message texts are OEM: the forms convert
// them (and the line-type names) to Unicode where they show them.
std::string DxfColourName(int c);

// ---- Line types ---------------------------------------------------------------------
// The drawing's line-type names offered by the forms: messages 135, 137, 136,
// 138 (types 1..4), then the upper-cased names of the loaded types 5, 6, ...
std::vector<std::string> DrawingLineTypeNames();
// The name of drawing line type n as the forms show it (message text for 1..4,
// trimmed table name otherwise).
std::string DrawingLineTypeName(int16_t n);
// A drawing line-type name back to its number: the message texts of types
// 1..4, then "CONTINUOUS", "DOT", "DOTDASH", "DASHED1" (1..4), then the
// first loaded type 5, 6, ... whose trimmed upper-cased name equals the text;
// 1 when nothing matches.
int16_t DrawingLineTypeNumber(const std::string& name);

// ---- Export lists -----------------------------------------------------------------------
struct TLineTypeAssign {
  int16_t number = 0;   // drawing line type
  int16_t cls = 1;      // LineTypeClass of the exchange name
  char name[34] = {};   // exchange line type name, zero-terminated
};
struct TFontAssign {
  char font[34] = {};   // exchange font name
  char style[34] = {};  // exchange style name
  int16_t kind = 1;     // 1 vector font, 2 TrueType face
  std::string dwgFont;  // drawing font name (up to 255 characters)
};
extern std::vector<TLineTypeAssign> UsedLineTypes, LineTypeAssigns;
extern std::vector<TFontAssign> UsedFonts, FontAssigns;

bool UsedLineTypeKnown(int16_t number);
void AddUsedLineType(int16_t number);
// Names compared upper-cased.
bool UsedFontKnown(const std::string& name);
// Empty names are ignored.
void AddUsedFont(const std::string& name, int16_t kind);
// 1 = UsedLineTypes / UsedFonts, 2 = LineTypeAssigns / FontAssigns.
void FreeLineTypeList(int which);
void FreeFontList(int which);

// The exchange name of the first LineTypeAssigns record of |number| (cut to
// max - 1 characters into buf) and its class; "CONTINUOUS" and class 1 when
// none.
void ExportLineTypeName(int16_t number, char* buf, int max, int16_t* cls);
// The exchange style of the first FontAssigns record whose drawing font
// equals the name without regard to case; the name itself when none.
std::string ExportFontStyle(const std::string& font);

// Adds an entity's line type and fonts to UsedLineTypes and UsedFonts:
// texts, dimensions and wall dimensions by their TrueType face (kind 2) or
// vector font (kind 1); rooms by the fonts of their room texts 1 to 4.
struct TEntRec;
void CollectEntityStyles(const TEntRec& e);
// Every entity of the symbol definitions in use, then of all layers.
void CollectUsedStyles();

// The names the export form offers: those of section LTYPE_SEG, and the
// drawing's line types (DrawingLineTypeNames). Filled by
// FillExportAssignments.
extern std::vector<std::string> ExportSegLineTypeNames, ExportDrawingLineTypeNames;
// 0 for a LTYPE_SEG name, else 1 + its position among the drawing names,
// else 1.
int16_t LineTypeClass(const std::string& name);

// What the export form shows, filled from the assignment file.
struct TExportAssignRows {
  std::vector<std::pair<std::string, std::string>> lineTypes;  // drawing, exchange
  struct FontRow {
    std::string font, exchange, style;  // upper-cased name, exchange font, style
  };
  std::vector<FontRow> fonts;
  std::vector<std::string> fileLineTypes;            // LTYPE_SEG names
  std::vector<std::string> fileFonts, fileStyles;    // FONT_STYLE keys and values
};
// The writer's entries FillExportAssignments hands definitions to:
// AddLinetype (name, definition) and AddStyleFont (style, font).
struct TExportWriterHooks {
  std::function<void(const std::string&, const std::string&)> addLinetype;
  std::function<void(const std::string&, const std::string&)> addStyleFont;
};
// Fills the rows from the assignment file and UsedLineTypes / UsedFonts;
// stores the exchange names and classes in UsedLineTypes. Loads the colour
// table too.
void FillExportAssignments(TExportAssignRows& rows, const TExportWriterHooks& hooks);
// The export form's contents for one run: the styles in use collected
// (CollectUsedStyles, adding to lists a cancelled form left) and the rows
// filled from the assignment file (FillExportAssignments). The export form
// shows them and calls StoreExportAssignments on OK.
void PrepareExportRows(TExportAssignRows& rows, const TExportWriterHooks& hooks);
// Rebuilds LineTypeAssigns and FontAssigns from the form's rows (drawing
// name, exchange name / drawing font, exchange font, style); with a file
// name, also writes the LINETYPE and FONTS sections (older entries with the
// same key keep their older values).
void StoreExportAssignments(const std::vector<std::pair<std::string, std::string>>& lineRows,
                            const std::vector<TExportAssignRows::FontRow>& fontRows,
                            const std::string& fileName);

// ---- TrueType faces and font files ---------------------------------------------------
// The installed fonts table in the shape of the system's Fonts key: value
// names such as "DejaVu Sans Bold (TrueType)", data the font file name.
struct TFontTableEntry {
  std::string name, data;
};
using TFontTable = std::vector<TFontTableEntry>;
// The machine's table (built once from the installed fonts); nullptr when
// no font table is available.
const TFontTable* InstalledFontTable();
// Tests put a table of their own in its place (nullptr: none at all);
// ResetInstalledFontTable goes back to the machine's table.
void SetInstalledFontTable(const TFontTable* table);
void ResetInstalledFontTable();

std::string TrueTypeFileOfFace(const std::string& face);
std::string TrueTypeFaceOfFile(const std::string& file);
// Upper-cased, blank-free comparison; from the last item to the first: an
// equal item wins at once, else the longest item whose characters occur in
// the name in order and whose first character is the name's first; -1.
int BestFontMatch(const std::string& name, const std::vector<std::string>& list);
// The installed faces as the forms list them: each value name cut before its
// first "(" (and the blank before it), each face once, in table order.
std::vector<std::string> InstalledFontFaces();
