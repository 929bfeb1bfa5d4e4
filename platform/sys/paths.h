#pragma once
// Path texts and the user's folders.
//
// Paths stored in settings and records are written with "\" and in the ANSI
// code page; the file system wants "/" and UTF-8. Files named by a setting or
// a record are found even when their case differs on disk (".VX6" finds
// ".vx6"), for every component of the path.

#include <string>

namespace plat {

// "\" turned into "/" (nothing else changes).
std::string SlashPath(const std::string& path);

// A platform text (ANSI, "\" or "/") as a file-system path (UTF-8, "/").
std::string NativePath(const std::string& path);
// The reverse: a file-system path as an ANSI text with "/" (unmappable
// characters become "?").
std::string FromNativePath(const std::string& native);

// Resolves a file-system path component by component: each component that
// does not exist as written is replaced by the one entry of its folder that
// matches it without regard to case (the first in name order when several
// do). From the first component that matches nothing on, the rest stays as
// written, so a name for a new file keeps its own case.
std::string ResolveNoCase(const std::string& native);

// NativePath followed by ResolveNoCase: what every file function opens.
std::string OsPath(const std::string& path);

// Finds an existing file or folder named without regard to case; true with
// its name as it is on disk (ANSI, "/" separated) in *found.
bool FindFileNoCase(const std::string& path, std::string* found);

// The name a symbolic link leads to in the end (ANSI, "/" separated): each
// link read in turn (a relative target from the link's own folder), up to
// kLinkStepsMax links, whether or not a file has the last name now; the
// folders on its way resolved. Empty when `path` is no link, or its chain
// loops or is longer. A file opened through a link is claimed, locked and
// saved under this name, so the link stays a link.
constexpr int kLinkStepsMax = 40;
std::string LinkTarget(const std::string& path);

// The folder of the running program (ANSI, ending in "/").
std::string ProgramFolder();

// The user's home folder (ANSI, no trailing "/").
std::string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config (no trailing "/"; not created).
std::string ConfigHome();
// $XDG_RUNTIME_DIR, else a private folder /tmp/archdesk-<uid> (created with
// mode 0700 and checked to be the user's own). Empty when neither is usable.
std::string RuntimeDir();
// The program's per-user data folder: $XDG_DATA_HOME/archdesk, else
// ~/.local/share/archdesk; created when missing. Empty when it cannot be made.
std::string UserDataFolder();
// The per-user log folder: $XDG_STATE_HOME/archdesk/log, else
// ~/.local/state/archdesk/log; created when missing. Empty when it cannot be made.
std::string UserLogFolder();

// Creates a folder and its missing parents (mode 0700 when privateMode, else 0777 less umask).
bool MakeFolders(const std::string& native, bool privateMode = false);
// Whether this user may make files in a folder (a native path).
bool FolderWritable(const std::string& native);

// ---- The station: where the program's own files live ------------------------------
// Built or unpacked into a folder of its own that the user may write, the
// program keeps every file of its station in its own folder, as always.
// Installed (the shipped data in "../share/archdesk" beside "bin/") or in a
// folder the user cannot write, the shipped files stay read-only and each
// user works in a station of their own under the XDG folders: settings and
// pen tables in $XDG_CONFIG_HOME/archdesk, drawings in the "Výkresy" folder
// of the user's documents (~/Výkresy unless ~/.config/user-dirs.dirs names
// another documents folder), swap and temporary files in
// $XDG_RUNTIME_DIR/archdesk or the private temporary folder. Every folder
// here is a file-system path (UTF-8) ending in "/".
struct StationLayout {
  bool perUser = false;
  std::string program;    // the running program's folder (bin/)
  std::string libraries;  // the libraries the program loads by name
  std::string shipped;    // the shipped data: read-only when perUser
  std::string station;    // the station file, settings, pen tables, journals
  std::string drawings;   // the drawing folder
  std::string scratch;    // swap and temporary files
};

// What the layout is made of, gathered from the system by Station() and set
// by hand in tests.
struct StationInputs {
  std::string programFolder;          // ends in "/"
  bool programFolderWritable = true;
  bool shippedBeside = false;         // programFolder + "../share/archdesk/" holds the data
  bool librariesBeside = false;       // programFolder + "../lib/archdesk/" holds the libraries
  std::string home;                   // the user's home folder
  std::string xdgConfigHome;          // "" when unset or not absolute
  std::string xdgRuntimeDir;          // "" when unset or no folder
  std::string userDirs;               // text of user-dirs.dirs, "" when none
  std::string privateTemp;            // the private temporary folder (RuntimeDir's fallback)
};
StationLayout MapStation(const StationInputs& in);

// The layout of this process (gathered once).
const StationLayout& Station();
// The shipped data (ANSI, ending in "/"): the program's folder when built,
// "../share/archdesk/" beside it when installed.
std::string ShippedFolder();
// The folder of the station the companion programs work in when nothing
// names one (ANSI, ending in "/"): the program's folder, or the user's own
// station when it is per-user.
std::string DefaultStationFolder();
// The folder of the libraries loaded by name (ANSI, ending in "/"): the
// program's folder when built, "../lib/archdesk/" beside it when installed.
std::string LibraryFolder();
// The shipped data that belongs with a library in moduleFolder (ANSI):
// the shipped folder when the library is in the installed library folder,
// else the library's own folder.
std::string ShippedFolderFor(const std::string& moduleFolder);
// Replaces the process's layout (the program's own start and tests).
void SetStation(const StationLayout& layout);

// The documents folder user-dirs.dirs names (XDG_DOCUMENTS_DIR, "$HOME/..."
// or absolute, without a trailing "/"); "" when the text names none.
std::string DocumentsFolderOf(const std::string& userDirs, const std::string& home);

// Where a path the station names relative to its own folder (ANSI, "\" or "/",
// as the station file writes them) lives: the station folder itself for the
// program's own station; for a per-user station the drawing folder "dwg" is
// the user's drawing folder, "tmp" the scratch folder, and any other folder
// the user's own copy when there is one, else the shipped one when it ships,
// else the user's (made on first write). stationFolder is the kernel's home
// (ANSI, ending in a separator). The result is ANSI with "/".
std::string StationPath(const std::string& stationFolder, const std::string& relative);

// Makes the per-user station at first start: its folders, and the shipped
// settings (the files at the top of the shipped folder, the folders users
// write into) copied into it, never over a file the user has. The copied
// station file names the program's folder as PATHBIN. False with the folder
// that could not be made (file-system path) in *failed. Nothing to do (true)
// for the program's own station.
bool PrepareStation(const StationLayout& layout, std::string* failed);

}  // namespace plat
