#pragma once
// Station configuration access of the companion programs (configuration and
// project manager): the installation lookup through "regpath.cfg" and the
// registry, single keys of the station file "voxt.cfg", path keys resolved
// with the network ("^") and project ("~") prefixes, the file as a list of
// lines that is rewritten with changed values while comments and the lines
// it does not interpret keep their order, and the path entries the folder
// page edits.
//
// Texts are bytes as the file holds them: the OEM code page, except the
// folders, which are file names and so platform texts (ANSI), as the drawing
// program reads them. Folder names use "\" as the file does, and the
// platform layer turns them into "/" where a file is opened. As for the drawing program, a value is absolute when it
// begins with "/" or "\\\\", or has ":" as its second character; "\" alone
// is the installation folder, and any other value lies below it.

#include <cstdint>
#include <string>
#include <vector>

namespace cfgaccess {

// ---- Small text helpers ---------------------------------------------------------
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
std::string RemoveQuotes(const std::string& text);
std::string IncludeBackslash(const std::string& text);  // "\" appended unless empty or already there
std::string UpperCaseStr(const std::string& text);
bool IsAbsoluteFolder(const std::string& text);
// A folder text as it is reached: "\" alone the installation folder, a
// relative one below it.
std::string UnderInstallFolder(const std::string& text);
// The drive-letter form of an absolute value: ":" as its second character.
bool HasDriveLetter(const std::string& text);
// True when the text may serve as a DOS file name (8.3 letters, digits, "-_.$").
bool IsDosFileName(const std::string& text);

// ---- One line of the file and one path entry ----------------------------------------
struct TCfgLine {
  std::string name;   // at most 50; a comment keeps its whole line (120) here
  std::string value;  // at most 255; empty for comments
};

struct TPathEntry {
  std::string name;        // the key after "Path", at most 80
  std::string caption;     // at most 60; the name until the description file gives one
  std::string value;       // without prefixes and quotes, at most 80
  std::string savedValue;  // as read, to undo an edit
  bool netRelative = false;
  bool projectRelative = false;
};

// ---- Global state of the program run ------------------------------------------------------
struct TCfgState {
  std::string installFolder;  // ends with "\" when set
  std::string stationName;    // at most 8
  int lookupCode = 0;         // 0..6, see LoadInstallationInfo
  std::string networkFolder;  // PATHNET + "\" while DoNet is TRUE
  std::string projectFolder;  // PATHPROJECT + CURRENTPROJECT + "\" while DoProject is TRUE
  std::string currentProject;
  std::string networkSwitch;  // DoNet as read, 10 characters
  std::string projectSwitch;  // DoProject as read, 10 characters
  std::vector<TCfgLine> lines;
  std::vector<TPathEntry> paths;
  std::string registryKey;  // the installation's key below HKEY_LOCAL_MACHINE, once found
};
TCfgState& Cfg();
// Clears everything (tests).
void CfgReset();
// The station file: installation folder + "VOXT.CFG"; the backup "VOXTSAVE.CFG".
std::string StationFile();
std::string StationBackupFile();

// ---- Keys read from the file ------------------------------------------------------------------
enum : int { kKeyFound = 0, kKeyNoInstall = 1, kKeyNoFile = 2, kKeyMissing = 3 };
// Reads one key of a file in the station file's form (first match wins).
int ReadKeyOfFile(const std::string& file, const std::string& key, std::string& value);
int ReadCfgKey(const std::string& key, std::string& value);
std::string GetCfgPathKey(const std::string& name);
std::string ResolvePathKey(const std::string& name, const std::string& netSwitch,
                           const std::string& prjSwitch);
void LoadFolderSwitches();

// ---- The line list --------------------------------------------------------------------------------------
int CfgListLoad(const std::string& file);
// The matching line (ignoring case), else the last one (nullptr on an empty list).
TCfgLine* CfgListFind(const std::string& key, bool* found);
int CfgListSet(const std::string& key, const std::string& value);  // 0 replaced, 3 appended
// Rewrites the file from the list through a file written aside and renamed
// over it, so a failed write leaves the old file whole: 0, or 2.
int CfgListSave(const std::string& file);

// ---- Path entries -----------------------------------------------------------------------------------------
TPathEntry* FindPathEntry(const std::string& name);
std::string PathEntryFolder(const TPathEntry& e);
std::string GetPathByName(const std::string& name);
void SetPathCaption(const std::string& name, const std::string& caption);
std::string RelativizePathValue(const TPathEntry& e, const std::string& text);
std::string PathEntryDisplayPath(const TPathEntry& e);
// Parses a "Path..." line of the file into an entry (as the settings reader does).
bool ParsePathLine(const std::string& line, TPathEntry& e);
// Puts every path entry back into the line list (and DoNet := TRUE when one
// is network-relative; the caller sets it to FALSE first).
void WritePathEntries();

// ---- Installation lookup ------------------------------------------------------------------------------------
// "regpath.cfg" in the given folder (the running program's when empty).
void LoadInstallationInfo(const std::string& programFolder = {});
// The text of a lookup code (empty for 0).
std::string RegPathErrorText(int code);
// False for code 0; otherwise beeps, shows the error and returns true.
bool ReportRegPathError();
// The drawing program runs: its single-instance guard is held, or a drawing
// of the drawing folder is held open (its in-use marker or locked file).
// guardFolder overrides the runtime folder of the guard (tests).
bool IsDrawingProgramRunning(const std::string& guardFolder = {});
std::string HelpFileName();
// Sets the station name in the installation's registry key ("STATION").
bool WriteStationName(const std::string& name);

}  // namespace cfgaccess
