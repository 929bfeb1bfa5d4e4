// The Czech check every window and prompt test uses, and the installed
// texts it guards: the message file and the design family's string table.
#include "testing/czechwords.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/base/tools/msgbuild.h"

namespace {

TEST(CzechWords, ForeignLettersAndWordsAreFoundUnitsAndFormatsPass) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"Příliš žluťoučký kůň úpěl ďábelské ódy", ""},
      {"PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY", ""},
      {"Šířka : 120 cm", ""},
      {"Uložit jako DXF (*.dxf)", ""},
      {"&OK", ""},
      {"Brüstungshöhe :", "letter ü"},
      {"nach außen öffnend", "letter ß"},
      {"mit Fensterbank", "word mit"},
      {"Syntax Fehler!", "word syntax"},
      {"not a DXF file", "word not"},
      {"Cancel", "word cancel"},
      {"Łódź", "letter Ł"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(czech_words::WhyForeign(c.text), c.why) << c.text;
}

// A path into the build tree the test runs from (where the sandboxes of
// the tests' drawings lie) carries the checkout's words, not the
// program's: a tree checked out as "plans-and-tests" passes, the same
// word outside such a path does not.
TEST(CzechWords, TheBuildTreesFolderNamesAreNotThePrograms) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  ASSERT_FALSE(ec);
  const std::string tree = exe.parent_path().parent_path().string();
  EXPECT_EQ(czech_words::WhyForeign("Vlastnosti - [" + tree + "/sandbox-home.x/dwg/Dům.vx6]"), "");
  EXPECT_EQ(czech_words::WhyForeign("Vlastnosti and more"), "word and");
}

TEST(CzechWords, APromptThatRepeatsItsLeadInIsFound) {
  const struct {
    const char* text;
    const char* word;
  } cases[] = {
      {"Vyberte oblast Vyberte prvek", "vyberte"},
      {"Vyberte prvek k vymazání:", ""},
      {"Zadejte délku, zadejte úhel", "zadejte"},
      {"Zadejte výšku nebo vyberte prvek", ""},
      {"Určete bod", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(czech_words::RepeatedLeadIn(c.text), c.word) << c.text;
}

TEST(CzechWords, StrayAndMissingWordsOfAPromptAreFound) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"Zadejte 1. bod kontury vybrán", "word vybrán without a count"},
      {"Úhly od 0°-0' do 0°-0' vybrán", "word vybrán without a count"},
      {"26 prvků vybráno.", ""},
      {"1 prvek vybrán.", ""},
      {"Vyberte prvek prvky ke změně:", "word prvek beside prvky"},
      {"Zadejte střed .", "blank before \".\""},
      {"Vyberte prvek :", "blank before \":\""},
      {"Obrys, první bod: Zadejte vrcholy lomené čáry:", "second prompt \"zadejte\" after a colon"},
      {"Obrys, první bod: vrcholy lomené čáry", ""},
      {"Obrys, první bod. Zadejte vrcholy lomené čáry:", ""},
      {"Obrys, další bod. Hranice šrafování", ""},
      {"Obrys, první bod. (hranice šrafování)", ""},
      {"Obrys, další bod. profil rotační plochy", "lower-case \"profil\" after a full stop"},
      {"Posun např. o 20 mm", ""},
      {"Hladiny: zvolte operaci", ""},
      {"Vyberte oblast Vyberte prvek", "lead-in vyberte twice"},
      {"Velikost: 250 mm, úhel: 0°-0', tloušťka: 1", ""},
      {"Zadejte střed podstavy válce.", ""},
      {"Průměr: 200 mm   Výška: 0 mm", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(czech_words::StrayWords(c.text), c.why) << c.text;
}

std::string Read(const std::string& path) {
  std::ifstream in(std::string(AD_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every text of the message file is Czech and no prompt repeats its lead-in.
TEST(CzechWords, EveryMessageIsCzech) {
  std::vector<msgbuild::Message> msgs;
  std::vector<std::string> errors;
  for (const auto& e : std::filesystem::directory_iterator(std::string(AD_SOURCE_DIR) + "/data/messages")) {
    if (e.path().extension() != ".tsv") continue;
    const std::string name = e.path().filename().string();
    ASSERT_TRUE(msgbuild::ParseFragment(Read("data/messages/" + name), name, msgs, errors)) << name;
  }
  ASSERT_GT(msgs.size(), 1000u);
  // Texts that are not read as Czech: a DXF file's section names, the symbol
  // file's banner, the letters the upper-casing knows (Slovak and German ones
  // among them).
  const std::set<int> notCzech = {1801, 2173, 2362, 2363};
  for (const msgbuild::Message& m : msgs) {
    if (notCzech.count(m.number)) continue;
    EXPECT_EQ(czech_words::WhyForeign(m.text), "") << m.number << ": " << m.text;
    EXPECT_EQ(czech_words::RepeatedLeadIn(m.text), "") << m.number << ": " << m.text;
  }
}

}  // namespace
