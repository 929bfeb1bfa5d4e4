#pragma once
// Shared set-up of the page-store tests: kernel state, a small page cache, a
// recording error port, a message file with the report texts and a scratch
// folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/database/dberror.h"
#include "kernel/database/pagestore.h"
#include "testing/msgfile.h"

// Records every report in the order the three outputs received it.
struct RecordingPort : IDbErrorPort {
  std::vector<std::string> info, log, box;
  void ShowInfo(PCStr t) override { info.push_back(StrStd(t)); }
  void WriteLog(PCStr t) override { log.push_back(StrStd(t)); }
  void ErrorBox(PCStr t) override { box.push_back(StrStd(t)); }
  void Clear() { info.clear(), log.clear(), box.clear(); }
};

class StoreTest : public testing::Test {
 protected:
  static constexpr int16_t kCachePages = 8;

  void SetUp() override {
    ASSERT_TRUE(KernelGlobalsAlloc());
    dir_ = std::filesystem::temp_directory_path() /
           ("db1_store_" + std::to_string(getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    WriteMessageFile();
    ASSERT_EQ(PageCacheCreate(kCachePages), kCachePages);
    KernelGlobals->DbErrorPort = &port_;
    ASSERT_TRUE(PageFileAlloc(file_));
  }

  void TearDown() override {
    PageFileFree(file_);
    PageCacheFree();
    MsgFileFree();
    KernelGlobalsFree();
    std::filesystem::remove_all(dir_);
  }

  // The message file: separator '|', message 1175 "DB error", 1579 ", trace".
  void WriteMessageFile() {
    ASSERT_TRUE(LoadTestMessages(dir_ / "test.msg", {{kMsgDbError, "DB error"}, {kMsgDbTrace, ", trace"}}, 1600));
  }

  ShortStr<255> Path(const char* name) const { return ShortStr<255>((dir_ / name).string()); }

  std::vector<uint8_t> FileBytes(const char* name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  void WriteFileBytes(const char* name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // The sites reported since the last call, read from the box texts.
  std::vector<int> Sites() {
    std::vector<int> s;
    for (const std::string& t : port_.box) s.push_back(std::atoi(t.c_str() + 9));  // "DB error N"
    port_.Clear();
    return s;
  }

  std::filesystem::path dir_;
  RecordingPort port_;
  TPageFile* file_ = nullptr;
};
