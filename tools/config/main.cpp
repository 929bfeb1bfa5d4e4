// Config, the program archdesk-config: the station configuration program.
// Without arguments it opens its window; --station NAME sets the station's
// name in the installation's registry key without a window.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/forms/qtmsgbox.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/config/ui/formmain.h"

namespace {

const char kUsage[] =
    "Použití: archdesk-config [--station JMÉNO]\n"
    "  bez parametrů     otevře okno konfigurace stanice\n"
    "  --station JMÉNO   zapíše jméno stanice (nejvýše 8 znaků) do registru\n"
    "  --help            tento text\n";

const char kRunning[] =
    "Konfiguraci programu VELMAR lze změnit,\r\njen když VELMAR neběží.\r\n\r\n"
    "Nejprve prosím VELMAR ukončete\r\na potom spusťte konfiguraci znovu.";

}  // namespace

int main(int argc, char** argv) {
  std::string station;
  bool setStation = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--station") && i + 1 < argc) {
      station = argv[++i];
      setStation = true;
      continue;
    }
    // What was wrong comes first: an option the program does not know, or
    // the station option without its name.
    if (!std::strcmp(argv[i], "--station"))
      std::fputs("archdesk-config: volba --station chce jméno stanice\n", stderr);
    else
      std::fprintf(stderr, "archdesk-config: neznámá volba %s\n", argv[i]);
    std::fputs(kUsage, stderr);
    return 2;
  }
  cfgaccess::LoadInstallationInfo();
  if (setStation) {
    const int code = cfgaccess::Cfg().lookupCode;
    if (code != 0 && code != 6) {
      std::fprintf(stderr, "%s\n", plat::AnsiToUtf8(cfgaccess::RegPathErrorText(code)).c_str());
      return 1;
    }
    const std::string name = plat::Utf8ToAnsi(station);
    if (name.empty() || name.size() > 8) {
      std::fprintf(stderr, "archdesk-config: jméno stanice musí mít 1 až 8 znaků\n");
      return 2;
    }
    if (!cfgaccess::WriteStationName(name)) {
      std::fprintf(stderr, "archdesk-config: jméno stanice nelze zapsat do registru (STATION)\n");
      return 1;
    }
    std::printf("STATION=%s\n", station.c_str());
    return 0;
  }
  QApplication app(argc, argv);
  QtMessageBoxInstall();
  QtTranslationsInstall();
  cfgaccess::LoadFolderSwitches();
  if (cfgaccess::IsDrawingProgramRunning()) {
    plat::MessageBox(plat::Utf8ToAnsi(kRunning), "VELMAR konfigurace", plat::MB_OK);
    return 1;
  }
  TFormMain form;
  form.show();
  return app.exec();
}
