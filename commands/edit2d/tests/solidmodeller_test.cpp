// The outside solid modeller against small stand-in programs (shell
// scripts written by the test): the parameter file line by line, the
// program started with its arguments while the drawing's work file is let
// go of, a result left from an earlier run never taken for a new one, a bad
// status, a program that hangs past the time limit, a missing program, and
// the drawing usable again afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "commands/edit2d/solids/solidmodeller.h"
#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/drawing.h"
#include "kernel/database/pagestore.h"
#include "kernel/database/records.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class SolidModeller : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    paths.result = (dir_ / "work" / "RESULT.LY6").string();
    paths.params = (dir_ / "work" / "JOB.PAR").string();
    paths.program = (dir_ / "modeller.sh").string();
    paths.args = {paths.params};
    job.drawingFile = plat::Utf8ToAnsi((dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.VX6").string());
    job.first = TLglAddr{12, 340};
    job.second = TLglAddr{13, 8};
    job.operation = 2;
    job.secondResult = paths.result + ".LY6";
    job.option = 3;
    job.tolerance = 100 / 0.79375f;  // 100 mm
    job.thirdPath = "third";
    job.startMode = 1;
    job.epsilon = 4;
    job.smallest = 64;
    job.largest = 1280;
  }
  // A stand-in modeller: a shell script with this body.
  void Modeller(const std::string& body) {
    std::ofstream(paths.program) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(paths.program, fs::perms::owner_all);
  }
  std::string Info() { return plat::OemToChar(ShellStatus().info); }

  TSolidPaths paths;
  TSolidJob job;
  ScriptedSession s;
};

// The paths go as the file system names them (UTF-8, "/" between the
// folders): the modeller is another program.
TEST_F(SolidModeller, TheParameterFileLineByLine) {
  job.thirdPath = plat::Utf8ToAnsi("práce\\kůň.log");  // as the path table writes it
  const std::string want = (dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.VX6").string() +
                           "\r\n12\r\n340\r\n13\r\n8\r\n2\r\n" + plat::AnsiToUtf8(job.secondResult) +
                           "\r\n3\r\n0.1\r\npráce/kůň.log\r\n1\r\n4\r\n64.0\r\n1280.0\r\n";
  EXPECT_EQ(SolidParamText(job), want);
}

TEST_F(SolidModeller, RunWithItsArgumentsAndAFreshResult) {
  // It answers with its argument and the job's first line, and checks that
  // the drawing's work file is written out while it runs.
  Modeller("{ echo \"$1\"; head -n 1 \"$1\"; } > \"" + paths.result + "\"");
  ASSERT_TRUE(PageCacheFlush(CurDwgFile()));
  int status = -1;
  EXPECT_EQ(SolidModellerRun(paths, job, 10000, &status), kSolidDone);
  EXPECT_EQ(status, 0);
  const std::string result = Read(paths.result);
  EXPECT_EQ(result.substr(0, result.find('\n')), paths.params);
  // The Czech name as it is on disk.
  EXPECT_NE(result.find((dir_ / "Příliš žluťoučký kůň úpěl ďábelské ódy.VX6").string()), std::string::npos);
  EXPECT_EQ(Read(paths.params), SolidParamText(job));
  // The drawing is held again and can be written.
  EXPECT_TRUE(PageCacheFlush(CurDwgFile()));
}

TEST_F(SolidModeller, WhatGoesWrongIsSaid) {
  struct Case {
    const char* body;
    int timeoutMs;
    TSolidRun want;
    int16_t info;
  } cases[] = {
      {"exit 0", 10000, kSolidNoResult, 8509},  // the stale result was deleted first
      {"exit 3", 10000, kSolidFailed, 8508},
      {"sleep 20; exit 0", 300, kSolidTimedOut, 8506},  // its sleep is stopped with it
  };
  for (const Case& c : cases) {
    std::ofstream(paths.result) << "stale";
    Modeller(c.body);
    ShellStatus().info.clear();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SolidModellerRun(paths, job, c.timeoutMs), c.want) << c.body;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.body;
    EXPECT_EQ(Info().rfind(plat::OemToChar(ScriptedSession::Msg(c.info)), 0), 0u) << c.body << ": " << Info();
    EXPECT_FALSE(fs::exists(paths.result)) << c.body;
    EXPECT_TRUE(PageCacheFlush(CurDwgFile())) << c.body;
    if (c.want == kSolidFailed) EXPECT_NE(Info().find("3"), std::string::npos) << Info();
  }
}

TEST_F(SolidModeller, AMissingProgramIsNamedAndTheDrawingKept) {
  paths.program = (dir_ / "není" / "solidmodeller").string();
  EXPECT_EQ(SolidModellerRun(paths, job, 1000), kSolidNoProgram);
  EXPECT_NE(Info().find(paths.program), std::string::npos) << Info();
  EXPECT_TRUE(PageCacheFlush(CurDwgFile()));
  // A parameter file that cannot be written: nothing is started.
  paths.params = (dir_ / "none" / "JOB.PAR").string();
  EXPECT_EQ(SolidModellerRun(paths, job, 1000), kSolidNoParams);
}

TEST_F(SolidModeller, ThePathsFromTheWorkFolderAndThePrograms) {
  SetConfigPath(11, (dir_ / "work").string());
  TSolidPaths p;
  SolidPathsBuild(p);
  Str255 work;
  GetPath(11, work);
  EXPECT_EQ(p.result, work.str() + "TELESO.LY6");
  EXPECT_EQ(p.secondResult, p.result + ".LY6");
  EXPECT_EQ(p.params, work.str() + "TELESO.PAR");
  EXPECT_EQ(fs::path(p.program).filename(), "solidmodeller");
  ASSERT_EQ(p.args.size(), 1u);
  EXPECT_EQ(p.args[0], p.params);
}

TEST(SolidClosed, WhichSolidsTheModellerTakes) {
  constexpr float kPi = std::numbers::pi_v<float>;
  struct Case {
    int16_t kind;
    uint8_t clos;
    float b1, e1, b2, e2;
    int16_t want;
  } cases[] = {
      {VXEntCon, 1, 0, 0, 0, 0, 0},          {VXEntCon, 0, 0, 0, 0, 0, 2466},
      {VXEntCyl, 0, 0, 0, 0, 0, 2467},       {VXEntTrn, 0, 0, 0, 0, 0, 2468},
      {VXEntTrn, 1, 0, 0, 0, 0, 0},          {VXEntDom, 0, 0, 2 * kPi, 0, kPi, 0},
      {VXEntDom, 0, 0, 2 * kPi, 0, kPi / 2, 2469},  // a quarter section only
      {VXEntDom, 0, 0, kPi, 0, kPi, 2469},   {VXEntDom, 0, kPi, -kPi, kPi / 2, -kPi / 2, 0},
      {VXEntTor, 0, 0, 2 * kPi, 0, 2 * kPi, 0}, {VXEntTor, 0, 0, 2 * kPi, 0, kPi, 2470},
      {VXEntBlk, 0, 0, 0, 0, 0, 0},          {VXEntSlb, 0, 0, 0, 0, 0, 0},
      {VXEntPly, 0, 0, 0, 0, 0, 0},          {1, 0, 0, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    TEntRec e{};
    e.kind = c.kind;
    e.sol.clos = c.clos;
    e.sol.bang1 = c.b1, e.sol.eang1 = c.e1, e.sol.bang2 = c.b2, e.sol.eang2 = c.e2;
    EXPECT_EQ(SolidClosedMsg(e), c.want) << c.kind << " " << c.e1 << " " << c.e2;
  }
  EXPECT_TRUE(IsFullTurn(0, 2 * kPi));
  EXPECT_TRUE(IsFullTurn(2 * kPi, 0));
  EXPECT_FALSE(IsFullTurn(0, 6.2f));
}

}  // namespace
