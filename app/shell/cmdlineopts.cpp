// The drawing program's command line: help and version answered on the
// console before any window is made, and the drawing a file manager or a
// user names, opened at the start in place of the start assistant's choice.
#include "app/shell/cmdlineopts.h"

#include <cstdio>

#include "app/shell/startup.h"
#include "app/shell/stationcfg.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

// Only the last four bytes count, with ASCII letters raised by hand, so "plan.vx6" and "plan.Vx6"
// both match whatever the locale. A string of four bytes or fewer fails, so a bare ".vx6" is no
// drawing.
bool EndsWithDrawingExt(const std::string& utf8) {
  if (utf8.size() <= 4) return false;
  std::string ext = utf8.substr(utf8.size() - 4);
  for (char& c : ext) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return ext == ".VX6";
}

std::string Quoted(const std::string& s) { return "\u201E" + s + "\u201C"; }

}  // namespace

// Never stops at a bad argument: problems gather in errors while the rest is still read, and the
// caller decides what ends the program. drawing is set only when the first name passes every check
// below.
TCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& cwd) {
  TCommandLine out;
  bool optionsEnd = false;
  for (const std::string& a : args) {
    if (!optionsEnd && (a == "-h" || a == "--help" || a == "-?")) {
      out.help = true;
      continue;
    }
    if (!optionsEnd && (a == "-V" || a == "--version")) {
      out.version = true;
      continue;
    }
    // The automation's switches are read by the automation itself.
    if (!optionsEnd && (a == "--automation" || a == "/regserver" || a == "/unregserver")) continue;
    // After "--" each argument counts as a name, so a drawing called "-a.vx6" can still be given.
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
      continue;
    }
    // The size test lets a lone "-" through as a name.
    if (!optionsEnd && a.size() > 1 && a[0] == '-') {
      // AnswerCommandLine recognises this message by its opening words; change them in both
      // places, or an unknown option no longer ends with code 2.
      out.errors.push_back("neznámá volba " + Quoted(a) + " (archdesk --help vypíše volby)");
      continue;
    }
    if (out.startArgs.size() == 1) {
      // The second name is the start's own (the macro run on the drawing).
      out.startArgs.push_back(plat::FromNativePath(a));
      continue;
    }
    if (out.startArgs.size() >= 2) {
      out.errors.push_back("nadbytečný parametr " + Quoted(a) + " zůstává nepoužit");
      continue;
    }
    // The name is kept before it is checked, so a refused drawing still holds the first place and
    // a later name cannot move up into it.
    out.startArgs.push_back(plat::FromNativePath(a));
    std::string full = a;
    if (full.empty() || full[0] != '/') {
      // With cwd "/work", "a.vx6" becomes "/work/a.vx6"; with "/" no second slash is added.
      std::string base = cwd;
      if (!base.empty() && base.back() != '/') base += '/';
      full = base + full;
    }
    if (!EndsWithDrawingExt(full)) {
      out.errors.push_back(Quoted(a) + " není výkres (soubor výkresu končí na .vx6)");
      continue;
    }
    // Only the loss flag matters here; the converted text is dropped.
    bool lossy = false;
    (void)plat::Utf8ToAnsi(full, &lossy);
    if (lossy) {
      out.errors.push_back("název " + Quoted(a) + " obsahuje znaky, které název výkresu nemůže nést");
      continue;
    }
    if (!plat::FileExists(plat::FromNativePath(full))) {
      out.errors.push_back("výkres " + Quoted(a) + " neexistuje");
      continue;
    }
    out.drawing = plat::FromNativePath(full);
    // Still the first entry, as a second name never gets this far; the full path replaces the name
    // as typed.
    out.startArgs.back() = out.drawing;
  }
  return out;
}

std::string CommandLineHelpText() {
  return "Použití: archdesk [VOLBY] [VÝKRES.vx6]\n"
         "Kreslicí a projekční program pro architekty.\n"
         "\n"
         "  VÝKRES.vx6       otevře při startu tento výkres místo průvodce\n"
         "  -h, --help       vypíše tuto nápovědu a skončí\n"
         "  -V, --version    vypíše verzi programu a skončí\n"
         "  --automation     spustí program jako automatizační server\n"
         "  /regserver       zapíše aktivační soubor automatizace a skončí\n"
         "  /unregserver     odstraní aktivační soubor automatizace a skončí\n"
         "\n"
         "Návratové kódy: 0 v pořádku, 1 chyba při běhu, 2 chybná volba nebo chybí displej.\n";
}

std::string CommandLineVersionText() {
  char buf[96];
  // Minor and release stand together without a dot: 7, 1 and 2 would print "7.12".
  std::snprintf(buf, sizeof buf, "archdesk %d.%d%d (formát výkresů %s)\n", kVersionMajor, kVersionMinor,
                kVersionRelease, DrawingFormatVersionText(false).c_str());
  return buf;
}

namespace {
TCommandLine ParseHere(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args, plat::NativePath(plat::GetCurrentDirectory()));
}
}  // namespace

std::vector<std::string> CommandLineStartArgs(int argc, char** argv) { return ParseHere(argc, argv).startArgs; }

// Returns the exit code, or -1 when the start is to go on. Help wins over version, and either one
// leaves the errors unprinted. A refused drawing or a surplus name is reported, yet the program
// still starts.
int AnswerCommandLine(int argc, char** argv) {
  const TCommandLine cl = ParseHere(argc, argv);
  if (cl.help) {
    std::fputs(CommandLineHelpText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::fputs(CommandLineVersionText().c_str(), stdout);
    return 0;
  }
  bool badOption = false;
  for (const std::string& e : cl.errors) {
    std::fprintf(stderr, "archdesk: %s\n", e.c_str());
    if (e.rfind("neznámá volba", 0) == 0) badOption = true;
  }
  return badOption ? 2 : -1;
}
