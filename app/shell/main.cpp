// Program entry of the drawing program.
//
// Until the shell's start-up exists, the program runs the start-up steps
// that do exist, in their order, and tells what each did: the home and
// execution folders, the kernel state record (step 6086), the message file
// (step 6094), the path tables (step 6090), the station configuration
// (step 6093: its folders and switches) and the main ini file.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"

namespace {

bool gMsgLoaded = false;

// Kernel and platform texts for the terminal.
std::string FromAnsi(std::string_view s) { return plat::AnsiToUtf8(s); }
std::string FromOem(std::string_view s) { return plat::OemToUtf8(s); }

// The step's label as the debug log writes it: the message text once the
// message file is loaded, else the number followed by the step's short name.
void Step(int id, const char* name, bool ok) {
  std::string label;
  if (gMsgLoaded) {
    Str255 t;
    GetMsg(id, t);
    label = FromOem(t.view());
  }
  if (label.empty()) label = std::to_string(id) + name;
  if (label.size() < 30) label.append(30 - label.size(), ' ');
  std::printf("%s= %s\n", label.c_str(), ok ? "->good" : "->failed");
}

// Configuration path keys and the path-table entries they fill. Three keys
// share entry 11; the last of them is the one kept.
struct PathKey {
  const char* key;
  int entry;
};
constexpr PathKey kPathKeys[] = {
    {"PATHNET", 16},          {"PATHPROJECT", 17},  {"PATHJOURNAL", 26},
    {"PATHINIT", 22},         {"PATHDRAWING", 0},   {"PATHTEMPLATE", 1},
    {"PATHSYMBOL", 2},        {"PATHFORMS", 3},     {"PATHMACROS", 4},
    {"PATHFONT", 5},          {"PATHLANGUAGE", 6},  {"PATHDRIVER", 7},
    {"PATHLAYER", 8},         {"PATHOUTPUT", 9},    {"PATHTEMP", 11},
    {"PATHSWP", 11},          {"PATHUSERDEF", 12},  {"PATHDXF", 13},
    {"PATHDEFAULT", 14},      {"PATHDLSWP", 11},    {"PATHDBASE", 18},
    {"PATHPARADOX", 19},      {"PATHMOVIETEXTURE", 28}, {"PATHQAVA", 29},
    {"PATHSIFMDI", 30},       {"PATHMDI", 31},      {"PATHBDS", 32},
    {"PATHVELMBDS", 33},      {"PATHFOTO3D", 20},   {"PATHBACKGROUND", 21},
    {"PATHLOGO", 23},         {"PATHCOLLAGE", 24},  {"PATHASV", 27},
    {"PATHASCII", 25},
};

// Step 6094: the message file in the folder of PATHLANGUAGE (the program
// folder when that is empty).
bool MsgFileStep(std::string& name) {
  Str255 folder;
  GetCfgPath("PATHLANGUAGE", folder);
  name = folder.empty() ? ProgramFolder() : folder.str();
  name += kMsgFileName;
  if (MsgFileLoad(Str255(name))) return true;
  std::printf("Soubor \"%s\" nelze otevřít.\n", FromAnsi(name).c_str());
  return false;
}

// Step 6093, as far as the kernel's share of it exists: a backup of the
// configuration, then the folders, the network and project switches and
// the current project name.
bool StationStep() {
  Str255 cfg(ConfigFileName()), bak(ConfigBackupName());
  if (!FExists(cfg)) {
    std::printf("  %s cannot be opened\n", FromAnsi(ConfigFileName()).c_str());
    return false;
  }
  FDelete(bak);
  FCopy(cfg, bak);
  for (int i = 0; i < kPathEntries; ++i) SetConfigPath(i, "");
  for (const PathKey& k : kPathKeys) {
    Str255 v;
    GetCfgValue(k.key, v);
    SetConfigPath(k.entry, v.view());
  }
  bool on = false;
  KernelGlobals->DoNet = GetCfgBool("DONET", on) == 0 && on;
  KernelGlobals->DoProject = GetCfgBool("DOPROJECT", on) == 0 && on;
  Str255 project;
  GetCfgValue("CURRENTPROJECT", project);
  KernelGlobals->CurrentProject = project.view();
  return true;
}

}  // namespace

int main(int, char**) {
  // The program runs in its own folder; its home is that folder.
  const std::string exeDir = plat::ProgramFolder();
  if (chdir(plat::NativePath(exeDir).c_str()) != 0)
    std::printf("cannot change to %s\n", FromAnsi(exeDir).c_str());
  CfgPathsInit(exeDir);
  std::printf("HomeDirectory      = %s\n", FromAnsi(ProgramFolder()).c_str());
  std::printf("ExecutionDirectory = %s\n", FromAnsi(exeDir).c_str());

  const bool alloc = KernelGlobalsAlloc();
  Step(6086, "Alloc", alloc);
  if (!alloc) return 1;

  std::string msgName;
  gMsgLoaded = MsgFileStep(msgName);
  Step(6094, "Msg", gMsgLoaded);
  if (!gMsgLoaded) return 1;
  std::printf("  %s: %d lines\n", FromAnsi(msgName).c_str(), MsgLineCount());

  const bool tables = PathTablesAlloc();
  Step(6090, "Paths", tables);
  if (!tables) return 1;

  const bool station = StationStep();
  Step(6093, "Station", station);
  if (!station) return 1;
  std::printf("  DONET=%d DOPROJECT=%d CURRENTPROJECT=%s\n", KernelGlobals->DoNet,
              KernelGlobals->DoProject, FromAnsi(KernelGlobals->CurrentProject.view()).c_str());
  for (const PathKey& k : kPathKeys) {
    Str255 p;
    GetPath(k.entry, p);
    std::printf("  %-17s entry %2d  %s\n", k.key, k.entry, FromAnsi(p.view()).c_str());
  }

  std::string oldStyle, fontSize;
  IniReadStr("PLOT", "OldStyle", oldStyle);
  IniReadStr("GDI", "GROESSE", fontSize);
  std::printf("%s: [PLOT] OldStyle=%s, [GDI] GROESSE=%s\n",
              FromAnsi(MainIniFileName()).c_str(), oldStyle.c_str(), fontSize.c_str());

  Str255 wall;
  EntTypeName(wall, 255, 32, 0);
  std::printf("Message %d (entity kind 32): %s\n", EntTypeMsg(32), FromOem(wall.view()).c_str());
  std::printf("The main window is not built yet; the start-up ends here.\n");

  MsgFileFree();
  PathTablesFree();
  KernelGlobalsFree();
  return 0;
}
