#pragma once
// A new drawing to be written as FOLDER/NAME.vx6 by a program that makes a
// drawing for a window benchmark (boxes_drawing, walls_drawing): the kernel
// state with the program's message file (bench/ and bin/ are siblings; it
// gives the drawing files' suffixes), the page cache, the default settings,
// the work file and the first layer; then the save and the work file's
// removal. Each step says on stderr why it failed.

#include <cstdio>
#include <filesystem>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/save.h"
#include "platform/sys/paths.h"

inline bool BenchDrawingFileOpen(const std::filesystem::path& dir, const std::string& name) {
  KernelGlobalsAlloc();
  if (!MsgFileLoad(ShortStr<255>(plat::ProgramFolder() + "../bin/Velmar9.msg"))) {
    std::fprintf(stderr, "no message file beside the program\n");
    return false;
  }
  PageCacheCreate(512);
  if (!DwgSettingsAlloc()) return false;
  DwgSettingsDefaults();
  DwgSetName(ShortStr<255>(dir.string()), ShortStr<255>(name));
  const std::string work = (dir / (name + ".wrk")).string();
  if (DwgWorkFileCreate(ShortStr<255>(work)) != 0 || !DwgFirstLayerCreate()) {
    std::fprintf(stderr, "the work file %s could not be made\n", work.c_str());
    return false;
  }
  Dwg()->fullName = Str255((dir / name).string());
  return true;
}

inline bool BenchDrawingFileSave(const std::filesystem::path& dir, const std::string& name) {
  const int16_t saved = DwgSafeSave();
  CloseDrawingOnExit();
  DwgSettingsFree();
  std::filesystem::remove(dir / (name + ".wrk"));
  if (saved != kSaveOk) {
    std::fprintf(stderr, "the drawing was not saved (%d)\n", saved);
    return false;
  }
  return true;
}
