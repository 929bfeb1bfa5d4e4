// The macro of the panel journey run whole: it defines and shows the panel,
// stops at the panel input (command 1089), and once the input has filled
// the fields and written the ending key, reads them and writes the file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/formpanel.h"
#include "macro/runloop.h"
#include "macro/tests/macro_fixture.h"
#include "macro/tests/panelmacro.h"

namespace {

class PanelMacroTest : public MacroTest {};

TEST_F(PanelMacroTest, TheMacroHandsItsPanelToTheInputAndWritesTheFields) {
  ASSERT_TRUE(FormBlockAlloc());
  KernelGlobals->VmRunState = kVmRunning;
  const std::string result = (dir_ / "work" / "PANEL.TXT").string();
  Load(PanelMacro(result));
  ASSERT_EQ(Run(), 1089);
  const TFormBlock& b = *FormBlock();
  ASSERT_EQ(b.panel.elementCount, 2);
  EXPECT_EQ(b.elements[0].type, kElemText);
  EXPECT_EQ(b.elements[1].type, kElemInteger);
  EXPECT_EQ(b.labels[0].text.str(), plat::Utf8ToOem("Údaje panelu"));
  // What command 1089 does: takes the key variable, the user fills the fields.
  const int32_t key = VmPopLong();
  VmPokeWord(key, 13);
  FormSetText(1, Str255(plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy")));
  FormSetInteger(2, 42);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(State(), kVmHalted);
  EXPECT_TRUE(errors_.errors.empty()) << errors_.Last();
  std::ifstream f(result, std::ios::binary);
  const std::string got((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(plat::OemToUtf8(got), "pole=Příliš žluťoučký kůň úpěl ďábelské ódy\r\ncislo=42\r\nklic=13\r\n");
}

}  // namespace
