#pragma once
// A new drawing in a scratch folder for a benchmark: the kernel state, a
// message file with the given texts, the page cache, the default settings,
// the work file and the first layer; and its removal at the end (its message
// file with it).

#include <filesystem>
#include <map>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "testing/msgfile.h"

// nullptr when the drawing is open, else the step that failed.
inline const char* ScratchDrawingOpen(const std::filesystem::path& dir, const std::map<int, std::string>& texts) {
  std::filesystem::create_directories(dir);
  KernelGlobalsAlloc();
  LoadTestMessages(dir / "bench.msg", texts, 3000);
  PageCacheCreate(512);
  DwgSettingsAlloc();
  DwgSettingsDefaults();
  if (DwgWorkFileCreate(ShortStr<255>((dir / "work.tmp").string())) != 0) return "work file";
  if (!DwgFirstLayerCreate()) return "layer";
  return nullptr;
}

// The message file of the drawing goes with it: a drawing opened after it
// (BenchDrawingOpen) loads the program's own, whose drawing-file suffixes it
// needs.
inline void ScratchDrawingClose(const std::filesystem::path& dir) {
  PageFileClose(Dwg()->file, true);
  PageFileFree(Dwg()->file);
  DwgSettingsFree();
  PageCacheFree();
  MsgFileFree();
  std::filesystem::remove_all(dir);
}
