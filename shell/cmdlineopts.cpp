// The drawing program's command line: help and version answered on the
// console before any window is made, and the drawing a file manager or a
// user names, opened at the start in place of the start assistant's choice.
#include "shell/cmdlineopts.h"

#include <cstdio>
#include <cstdlib>

#include "shell/startup.h"
#include "shell/stationcfg.h"
#include "kernel/database/dwgstate.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

std::string Quoted(const std::string& s) { return "\u201E" + s + "\u201C"; }

std::string FullName(const std::string& a, const std::string& cwd) {
  if (!a.empty() && a[0] == '/') return a;
  std::string base = cwd;
  if (!base.empty() && base.back() != '/') base += '/';
  return base + a;
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(plat::CharLower(plat::kAsciiCase, uint8_t(c)));
  return s;
}

// The switches that take a value ("--output X" or "--output=X").
bool TakesValue(const std::string& name) {
  return name == "--export" || name == "--output" || name == "-o" || name == "--pens" || name == "--layers" ||
         name == "--dpi";
}

void SetExportValue(TCommandLine& out, const std::string& name, const std::string& value, const std::string& cwd) {
  TExportRequest& r = out.exportReq;
  if (name == "--export") {
    r.wanted = true;
    r.format = Lower(value);
  } else if (name == "--output" || name == "-o") {
    r.output = value.empty() ? value : FullName(value, cwd);
  } else if (name == "--pens") {
    r.pens = value;
  } else if (name == "--layers") {
    size_t from = 0;
    while (from <= value.size()) {
      const size_t comma = value.find(',', from);
      const std::string one = value.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
      if (!one.empty()) r.layers.push_back(one);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
  } else if (name == "--dpi") {
    char* end = nullptr;
    const long v = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end || v < 10 || v > 1200)
      out.errors.push_back("volba „--dpi“ chce celé číslo od 10 do 1200, ne " + Quoted(value));
    else
      r.dpi = int(v);
  }
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& cwd) {
  TCommandLine out;
  bool optionsEnd = false;
  // The export's switches first: with --export the one name is the drawing
  // to export, and the start's checks of a drawing to open do not apply.
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") {
      for (; i < args.size(); ++i) rest.push_back(args[i]);
      break;
    }
    if (a == "--verbose") {
      out.verbose = true;
      continue;
    }
    const size_t eq = a.find('=');
    const std::string name = a.rfind("--", 0) == 0 && eq != std::string::npos ? a.substr(0, eq) : a;
    if (!TakesValue(name)) {
      rest.push_back(a);
      continue;
    }
    std::string value;
    if (name != a) {
      value = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      out.errors.push_back("volba " + Quoted(name) + " potřebuje hodnotu (archdesk --help vypíše volby)");
      continue;
    }
    SetExportValue(out, name, value, cwd);
  }
  if (out.exportReq.wanted) {
    TExportRequest& r = out.exportReq;
    for (const std::string& a : rest) {
      if (a == "-h" || a == "--help" || a == "-?") {
        out.help = true;
      } else if (a == "--") {
        optionsEnd = true;
      } else if (!optionsEnd && a.size() > 1 && a[0] == '-') {
        out.errors.push_back("neznámá volba " + Quoted(a) + " (archdesk --help vypíše volby)");
      } else if (!r.input.empty()) {
        out.errors.push_back("nadbytečný parametr " + Quoted(a) + ": vyvézt lze jeden výkres");
      } else {
        r.input = FullName(a, cwd);
      }
    }
    if (r.format.empty()) out.errors.push_back("volba „--export“ potřebuje formát (archdesk --help vypíše formáty)");
    if (r.input.empty()) out.errors.push_back("chybí výkres, který se má vyvézt");
    if (r.output.empty()) out.errors.push_back("chybí volba „--output SOUBOR“ s názvem výstupu");
    return out;
  }
  {
    const TExportRequest& r = out.exportReq;
    const char* alone = !r.output.empty() ? "--output" : !r.pens.empty() ? "--pens"
                        : !r.layers.empty() ? "--layers" : r.dpi ? "--dpi" : nullptr;
    if (alone) out.errors.push_back(std::string("neznámá volba ") + Quoted(alone) + " bez volby „--export“");
  }
  for (const std::string& a : rest) {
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
    if (!optionsEnd && a == "--") {
      optionsEnd = true;
      continue;
    }
    if (!optionsEnd && a.size() > 1 && a[0] == '-') {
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
    out.startArgs.push_back(plat::FromNativePath(a));
    std::string full = a;
    if (full.empty() || full[0] != '/') {
      std::string base = cwd;
      if (!base.empty() && base.back() != '/') base += '/';
      full = base + full;
    }
    // The name first: a letter the drawing's code page lacks is the reason,
    // whatever the file holds.
    bool lossy = false;
    (void)plat::Utf8ToAnsi(full, &lossy);
    if (lossy) {
      out.errors.push_back("název " + Quoted(a) + " obsahuje znaky, které název výkresu nemůže nést");
      continue;
    }
    // A drawing is known by its extension, or by its content as the
    // desktop knows it (a drawing saved or mailed without ".vx6"), as the
    // export knows it. A link is judged by the name of the drawing it
    // leads to.
    const bool byContent = !HasDrawingExtension(DrawingFileOf(plat::FromNativePath(full)));
    if (byContent && (!plat::FileExists(plat::FromNativePath(full)) || !HasDrawingBanner(full))) {
      out.errors.push_back(plat::FileExists(plat::FromNativePath(full))
                               ? Quoted(a) + " není výkres (soubor výkresu končí na .vx6 nebo začíná záhlavím výkresu)"
                               : "výkres " + Quoted(a) + " neexistuje");
      continue;
    }
    // Under its locked name too: open in another program, or left so by one
    // that died (the open gives it its name back). A link names the drawing
    // it leads to, whatever that file's state.
    const std::string drawing = byContent ? DrawingFileOf(plat::FromNativePath(full))
                                          : DwgLinkResolved(plat::FromNativePath(full));
    if (!byContent && !DwgFileFound(drawing)) {
      out.errors.push_back("výkres " + Quoted(a) + " neexistuje");
      continue;
    }
    out.drawing = drawing;
    out.byContent = byContent;
    out.startArgs.back() = out.drawing;
  }
  return out;
}

std::string CommandLineHelpText() {
  return "Použití: archdesk [VOLBY] [VÝKRES.vx6]\n"
         "        archdesk --export FORMÁT --output VÝSTUP [VOLBY VÝVOZU] VÝKRES.vx6\n"
         "Kreslicí a projekční program pro architekty.\n"
         "\n"
         "  VÝKRES.vx6       otevře při startu tento výkres místo průvodce (výkres bez\n"
         "                   přípony pozná podle záhlaví a otevře jen pro čtení); běží-li\n"
         "                   už program téhož uživatele, ohlásí to okénkem a skončí\n"
         "  -h, --help       vypíše tuto nápovědu a skončí\n"
         "  -V, --version    vypíše verzi programu a skončí\n"
         "  --verbose        vypisuje kroky startu na standardní výstup a chybějící\n"
         "                   vstupy knihoven na chybový výstup\n"
         "  --automation     spustí program jako automatizační server\n"
         "  /regserver       zapíše aktivační soubor automatizace a skončí\n"
         "  /unregserver     odstraní aktivační soubor automatizace a skončí\n"
         "\n"
         "Vývoz bez okna (nepotřebuje displej):\n"
         "  --export FORMÁT  pdf, svg, png, dxf, hpgl2, hpgl, ps, eps, ifc, glb\n"
         "  -o, --output SOUBOR  název výstupního souboru\n"
         "  --pens NÁZEV     tabulka per ze složky per stanice místo tabulky výkresu\n"
         "  --layers A,B     tiskne jen uvedené hladiny (jinak ty, které jsou zapnuté)\n"
         "  --dpi N          rozlišení obrázku png (10 až 1200, výchozí 150)\n"
         "  Tisk (pdf, svg, png, hpgl2, hpgl, ps, eps) bere list, měřítko a tabulku per\n"
         "  z nastavení tisku výkresu.\n"
         "\n"
         "Návratové kódy programu: 0 v pořádku, 1 chyba při běhu, 2 chybná volba nebo\n"
         "chybí displej.\n"
         "Návratové kódy vývozu: 0 v pořádku, 1 chybná nebo chybějící volba, 2 výkres\n"
         "nelze přečíst nebo je poškozený, 3 výstup nelze zapsat, 4 formát nemůže nést\n"
         "výkres nebo jeho část.\n";
}

std::string CommandLineVersionText() {
  char buf[96];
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

bool CommandLineVerbose(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") break;
    if (a == "--verbose") return true;
  }
  return false;
}

std::vector<std::string> CommandLineStartArgs(int argc, char** argv) { return ParseHere(argc, argv).startArgs; }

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
