// A host for the element dialog's journey: registers the editor beside it as
// the installation does, then opens the dialog through the library's entry,
// loaded by name as the drawing program loads it. Arguments: working folder,
// element kind; or any folder and "wall" for the wall variant on the
// library's own folders. Prints and exits with the dialog's result (+1, so that -1
// is 0 and no error).
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/elemeditapi.h"
#include "platform/sys/dynlib.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/msgbox.h"
#include "sketchsrv/include/edit2d.h"

namespace {
int Box(const std::string& text, const std::string& caption, unsigned flags) {
  const QString t = QString::fromStdString(plat::AnsiToUtf8(text));
  const QString c = QString::fromStdString(plat::AnsiToUtf8(caption));
  if (flags & plat::MB_YESNO)
    return QMessageBox::question(nullptr, c, t) == QMessageBox::Yes ? plat::IDYES : plat::IDNO;
  QMessageBox::warning(nullptr, c, t);
  return plat::IDOK;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s working-folder kind\n", argv[0]);
    return 100;
  }
  QApplication app(argc, argv);
  plat::SetMessageBoxHandler(Box);
  const std::string prog = plat::ProgramFolder();
  plat::LibHandle editor = plat::LoadLibrary(prog + "libsketchsrv.so");
  auto doRegister = editor ? plat::GetProc<TDllRegisterServer>(editor, "DllRegisterServer") : nullptr;
  if (!doRegister || doRegister() != 0) {
    std::fprintf(stderr, "the editor could not be registered: %s\n", plat::LibraryError().c_str());
    return 101;
  }
  plat::LibHandle lib = plat::LoadLibrary("elemedit");
  if (std::string(argv[2]) == "wall") {
    using TWallDlg = int32_t (*)();
    auto wall = lib ? plat::GetProc<TWallDlg>(lib, "wallDlg") : nullptr;
    if (!wall) {
      std::fprintf(stderr, "elemedit: %s\n", plat::LibraryError().c_str());
      return 102;
    }
    const int32_t r = wall();
    std::printf("result %d\n", r);
    return r + 1;
  }
  auto dlg = lib ? plat::GetProc<TElemEditDlg>(lib, "editDlg") : nullptr;
  if (!dlg) {
    std::fprintf(stderr, "elemedit: %s\n", plat::LibraryError().c_str());
    return 102;
  }
  std::string work = argv[1];
  if (!work.empty() && work.back() != '/') work += '/';
  const int32_t r = dlg("ZiZode.ini", prog.c_str(), work.c_str(), "SYM_3D.PAR", 3, 10, 0, 1, 2, std::atoi(argv[2]));
  std::printf("result %d\n", r);
  return r + 1;
}
