// protodwg: writes the station's prototype drawing, a new empty drawing
// made as the drawing program makes one when the start assistant's
// "Použít prototyp" is unticked: its first layer, the station's scale and
// value lists read from the program folder, and the new-drawing values of
// the drawing settings (millimetres, texts 2.5 mm high at 1:100, the
// shipped line-type file, walls standing in 3D views). So a new drawing
// from the prototype and a new drawing without it are the same drawing, and
// drawcopy's new targets find it beside the program.
//
//   protodwg MESSAGEFILE PROGRAMFOLDER FOLDER NAME
//
// writes FOLDER/NAME + the drawing extension (message 274), the lists taken
// from PROGRAMFOLDER. A build step runs it; exit code 1 with a line on
// standard error when it fails.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "shell/newdwg.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/dberror.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"

namespace {

// The path-table entries the new drawing's set-up reads: the program's
// folder (its lists), the user's definitions (none here: the program's
// lists serve) and the symbol folder the drawing records (left empty, so
// that the prototype names no folder of the machine that built it).
constexpr int kPathProgram = 6, kPathUserDefs = 12, kPathSymbols = 2;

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

std::string Folder(const char* arg) {
  std::string f = std::filesystem::path(arg).string();
  if (f.empty() || f.back() != '/') f += '/';
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Fail("usage: protodwg MESSAGEFILE PROGRAMFOLDER FOLDER NAME");
  const std::string program = Folder(argv[2]);
  const std::string folder = Folder(argv[3]);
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
  SetConfigPath(kPathProgram, program);
  SetConfigPath(kPathUserDefs, work);  // no user's lists: the program's
  SetConfigPath(kPathSymbols, "");
  if (PageCacheCreate(64) <= 0 || !DwgSettingsAlloc()) return Fail("out of memory");
  KernelGlobals->DbErrorPort = &errors;
  Dwg()->ui = &ui;
  Str255 ext;
  MsgSet(ext, Str255::cap, 274);
  std::string suffix(ext.view());
  for (char& c : suffix) c = char(std::tolower(static_cast<unsigned char>(c)));  // as the drawings have it on disk
  const std::string target = folder + argv[4] + suffix;
  std::filesystem::remove(target, ec);  // made anew from the station's defaults
  DwgSetName(Str255(folder), Str255(argv[4]));
  int code = 0;
  if (DwgOpenNamed(false) != kDwgOk) {
    code = Fail("cannot make the drawing " + target);
  } else if (const int32_t setup = NewDrawingSetup(); setup != kSetupOk) {
    code = Fail("the new drawing's set-up failed (code " + std::to_string(setup) + ") with the lists of " + program);
    DiscardDrawing();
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
