#pragma once
// Internal to the platform layer: file access on file-system paths (UTF-8,
// "/"). Whole-file reading and crash-safe writing on such paths are public,
// in stringlist.h.

#include <sys/types.h>

#include <string>

#include "platform/text/stringlist.h"

namespace plat {

// Syncs a folder given by its file-system path (see SyncFolder).
bool SyncFolderNative(const std::string& nativeFolder);

// Creates a scratch file beside target, ".<name>.<12 hex digits>.tmp", taken
// exclusively and holding the whole-file lock (LockFileExclusive) until it is
// closed; first sweeps what earlier writers of target left (below). The file
// descriptor, or -1 with errno set.
int CreateScratchSiblingNative(const std::string& target, mode_t mode, std::string* tmp);
// Deletes the scratch files of target that writers killed before they were
// done left: those older than minAgeSeconds whose lock no one holds (a live
// writer holds its own). The count deleted.
int SweepScratchSiblingsNative(const std::string& target, int minAgeSeconds = 5);

}  // namespace plat
