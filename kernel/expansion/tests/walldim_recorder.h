#pragma once
// Records what a wall dimension's walk places: every text, in walk order,
// and every chain step (distance and the two ends across it).
#include <array>
#include <vector>

#include "kernel/expansion/walls/walldimtexts.h"

struct WallDimRecorder : IWallDimSink {
  std::vector<TEntRec> texts;
  std::vector<std::array<float, 3>> steps;
  bool Text(TEntRec& t) override {
    texts.push_back(t);
    return false;
  }
  void Chain(float d, float y1, float y2) override { steps.push_back({d, y1, y2}); }
};
