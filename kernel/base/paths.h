#pragma once
// Path tables, the program's folders and file names, the main ini file and
// the ROOT section of the station configuration file.
//
// Path tables: two tables of 34 folder entries. The configured table is
// filled by the configuration reader (SetConfigPath) and may hold entries
// beginning with "^" (the network root, entry 16, expanded while DONET is on)
// or "~" (the projects root, entry 17, followed by the current project name
// and "\", expanded while DOPROJECT is on). The run-time override table holds
// the folders chosen during this run; an empty override means the configured
// entry applies. Entry 2 is the symbol folder, entry 11 the temporary folder.
//
// Path texts use "\" as the kernel writes them; "/" is accepted wherever a
// separator is tested, and a text beginning with "/" is an absolute path of
// this system, taken as it stands (the program folder itself is one). The
// platform turns "\" into "/" when a file is opened.
//
// The switches and the project name live in the kernel state record
// (globals.h): the path functions need KernelGlobalsAlloc to have run and
// treat the switches as off and the project name as empty before that.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "kernel/base/shortstr.h"

namespace plat {
class IniFile;
}

constexpr int kPathEntries = 34;
constexpr int kPathSymbol = 2;
constexpr int kPathTemp = 11;
constexpr int kPathNet = 16;
constexpr int kPathProject = 17;

struct TPathTable {
  Str255 entry[kPathEntries];
};

// ---- Program folder and file names ---------------------------------------------
// Sets the program (home) folder, with a separator appended when missing, and
// from it the main ini file "Velmar32.ini", the configuration file "voxt.cfg"
// and its backup "voxt.bak".
void CfgPathsInit(std::string_view homeDir);
// Forgets the program folder and the file names under it, as before the
// first CfgPathsInit (a test that named a folder of its own gives it back).
void CfgPathsReset();
const std::string& ProgramFolder();   // ends in a separator; empty before CfgPathsInit
const std::string& MainIniFileName();
const std::string& ConfigFileName();
const std::string& ConfigBackupName();

// ---- Path tables ----------------------------------------------------------------
// Frees and re-creates both tables, every entry empty; true on success.
bool PathTablesAlloc();
void PathTablesFree();
// The configured table (nil before PathTablesAlloc); for the configuration
// reader and writer.
TPathTable* ConfiguredPaths();
TPathTable* OverridePaths();

// configured[n] := path, "\" appended unless empty or ending in a separator;
// nothing for n outside 0..33.
void SetConfigPath(int n, std::string_view path);
// The full path of entry n (capacity 255): the override when set, else the
// configured entry, with "^" and "~" expanded, "\" alone the program folder
// and a relative result put under the program folder. Entries 16 and 17 come
// back as configured. Records n as the last entry asked for. Entries outside
// 0..33 give the program folder.
void GetPath(int n, PStr dst);
// The same from the configured table only; a result beginning with "\\" is
// also put under the program folder.
void GetPathConfigured(int n, PStr dst);
// As GetPathConfigured with a "~" dropped instead of expanded.
void GetPathNoUser(int n, PStr dst);
// Records a folder chosen at run time: prefixes of the configured entry are
// kept ("^", "~"), the override is set, and an unprefixed configured entry
// (other than entry 2) follows. Entries 16 and 17 are set in the configured
// table directly.
void SetPath(int n, std::string_view path);
// Expands a leading "^" or "~" of a path text as GetPath does and puts a path
// without a drive or root under the program folder; "" stays "".
void ExpandPathStr(std::string_view path, std::string& out);
// The path stored under a key of the ROOT section of voxt.cfg, expanded as
// GetPathConfigured; empty when the file cannot be opened or the key has no
// value.
void GetCfgPath(std::string_view key, PStr dst);
// The file-name part of a path (after the last "\", "/" or ":").
void ExtractFileNameStr(std::string_view path, PStr dst, int cap = 255);
// Equal after everything up to and including the first ":" is removed from each.
bool SamePathNoDrive(std::string_view a, std::string_view b);
// The override of entry 2 is set and differs from configured entry 2.
bool OverridePath2Differs();

// ---- Main ini file (opened for each call) -------------------------------------------
void IniReadStr(std::string_view section, std::string_view key, std::string& out);
// False when the value cannot be written.
bool IniWriteStr(std::string_view section, std::string_view key, std::string_view value);
bool IniEraseSection(std::string_view section);

// ---- The ROOT section of an ini-format configuration file ------------------------------
// Result codes of the readers: 0 ok, 1 key missing or empty, 2 value not
// usable; the output is empty, 0 or false unless the result is 0.
//
// A value is stripped (CfgStripValue) before use: leading blanks go; a value
// holding a double quote is the text between the first and the next double
// quote (a single double quote makes it unusable); otherwise everything from
// the first "!" on is a comment, and trailing blanks go. Nothing left is not
// usable. Numbers are read from the stripped value up to the first character
// that is not a digit, "+", "-", ".", "E" or "e". Booleans: true when an
// upper-case "T" comes before any upper-case "F", false when "F" comes first.
using TIniHandle = std::unique_ptr<plat::IniFile>;

bool CfgStripValue(std::string_view raw, std::string& out);
int IniOpen(std::string_view fileName, TIniHandle& ini);  // 0
int IniClose(TIniHandle& ini);                            // 0; frees it
int CfgReadRootStr(plat::IniFile& ini, std::string_view key, PStr dst, int cap);
int CfgReadRootInt(plat::IniFile& ini, std::string_view key, int16_t& v);
int CfgReadRootReal(plat::IniFile& ini, std::string_view key, float& v);
int CfgReadRootBool(plat::IniFile& ini, std::string_view key, bool& v);
// 0, or 1 when the value cannot be written.
int CfgWriteRootStr(plat::IniFile& ini, std::string_view key, std::string_view value);
int CfgWriteRootInt(plat::IniFile& ini, std::string_view key, int16_t v);
int CfgWriteRootReal(plat::IniFile& ini, std::string_view key, float v);  // RealToStr text
int CfgWriteRootBool(plat::IniFile& ini, std::string_view key, bool v);   // "TRUE" / "FALSE"

// ---- Station configuration accessors (voxt.cfg, opened for each call) ------------------
// One description of these accessors has them take a key number (1..136);
// the table that lists their arguments and every caller name the key
// instead, so they take the key's name and no number-to-name step exists.
// As the readers above, plus 3 when the file cannot be opened.
int GetCfgValue(std::string_view key, PStr dst, int cap = 255);
int GetCfgShort(std::string_view key, int16_t& v);
int GetCfgReal(std::string_view key, float& v);
int GetCfgBool(std::string_view key, bool& v);
// 0 ok, 1 when the file cannot be opened or written.
int PutCfgValue(std::string_view key, std::string_view text);  // cut at 255 characters
int PutCfgInt(std::string_view key, int16_t v);
int PutCfgReal(std::string_view key, float v);
int PutCfgBool(std::string_view key, bool v);
