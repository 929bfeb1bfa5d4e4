#pragma once
// The hand-written entity codec kept as the benchmark's baseline (same
// results as EntPack and EntUnpack of libs/vxformat/entity.h).
#include "libs/vxformat/entity.h"

namespace baseline {

int ChunkCount(const TEntData& e);
TEntCodecResult Pack(const TEntData& e, TChunk* chunks, int capacity);
TEntCodecResult Unpack(const TChunk* chunks, int count, TEntData& e);

}  // namespace baseline
