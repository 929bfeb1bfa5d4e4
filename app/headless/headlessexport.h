#pragma once
// Work on a drawing without a window or a display: the command line's
// export (archdesk --export FORMAT --output OUT DRAWING) and the file
// manager's thumbnailer. The kernel starts from the station as the program
// does, the drawing opens read-only, and the print and plot layer or the
// exchange writers make the output; no toolkit window is made. The output
// is whole or not written: a failure, or SIGTERM, SIGHUP or SIGINT during
// the run, leaves an existing output as it was and no scratch file (an
// ending signal ends the program by that signal once that is done).

#include <string>
#include <vector>

struct TExportRequest;

// True when the arguments (without the program name) ask for the export.
bool IsExportCommandLine(int argc, char** argv);
// The export of the command line: the exit code of cmdlineopts.h
// (kExportOk ... kExportCannotCarry); Czech messages on the error output.
int HeadlessExportMain(int argc, char** argv);

// The thumbnailer: archdesk-thumbnailer -s SIZE INPUT OUTPUT.png, the plan
// of the drawing fitted into SIZE x SIZE pixels. Exit codes as the export.
int ThumbnailerMain(int argc, char** argv);

// The formats the export knows, as --help lists them.
std::vector<std::string> ExportFormatNames();
