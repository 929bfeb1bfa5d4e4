/*
 * Gives the output tests a common starting state on top of the drawing database fixture, with
 * small helpers that write, read and split files. Set-up loads the messages, points the pen folder
 * path at the scratch folder, then fills the palette, the plot values, the pen table and the
 * colour assignment. That state is global, so it is set afresh before each test, and a derived
 * fixture has to run this set-up first.
 */
#pragma once
// Set-up of the output tests: an open scratch drawing (drawing folder and
// work folder), a pen and palette folder, the kernel palette and the
// messages printing and plotting read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/base/palette.h"
#include "kernel/database/dwgkept.h"
#include "kernel/database/tests/dwg_fixture.h"
#include "output/penfiles.h"
#include "output/plotvalues.h"

inline const char kCzech[] = "Příliš žluťoučký kůň úpěl ďábelské ódy";

class OutputTest : public DrawingDbTest {
 protected:
  void SetUp() override {
    DrawingDbTest::SetUp();
    // A fatal assertion in the base only leaves the base's own function, so the failure has to be
    // asked for here.
    if (HasFatalFailure()) return;
    std::map<int, std::string> texts = DwgTexts(Texts());
    ASSERT_TRUE(LoadTestMessages(dir_ / "out.msg", texts, 7000));
    std::filesystem::create_directories(dir_ / "pens");
    SetConfigPath(22, (dir_ / "pens").string());
    ASSERT_TRUE(PaletteAlloc());
    PaletteSetDefaultWith(*Palette, 16);
    PlotValuesRegister();
    PlotValuesDefaults(PlotValues());
    PenTable() = PenTableData{};
    // Colour 7 gets pen 7 and colour 16 gets pen 1; entry 0 is not set.
    for (int c = 1; c <= kPens; ++c) ColourToPen()[c] = int16_t(c <= 15 ? c : 1);
  }
  void TearDown() override {
    PaletteFree();
    DrawingDbTest::TearDown();
  }
  virtual std::map<int, std::string> Texts() const {
    std::map<int, std::string> m;
    const char* kw[20] = {"NAZEV",   "MERITKO", "ZAKLAD",  "POPIS",   "STRED_X", "STRED_Y", "FORMAT",
                          "POSUN_X", "POSUN_Y", "VYKRES",  "TEXT_VELIKOST", "OKNO_XMIN", "OKNO_YMIN",
                          "OKNO_XMAX", "OKNO_YMAX", "LIST_XMIN", "LIST_YMIN", "LIST_XMAX", "LIST_YMAX", "HLADINY"};
    for (int i = 0; i < 20; ++i) m[2220 + i] = kw[i];
    m[2240] = "KONEC";
    m[2250] = "NEJPRVE_CELY";
    m[2294] = "MERITKO_TEXTU";
    m[2295] = "MERITKO_KOT";
    m[2303] = "PERA";
    m[6800] = "STANDARD.PEN";
    m[6796] = "stored printer missing:";
    m[6797] = "printing on";
    m[6798] = "settings kept";
    m[6813] = "no plotter driver";
    m[6814] = "plot output failed:";
    m[6815] = "plotter silent";
    return m;
  }
  std::string Pens(const std::string& name) const { return (dir_ / "pens" / name).string(); }
  // Bytes are read unchanged, so tests can look for CR LF; a file that does not open reads as
  // empty text.
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // One CR before the LF goes, so "a\r\nb" gives "a" and "b"; a closing line end adds no empty
  // line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
      if (c == '\n') {
        if (!cur.empty() && cur.back() == '\r') cur.pop_back();
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }
};
