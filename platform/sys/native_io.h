#pragma once
// Internal to the platform layer: whole-file reading and crash-safe writing
// on file-system paths (UTF-8, "/"), below the platform-text forms of
// stringlist.h.

#include <string>
#include <string_view>

namespace plat {

bool ReadWholeFileNative(const std::string& native, std::string* data);
bool WriteFileAtomicNative(const std::string& native, std::string_view data);
// Syncs a folder given by its file-system path (see SyncFolder).
bool SyncFolderNative(const std::string& nativeFolder);

}  // namespace plat
