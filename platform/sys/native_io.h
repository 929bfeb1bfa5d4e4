#pragma once
// Internal to the platform layer: file access on file-system paths (UTF-8,
// "/"). Whole-file reading and crash-safe writing on such paths are public,
// in stringlist.h.

#include <string>

#include "platform/text/stringlist.h"

namespace plat {

// Syncs a folder given by its file-system path (see SyncFolder).
bool SyncFolderNative(const std::string& nativeFolder);

}  // namespace plat
