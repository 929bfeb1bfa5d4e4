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

}  // namespace plat
