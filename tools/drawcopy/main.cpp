// drawcopy: copies, converts and repairs a drawing or symbol file. Without
// arguments it opens its dialog; with them it runs from the command line,
// progress on standard output. A fatal condition is shown (a box, or
// standard error) and ends the program with exit code 1.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/drawcopy/engine/copyengine.h"
#include "tools/drawcopy/ui/copydialogs.h"

namespace {

void Usage(std::FILE* out) {
  std::fputs(
      "usage: drawcopy SOURCE TARGET [--level N] [--prototype DRAWING]\n"
      "       drawcopy            (the dialog)\n"
      "  Copies the drawing or symbol file SOURCE (.vx3, .vx5, .vx6, .sm*) into\n"
      "  the new file TARGET, checking and repairing every record. The target\n"
      "  version follows the last character of TARGET ('3', '5' or '6').\n"
      "  Faults go to the log SOURCE.err (without the source's extension).\n"
      "  --level N            warning level 0 to 9 (default 3)\n"
      "  --prototype DRAWING  the drawing a new drawing target starts from\n"
      "                       (default: the station's default drawing)\n"
      "  --help               this text\n"
      "  The options of the dialog's settings are not taken on the command line.\n"
      "  Not in this version: the working views and the checks of the settings\n"
      "  blocks.\n",
      out);
}

}  // namespace

int RunDialog(int argc, char** argv) {
  QApplication app(argc, argv);
  drawcopy::MessageTable table;
  std::string why;
  drawcopy::DialogHost host;
  if (!table.Load(drawcopy::MessageTable::DefaultPath(), &why)) {
    host.Notify(nullptr, QString::fromStdString(why), true);
    return 1;
  }
  drawcopy::CWdrwcopyDlg dlg(table, host);
  dlg.exec();
  return dlg.fatal() ? 1 : 0;
}

int main(int argc, char** argv) {
  if (argc == 1) return RunDialog(argc, argv);
  drawcopy::RunOptions opt;
  std::string files[2];
  int nfiles = 0;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if ((a == "--level" || a == "--prototype") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--prototype") {
        opt.prototype = v;
        continue;
      }
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 0 || n > 9) {
        std::fprintf(stderr, "drawcopy: the level must be a number from 0 to 9, not \"%s\"\n", v.c_str());
        return 2;
      }
      opt.level = static_cast<int>(n);
      continue;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "drawcopy: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
    if (nfiles == 2) {
      Usage(stderr);
      return 2;
    }
    files[nfiles++] = a;
  }
  if (nfiles != 2) {
    Usage(stderr);
    return 2;
  }
  opt.source = files[0];
  opt.target = files[1];

  drawcopy::MessageTable table;
  std::string why;
  if (!table.Load(drawcopy::MessageTable::DefaultPath(), &why)) {
    std::fprintf(stderr, "drawcopy: %s\n%s\n", why.c_str(), drawcopy::kTerminationNotice);
    return 1;
  }
  drawcopy::CopyEngine engine(table, [](const std::string& line) { std::printf("%s\n", line.c_str()); });
  try {
    drawcopy::RunSummary sum = engine.Run(opt);
    if (sum.recordsDropped > 0)
      std::printf("V cíli chybí záznamů zdroje: %lld (viz %s)\n", sum.recordsDropped,
                  sum.logPath.c_str());
    else if (sum.logWritten)
      std::printf("Chyby opraveny: viz %s\n", sum.logPath.c_str());
  } catch (const drawcopy::FatalError& e) {
    const char* text = drawcopy::FatalText(e.code());
    if (*text) std::fprintf(stderr, "%s\n", text);
    if (*e.what()) std::fprintf(stderr, "(%s)\n", e.what());
    std::fprintf(stderr, "%s\n", drawcopy::kTerminationNotice);
    return 1;
  }
  return 0;
}
