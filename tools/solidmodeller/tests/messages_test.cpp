// What the solid modeller tells whoever starts it by hand: its messages for
// a missing or wrong job are Czech.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/sys/paths.h"
#include "testing/czechwords.h"
#include "testing/tempdir.h"

namespace {

// The program's output (both streams) for the arguments.
std::string RunModeller(const std::string& args) {
  const std::string command = "'" + plat::ProgramFolder() + "solidmodeller' " + args + " 2>&1";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace

TEST(SolidModellerMessages, EveryRefusedJobIsToldInCzech) {
  TestTempDir tmp{"adsolidmsg"};
  // A job of 14 lines as the drawing program writes it, its paths as the
  // file system names them (UTF-8): drawing, two solids, operation, paths,
  // tolerance, log.
  auto job = [&](const std::string& name, const std::string& drawing, const std::string& page,
                 const std::string& operation) {
    const std::string path = tmp.dir() + name;
    std::ofstream f(path, std::ios::binary);
    f << drawing << "\r\n" << page << "\r\n1\r\n1\r\n1\r\n" << operation << "\r\n"
      << tmp.dir() + "výsledek.vxl" << "\r\n\r\n0.01\r\n" << tmp.dir() << "log.txt\r\n\r\n5\r\n\r\n0\r\n";
    return "'" + path + "'";
  };
  const struct {
    const char* what;
    std::string args;
  } cases[] = {
      {"bez úlohy", ""},
      {"úloha nenalezena", "'" + tmp.dir() + "chybí.job'"},
      {"těleso není číslo", job("a.job", tmp.dir() + "plán.vx6", "x", "1")},
      {"neznámá operace", job("b.job", tmp.dir() + "plán.vx6", "1", "7")},
      {"výkres chybí", job("c.job", tmp.dir() + "Příliš žluťoučký kůň.vx6", "1", "1")},
  };
  for (const auto& c : cases) {
    const std::string out = RunModeller(c.args);
    EXPECT_EQ(out.rfind("solidmodeller: ", 0), 0u) << c.what << ": " << out;
    EXPECT_EQ(czech_words::WhyForeign(out, {"usage", "job", "solid", "operation", "drawing", "result"}), "")
        << c.what << ": " << out;
  }
  EXPECT_NE(RunModeller(job("d.job", tmp.dir() + "Příliš žluťoučký kůň.vx6", "1", "1")).find("Příliš žluťoučký kůň.vx6"),
            std::string::npos);  // the drawing's name as the user typed it
}
