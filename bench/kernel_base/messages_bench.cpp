// The message-text builder: prompts and info lines composed from message
// texts, integers and reals, as commands build them on every step.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"

namespace {

// A message file of 7000 lines in the temporary folder, loaded once.
class MessageFile {
 public:
  MessageFile() {
    path_ = (std::filesystem::temp_directory_path() / "messages_bench.msg").string();
    std::ofstream out(path_, std::ios::binary);
    out << "|\r\n";
    char line[96];
    for (int n = 1; n < 7000; ++n) {
      std::snprintf(line, sizeof line, "%04dText of message %d with some words|", n % 10000, n);
      std::string l(line);
      if (n % 7 == 0 && l.size() < 80) {
        l.resize(80, ' ');
        l += '*';  // every seventh message is a warning
      }
      out << l << "\r\n";
    }
    out.close();
    KernelGlobalsAlloc();
    MsgFileLoad(Str255(path_));
  }
  ~MessageFile() {
    MsgFileFree();
    KernelGlobalsFree();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }

 private:
  std::string path_;
};

MessageFile& Messages() {
  static MessageFile file;
  return file;
}

void BM_MsgSet(benchmark::State& state) {
  Messages();
  Str255 s;
  int16_t n = 1;
  for (auto _ : state) {
    MsgSet(s, 255, n);
    benchmark::DoNotOptimize(s.b);
    n = static_cast<int16_t>(n % 6999 + 1);
  }
}
BENCHMARK(BM_MsgSet);

// A typical info line: text, number, text, real, text, a negative message.
void BM_ComposeInfoLine(benchmark::State& state) {
  Messages();
  Str255 s;
  int32_t i = 0;
  for (auto _ : state) {
    MsgSet(s, 255, 3165);
    MsgAddInt(s, 255, i);
    MsgAdd(s, 255, 3166);
    MsgAddReal(s, 255, float(i) * 0.25f);
    MsgAddStr(s, 255, " / ");
    MsgAdd(s, 255, -41);
    benchmark::DoNotOptimize(s.b);
    ++i;
  }
}
BENCHMARK(BM_ComposeInfoLine);

// Appends into a small destination that is full after the first pieces.
void BM_ComposeCutAtCapacity(benchmark::State& state) {
  Messages();
  ShortStr<20> s;
  for (auto _ : state) {
    MsgSet(s, 20, 100);
    MsgAddInt(s, 20, 123456);
    MsgAdd(s, 20, 200);
    MsgAddReal(s, 20, 3.75f);
    MsgAddChar(s, 20, '!');
    benchmark::DoNotOptimize(s.b);
  }
}
BENCHMARK(BM_ComposeCutAtCapacity);

void BM_EntTypeName(benchmark::State& state) {
  Messages();
  Str255 s;
  int16_t kind = 1;
  for (auto _ : state) {
    EntTypeName(s, 255, kind, 2);
    benchmark::DoNotOptimize(s.b);
    kind = static_cast<int16_t>(kind % 37 + 1);
  }
}
BENCHMARK(BM_EntTypeName);

}  // namespace
