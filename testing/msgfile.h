#pragma once
// A small message file for tests: line N holds the text given for N (lines
// without one are empty) up to line `last`; the file is written and loaded.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"

inline bool LoadTestMessages(const std::filesystem::path& file, const std::map<int, std::string>& texts,
                             int last) {
  std::string text = "|\r\n";
  for (int n = 1; n <= last; ++n) {
    char head[16];
    std::snprintf(head, sizeof head, "%04d", n);
    text += head;
    auto it = texts.find(n);
    if (it != texts.end()) text += it->second + "|";
    text += "\r\n";
  }
  std::ofstream(file, std::ios::binary) << text;
  return MsgFileLoad(ShortStr<255>(file.string()));
}
