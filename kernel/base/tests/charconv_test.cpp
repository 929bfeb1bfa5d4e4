// The kernel character table: built-in entries, the key conversion file's
// section, hex values, and the shipped file.

#include "kernel/base/charconv.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/sys/paths.h"
#include "platform/text/inifile.h"
#include "testing/tempdir.h"

namespace {

// Checks the table that maps the kernel's character codes to Unicode. KeyConvInitFrom sets up the
// built-in entries, lets the file's section override them and writes missing entries back into an
// existing file; KernelCharUnicode then reads the result. The table is shared by the whole
// program, so KeyConvDone runs after each test, even the hex test, which never loads one.
class CharConvTest : public testing::Test {
 protected:
  void TearDown() override { KeyConvDone(); }
  TestTempDir dir_{"charconv"};
};

TEST_F(CharConvTest, BuiltInTableHoldsTheKernelsOwnCharacters) {
  KeyConvInitFrom(dir_ / "missing.cfg");
  struct Case {
    int code;
    char16_t unit;
  } cases[] = {{'A', u'A'},     {127, 0x00B0}, {128, 0x00B1}, {176, 0x00F8}, {201, 0x00B9}, {204, u'4'},
               {180, 0x00BA},   {178, 0x2153}, {240, 0x20AC}, {0xA0, 0x00E1} /* a acute in 852 */,
               // 852's letters where other code pages have the kernel's signs
               {130, 0x00E9},   {133, 0x016F}, {210, 0x010E}, {222, 0x016E}, {224, 0x00D3}, {236, 0x00FD}, {245, 0x00A7}};
  for (const Case& c : cases) EXPECT_EQ(KernelCharUnicode(uint8_t(c.code)), c.unit) << c.code;
  EXPECT_FALSE(std::ifstream(dir_ / "missing.cfg").good());  // never created
  // The first byte is the length, 3, and does not appear in the converted text.
  const unsigned char text[] = {3, 'm', 202, 127};
  EXPECT_EQ(OemToWideStr(text), std::u16string(u"m\u00b2\u00b0"));
}

TEST_F(CharConvTest, HexValues) {
  uint8_t b[2];
  HexToBytes("AC20", 2, b);
  EXPECT_EQ(b[0], 0xAC);
  EXPECT_EQ(b[1], 0x20);
  HexToBytes("41", 2, b);  // padded to 0041
  EXPECT_EQ(b[0], 0x00);
  EXPECT_EQ(b[1], 0x41);
  EXPECT_EQ(BytesToHex(2, b), "0041");
  EXPECT_EQ(HexDigitValue('f'), 15);
  // A character that is no hex digit raises no error: it yields its code less 48, here 103 - 48 =
  // 55.
  EXPECT_EQ(HexDigitValue('g'), 'g' - 48);
}

TEST_F(CharConvTest, TheFileOverridesEntriesAndIsCompletedOnce) {
  const std::string file = dir_.write("keys.cfg", "[VK]\nKey_x21=329\n[CHR_TO_UNICODE]\nChr_128=AC20\nChr_065=41\n");
  KeyConvInitFrom(file);
  EXPECT_EQ(KernelCharUnicode(128), 0x20AC);
  // Values are stored low byte first, so "AC20" means 0x20AC. The short "41" is padded to 0041 and
  // read as 0x4100, not as the letter A.
  EXPECT_EQ(KernelCharUnicode(65), 0x4100);
  plat::IniFile ini(file);
  EXPECT_EQ(ini.ReadSection("CHR_TO_UNICODE").size(), 256u);
  EXPECT_EQ(ini.ReadString("CHR_TO_UNICODE", "Chr_127", ""), "B000");
  EXPECT_EQ(ini.ReadString("VK", "Key_x21", ""), "329");  // the input gate's sections stay
}

TEST_F(CharConvTest, TheShippedFileAgreesWithTheBuiltInTable) {
  KeyConvInitFrom(dir_ / "missing.cfg");
  char16_t builtIn[256];
  // Copied out now, because the second KeyConvInitFrom replaces the table.
  for (int c = 0; c < 256; ++c) builtIn[c] = KernelCharUnicode(uint8_t(c));
  // Binary mode keeps the line ends, which the byte-for-byte comparison at the end needs.
  std::ifstream in(plat::ProgramFolder() + "Qxkey_conv.cfg", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string shipped(std::istreambuf_iterator<char>(in), {});
  KeyConvInitFrom(dir_.write("shipped.cfg", shipped));
  for (int c = 0; c < 256; ++c) EXPECT_EQ(KernelCharUnicode(uint8_t(c)), builtIn[c]) << c;
  EXPECT_EQ(dir_.read("shipped.cfg"), shipped);  // complete: nothing written back
}

}  // namespace
