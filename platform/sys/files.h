#pragma once
// Files through handles and by name, with the semantics of the system file
// functions the program was written against.
//
// Names: every name taken here is a platform text in the ANSI code page
// (platform/text/codepage.h) and may use "\" or "/" as separator; it is
// converted to the file system's UTF-8 with "/" and looked up without regard
// to case (see paths.h, OsPath). Names handed back are ANSI texts again.
//
// Results: functions returning bool (or a handle) set the last error
// (errors.h) when they fail.
//
// Sharing: an open handle holds advisory byte-range locks that stand for its
// access and for the access it denies to others (share mode), so two opens
// that the share modes forbid conflict, within this process and between
// processes of this program (ERROR_SHARING_VIOLATION). Other programs are
// not held off.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace plat {

// A file handle: a POSIX descriptor; kInvalidHandle when closed or missing.
using FileHandle = int;
constexpr FileHandle kInvalidHandle = -1;

// Access and share bits.
enum : uint32_t {
  kAccessNone = 0,  // query only (size, times, attributes)
  kAccessRead = 1,
  kAccessWrite = 2,
  kAccessReadWrite = 3,
};
enum : uint32_t {
  kShareNone = 0,
  kShareRead = 1,
  kShareWrite = 2,
  kShareReadWrite = 3,
  kShareDelete = 4,  // accepted and ignored: renames and deletes are never held off
};

enum class Disposition {
  CreateNew,         // fails with ERROR_FILE_EXISTS when the file exists
  CreateAlways,      // creates or truncates
  OpenExisting,      // fails with ERROR_FILE_NOT_FOUND when it does not exist
  OpenAlways,        // opens, or creates when missing
  TruncateExisting,  // opens an existing file and truncates it (needs write access)
};

// Opens or creates a file. kInvalidHandle on failure.
FileHandle CreateFile(const std::string& name, uint32_t access, uint32_t share, Disposition disp);
bool CloseHandle(FileHandle h);

// Reads up to n bytes; *done is the count read (0 at the end of the file).
bool ReadFile(FileHandle h, void* buf, uint32_t n, uint32_t* done);
// Writes n bytes; *done is the count written (a short write fails with ERROR_DISK_FULL).
bool WriteFile(FileHandle h, const void* buf, uint32_t n, uint32_t* done);

// Positioned transfers: at byte pos of the file, leaving the file pointer
// where it is (so that two users of one handle do not move each other's).
// ReadFileAt reads up to n bytes; *done is the count read, short only at the
// end of the file. WriteFileAt writes all n bytes (a short write fails with
// ERROR_DISK_FULL) and extends the file when pos lies beyond its end.
bool ReadFileAt(FileHandle h, int64_t pos, void* buf, uint32_t n, uint32_t* done);
bool WriteFileAt(FileHandle h, int64_t pos, const void* buf, uint32_t n);
// Reads consecutive bytes at pos into several buffers in turn, in one
// transfer where the system allows; *done as for ReadFileAt.
struct IoPiece {
  void* buf;
  uint32_t size;
};
bool ReadFileAtV(FileHandle h, int64_t pos, const IoPiece* pieces, int count, uint32_t* done);

enum class SeekFrom { Begin, Current, End };
// Moves the file pointer; the new position, or -1.
int64_t SetFilePointer(FileHandle h, int64_t distance, SeekFrom from);
// Size in bytes, or -1.
int64_t GetFileSize(FileHandle h);
// Cuts or extends the file at the current position.
bool SetEndOfFile(FileHandle h);
// Cuts or extends the file to size bytes; the file pointer stays where it is.
bool SetFileSize(FileHandle h, int64_t size);
bool FlushFileBuffers(FileHandle h);

// A whole-file lock, apart from the share modes: one open handle at a time
// holds it, in this process or another (two handles of one process conflict
// too). It goes with UnlockFile or with the handle's close, also when the
// process dies. False at once (no waiting) with ERROR_LOCK_VIOLATION when
// another handle holds it.
bool LockFileExclusive(FileHandle h);
bool UnlockFile(FileHandle h);
// True when a process of this program holds the file: a handle has it open
// through CreateFile, or one holds its whole-file lock.
// A scratch file that no one holds was left by a process that ended before
// it was done with it. False when the file cannot be opened.
bool FileHeldOpen(const std::string& name);

// Opens a device (printer port, serial line, /dev/null) for writing: no
// share locks, no truncation, and a terminal never becomes the process's
// controlling terminal. kInvalidHandle on failure.
FileHandle OpenDeviceForWriting(const std::string& name);

// A C stream on a file, for code that reads or writes through <cstdio>
// (formatted output, line reads, readers that take a FILE*): the name is a
// platform text found as CreateFile finds it (OsPath); mode is fopen's ("rb",
// "wb", "r+b", "ab", ...). The stream is not inherited by started programs
// and holds no share locks. Close it with std::fclose. nullptr on failure,
// with the last error set (ERROR_ACCESS_DENIED for a folder, as CreateFile).
std::FILE* OpenFileStream(const std::string& name, const char* mode);
// The same on a file-system path (UTF-8, "/", taken as written), for callers
// that name files as the file system does.
std::FILE* OpenFileStreamNative(const std::string& native, const char* mode);

// Creates a new file beside target that is to replace it: a hidden name of
// its own in target's folder, taken exclusively, permission bits 0666 less
// the umask. Write it, flush it and move it over target with
// MoveFile(tempName, target, true); delete it when giving up. *tempName gets
// its name (ANSI). It holds its whole-file lock (LockFileExclusive) until it
// is closed, and scratch files of target that writers killed before they were
// done left are swept first. kInvalidHandle on failure.
FileHandle CreateReplacementFile(const std::string& target, std::string* tempName);
// The names CreateReplacementFile and CopyFile write a target under, as a
// pattern of the directory search (FindFirst), in target's folder.
std::string ReplacementFilePattern(const std::string& target);

// File times: nanoseconds since 1970-01-01 UTC. Creation is the birth time
// where the file system keeps one, else the change time; it cannot be set.
struct FileTimes {
  int64_t creation = 0;
  int64_t lastAccess = 0;
  int64_t lastWrite = 0;
};
bool GetFileTime(FileHandle h, FileTimes* times);
// Sets last access and last write (a 0 field is left as it is).
bool SetFileTime(FileHandle h, const FileTimes& times);

// What the system tells of an open file.
struct FileInformation {
  uint32_t attributes = 0;     // kAttr* bits
  FileTimes times;
  uint32_t volumeSerial = 0;   // the file system's device number folded to 32 bits
  uint64_t size = 0;
  uint64_t fileIndex = 0;      // inode number
  uint32_t links = 0;
};
bool GetFileInformationByHandle(FileHandle h, FileInformation* info);

// Attributes, with the bit values of the system the program was written for
// (and of its directory search). Read-only is "no write permission bit";
// hidden is a name beginning with "."; archive is set on every regular file.
enum : uint32_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeId = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrNormal = 0x80,
  kAttrAnyFile = 0x3F,
};
constexpr uint32_t kInvalidFileAttributes = 0xFFFFFFFFu;

uint32_t GetFileAttributes(const std::string& name);  // kInvalidFileAttributes when missing
// Only read-only can be changed (clears or restores the owner's write bit);
// the other bits are accepted and ignored.
bool SetFileAttributes(const std::string& name, uint32_t attributes);

bool FileExists(const std::string& name);       // an existing non-directory
bool DirectoryExists(const std::string& name);
int64_t FileSizeByName(const std::string& name);  // -1 when it cannot be read
bool GetFileTimesByName(const std::string& name, FileTimes* times);

bool DeleteFile(const std::string& name);  // files only; ERROR_ACCESS_DENIED for a directory
bool CreateDirectory(const std::string& name);  // ERROR_ALREADY_EXISTS when it exists
bool RemoveDirectory(const std::string& name);  // an empty directory only
bool SetCurrentDirectory(const std::string& name);
std::string GetCurrentDirectory();  // ANSI, "/" separated, no trailing "/"

// Copying. The target is written as a new file beside the target, synced and
// renamed over it at the end (its folder synced after), so a failed or
// cancelled copy leaves no partial target and an existing target untouched. File times and permission bits are
// copied. The new file holds the whole-file lock while it is written (FileHeldOpen). Fails with ERROR_FILE_EXISTS when failIfExists and the target exists.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);

// Progress of a copy: bytes copied so far and the total; return true to stop.
using CopyProgress = std::function<bool(uint64_t copied, uint64_t total)>;
// As CopyFile, calling progress after every block (when given) and stopping
// when it answers true or when *cancel (when given) becomes true: the copy
// then fails with ERROR_REQUEST_ABORTED and the partial target is removed.
bool CopyFileEx(const std::string& from, const std::string& to, bool failIfExists,
                const CopyProgress& progress, const bool* cancel = nullptr);

// Moves or renames a file or directory. Fails with ERROR_ALREADY_EXISTS when
// the target exists, unless replaceExisting. Across file systems a file is
// copied and its source deleted. The folders of both names are synced
// (SyncFolder), so a completed move survives a power loss.
bool MoveFile(const std::string& from, const std::string& to, bool replaceExisting = false);

// Makes the entries of a folder durable: after a file was created, renamed
// or deleted in it, a sync of the folder keeps its names as they are across
// a power loss (a rename without it can come back undone). SyncFolder takes
// the folder; SyncFolderOf the folder holding a file. File systems that
// cannot sync a folder count as synced.
bool SyncFolder(const std::string& folder);
bool SyncFolderOf(const std::string& file);

// Gives an existing file a second name in the same file system (a hard
// link); writes through either name reach the same file, a rename over one
// leaves the other as it was. Fails with ERROR_ALREADY_EXISTS when `link`
// exists, ERROR_NOT_SAME_DEVICE across file systems and ERROR_NOT_SUPPORTED
// where the file system has no links. The folder of the new name is synced.
bool CreateHardLink(const std::string& link, const std::string& existing);

// The absolute form of a name: ANSI, "/" separated, "." and ".." folded,
// symbolic links kept. The name need not exist. Empty on failure.
std::string GetFullPathName(const std::string& name);
// The absolute form of an existing file or folder with every symbolic link
// resolved, so that two names of one file give one text (ANSI, "/"
// separated). Empty, with the last error set, when it does not exist.
std::string GetFinalPathName(const std::string& name);

// Temporary files.
// The temporary-files folder: $TMPDIR when it names a folder, else /tmp; ANSI,
// ending in "/".
std::string GetTempPath();
// Makes a unique file name "<dir>/<prefix up to 3 chars><hex>.TMP" and creates
// the empty file exclusively, so that no one else can take the name. With a
// non-zero unique the name is formed from it and the file is not created.
// Returns the number used, 0 on failure.
uint32_t GetTempFileName(const std::string& dir, const std::string& prefix, uint32_t unique,
                         std::string* name);
// Makes a new folder "<dir>/<prefix><6 characters>" that no one else has
// and only the user may enter (the name is taken exclusively). Its name,
// ending in "/"; empty on failure, with the last error set.
std::string MakeTempFolder(const std::string& dir, const std::string& prefix);
// The program's own folder in the temporary-files folder, for scratch files
// with fixed names: made with MakeTempFolder on first use (again when
// GetTempPath changes), removed with what it holds when the program ends.
// Ending in "/"; empty when it cannot be made.
std::string OwnTempFolder();

// Free space of the file system holding path (an existing folder or file, or
// a name in one). Any pointer may be null.
bool GetDiskFreeSpace(const std::string& path, uint64_t* freeBytesForUser, uint64_t* totalBytes,
                      uint64_t* freeBytesTotal);

// Kind of storage holding a path, with the numbers of the system the program
// was written for.
enum : uint32_t {
  kDriveUnknown = 0,
  kDriveNoRootDir = 1,  // the path does not exist
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};
uint32_t GetDriveType(const std::string& path);

// Directory search over a wildcard pattern ("dir/*.vx6", "*.*", "a?c.txt"),
// matched without regard to case; "*.*" matches every name. The attribute
// mask works as the program expects of its directory search: plain files
// (read-only and archive included) are always found; directories, hidden and
// system entries only when their bit is in the mask. "." and ".." are found
// for "*" and "*.*" when directories are asked for.
struct SearchRec {
  std::string name;      // ANSI, without the folder
  uint32_t attributes = 0;
  uint64_t size = 0;
  int64_t lastWrite = 0;  // ns since 1970 UTC
  struct State;
  std::shared_ptr<State> state;  // the running search; empty when none
};
// 0 with the first entry in rec, else ERROR_FILE_NOT_FOUND (nothing matches),
// ERROR_PATH_NOT_FOUND (no such folder) or another code; also the last error.
uint32_t FindFirst(const std::string& pattern, uint32_t attrMask, SearchRec* rec);
// 0 with the next entry, else ERROR_NO_MORE_FILES.
uint32_t FindNext(SearchRec* rec);
void FindClose(SearchRec* rec);

// True when a name matches a wildcard pattern in the directory search's sense.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace plat
