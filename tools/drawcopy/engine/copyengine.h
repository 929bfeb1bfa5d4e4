#pragma once
// The conversion run: a drawing or symbol file rebuilt record by record into
// a new file through drawdir, every record checked and repaired, every fault
// and every record left out logged. The target is written aside and renamed
// into place only when the run is complete, so a failed run leaves no
// half-written target. Fatal conditions unwind as FatalError; the engine
// never ends the process.

#include <cstdint>
#include <functional>
#include <string>

#include "tools/drawcopy/engine/copylog.h"
#include "tools/drawcopy/engine/repair.h"

namespace drawcopy {

// Option flags of a run.
enum RunFlag : uint8_t {
  kConfirmLayers = 1,     // -c: ask before each layer
  kNoSystemAttrs = 2,     // -s
  kNoSymbolAttrs = 4,     // -y
  kNoEntityAttrs = 8,     // -a
  kNoSettings = 16,       // -i: no settings blocks, window record or views
  kOnlyReferenced = 32,   // -u: only symbol definitions something references
  kStopOnBackLink = 64,   // -b: a broken back link stops its chain's walk
};

struct RunOptions {
  std::string source, target;
  Limits limits = Limits::Default();
  std::string onlyLayer;  // empty: every layer
  int level = 3;          // warning level 0..9
  std::string prototype;  // empty: the configured default drawing
  uint8_t flags = 0;
};

// What a run did, for the caller's closing line.
struct RunSummary {
  std::string logPath;
  bool logWritten = false;
  bool logElsewhere = false;  // not beside the source: its folder takes no files
  long long entitiesCopied = 0;
  long long recordsDropped = 0;  // records of the source not in the target
};

class CopyEngine {
 public:
  using ProgressFn = CopyLog::ProgressFn;
  // Asked with -c before each layer (the layer name, UTF-8); true copies it.
  using ConfirmFn = std::function<bool(const std::string&)>;

  CopyEngine(const MessageTable& table, ProgressFn progress, ConfirmFn confirm = nullptr);

  // One conversion. Throws FatalError; the target is then left as it was.
  RunSummary Run(const RunOptions& options);

 private:
  struct State;
  const MessageTable& table_;
  ProgressFn progress_;
  ConfirmFn confirm_;
};

// Where a run writes its log: the source path with everything from its last
// '.' replaced by ".err" (".err" appended when it has none).
std::string LogPathFor(const std::string& source);
// Where a run from source to target writes its log: beside the source when
// its folder takes new files; else the same name beside the target, else in
// the user's log folder (*elsewhere is then true).
std::string LogPathFor(const std::string& source, const std::string& target, bool* elsewhere);
// The target version its path asks for: the last character '3', '5' or '6'
// gives 110/300, 500 or 600; -1 for any other.
int TargetVersion(const std::string& target, bool symbolFile);

}  // namespace drawcopy
