#pragma once
// Test helpers for rendered output: finding and running Ghostscript, and
// reading the grey images it writes.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plottest {


// The program found on PATH, or "".
inline std::string OnPath(const std::string& prog) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string p = dir + "/" + prog;
    if (!dir.empty() && ::access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

// Runs a program with its arguments (no shell); true when it exits with 0.
// `workDir` (when given) is the program's current folder: a program that
// keeps file names in a short buffer (hp2xx) is given names relative to it.
inline bool RunProgram(const std::vector<std::string>& args, const std::string& workDir = "") {
  pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A grey image read from a binary PGM file.
struct Grey {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  bool darkNear(int x, int y, int r = 2) const {
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (at(x + dx, y + dy) < 128) return true;
    return false;
  }
};

inline bool ReadPgm(const std::string& path, Grey& g) {
  std::ifstream f(path, std::ios::binary);
  // Header: four tokens (magic, width, height, maximum), "#" comments.
  std::string tok[4];
  for (std::string& t : tok) {
    for (;;) {
      f >> t;
      if (!f) return false;
      if (t[0] != '#') break;
      std::string rest;
      std::getline(f, rest);
    }
  }
  f.get();
  g.w = std::atoi(tok[1].c_str());
  g.h = std::atoi(tok[2].c_str());
  if (tok[0] != "P5" || g.w <= 0 || g.h <= 0 || tok[3] != "255") return false;
  g.px.resize(size_t(g.w) * size_t(g.h));
  f.read(reinterpret_cast<char*>(g.px.data()), std::streamsize(g.px.size()));
  return bool(f);
}


// Renders a PostScript or PDF file into a 72-dpi grey image of a page of
// width x height points.
inline bool RenderGrey(const std::string& gs, const std::string& in, const std::string& out,
                       int width, int height, Grey& g) {
  return RunProgram({gs, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r72",
                     "-dDEVICEWIDTHPOINTS=" + std::to_string(width),
                     "-dDEVICEHEIGHTPOINTS=" + std::to_string(height), "-dFIXEDMEDIA",
                     "-sOutputFile=" + out, in}) &&
         ReadPgm(out, g);
}

}  // namespace plottest
