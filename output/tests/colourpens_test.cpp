// Pen tables kept as dBase tables: a palette text becomes a table and the
// table a palette again; command 334 gives colours their pens through the
// row editor of the drawing's pen table.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/draw2d/tests/session_fixture.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/database/dataquery.h"
#include "kernel/database/save.h"
#include "shell/dialoghooks.h"
#include "shell/plotdev.h"
#include "commands/edit2d/editcmds.h"
#include "kernel/base/palette.h"
#include "macro/select/fileselect.h"
#include "output/penfiles.h"
#include "output/pentablecmd.h"
#include "platform/ui/msgbox.h"
#include "output/plotcmd.h"
#include "output/printsettings.h"
#include "platform/text/codepage.h"

namespace {

const char kCzech[] = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// A message as the kernel holds it, blanks kept.
std::string RawMsg(int16_t n) {
  Str255 t;
  GetMsg(n, t);
  return t.str();
}

class PenTableDbfTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    if (HasFatalFailure()) return;
    RegisterPlotCommands();
    std::filesystem::create_directories(dir_ / "pens");
    SetConfigPath(22, (dir_ / "pens").string());
    for (int c = 1; c <= kPens; ++c) ColourToPen()[c] = int16_t(c);
  }
  void TearDown() override {
    SetComponentRowEditor(nullptr);
    SessionFixture::TearDown();
  }
  // A palette text in the test folder; the name (ANSI) without ".RGB".
  std::string Palette(const std::string& utf8Base, const std::vector<std::string>& lines) {
    std::ofstream out(dir_ / (utf8Base + ".RGB"), std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
    return plat::Utf8ToAnsi((dir_ / utf8Base).string());
  }
  std::filesystem::path Table(const std::string& utf8Base) const { return dir_ / "pens" / (utf8Base + ".DBF"); }
  struct Row {
    std::string colour, name, width, r, g, b, t1, t2, t3;
  };
  static std::vector<Row> Rows(const std::filesystem::path& p) {
    DbfRows t;
    std::vector<Row> out;
    if (!t.Open(plat::Utf8ToAnsi(p.string()))) return out;
    for (uint32_t n = 1; n <= t.Count(); ++n) {
      if (!t.Read(n)) break;
      out.push_back({t.Text(0), t.Text(1), t.Text(2), t.Text(3), t.Text(4), t.Text(5), t.Text(6), t.Text(7),
                     t.Text(8)});
    }
    return out;
  }
  static std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    std::string l;
    while (std::getline(in, l)) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      out.push_back(l);
    }
    return out;
  }
  static std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(PenTableDbfTest, APaletteTextBecomesATableOfEitherKind) {
  // Row 1 takes the first line, the second line is skipped, row i the
  // line i + 1; a last word counts only with one to three characters.
  const std::vector<std::string> lines = {"255 255 255 ", "0 0 0 ", "10 20 30 ", "1 2 3", "7 8 1234"};
  const std::string name = Palette(kCzech, lines);
  EXPECT_EQ(ConvertPenTextToDbf(name, 1), 0);
  ASSERT_TRUE(std::filesystem::exists(Table(kCzech)));
  const std::vector<Row> rows = Rows(Table(kCzech));
  ASSERT_EQ(rows.size(), 4u);
  const Row expect[4] = {{"1", "", "0.25", "255", "255", "255", "4", "4", "99"},
                         {"2", "", "0.25", "10", "20", "30", "4", "4", "99"},
                         {"3", "", "0.25", "1", "2", "3", "4", "4", "99"},
                         {"4", "", "0.25", "7", "8", "0", "4", "4", "99"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].colour, expect[i].colour);
    EXPECT_EQ(rows[i].name, expect[i].name);
    EXPECT_EQ(rows[i].width, expect[i].width);
    EXPECT_EQ(rows[i].r + " " + rows[i].g + " " + rows[i].b, expect[i].r + " " + expect[i].g + " " + expect[i].b);
    EXPECT_EQ(rows[i].t1 + rows[i].t2 + rows[i].t3, expect[i].t1 + expect[i].t2 + expect[i].t3);
  }

  // Kind 2 keeps the colours as reals with two decimals.
  const std::string reals = Palette("ps", {"1 1 1 ", "0 0 0 ", "0.5 0.25 1 "});
  EXPECT_EQ(ConvertPenTextToDbf(reals, 2), 0);
  const std::vector<Row> r2 = Rows(Table("ps"));
  ASSERT_EQ(r2.size(), 2u);
  EXPECT_EQ(r2[1].r + " " + r2[1].g + " " + r2[1].b, "0.50 0.25 1.00");
  EXPECT_EQ(r2[1].t1 + r2[1].t2 + r2[1].t3, "111");
}

TEST_F(PenTableDbfTest, AnExistingTableIsKeptAndAMissingTextMakesNothing) {
  const std::string name = Palette("kancl", {"255 255 255 ", "0 0 0 ", "1 1 1 "});
  ASSERT_EQ(ConvertPenTextToDbf(name, 1), 0);
  const std::string before = Bytes(Table("kancl"));
  Palette("kancl", {"9 9 9 ", "0 0 0 ", "9 9 9 "});
  EXPECT_EQ(ConvertPenTextToDbf(name, 1), -4);
  EXPECT_EQ(Bytes(Table("kancl")), before);

  EXPECT_EQ(ConvertPenTextToDbf(plat::Utf8ToAnsi((dir_ / "chybi").string()), 1), 0);
  EXPECT_FALSE(std::filesystem::exists(Table("chybi")));
  // A pen folder that cannot take the table.
  SetConfigPath(22, (dir_ / "neni" / "slozka").string());
  EXPECT_EQ(ConvertPenTextToDbf(name, 1), -5);
}

TEST_F(PenTableDbfTest, ATableBecomesThePaletteOfThePensOfTheColours) {
  // Rows for the colours 1..9, colour k in "k k k".
  std::vector<std::string> lines = {"200 200 200 ", "0 0 0 "};
  for (int k = 2; k <= 9; ++k) lines.push_back(std::to_string(k) + " " + std::to_string(k) + " " + std::to_string(k) + " ");
  ASSERT_EQ(ConvertPenTextToDbf(Palette(kCzech, lines), 1), 0);
  ColourToPen()[2] = 3;    // colour 2 takes pen 3's row
  ColourToPen()[5] = 1;    // pen 1: the first row
  ColourToPen()[250] = 1;  // above 240 with pen 1: its own row, none here
  ColourToPen()[7] = 40;   // a pen without a row
  const std::string name = plat::Utf8ToAnsi((dir_ / "pens" / kCzech).string());
  for (int16_t mode : {1, 0}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(ConvertPenDbfToRgb(name, mode));
    const std::vector<std::string> rgb = Lines(dir_ / "pens" / (std::string(kCzech) + ".RGB"));
    ASSERT_EQ(rgb.size(), 256u);
    const std::string none = mode == 1 ? "255 255 255" : "0 0 0 ";
    EXPECT_EQ(rgb[0], "255 255 255");
    EXPECT_EQ(rgb[1], "0 0 0 ");
    EXPECT_EQ(rgb[2], "3 3 3 ");
    EXPECT_EQ(rgb[3], "3 3 3 ");
    EXPECT_EQ(rgb[5], "200 200 200 ");
    EXPECT_EQ(rgb[7], none);
    EXPECT_EQ(rgb[9], "9 9 9 ");
    EXPECT_EQ(rgb[10], none);
    EXPECT_EQ(rgb[250], none);
  }
  EXPECT_FALSE(ConvertPenDbfToRgb(plat::Utf8ToAnsi((dir_ / "pens" / "chybi").string()), 1));
}

// The row editor as the user would work it: it answers with the text given
// and records what it was asked.
struct RowEditorDouble {
  static RowEditorDouble*& Current() {
    static RowEditorDouble* d = nullptr;
    return d;
  }
  std::vector<std::tuple<std::string, int16_t, int16_t, std::string>> calls;
  std::string answer;
  int16_t endKey = 13;
  static int16_t Edit(const std::string& table, int16_t key, int16_t form, std::string& text) {
    RowEditorDouble& d = *Current();
    d.calls.emplace_back(table, key, form, text);
    if (d.endKey == 13) text = d.answer;
    return d.endKey;
  }
};

TEST_F(PenTableDbfTest, TheColourPensCommandEditsTheRowAndTakesThePenNumber) {
  RowEditorDouble editor;
  RowEditorDouble::Current() = &editor;
  SetComponentRowEditor(&RowEditorDouble::Edit);
  ASSERT_TRUE(PrintAtrAddStr("PENFILE", plat::Utf8ToAnsi(kCzech)));
  ASSERT_TRUE(PrintAtrAddShort("PENFORM", 2));
  ASSERT_EQ(ConvertPenTextToDbf(Palette(kCzech, {"255 255 255 ", "0 0 0 ", "1 1 1 "}), 1), 0);
  ColourToPen()[2] = 5;
  const std::string table = plat::Utf8ToAnsi((dir_ / "pens" / kCzech).string()) + ".DBF";

  ScriptedSession s;
  s.Start(334);
  s.Run();
  EXPECT_EQ(s.MenuName(), ScriptedSession::Msg(3496, 8));
  EXPECT_EQ(s.Info(), RawMsg(4908) + plat::Utf8ToOem(kCzech) + ".dbf");
  char red[8];
  ColorName8(1, red);
  EXPECT_EQ(s.KeyLabel(1), ScriptedSession::Trim(std::string(red, 8)));
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(670));

  // F2: colour 2, its pen 5 shown, " 7" typed in the editor: pen 7.
  editor.answer = " -7";
  s.Key(316).Run();
  ASSERT_EQ(editor.calls.size(), 1u);
  EXPECT_EQ(std::get<0>(editor.calls[0]), table);
  EXPECT_EQ(std::get<1>(editor.calls[0]), 2);
  EXPECT_EQ(std::get<2>(editor.calls[0]), 2);
  EXPECT_EQ(std::get<3>(editor.calls[0]), "5");
  EXPECT_EQ(ColourToPen()[2], 7);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(670));

  // Shift+F8: a colour by number; 300 is refused, 200 edited and cancelled.
  s.Key(347).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Trim(ScriptedSession::Msg(2218)));
  s.Line("300").Run();
  EXPECT_EQ(s.Info(), ScriptedSession::Trim(ScriptedSession::Msg(1834)));
  editor.endKey = 27;
  s.Line("200").Run();
  ASSERT_EQ(editor.calls.size(), 2u);
  EXPECT_EQ(std::get<1>(editor.calls[1]), 200);
  EXPECT_EQ(ColourToPen()[200], 200);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(670));

  // Without the table the editor is not opened and the table is named.
  std::filesystem::remove(dir_ / "pens" / (std::string(kCzech) + ".DBF"));
  s.Key(315).Run();
  EXPECT_EQ(editor.calls.size(), 2u);
  const std::string info = s.Info();
  EXPECT_LE(info.size(), 79u);
  EXPECT_EQ(info.rfind(ScriptedSession::Trim(ScriptedSession::Msg(6381))),
            info.size() - ScriptedSession::Trim(ScriptedSession::Msg(6381)).size());
  EXPECT_NE(info.find(plat::Utf8ToOem(kCzech) + ".DBF"), std::string::npos) << info;

  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(PenTableDbfTest, WithoutATableNameTheDefaultTableIsEdited) {
  RowEditorDouble editor;
  RowEditorDouble::Current() = &editor;
  SetComponentRowEditor(&RowEditorDouble::Edit);
  const std::string standard = ScriptedSession::Trim(ScriptedSession::Msg(4911));
  ASSERT_EQ(ConvertPenTextToDbf(Palette(standard, {"255 255 255 ", "0 0 0 "}), 1), 0);
  editor.answer = "12";
  ScriptedSession s;
  s.Start(334);
  s.Run();
  EXPECT_EQ(s.Info(), RawMsg(4908) + RawMsg(4909));
  s.Key(340).Run();  // Shift+F1: colour 11
  ASSERT_EQ(editor.calls.size(), 1u);
  EXPECT_EQ(std::get<2>(editor.calls[0]), 1);
  EXPECT_EQ(ColourToPen()[11], 12);
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

}  // namespace

// ---- The pen menu ----------------------------------------------------------------------------

namespace {

std::vector<std::string> g_answers;
std::vector<TFileDialogRequest> g_requests;
std::vector<std::string> g_boxes;

bool FileDialog(TFileDialogRequest& r, std::string& chosen) {
  g_requests.push_back(r);
  if (g_answers.empty()) return false;
  chosen = g_answers.front();
  g_answers.erase(g_answers.begin());
  return true;
}

int Box(const std::string& text, const std::string&, unsigned) {
  g_boxes.push_back(text);
  return plat::IDOK;
}

class PenMenuTest : public PenTableDbfTest {
 protected:
  void SetUp() override {
    PenTableDbfTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterFileSelectCommands();
    RegisterEditCommands();
    ASSERT_TRUE(PaletteAlloc());
    DialogHooks().runFileDialog = &FileDialog;
    previousBox_ = plat::SetMessageBoxHandler(&Box);
    g_answers.clear();
    g_requests.clear();
    g_boxes.clear();
  }
  void TearDown() override {
    DialogHooks().runFileDialog = nullptr;
    plat::SetMessageBoxHandler(previousBox_);
    PaletteFree();
    PenTableDbfTest::TearDown();
  }
  std::string PenAttr() const {
    std::string v;
    return PrintAtrGetStr("PENFILE", v) ? v : std::string("(none)");
  }
  std::string InPens(const std::string& utf8) const { return plat::Utf8ToAnsi((dir_ / "pens" / utf8).string()); }
  plat::MessageBoxHandler previousBox_ = nullptr;
};

TEST_F(PenMenuTest, TheDrawingGetsItsTableChosenOrCopiedUnderANewName) {
  ASSERT_EQ(ConvertPenTextToDbf(Palette(kCzech, {"255 255 255 ", "0 0 0 ", "1 2 3 "}), 1), 0);
  ScriptedSession s;
  s.Start(3009);
  s.Run();
  // A drawing without pen attributes gets both.
  EXPECT_EQ(PenAttr(), ScriptedSession::Trim(ScriptedSession::Msg(4911)));
  int32_t form = 0;
  EXPECT_TRUE(PrintAtrGetShort("PENFORM", form));
  EXPECT_EQ(form, 1);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4892));

  // F5: a table of the pen folder becomes the drawing's; one that is not
  // there changes nothing and is named.
  g_answers = {InPens(std::string(kCzech) + ".DBF")};
  s.Key(319).Run();
  ASSERT_EQ(g_requests.size(), 1u);
  EXPECT_EQ(g_requests[0].kind, TFileDialogRequest::kSave);
  EXPECT_EQ(PenAttr(), plat::Utf8ToAnsi(kCzech));
  EXPECT_EQ(s.Info(), RawMsg(4908) + plat::Utf8ToOem(kCzech) + ".DBF");
  g_answers = {InPens("chybi.DBF")};
  s.Key(319).Run();
  EXPECT_EQ(PenAttr(), plat::Utf8ToAnsi(kCzech));
  EXPECT_NE(s.Info().find("chybi.DBF"), std::string::npos) << s.Info();

  // F4: the table copied under a new name, which the drawing then takes.
  g_answers = {InPens(kCzech)};  // without extension: ".DBF" is added
  s.Key(318).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Trim(ScriptedSession::Msg(4900)));
  s.Line("KOPIE").Run();
  EXPECT_EQ(Bytes(dir_ / "pens" / "KOPIE.DBF"), Bytes(Table(kCzech)));
  EXPECT_EQ(PenAttr(), "KOPIE");
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4892));
  // The same name again asks before the copy goes over it; no keeps it.
  g_answers = {InPens(std::string(kCzech) + ".DBF")};
  s.Key(318).Run();
  s.Line("KOPIE").Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Trim(ScriptedSession::Msg(4901)));
  s.Text("N").Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Trim(ScriptedSession::Msg(4900)));
  s.Key(27).Run();
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4892));
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

// The drawing's table is its own: saved with it and found again when it is
// opened.
TEST_F(PenMenuTest, TheChosenTableComesBackWithTheDrawing) {
  ASSERT_EQ(ConvertPenTextToDbf(Palette(kCzech, {"255 255 255 ", "0 0 0 "}), 1), 0);
  {
    ScriptedSession s;
    s.Start(3009);
    s.Run();
    g_answers = {InPens(std::string(kCzech) + ".DBF")};
    s.Key(319).Run();
    s.Key(349);
    EXPECT_FALSE(s.Run());
  }
  ASSERT_EQ(PenAttr(), plat::Utf8ToAnsi(kCzech));
  ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
  ASSERT_EQ(Open("Session"), kDwgOk);
  EXPECT_EQ(PenAttr(), plat::Utf8ToAnsi(kCzech));
  int32_t form = 0;
  EXPECT_TRUE(PrintAtrGetShort("PENFORM", form));
  EXPECT_EQ(form, 1);
}

// A copy over an existing table replaces it whole, leaves it whole when the
// copy fails, and a table copied over itself stays.
TEST_F(PenMenuTest, ACopyOverATableReplacesItOrLeavesItWhole) {
  ASSERT_EQ(ConvertPenTextToDbf(Palette(kCzech, {"255 255 255 ", "0 0 0 ", "1 2 3 "}), 1), 0);
  ASSERT_EQ(ConvertPenTextToDbf(Palette("JINA", {"10 20 30 ", "40 50 60 "}), 1), 0);
  ScriptedSession s;
  s.Start(3009);
  s.Run();
  const auto copyOver = [&](const std::string& from, bool dropSourceFirst) {
    g_answers = {InPens(from + ".DBF")};
    s.Key(318).Run();
    s.Line("KOPIE").Run();
    EXPECT_EQ(s.Prompt(), ScriptedSession::Trim(ScriptedSession::Msg(4901)));
    if (dropSourceFirst) std::filesystem::remove(Table(from));
    return s.Text("A").Key(13).Run();
  };
  g_answers = {InPens(std::string(kCzech) + ".DBF")};
  s.Key(318).Run();
  s.Line("KOPIE").Run();
  ASSERT_EQ(Bytes(Table("KOPIE")), Bytes(Table(kCzech)));

  // Yes: the other table goes over it.
  EXPECT_TRUE(copyOver("JINA", false));
  EXPECT_EQ(Bytes(Table("KOPIE")), Bytes(Table("JINA")));
  EXPECT_EQ(PenAttr(), "KOPIE");
  // Over itself: the table stays as it is.
  const std::string kept = Bytes(Table("KOPIE"));
  EXPECT_TRUE(copyOver("KOPIE", false));
  EXPECT_EQ(Bytes(Table("KOPIE")), kept);
  EXPECT_EQ(PenAttr(), "KOPIE");
  // A copy that fails (its source gone) leaves the old table whole, names
  // the target and leaves no working file behind.
  copyOver(kCzech, true);
  EXPECT_EQ(Bytes(Table("KOPIE")), kept);
  EXPECT_NE(s.Info().find("KOPIE"), std::string::npos) << s.Info();
  for (const auto& e : std::filesystem::directory_iterator(dir_ / "pens"))
    EXPECT_EQ(e.path().filename().string().find('~'), std::string::npos) << e.path();
}

TEST_F(PenMenuTest, EditingShowsTheTablesColoursUntilAKeyAndMissingTablesSaySo) {
  RowEditorDouble editor;
  RowEditorDouble::Current() = &editor;
  SetComponentRowEditor(&RowEditorDouble::Edit);
  // Colour 2 draws with pen 3, whose row is dark red.
  ASSERT_EQ(ConvertPenTextToDbf(Palette(kCzech, {"255 255 255 ", "0 0 0 ", "1 1 1 ", "128 0 0 "}), 1), 0);
  ColourToPen()[2] = 3;
  ASSERT_TRUE(PrintAtrAddStr("PENFILE", plat::Utf8ToAnsi(kCzech)));
  ASSERT_TRUE(PrintAtrAddShort("PENFORM", 1));
  PaletteSetDefault(*::Palette);
  uint8_t r0, g0, b0;
  PaletteGetRGB(2, r0, g0, b0);

  ScriptedSession s;
  s.Start(3009);
  s.Run();
  s.Key(315).Run();  // F1: edit
  ASSERT_EQ(editor.calls.size(), 1u);
  EXPECT_EQ(std::get<0>(editor.calls[0]), InPens(std::string(kCzech) + ".DBF"));
  EXPECT_EQ(std::get<1>(editor.calls[0]), 0);  // the whole table
  EXPECT_TRUE(g_boxes.empty()) << g_boxes.front();
  // The preview palette is gone again, and the station's palette is back.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pens" / (std::string(kCzech) + ".RGB")));
  uint8_t r, g, b;
  PaletteGetRGB(2, r, g, b);
  EXPECT_EQ(int(r) * 65536 + g * 256 + b, int(r0) * 65536 + g0 * 256 + b0);
  EXPECT_EQ(s.Prompt(), ScriptedSession::Msg(4892));

  // Without its table: a box names it.
  std::filesystem::remove(Table(kCzech));
  s.Key(315).Run();
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find(plat::Utf8ToAnsi(kCzech) + ".DBF"), std::string::npos);
  EXPECT_EQ(editor.calls.size(), 1u);
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

TEST_F(PenMenuTest, APaletteBecomesATableOfTheDevicesForm) {
  struct Case {
    const char* driver;
    int16_t form;
  } cases[] = {{"HPGL2D  ", 1}, {"PSCRIPT ", 2}, {"HPPS    ", 1}, {"EPSON   ", 2}, {"DESKJET ", 1}};
  for (const Case& c : cases) {
    PlotSettingsReset();
    PlotSettings().current = 1;
    PlotSettings().plotter[0].name = c.driver;
    EXPECT_EQ(PenFormOfDevice(), c.form) << c.driver;
  }
  // Shift+F8: a palette of the pen folder becomes a table of the form.
  PlotSettingsReset();
  std::ofstream(dir_ / "pens" / "Paleta.RGB", std::ios::binary) << "1 1 1 \r\n0 0 0 \r\n0.5 0.5 0.5 \r\n";
  ASSERT_TRUE(PrintAtrAddShort("PENFORM", 2));
  g_answers = {InPens("Paleta.RGB")};
  ScriptedSession s;
  s.Start(3009);
  s.Run();
  s.Key(347).Run();
  const std::vector<Row> rows = Rows(dir_ / "pens" / "Paleta.DBF");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].r, "0.50");
  // Again: the table exists, stays as it was, and the info line says so.
  const std::string before = Bytes(dir_ / "pens" / "Paleta.DBF");
  g_answers = {InPens("Paleta.RGB")};
  s.Key(347).Run();
  EXPECT_EQ(Bytes(dir_ / "pens" / "Paleta.DBF"), before);
  EXPECT_EQ(s.Info().rfind(RawMsg(8760), 0), 0u) << s.Info();
  EXPECT_NE(s.Info().find("Paleta.DBF"), std::string::npos) << s.Info();
  s.Key(349);
  EXPECT_FALSE(s.Run());
}

}  // namespace
