// The copy tool's command line: files, long options and the short options
// of the settings dialog.
#include "tools/drawcopy/engine/cmdline.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace drawcopy {

namespace {

// The option flags by their letters, bit 0 first.
constexpr char kFlagLetters[] = "csyaiub";

// Takes the text only if all of it is one number, so "2.5x" fails at the leftover "x". The bound
// 3.4e38 lies just under the largest float, which keeps the cast below in range.
bool ParseFloat(const std::string& v, float* out) {
  if (v.empty()) return false;
  // strtod-style calls set errno on failure but do not clear it, so an ERANGE left by an earlier
  // call would reject a good number.
  errno = 0;
  char* end = nullptr;
  double d = plat::NumStrtod(v.c_str(), &end);  // "-r 2.5" with its point, whatever the locale
  if (*end || errno == ERANGE || !std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
  *out = static_cast<float>(d);
  return true;
}

bool ParseLevel(const std::string& v, int* out) {
  // Two characters at most keep strtol far from overflow. "07" gives 7, "10" gets this far but
  // fails the range test, and "007" is refused here.
  if (v.empty() || v.size() > 2) return false;
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (*end || n < 0 || n > 9) return false;
  *out = static_cast<int>(n);
  return true;
}

// Starts from a fresh CommandLine, so options parsed before the fault are not handed on with the
// error.
CommandLine Fail(std::string why) {
  CommandLine c;
  c.action = CommandLine::Action::Error;
  c.error = std::move(why);
  return c;
}

}  // namespace

// The limits, defaults and letters named here are plain text. A change to the parser or to
// kFlagLetters has to be repeated in it by hand.
const char* UsageText() {
  return "Použití: drawcopy ZDROJ CÍL [--level N] [--prototype VÝKRES] [volby]\n"
         "         drawcopy          (okno programu)\n"
         "  Zkopíruje výkres nebo soubor symbolů ZDROJ (.vx3, .vx5, .vx6, .sm*) do\n"
         "  nového souboru CÍL a přitom zkontroluje a opraví každý záznam. Verzi\n"
         "  cíle určuje poslední znak jména CÍL ('3', '5' nebo '6').\n"
         "  Chyby se zapíší do protokolu ZDROJ.err (bez přípony zdroje); je-li\n"
         "  složka zdroje jen pro čtení, do stejnojmenného protokolu vedle cíle.\n"
         "  --level N, -w N       úroveň varování 0 až 9 (výchozí 3)\n"
         "  --prototype VÝKRES, -d VÝKRES\n"
         "                        výkres, z něhož vychází nový cílový výkres\n"
         "                        (výchozí: prototypový výkres stanice)\n"
         "  -m ČÍSLO              největší dovolená velikost reálného čísla (výchozí 5.0e11)\n"
         "  -r ČÍSLO              hodnota, kterou se nahradí neplatné reálné číslo (výchozí 1.0)\n"
         "  -l FÓLIE              kopírovat jen tuto fólii\n"
         "  -c                    ptát se před každou fólií\n"
         "  -s                    bez atributů souboru (systémových)\n"
         "  -y                    bez atributů definic symbolů\n"
         "  -a                    bez atributů prvků\n"
         "  -i                    bez bloků nastavení, záznamu okna a pohledů\n"
         "  -u                    bez definic symbolů, na které nic neodkazuje\n"
         "  -b                    porušený zpětný odkaz ukončí průchod řetězcem\n"
         "  Přepínače lze psát spolu (-cs). Hodnota následuje za volbou jako další\n"
         "  argument nebo hned za ní (-w9). \"--\" ukončuje volby.\n"
         "  --help, -h            tento text\n";
}

// Stops at the first fault. A repeated value option overwrites the earlier value, while flags add
// up.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  if (args.empty()) return c;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An empty argument and a lone "-" count as file names, so the code below can rely on a second
    // character in a[1].
    if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
      files.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Returns at once, so later arguments go unread, but a fault before it has already ended the
    // parse. Only a separate "-h" works; "-ch" is an unknown option.
    if (a == "--help" || a == "-h") {
      c.action = CommandLine::Action::Help;
      return c;
    }
    // Options with a value: the long forms, and -m -r -l -w -d.
    std::string value;
    // Stays 0 for anything that takes no value, which then falls through to the flags. Only the
    // first letter is looked at, so "-cw5" is refused as a flag group.
    char valued = 0;  // the option's letter
    if (a == "--level" || a == "--prototype") {
      valued = a == "--level" ? 'w' : 'd';
    } else if (a[1] != '-' && std::strchr("mrlwd", a[1])) {
      valued = a[1];
      if (a.size() > 2) value = a.substr(2);
    }
    if (valued) {
      if (value.empty()) {
        if (i + 1 >= args.size()) return Fail("volba " + a + " potřebuje hodnotu");
        // The next argument is taken whatever it starts with, so "-r -1" gives -1.
        value = args[++i];
      }
      switch (valued) {
        case 'm': {
          float f;
          // The second test also catches a value too small for a float: 1e-60 parses as a double
          // but becomes 0 in the cast.
          if (!ParseFloat(value, &f) || !(f > 0))
            return Fail("-m: zadejte kladné číslo, ne „" + value + "“");
          c.options.limits.maxFloat = f;
          break;
        }
        case 'r': {
          float f;
          if (!ParseFloat(value, &f)) return Fail("-r: zadejte číslo, ne „" + value + "“");
          c.options.limits.replacement = f;
          break;
        }
        case 'l': {
          bool lossy = false;
          // The engine looks the layer up by its name in the drawing's code page, so the limit of
          // 8 counts converted bytes: "Přízemí" is 10 bytes in UTF-8 but 7 here.
          std::string oem = plat::Utf8ToOem(value, &lossy);
          if (lossy || oem.size() > 8)
            return Fail("-l: zadejte jméno fólie o nejvýše 8 znacích kódové stránky výkresu, ne „" +
                        value + "“");
          c.options.onlyLayer = oem;
          break;
        }
        case 'w':
          if (!ParseLevel(value, &c.options.level))
            return Fail("úroveň varování musí být číslo od 0 do 9, ne „" + value + "“");
          break;
        case 'd':
          // Not checked here; the engine reports a prototype it cannot open.
          c.options.prototype = value;
          break;
      }
      continue;
    }
    // Flags, alone or together.
    if (a[1] == '-') return Fail("neznámá volba " + a);
    uint8_t flags = 0;
    for (size_t k = 1; k < a.size(); ++k) {
      const char* at = std::strchr(kFlagLetters, a[k]);
      // strchr also finds the terminating zero of kFlagLetters, hence the test of *at.
      if (!at || !*at) return Fail("neznámá volba " + a);
      // The letter's position is its bit: "-cs" gives 1 | 2 = 3 and "-a" gives 8. Reordering
      // kFlagLetters would change which flags the engine sees.
      flags |= uint8_t(1u << (at - kFlagLetters));
    }
    c.options.flags |= flags;
  }
  // Options without files, such as "-c" alone, end here as an error and do not open the dialog.
  if (files.size() != 2)
    return Fail(files.size() < 2 ? "je třeba zadat zdrojový a cílový soubor" : "zadáno více než dva soubory");
  // Tested after the loop because -m and -r may come in either order, and one may meet the other's
  // default: "-m 0.5" alone fails against the default replacement 1.0.
  if (c.options.limits.replacement != 0 &&
      std::fabs(c.options.limits.replacement) > c.options.limits.maxFloat)
    return Fail("náhradní hodnota (-r) nesmí být větší než největší dovolená (-m)");
  c.options.source = files[0];
  c.options.target = files[1];
  c.action = CommandLine::Action::Run;
  return c;
}

}  // namespace drawcopy
