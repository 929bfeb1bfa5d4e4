// protodwg: writes the station's prototype drawing, a new empty drawing as
// the drawing program makes one (its first layer, the drawing settings'
// defaults), so that the program's "new drawing from the prototype" and
// drawcopy's new targets find it beside the program.
//
//   protodwg MESSAGEFILE FOLDER NAME
//
// writes FOLDER/NAME + the drawing extension (message 274). A build step
// runs it; exit code 1 with a line on standard error when it fails.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"

namespace {

struct ErrorsToStderr : IDbErrorPort {
  void ShowInfo(PCStr) override {}
  void WriteLog(PCStr) override {}
  void ErrorBox(PCStr t) override { std::fprintf(stderr, "protodwg: %s\n", std::string(StrView(t)).c_str()); }
};

struct NoUi : IDwgUiPort {
  void ImplausibleCoordinate(int16_t, int16_t) override {}
  void ShowPrompt(PCStr) override {}
  void ShowInfo(PCStr) override {}
  void Redraw() override {}
};

int Fail(const std::string& why) {
  std::fprintf(stderr, "protodwg: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Fail("usage: protodwg MESSAGEFILE FOLDER NAME");
  const std::string folder = std::filesystem::path(argv[2]).string() + "/";
  const std::string work = folder + ".protodwg-work/";
  std::error_code ec;
  std::filesystem::create_directories(work, ec);
  if (ec) return Fail("cannot make " + work);
  ErrorsToStderr errors;
  NoUi ui;
  if (!KernelGlobalsAlloc() || !MsgFileLoad(Str255(argv[1]))) return Fail(std::string("no message file ") + argv[1]);
  if (!PathTablesAlloc()) return Fail("out of memory");
  SetConfigPath(0, folder);
  SetConfigPath(kPathTemp, work);
  if (PageCacheCreate(64) <= 0 || !DwgSettingsAlloc()) return Fail("out of memory");
  KernelGlobals->DbErrorPort = &errors;
  Dwg()->ui = &ui;
  Str255 ext;
  MsgSet(ext, Str255::cap, 274);
  std::string suffix(ext.view());
  for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));  // as the drawings have it on disk
  const std::string target = folder + argv[3] + suffix;
  std::filesystem::remove(target, ec);  // made anew from the program's defaults
  DwgSetName(Str255(folder), Str255(argv[3]));
  int code = 0;
  if (DwgOpenNamed(false) != kDwgOk) {
    code = Fail("cannot make the drawing " + target);
  } else if (SaveAndCloseDrawing() != kSaveOk || (SaveThreadWait(), !std::filesystem::exists(target))) {
    code = Fail("cannot save " + target);
  }
  DwgSettingsFree();
  PageCacheFree();
  PathTablesFree();
  MsgFileFree();
  KernelGlobalsFree();
  std::filesystem::remove_all(work, ec);
  return code;
}
