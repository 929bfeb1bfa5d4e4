#pragma once
// The copy tool's command line: the files, the long options and the short
// options of the settings dialog (-c -s -y -a -i -u -b, -m -r -l -w -d).

#include <string>
#include <vector>

#include "tools/drawcopy/engine/copyengine.h"

namespace drawcopy {

struct CommandLine {
  enum class Action { Dialog, Help, Run, Error };
  Action action = Action::Dialog;
  RunOptions options;
  std::string error;  // what was wrong, for Action::Error (UTF-8)
};

// args without the program name. No arguments open the dialog; a wrong
// option, a bad value or a wrong number of files is Action::Error.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The help text.
const char* UsageText();

// Exit code of a command line the program refuses.
constexpr int kExitUsage = 2;

}  // namespace drawcopy
