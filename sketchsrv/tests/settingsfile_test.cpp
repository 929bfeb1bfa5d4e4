// The editor's settings section: defaults without a section, the values
// written back, one key for both clockwise flags, "." whatever the locale.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/text/inifile.h"
#include "sketchsrv/settingsfile.h"

namespace sketch {
namespace {

// Writes small ini files into a folder of its own and checks what EditorIniRead makes of them, and
// what EditorIniWrite leaves in them. Each test gets a fresh folder named after the process id,
// which TearDown deletes. Tests either put raw text in with Write and read it as values, or save
// values and look at them again through EditorIniRead, plat::IniFile or the raw Text.
class SettingsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("sketchsrv_ini_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    file_ = (dir_ / "ZiZode.ini").string();
    std::filesystem::remove(file_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next read.
  void Write(const std::string& text) { std::ofstream(file_) << text; }
  std::string Text() {
    std::ifstream in(file_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
  std::string file_;
};

TEST_F(SettingsFileTest, AFileWithoutTheSectionGivesTheDefaults) {
  // The second text has a View key under another section: view must still come out as 0, not 3.
  for (const char* text : {"", "[Other]\nView=3\n"}) {
    Write(text);
    const TEditorIniValues v = EditorIniRead(file_);
    EXPECT_EQ(v.button, 0);
    EXPECT_EQ(v.view, 0);
    EXPECT_EQ(v.symbol, 0);
    EXPECT_EQ(v.auxlines, 1);
    EXPECT_DOUBLE_EQ(v.snapDivs, 251.9685);
    EXPECT_DOUBLE_EQ(v.factor, 125.9842529);
    EXPECT_DOUBLE_EQ(v.hatchFactor, 10.0);
    EXPECT_TRUE(v.showGrid);
    EXPECT_EQ(v.select, 2);
  }
  std::filesystem::remove(file_);
  EXPECT_EQ(EditorIniRead(file_).numDivs, 8);  // a missing file too
}

TEST_F(SettingsFileTest, ValuesComeBackAsWritten) {
  TEditorIniValues v;
  // The values differ from the defaults where those are known, such as view 2 against 0, so a key
  // that was not saved would show up. 0.25 and 12.5 are exact in binary and survive the trip
  // through text.
  v.button = 7, v.view = 2, v.snapDivs = 500, v.movDrag = 1, v.rotAng = 0.25, v.filletRadius = 12.5;
  v.hatchType = 4, v.divisions = 5, v.mirCopy = true, v.orthMode = true;
  ASSERT_TRUE(EditorIniWrite(file_, v));
  const TEditorIniValues r = EditorIniRead(file_);
  EXPECT_EQ(r.button, 7);
  EXPECT_EQ(r.view, 2);
  EXPECT_DOUBLE_EQ(r.snapDivs, 500);
  EXPECT_EQ(r.movDrag, 1);
  EXPECT_DOUBLE_EQ(r.rotAng, 0.25);
  EXPECT_DOUBLE_EQ(r.filletRadius, 12.5);
  EXPECT_EQ(r.hatchType, 4);
  EXPECT_EQ(r.divisions, 5);
  EXPECT_TRUE(r.mirCopy);
  EXPECT_TRUE(r.orthMode);
}

TEST_F(SettingsFileTest, OneClockwiseKeyHoldsTheElementsFlagAndGivesItToBoth) {
  for (const bool element : {true, false}) {
    SCOPED_TRACE(element);
    // Removes the first pass's file, so the keys checked below come from this save alone.
    std::filesystem::remove(file_);
    TEditorIniValues v;
    v.elementClockwise = element;
    // The two flags are set opposite on purpose: with element true and rotation false the file
    // holds clkwise=1, and both read back true. The rotation's own value is lost on saving.
    v.rotClockwise = !element;
    ASSERT_TRUE(EditorIniWrite(file_, v));
    plat::IniFile ini(file_);
    EXPECT_EQ(ini.ReadString("Edit2D", "clkwise"), element ? "1" : "0");
    EXPECT_FALSE(ini.ValueExists("Edit2D", "rotclkwise"));
    const TEditorIniValues r = EditorIniRead(file_);
    EXPECT_EQ(r.elementClockwise, element);
    EXPECT_EQ(r.rotClockwise, element);
  }
  Write("[Edit2D]\nclkwise=2\n");  // any value but 0 is clockwise
  EXPECT_TRUE(EditorIniRead(file_).rotClockwise);
  EXPECT_TRUE(EditorIniRead(file_).elementClockwise);
}

TEST_F(SettingsFileTest, TheRotationsFlagOfAnEarlierFileIsReadAndItsKeyGoesOnSaving) {
  // With both keys present each flag follows its own: rotation reads true, the element false.
  Write("[Edit2D]\nrotclkwise=1\nclkwise=0\n");
  TEditorIniValues r = EditorIniRead(file_);
  EXPECT_TRUE(r.rotClockwise);
  EXPECT_FALSE(r.elementClockwise);
  r.rotClockwise = false;
  ASSERT_TRUE(EditorIniWrite(file_, r));
  // The old key has to go: had rotclkwise=1 stayed in the file, the next read would turn the
  // rotation clockwise again despite the saved false.
  EXPECT_FALSE(plat::IniFile(file_).ValueExists("Edit2D", "rotclkwise"));
  EXPECT_FALSE(EditorIniRead(file_).rotClockwise);
}

TEST_F(SettingsFileTest, FloatsUseAPointWhateverTheLocale) {
  const char* had = std::setlocale(LC_NUMERIC, nullptr);
  // Copied, because the next setlocale call may overwrite the string that had points to.
  const std::string saved = had ? had : "C";
  // Czech writes the decimal separator as a comma, so number formatting or parsing that followed
  // the locale would fail below.
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8")) << "cs_CZ.UTF-8 is missing: scripts/deps.sh makes it";
  TEditorIniValues v;
  v.hatchAngle = 0.5;
  ASSERT_TRUE(EditorIniWrite(file_, v));
  // Read while the Czech locale is still set, so parsing is tested as well as writing.
  EXPECT_DOUBLE_EQ(EditorIniRead(file_).hatchAngle, 0.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_NE(Text().find("hatchang=0.5"), std::string::npos);
  // A field the test never set is written too, with its default.
  EXPECT_NE(Text().find("Snapdivs=251.9685"), std::string::npos);
  // A value that is no number gives the default.
  Write("[Edit2D]\nhatchfactor=abc\nfactor=1,5\n");
  EXPECT_DOUBLE_EQ(EditorIniRead(file_).hatchFactor, 10.0);
  // "1,5" must be refused as a whole; parsing that stopped at the comma would give 1 instead of
  // the default.
  EXPECT_DOUBLE_EQ(EditorIniRead(file_).factor, 125.9842529);
}

}  // namespace
}  // namespace sketch
