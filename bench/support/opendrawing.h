#pragma once
// A drawing opened in a scratch folder for a benchmark the way the program
// opens one (path table, page cache, settings, DwgOpenNamed), with one
// screen pixel a drawing unit; and its removal at the end.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "platform/sys/paths.h"

// The scratch folder for the benchmark `stem`, unique to this process.
inline std::filesystem::path BenchDrawingFolder(const std::string& stem) {
  return std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()));
}

// False when a step failed (the caller skips its benchmarks).
inline bool BenchDrawingOpen(const std::filesystem::path& dir, int pages) {
  std::filesystem::create_directories(dir / "work");
  if (!KernelGlobalsAlloc() || !PathTablesAlloc()) return false;
  // The program's message file (bench/ and bin/ are siblings): the drawing's
  // file suffixes come from it; without them the drawing and its lock file
  // share one name and the drawing is taken as in use.
  if (!MsgFileLoaded()) MsgFileLoad(ShortStr<255>(plat::ProgramFolder() + "../bin/Velmar9.msg"));
  SetConfigPath(0, dir.string());
  SetConfigPath(kPathTemp, (dir / "work").string());
  if (PageCacheCreate(pages) <= 0 || !DwgSettingsAlloc()) return false;
  DwgSetName(ShortStr<255>(dir.string()), ShortStr<255>("Bench"));
  if (DwgOpenNamed(false) != kDwgOk) return false;
  KernelGlobals->PixelSize = 1.0f;
  return true;
}

inline void BenchDrawingClose(const std::filesystem::path& dir) {
  DiscardDrawing();
  DwgSettingsFree();
  PageCacheFree();
  PathTablesFree();
  KernelGlobalsFree();
  std::filesystem::remove_all(dir);
}
