#pragma once
// A hidden-line scene for the benchmarks: its store a page file in the
// temporary folder under the given name, fields of its own.

#include <filesystem>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/database/pagestore.h"
#include "kernel/expansion/hidden/hidscene.h"

struct TBenchScene {
  THidScene scene;
  THidViewFields fields{};
  explicit TBenchScene(const char* file) {
    KernelGlobalsAlloc();
    PageCacheCreate(1024);
    const std::string path = (std::filesystem::temp_directory_path() / file).string();
    HidSceneStoreOpen(scene, ShortStr<255>(path));
    scene.fields = &fields;
  }
  ~TBenchScene() {
    HidSceneStoreClose(scene);
    PageCacheFree();
    KernelGlobalsFree();
  }
};
