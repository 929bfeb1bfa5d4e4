#pragma once
// The error log of a copy run (a UTF-8 file beside the source, one line per
// fault), the progress lines, the chain check that guards every address read
// from the source, and the fatal condition that ends a run.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "libs/vxformat/lgladdr.h"
#include "tools/drawcopy/engine/messages.h"

namespace drawcopy {

// Message classes of log lines: they choose the head of a line.
enum LogClass {
  kClassGeneral = 1,
  kClassSettings = 2,
  kClassEntity = 3,
  kClassLayer = 4,
  kClassAttribute = 5,
  kClassSymbol = 6,
  kClassView = 7,
  kClassSymbolHeader = 8,
  kClassNote = 9,
};

// Where an element error is: 1 symbol definitions, 2 file-level and layer
// attributes, 3 entities of a layer or symbol file, 4 index check.
enum Context { kContextNone = 0, kContextSymbols = 1, kContextAttributes = 2, kContextEntities = 3, kContextIndices = 4 };

// Fatal codes and their texts; -1 is a fatal condition without a box of its own.
constexpr int kFatalNoLog = -1;
constexpr int kFatalOpen = 1002;
constexpr int kFatalVersion = 1003;
constexpr int kFatalPrototype = 1004;
constexpr int kFatalPrototypeCopy = 1005;
// The target could not be written whole (a full disk, a write error); the
// text of the error names the target and the cause.
constexpr int kFatalWrite = 1006;
// The source is damaged beyond a copy (a chain that loops back on itself);
// the text of the error names the chain.
constexpr int kFatalDamage = 1007;
// The target cannot be made: its folder is missing or closed to writing,
// its name is too long or names a folder; the text names the cause.
constexpr int kFatalTarget = 1008;
const char* FatalText(int code);
// Why a file could not be made or written, from the C run-time error number;
// target: the file is the run's target (else its log).
std::string FileErrorText(int err, bool target = true);
constexpr const char* kTerminationNotice = "Program bude ukončen!";

// A fatal condition: the run stops, the program shows it and exits with 1.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(int code, const std::string& what = {}) : std::runtime_error(what), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

class CopyLog {
 public:
  using ProgressFn = std::function<void(const std::string&)>;

  CopyLog(const MessageTable& table, ProgressFn progress) : table_(table), progress_(std::move(progress)) {}
  ~CopyLog() { Close(); }
  CopyLog(const CopyLog&) = delete;
  CopyLog& operator=(const CopyLog&) = delete;

  // A run starts with the log's path and its warning level; the file is made
  // by the first line (and replaces an older one).
  void Start(const std::string& logPath, int level);
  void Close();
  bool Opened() const { return file_ >= 0; }
  const std::string& Path() const { return path_; }
  int Level() const { return level_; }
  const MessageTable& Table() const { return table_; }

  // Whether the run's warning level admits message n.
  bool Admits(int n) const { return table_.Level(n) <= level_; }

  // One log line of a class, with its head; throws FatalError(-1) when the
  // log cannot be made (after a progress line naming it).
  void LogMessage(const std::string& text, int cls);
  // Message n with its placeholders filled in, when the level admits it.
  void Message(int n, int cls, const std::vector<FormatArg>& args = {});
  void LogLine(const std::string& line) const {
    if (progress_) progress_(line);
  }

  // Current place in log lines. Names are UTF-8 (the caller converts the
  // drawing's code page).
  int context = kContextNone;
  std::string layerName, symbolName, attributeName, viewName;

 private:
  const MessageTable& table_;
  ProgressFn progress_;
  std::string path_;
  int level_ = 3;
  int file_ = -1;  // a platform file handle, -1 while none is open
  bool failed_ = false;
};

// Pads a UTF-8 text with blanks to width characters (not bytes).
std::string PadRight(const std::string& text, size_t width);

// Guards an address of the source before it is followed: the address must
// lie inside the source (sourceSize bytes) on a 4-byte boundary below 8192,
// and its chunk chain must end nil within 32 chunks. True when broken; the
// fault is logged with the caller's message and label.
bool CheckChain(CopyLog& log, const char* label, TLglAddr addr, int32_t file, int64_t sourceSize, int message,
                int cls);
// The address part of the check alone.
bool AddressInside(TLglAddr addr, int64_t sourceSize);

}  // namespace drawcopy
