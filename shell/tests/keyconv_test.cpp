// Tests of the key conversion tables: built-in defaults, menu commands and
// the key conversion file.
#include <gtest/gtest.h>

#include <vector>

#include "shell/keyconv.h"
#include "shell/tests/shell_support.h"
#include "kernel/base/keys.h"

namespace {

using shelltest::Inode;

// The shipped file's one entry beside the defaults: Esc (table 2, no
// modifier) gives the global key that leaves every command.
constexpr int16_t kShippedEscKey = 553;
bool IsShippedEsc(int table, int index) { return table == 2 && index == kVkEscape; }

int16_t Vk(uint16_t vk, uint8_t shift) {
  TVkConversion c;
  ConvertVirtualKey(vk, shift, c);
  return c.code;
}

TEST(ShellKeyConv, BuiltInDefaults) {
  KeyConversionDefaults();
  struct Case {
    uint16_t vk;
    uint8_t shift;
    int16_t code;
  } cases[] = {
      {kVkF1, 0, 315},
      {kVkF1, kShiftShift, 340},
      {kVkF1, kShiftAlt, 340},
      {kVkF1, kShiftCtrl, 350},
      {'C', kShiftCtrl, 3},
      {'I', kShiftCtrl, 7000},
      {'Y', kShiftCtrl, 6057},
      {'A', kShiftAlt, 1065},
      {kVkTab, kShiftShift, 271},
      {kVkF10, kShiftShift, 349},
      {kVkF10, 0, 324},
      {kVkF12, 0, 390},
      {kVkEndKey, kShiftAlt, 415},
      {kVkEscape, kShiftAlt, 257},
      {kVkSubtract, kShiftAlt, 309},
      {0xBD, kShiftAlt, 309},  // "-" of the layout
      {kVkF1, kShiftCtrl | kShiftShift, 0},
      {kVkF1, kShiftCtrl | kShiftAlt, 0},
      {'A', 0, 0},  // a character key goes on as a character
  };
  for (const Case& c : cases) EXPECT_EQ(Vk(c.vk, c.shift), c.code) << c.vk << "/" << int(c.shift);

  TVkConversion conv;
  EXPECT_EQ(ConvertVirtualKey(kVkInsert, kShiftAlt, conv), 1);
  EXPECT_EQ(conv.digit, 0);  // digit 0 is an entry in use
  EXPECT_EQ(conv.bits, 8);
  ConvertVirtualKey(kVkInsert, 0, conv);
  EXPECT_EQ(conv.digit, -1);

  EXPECT_EQ(CharToKey(94), 94);
  EXPECT_EQ(CharToKey(228), 132);  // a umlaut to the OEM code page
  // Czech letters of the ANSI code page 1250 are letters of 852, never the
  // kernel's own characters at the same codes.
  EXPECT_EQ(CharToKey(201), 0x90);  // E acute
  EXPECT_EQ(CharToKey(205), 0xD6);  // I acute
  EXPECT_EQ(CharToKey(236), 0xD8);  // e caron
  EXPECT_EQ(CharToKey(253), 0xEC);  // y acute
  EXPECT_EQ(CharToKey('a'), 'a');
}

TEST(ShellKeyConv, EntriesOutsideTheTables) {
  KeyConversionDefaults();
  int16_t code = 7;
  EXPECT_FALSE(GetKeyConversion(2, -1, code));
  EXPECT_FALSE(GetKeyConversion(2, 256, code));
  EXPECT_FALSE(GetKeyConversion(8, 10, code));
  SetKeyConversion(0, 10, 99);
  SetKeyConversion(2, 300, 99);
  EXPECT_FALSE(GetKeyConversion(2, 'A', code));
}

TEST(ShellKeyConv, MenuCommands) {
  EXPECT_EQ(MapMenuCommand(32781), 315);
  EXPECT_EQ(MapMenuCommand(32790), 324);
  EXPECT_EQ(MapMenuCommand(32800), 349);
  EXPECT_EQ(MapMenuCommand(32801), 1065);
  EXPECT_EQ(MapMenuCommand(32826), 1090);
  EXPECT_EQ(MapMenuCommand(32893), 3);
  EXPECT_EQ(MapMenuCommand(32780), 0);
}

TEST(ShellKeyConv, FileChangesTablesAndListsEveryEntryInUse) {
  TempDir dir;
  const std::string file = dir / "Qxkey_conv.cfg";
  WriteText(file, "[VK]\r\nKey_x70=349\r\n[VK_ALT]\r\nKey_x1B=-1\r\n[VK_CTRL]\r\nKey_x41=abc\r\n");
  ASSERT_TRUE(LoadKeyConversionFile(file));
  EXPECT_EQ(Vk(kVkF1, 0), 349);
  EXPECT_EQ(Vk(kVkEscape, kShiftAlt), 0);
  EXPECT_EQ(Vk('A', kShiftCtrl), 1);  // not a number: the default
  const std::string text = ReadText(file);
  EXPECT_NE(text.find("Key_x70=349"), std::string::npos);
  EXPECT_NE(text.find("Key_x43=3"), std::string::npos);    // Ctrl+C, a default
  EXPECT_NE(text.find("Key_x2D=0"), std::string::npos);    // keypad Ins, digit 0
  EXPECT_NE(text.find("Key_x1B=-1"), std::string::npos);   // the removal stays

  // Loaded again, the file says what the tables hold: it is not rewritten.
  const ino_t before = Inode(file);
  ASSERT_TRUE(LoadKeyConversionFile(file));
  EXPECT_EQ(Inode(file), before);
  EXPECT_EQ(ReadText(file), text);
  EXPECT_EQ(Vk(kVkF1, 0), 349);
}

TEST(ShellKeyConv, MissingFileIsNotCreated) {
  TempDir dir;
  const std::string file = dir / "Qxkey_conv.cfg";
  EXPECT_TRUE(LoadKeyConversionFile(file));
  EXPECT_FALSE(plat::FileExists(file));
  EXPECT_EQ(Vk(kVkF1, 0), 315);
}

TEST(ShellKeyConv, InstalledFileHoldsTheDefaults) {
  TempDir dir;
  const std::string file = dir / "Qxkey_conv.cfg";
  const std::string shipped = ReadText(plat::ProgramFolder() + "Qxkey_conv.cfg");
  ASSERT_FALSE(shipped.empty());
  WriteText(file, shipped);
  const ino_t before = Inode(file);
  ASSERT_TRUE(LoadKeyConversionFile(file));
  EXPECT_EQ(Inode(file), before);
  // It holds the built-in defaults, and Esc as the global key that leaves
  // the running commands; the character Esc (a redraw) stays as it is.
  int16_t loaded[kKeyTableCount + 1][256];
  for (int t = 1; t <= kKeyTableCount; ++t)
    for (int i = 0; i < 256; ++i) loaded[t][i] = KeyConversionEntry(t, i);
  EXPECT_EQ(Vk(kVkEscape, 0), kShippedEscKey);
  KeyConversionDefaults();
  for (int t = 1; t <= kKeyTableCount; ++t)
    for (int i = 0; i < 256; ++i)
      EXPECT_EQ(loaded[t][i], IsShippedEsc(t, i) ? kShippedEscKey : KeyConversionEntry(t, i)) << t << " " << i;
  EXPECT_EQ(CharToKey(27), 27);
}

// A damaged key conversion file (truncated, empty, binary, over-long) gives
// the built-in defaults for every entry it does not hold, and is rewritten
// with every entry in use.
TEST(ShellKeyConv, DamagedFileGivesTheDefaults) {
  const std::string shipped = ReadText(plat::ProgramFolder() + "Qxkey_conv.cfg");
  ASSERT_FALSE(shipped.empty());
  KeyConversionDefaults();
  std::vector<int16_t> defaults;
  for (int t = 1; t <= kKeyTableCount; ++t)
    for (int i = 0; i < 256; ++i) defaults.push_back(KeyConversionEntry(t, i));
  for (shelltest::Damage d : shelltest::kDamages) {
    SCOPED_TRACE(int(d));
    TempDir dir;
    const std::string file = dir / "Qxkey_conv.cfg";
    WriteText(file, shelltest::Damaged(shipped, d));
    EXPECT_TRUE(LoadKeyConversionFile(file));
    size_t k = 0;
    for (int t = 1; t <= kKeyTableCount; ++t)
      for (int i = 0; i < 256; ++i, ++k) {
        // The shipped Esc entry stays when the damage left its line whole.
        if (IsShippedEsc(t, i) && KeyConversionEntry(t, i) == kShippedEscKey) continue;
        EXPECT_EQ(KeyConversionEntry(t, i), defaults[k]) << t << " " << i;
      }
    // Read again, the rewritten file is left as it is.
    const std::string rewritten = ReadText(file);
    EXPECT_TRUE(LoadKeyConversionFile(file));
    EXPECT_EQ(ReadText(file), rewritten);
  }
}

}  // namespace
