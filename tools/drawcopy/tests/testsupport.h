#pragma once
// Helpers of the copy tool's tests: the message table from data/ and a
// file's whole text.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/drawcopy/engine/messages.h"

inline const drawcopy::MessageTable& Messages() {
  static drawcopy::MessageTable t = [] {
    drawcopy::MessageTable m;
    EXPECT_TRUE(m.Load(DRAWCOPY_MESSAGES, nullptr));
    return m;
  }();
  return t;
}

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The drawcopy program beside the test program.
inline std::string DrawcopyPath() {
  char self[4096] = {0};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "drawcopy";
  return (std::filesystem::path(std::string(self, size_t(n))).parent_path() / "drawcopy").string();
}

// Runs drawcopy with argv (no shell) and `input` as its standard input; its
// exit code (128 + the signal when one ended it) and its output, both
// streams in one file.
inline int RunDrawcopy(const std::vector<std::string>& args, std::string* out, const std::string& input = "") {
  const std::string outPath =
      (std::filesystem::temp_directory_path() / ("drawcopy_out_" + std::to_string(getpid()))).string();
  const std::string inPath = outPath + ".in";
  std::ofstream(inPath, std::ios::binary) << input;
  const pid_t pid = fork();
  if (pid == 0) {
    if (!std::freopen(inPath.c_str(), "r", stdin)) _exit(126);
    if (std::freopen(outPath.c_str(), "w", stdout)) dup2(fileno(stdout), 2);
    std::string prog = DrawcopyPath();
    std::vector<std::string> copy = args;
    std::vector<char*> argv{prog.data()};
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (out) *out = ReadText(outPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(inPath);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
