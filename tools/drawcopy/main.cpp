// drawcopy: copies, converts and repairs a drawing or symbol file. Without
// arguments it opens its dialog; with them it runs from the command line,
// progress on standard output. A fatal condition is shown (a box, or
// standard error) and ends the program with exit code 1.
#include <QApplication>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>


#include "platform/qtui/translations.h"
#include "platform/sys/endsignals.h"
#include "platform/sys/process.h"
#include "tools/drawcopy/engine/cmdline.h"
#include "tools/drawcopy/engine/copyengine.h"
#include "tools/drawcopy/ui/copydialogs.h"

int RunDialog(int argc, char** argv) {
  QApplication app(argc, argv);
  QtTranslationsInstall();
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
  // A write past the file size limit (ulimit -f) fails as on a full disk:
  // the run ends with its own message and leaves no aside file, instead of
  // being killed by SIGXFSZ with the half-written aside left behind.
  plat::IgnoreFileSizeLimit();
  if (argc == 1) return RunDialog(argc, argv);
  const drawcopy::CommandLine cmd = drawcopy::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (cmd.action) {
    case drawcopy::CommandLine::Action::Dialog: return RunDialog(argc, argv);
    case drawcopy::CommandLine::Action::Help: std::fputs(drawcopy::UsageText(), stdout); return 0;
    case drawcopy::CommandLine::Action::Error:
      std::fprintf(stderr, "drawcopy: %s\n", cmd.error.c_str());
      std::fputs(drawcopy::UsageText(), stderr);
      return drawcopy::kExitUsage;
    case drawcopy::CommandLine::Action::Run: break;
  }
  const drawcopy::RunOptions& opt = cmd.options;

  drawcopy::MessageTable table;
  std::string why;
  if (!table.Load(drawcopy::MessageTable::DefaultPath(), &why)) {
    std::fprintf(stderr, "drawcopy: %s\n%s\n", why.c_str(), drawcopy::kTerminationNotice);
    return 1;
  }
  // -c asks on the console as the box asks (the layer's name, " : " and
  // "Kopírovat fólii? "): A or a (ano) copies the layer, and so do J, j,
  // Y and y, the answers of older copies; anything else, or the end of the
  // input, passes it over.
  auto confirm = [](const std::string& layer) {
    std::printf("%s", drawcopy::LayerQuestion(layer).c_str());
    std::fflush(stdout);
    char answer[64];
    const bool typed = plat::StandardInputIsTerminal();
    if (!std::fgets(answer, sizeof answer, stdin)) answer[0] = 0;
    if (!typed) std::printf("\n");  // a typed answer ends the line itself
    const char c = answer[0];
    return c == 'A' || c == 'a' || c == 'J' || c == 'j' || c == 'Y' || c == 'y';
  };
  // Each progress line reaches the output at once: the reason of a fatal end
  // (standard error) then follows the line it ended after, also when both
  // go to one file.
  drawcopy::CopyEngine engine(
      table,
      [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
      },
      confirm);
  try {
    drawcopy::RunSummary sum = engine.Run(opt);
    if (sum.recordsDropped > 0)
      std::printf("V cíli chybí záznamů zdroje: %lld (viz %s)\n", sum.recordsDropped,
                  sum.logPath.c_str());
    else if (sum.logWritten)
      std::printf("Chyby opraveny: viz %s\n", sum.logPath.c_str());
    // The log is looked for beside the source; one written elsewhere is named.
    if (sum.logWritten && sum.logElsewhere)
      std::printf("Složka zdroje je jen pro čtení: protokol chyb je zapsán do %s\n", sum.logPath.c_str());
  } catch (const drawcopy::FatalError& e) {
    std::fflush(stdout);
    const char* text = drawcopy::FatalText(e.code());
    if (*text) std::fprintf(stderr, "%s\n", text);
    if (*e.what()) std::fprintf(stderr, "(%s)\n", e.what());
    std::fprintf(stderr, "%s\n", drawcopy::kTerminationNotice);
    return 1;
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "drawcopy: %s\n%s\n", e.what(), drawcopy::kTerminationNotice);
    return 1;
  }
  return 0;
}
