#pragma once
// A file-system path and what is done with the file or folder it names: the
// one path type of the program.
//
// A Path holds a native path (UTF-8, "/" separated), as the file system
// wants it; FromText takes a platform text (ANSI, "\" or "/") through
// OsPath, so a name from a setting or a record finds its file whatever the
// case on disk. Joining, the parent, the name, stem and extension are pure
// text operations; the rest reach the file system and answer false on
// failure with the last error set (errors.h). Nothing here follows a
// symbolic link when it removes: a link is removed, never what it points to.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

class Path {
 public:
  Path() = default;
  // A native path as it stands.
  explicit Path(std::string native) : native_(std::move(native)) {}
  // A platform text (ANSI, "\" or "/") as the file system finds it (OsPath).
  static Path FromText(const std::string& text);
  // The current folder of the process.
  static Path CurrentFolder();

  const std::string& Native() const { return native_; }
  // As a platform text (ANSI, "/" separated; FromNativePath).
  std::string Text() const;
  bool Empty() const { return native_.empty(); }

  // The path with one more component (or a relative path) after it; an
  // absolute name replaces it.
  Path operator/(std::string_view name) const;
  // The folder holding it ("/" for a file in the root, "." for a bare name).
  Path Parent() const;
  // The last component ("" for "/"), without it its extension ("a.tar.gz":
  // stem "a.tar", extension ".gz"; a leading dot is no extension).
  std::string Name() const;
  std::string Stem() const;
  std::string Extension() const;
  // The extension replaced (ext with its dot, or "" for none).
  Path WithExtension(std::string_view ext) const;

  // Whether anything is there, a folder is there, a regular file is there
  // (symbolic links followed).
  bool Exists() const;
  bool IsFolder() const;
  bool IsFile() const;
  // The entries of a folder, sorted by name; empty when it cannot be read.
  std::vector<Path> List() const;

  // Makes the folder and its missing parents (true when it is there).
  bool MakeFolder(bool privateMode = false) const;
  // Removes a file, a link or an empty folder (true when it is gone).
  bool Remove() const;
  // Removes a folder with all it holds (or a file; true when it is gone).
  bool RemoveAll() const;
  // Renames it to `to`, replacing a file there (one step on one file system).
  bool RenameTo(const Path& to) const;
  // Enters the folder as the current folder of the process.
  bool MakeCurrent() const;

  // Reads the whole file.
  bool Read(std::string* data) const;
  // Writes the file whole: into a scratch file beside it, flushed, then
  // renamed over it, so a failed write keeps the earlier file
  // (WriteFileAtomicNative).
  bool WriteAtomic(std::string_view data) const;

  bool operator==(const Path& o) const { return native_ == o.native_; }

 private:
  std::string native_;
};

// A new folder that no one else has, "<in>/<prefix><6 characters>", that
// only the user may enter (MakeTempFolder); an empty Path on failure.
Path MakeScratchFolder(const Path& in, const std::string& prefix);

// A scratch folder marked as its run's own (MakeScratchFolder's), for work
// folders that a run killed before its end would leave: inside it the lock
// file kOwnerLockName, whose whole-file lock *lock holds (an open handle:
// the run's, and its children's after a fork) until it is closed; the
// system frees it when they end, killed too. The lock file takes its name
// already locked, so no other run ever sees it free while its owner lives.
// *lock is -1 and the Path empty on failure. A run killed in the moment
// between the folder's making and its mark leaves a folder without the
// mark, which no later run removes: it cannot be told from one not ours.
constexpr const char* kOwnerLockName = "vlastnik.lock";
Path MakeOwnedScratchFolder(const Path& in, const std::string& prefix, int* lock);
// Removes the folders "<in>/<prefix>..." whose owner has ended: real
// folders (no links) of this user holding the lock file kOwnerLockName that
// no one holds. A live run's folder, and anything without the lock file,
// stays. The count removed.
int RemoveDeadScratchFolders(const Path& in, const std::string& prefix);

}  // namespace plat
