// Projekt: the project manager. Without arguments it opens its window;
// --list prints the projects and --activate NAME switches project
// management on with that project, both without a window.
#include <QApplication>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/ui/forms/qtmsgbox.h"
#include "platform/text/codepage.h"
#include "tools/config/access/cfgaccess.h"
#include "tools/projekt/core/projects.h"
#include "tools/projekt/ui/formprojekt.h"

namespace {

const char kUsage[] =
    "Použití: projekt [--list | --activate JMÉNO]\n"
    "  bez parametrů      otevře správu projektů\n"
    "  --list             vypíše projekty (jméno, datum vytvoření, aktivní)\n"
    "  --activate JMÉNO   zapne správu projektů s tímto projektem\n"
    "  --help             tento text\n"
    "Návratové kódy: 0 v pořádku, 1 nastavení programu nelze najít nebo projekt\n"
    "nelze zapnout, 2 chybná volba.\n";

int Lookup() {
  cfgaccess::LoadInstallationInfo();
  if (cfgaccess::Cfg().lookupCode != 0) {
    std::fprintf(stderr, "%s\n", plat::AnsiToUtf8(cfgaccess::RegPathErrorText(cfgaccess::Cfg().lookupCode)).c_str());
    return 1;
  }
  cfgaccess::LoadFolderSwitches();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && !std::strcmp(argv[1], "--list")) {
    if (int rc = Lookup()) return rc;
    std::string doProject;
    cfgaccess::ReadCfgKey("DOPROJECT", doProject);
    for (const projekt::TProjectRecord& r : projekt::ListProjects())
      std::printf("%s\t%s\t%s\n", plat::AnsiToUtf8(r.name).c_str(), r.created.c_str(),
                  r.active && doProject == "TRUE" ? "Ano" : "Ne");
    return 0;
  }
  if (argc == 3 && !std::strcmp(argv[1], "--activate")) {
    if (int rc = Lookup()) return rc;
    std::string why;
    if (!projekt::ActivateProject(plat::Utf8ToAnsi(argv[2]), &why)) {
      std::fprintf(stderr, "projekt: %s\n", plat::AnsiToUtf8(why).c_str());
      return 1;
    }
    std::printf("CURRENTPROJECT=%s\n", argv[2]);
    return 0;
  }
  if (argc > 1) {
    // What was wrong comes first: an option the program does not know, or
    // a known one with the wrong number of values.
    const bool known = !std::strcmp(argv[1], "--list") || !std::strcmp(argv[1], "--activate");
    if (!known)
      std::fprintf(stderr, "projekt: neznámá volba %s\n", argv[1]);
    else
      std::fprintf(stderr, "projekt: volba %s %s\n", argv[1],
                   !std::strcmp(argv[1], "--list") ? "nemá žádnou hodnotu" : "chce právě jedno jméno projektu");
    std::fputs(kUsage, stderr);
    return 2;
  }
  QApplication app(argc, argv);
  QtMessageBoxInstall();
  QtTranslationsInstall();
  cfgaccess::LoadInstallationInfo();
  TFormProjekt form;
  form.show();
  return app.exec();
}
