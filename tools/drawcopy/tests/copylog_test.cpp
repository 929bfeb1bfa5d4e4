// The message table, the log lines of each class and the chain check.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tools/drawcopy/engine/copylog.h"
#include "tools/drawcopy/tests/testsupport.h"
#include "testing/czechwords.h"
#include "testing/tempdir.h"

namespace fs = std::filesystem;
using namespace drawcopy;

namespace {

const MessageTable& Table() { return Messages(); }

std::string ReadAll(const std::string& path) { return ReadText(path); }

struct TempDir {
  TestTempDir own{"drawcopy_log"};
  fs::path dir = own.path();
};

}  // namespace

TEST(MessageTable, LevelsAndTextsAsListed) {
  struct Case {
    int n, level;
    const char* text;
  } cases[] = {
      {1, 0, "Chyba VXP hlavičky"},
      {23, 3, "Prvek '%s' nalezen v řetězci otvorů (odstraněn)"},
      {42, 2, "V řetězci je více prvků, než uvádí hlavička fólie"},
      {44, 0, "zkopírováno jen %6.2lf%%"},
      {57, 5, "Seznam měřítek zkrácen"},
      {73, 4, "Reálné číslo neplatné (opraveno)"},
      {74, 7, "Reálné číslo nepřesné (opraveno)"},
      {153, 3, "Celé číslo neplatné (opraveno)"},
      {287, 2, "Proměnné výkresu 1 (STRTYPE)"},
      {513, 2, "Proměnné výkresu 2 (PIXCOLORS)"},
      {527, 5, "Vícenásobný index (%ld) v '%s'"},
      {531, 7, "Index %ld opraven na %ld"},
      {542, 0, "-u           : odstranit symboly bez odkazu (vyčištění)"},
      {521, 0, "(MID 521)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Table().Level(c.n), c.level) << c.n;
    EXPECT_EQ(Table().Text(c.n), c.text) << c.n;
  }
}

// The log's heads and place words stand as the documented message table
// gives them, word for word (the lines they make, as the documented
// example line reads, in HeadsPerClassPaddedByCharacters).
TEST(MessageTable, TheLogsOwnWordsAsDocumented) {
  const struct {
    int n;
    const char* text;
  } words[] = {
      {1, "Chyba VXP hlavičky"}, {2, "Chyba elementu"}, {3, "ve fólii"},     {4, "v symbolu"},
      {5, "Chyba fólie"},        {6, "Chyba atributu"}, {7, "Chyba symbolu"}, {8, "Obecná chyba"},
  };
  for (const auto& w : words) EXPECT_EQ(Table().Text(w.n), w.text) << w.n;
}

// Every text the copy tool prints or logs is Czech (record field names such
// as "dmpt1" or "STRTYPE" stand as the format names them).
TEST(MessageTable, EveryTextIsCzech) {
  int texts = 0;
  for (int n = 1; n <= 545; ++n) {
    const std::string t = Table().Text(n);
    if (t.rfind("(MID ", 0) == 0) continue;  // no such message
    ++texts;
    // The settings variables' names (STRTYPE, SELECT, HILITE_WIDTH) are left out.
    const std::string words = std::regex_replace(t, std::regex("\\([A-Z][A-Z0-9_]+\\)"), "()");
    EXPECT_EQ(czech_words::WhyForeign(words), "") << n << ": " << t;
  }
  EXPECT_GT(texts, 500);
}

TEST(MessageTable, MissingFileIsReportedAndNumbersStillAnswer) {
  MessageTable t;
  std::string why;
  EXPECT_FALSE(t.Load("/nonexistent/messages.tsv", &why));
  EXPECT_NE(why.find("/nonexistent/messages.tsv"), std::string::npos);
  EXPECT_EQ(t.Text(7), "(MID 7)");
  EXPECT_EQ(t.Level(7), 0);
}

TEST(FillIn, PlaceholdersTakeTheirValuesAndNothingElse) {
  EXPECT_EQ(FillIn(Table().Text(44), {80.0}), "zkopírováno jen  80.00%");
  EXPECT_EQ(FillIn(Table().Text(531), {5LL, 12LL}), "Index 5 opraven na 12");
  EXPECT_EQ(FillIn(Table().Text(10), {std::string("lomená čára: vrchol"), 7LL}),
            "lomená čára: vrchol : neplatný tvar (  7) v lomené čáře");
  // A value of the wrong kind or no value leaves the placeholder.
  EXPECT_EQ(FillIn("a %s b %d", {3LL}), "a %s b %d");
  EXPECT_EQ(FillIn("%n%s", {std::string("x")}), "%n%s");
}

// A real placeholder as printf writes it in the C locale, under C and under
// cs_CZ alike: the log is read with a point.
TEST(FillIn, RealsAsPrintfInCWhateverTheLocale) {
  const char* const forms[] = {"%6.2lf", "%f", "%g", "%.3f", "%-8.1f|", "%+.2f", "%08.2f", "% .1f", "%.10g"};
  const double values[] = {80.0, -3.14159, 0.000012345, 1234567.891};
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  for (const char* form : forms)
    for (double v : values) {
      std::setlocale(LC_NUMERIC, "C");
      char want[128];
      std::snprintf(want, sizeof want, form, v);
      for (const char* loc : {"C", "cs_CZ.UTF-8"}) {
        ASSERT_TRUE(std::setlocale(LC_NUMERIC, loc)) << loc << " is missing: scripts/deps.sh makes it";
        const std::string got = FillIn(form, {v});
        std::setlocale(LC_NUMERIC, saved.c_str());
        EXPECT_EQ(got, want) << form << " " << v << " " << loc;
      }
    }
}

TEST(CopyLog, HeadsPerClassPaddedByCharacters) {
  TempDir t;
  std::string path = (t.dir / "plan.err").string();
  CopyLog log(Table(), nullptr);
  log.Start(path, 9);
  log.layerName = "WALLS";
  log.symbolName = "DVEŘE";
  log.attributeName = "Příliš žluťoučký kůň úpěl ďábelské ódy";
  log.viewName = "POHLED";
  log.context = kContextEntities;
  log.LogMessage("t3", kClassEntity);
  log.context = kContextSymbols;
  log.LogMessage("t3s", kClassEntity);
  log.context = kContextNone;
  log.LogMessage("t3n", kClassEntity);
  log.LogMessage("t2", kClassSettings);
  log.LogMessage("t4", kClassLayer);
  log.LogMessage("t5", kClassAttribute);
  log.LogMessage("t6", kClassSymbol);
  log.LogMessage("t7", kClassView);
  log.LogMessage("t8", kClassSymbolHeader);
  log.LogMessage("t9", kClassNote);
  log.LogMessage("t1", kClassGeneral);
  log.Close();
  // The first line is the documented example: the head padded to 20
  // characters, ": ", "ve fólii", the layer's name in single quotes, " / "
  // and the text.
  EXPECT_EQ(ReadAll(path),
            "Chyba elementu      : ve fólii 'WALLS' / t3\n"
            "Chyba elementu      : v symbolu 'DVEŘE' / t3s\n"
            "Chyba elementu      : t3n\n"
            "Chyba VXP hlavičky  : t2\n"
            "Chyba fólie         : (WALLS) / t4\n"
            "Chyba atributu      : (Příliš žluťoučký kůň úpěl ďábelské ódy) / t5\n"
            "Chyba symbolu       : (DVEŘE) / t6\n"
            "Chyba pohledu       : (POHLED) / t7\n"
            "Chyba hlavičky symbolu: t8\n"
            "Upozornění          : t9\n"
            "Obecná chyba        : t1\n");
}

TEST(CopyLog, LevelFiltersMessagesAndNoLineMakesNoFile) {
  TempDir t;
  std::string path = (t.dir / "plan.err").string();
  { std::ofstream(path) << "older log\n"; }
  CopyLog log(Table(), nullptr);
  log.Start(path, 3);
  log.Message(73, kClassEntity);  // level 4: not at level 3
  log.Close();
  EXPECT_EQ(ReadAll(path), "older log\n");
  log.Start(path, 3);
  log.Message(153, kClassGeneral);
  log.Close();
  EXPECT_EQ(ReadAll(path), "Obecná chyba        : Celé číslo neplatné (opraveno)\n");
}

TEST(CopyLog, ALogThatCannotBeMadeIsFatal) {
  std::vector<std::string> progress;
  CopyLog log(Table(), [&](const std::string& s) { progress.push_back(s); });
  log.Start("/nonexistent-folder/plan.err", 9);
  try {
    log.LogMessage("x", kClassGeneral);
    FAIL() << "no fatal condition";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), kFatalNoLog);
    EXPECT_STREQ(e.what(), "Chybový protokol /nonexistent-folder/plan.err nelze vytvořit: složka neexistuje");
  }
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], "/nonexistent-folder/plan.err");
}

TEST(CheckChain, AddressRules) {
  struct Case {
    uint16_t page, offset;
    bool inside;
  } cases[] = {
      {0xFFFF, 0, true}, {0, 0, true},  {1, 4, true},     {1, 2, false},
      {1, 8192, false},  {1, 1, false}, {9, 4, false},    {1, 4092, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AddressInside(TLglAddr{c.page, c.offset}, 8 * 4096), c.inside) << c.page << ":" << c.offset;
}
