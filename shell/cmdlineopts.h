// The drawing program's own command line: the switches answered without a
// window (help and version) and the drawing named on the command line, which
// the start opens instead of asking for one.
#pragma once

#include <string>
#include <vector>

// The export without a window: archdesk --export FORMAT --output OUT DRAWING.
struct TExportRequest {
  bool wanted = false;
  std::string format;               // as typed, in lower case
  std::string output;               // full native name (UTF-8)
  std::string input;                // full native name (UTF-8)
  std::string pens;                 // a pen table of the station; empty: the drawing's own
  std::vector<std::string> layers;  // layers to plot (UTF-8); empty: those that are on
  int dpi = 0;                      // png: dots per inch (0: the default)
};

// Exit codes of the export.
enum : int {
  kExportOk = 0,
  kExportUsage = 1,        // a wrong or missing switch
  kExportInput = 2,        // the drawing cannot be read or is damaged
  kExportOutput = 3,       // the output cannot be written
  kExportCannotCarry = 4,  // the format cannot carry the drawing (or a part of it)
};

struct TCommandLine {
  bool help = false;
  bool version = false;
  bool verbose = false;      // --verbose: the start-up steps and the libraries' bindings on the console
  TExportRequest exportReq;
  std::string drawing;            // full file name, platform code page; empty when none
  bool byContent = false;         // the drawing is known by its content, not by ".vx6"
  // What the start takes from the command line: the drawing's full name
  // first (as typed when it cannot be taken, so the start names it as
  // missing), then the name handed on to the start's macro, if any.
  std::vector<std::string> startArgs;
  std::vector<std::string> errors;  // Czech, UTF-8, one line each
};

// Reads the arguments (without the program name, UTF-8 as the shell gives
// them). `cwd` is the folder a relative drawing name is taken from (native,
// with or without a trailing "/"). A drawing must exist, end in ".vx6" or
// begin with a drawing's banner (a drawing known by its content), and be
// spelt in letters the drawing's code page has; anything else is an error.
// A second name goes on to the start as it stands; more are refused.
TCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& cwd);

// --verbose among the arguments: the start-up steps go to standard output
// and the design libraries' missing entries to the error output; without
// it the start says nothing on the console but its errors.
bool CommandLineVerbose(int argc, char** argv);

// The help text and the version line (UTF-8, Czech).
std::string CommandLineHelpText();
std::string CommandLineVersionText();

// Answers help, version and errors on the console: the exit code, or -1 when
// the program goes on (an unreadable drawing name only warns: the program
// starts with its start assistant).
int AnswerCommandLine(int argc, char** argv);

// The start's arguments (see `startArgs`), relative names taken from the
// current folder: called before the program changes to its own folder.
std::vector<std::string> CommandLineStartArgs(int argc, char** argv);
