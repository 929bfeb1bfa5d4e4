// Text-style built-ins on a text entity of the drawing: the style name
// alone, or with the face and the font record, stored as attributes and
// read back; the font-kind flag set and given; the record edited in the
// text style form (a double here), taken on OK and kept on cancel.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel/database/entities.h"
#include "kernel/database/textfonts.h"
#include "macro/builtins/images.h"
#include "kernel/database/textchange.h"
#include "macro/tests/builtin_fixture.h"
#include "macro/vmhooks.h"

namespace {

using enum VmTable;

class TextStyleBuiltinTest : public BuiltinTest {
 protected:
  // The attribute names of the font attributes come from the message file.
  void SetUp() override {
    BuiltinTest::SetUp();
    ASSERT_TRUE(LoadTestMessages(dir_ / "styles.msg",
                                 DwgTexts({{6787, "TXTSTYLE"}, {6788, "TXTFONT"}, {6789, "TXTLOGFONT"}}), 7000));
  }
  int32_t TextVar() {
    TEntRec e;
    EntInit(e, VXEntTxt);
    e.text.start = {1, 2, 0};
    e.text.txtsiz = 10;
    StrFromView(e.text.txt, 255, CzechOem());
    EXPECT_TRUE(EntAdd(e, Dwg()->pen, DwgCurLayer()));
    const int32_t at = Var(kVmEntSize);
    VmPokeEnt(at, e);
    return at;
  }
  int32_t StyleVar(bool withFont, const std::string& name, const std::string& face) {
    const int32_t at = Var(598);
    VmPokeByte(at + 14, withFont ? 1 : 0);
    VmPokeStr(at + 16, Str255(name));
    VmPokeStr(at + 273, Str255(face));
    TLogFontA lf;
    LogFontClear(lf);
    lf.height = -17;
    lf.italic = 1;
    std::strcpy(lf.faceName, "DejaVu Sans");
    VmPoke(&lf, at + 538, int(sizeof lf));
    return at;
  }
  uint8_t FontKind(int32_t ent) {
    VmPushLong(ent);
    Call(A, 118);
    return VmPopByte();
  }
};

TEST_F(TextStyleBuiltinTest, TheStyleNameAloneOrWithItsFont) {
  const int32_t ent = TextVar();
  const std::string style = plat::Utf8ToOem("Popis místností");
  VmPushLong(ent), VmPushLong(StyleVar(true, style, "TDejaVu Sans"));
  Call(A, 83);
  EXPECT_EQ(FontKind(ent), 1);
  TEntRec e;
  ASSERT_TRUE(EntGetChecked(e, Ent(ent).own));
  EXPECT_EQ(e.text.WinFontNum, 1);
  std::string name, face;
  TLogFontA lf;
  EXPECT_TRUE(TextFontAttrGetName(e, name));
  EXPECT_EQ(name, style);
  EXPECT_TRUE(TextFontAttrGetText(e, face));
  EXPECT_EQ(face, "TDejaVu Sans");
  EXPECT_TRUE(TextFontAttrGetRecord(e, lf));
  EXPECT_EQ(lf.height, -17);

  // The flag 0: only the name, and the entity's flag cleared.
  const int32_t plain = TextVar();
  VmPushLong(plain), VmPushLong(StyleVar(false, "Nadpis", "TDejaVu Serif"));
  Call(A, 83);
  EXPECT_EQ(FontKind(plain), 0);
  ASSERT_TRUE(EntGetChecked(e, Ent(plain).own));
  EXPECT_TRUE(TextFontAttrGetName(e, name));
  EXPECT_EQ(name, "Nadpis");
  EXPECT_FALSE(TextFontAttrGetText(e, face));
  EXPECT_EQ(StrView(e.text.txt), CzechOem());
  EXPECT_TRUE(StackEmpty());
  EXPECT_TRUE(Errors().empty());
}

// The form as the window side shows it: what it was given, and its answer.
struct StyleFormDouble {
  static inline uint32_t disabled = 0;
  static inline TChangeData seen;
  static inline int16_t answer = 1;
  static int16_t Show(uint32_t d, TChangeData& data) {
    disabled = d, seen = data;
    data.styleName = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
    data.height = 250;
    data.bold = true;
    data.boldWeight = 5;
    return answer;
  }
};

TEST_F(TextStyleBuiltinTest, TheFormEditsTheRecordOnOkOnly) {
  const auto saved = VmHooks().textStyleDialog;
  constexpr uint32_t kAlways = 1u << 3 | 1u << 14 | 1u << 15 | 1u << 16 | 1u << 17;
  struct Case {
    bool installed;
    int16_t answer;
    uint16_t mask;
    uint32_t disabled;
  };
  for (const Case& c : {Case{true, 1, 0, kAlways}, Case{true, 1, 1u << 0 | 1u << 3 | 1u << 13, kAlways | 1u << 0 | 1u << 4 | 1u << 20},
                        Case{true, 2, 0, kAlways}, Case{false, 0, 0, 0}}) {
    VmHooks().textStyleDialog = c.installed ? &StyleFormDouble::Show : nullptr;
    StyleFormDouble::answer = c.answer;
    const int32_t r = StyleVar(false, "STANDARD", "SISO");
    VmPokeReal(r, 100);
    VmPushInt(int16_t(c.mask));
    VmPushLong(r);
    Call(A, 82);
    EXPECT_EQ(VmPopInt16(), c.installed ? c.answer : 2);
    if (c.installed) {
      EXPECT_EQ(StyleFormDouble::disabled, c.disabled);
      EXPECT_EQ(StyleFormDouble::seen.styleName, "STANDARD");
      EXPECT_EQ(StyleFormDouble::seen.font, "SISO");
      EXPECT_EQ(StyleFormDouble::seen.height, 100);
    }
    Str255 name;
    VmPeekStr(r + 16, name, 255);
    const bool ok = c.installed && c.answer == 1;
    EXPECT_EQ(name.str(), ok ? plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy") : "STANDARD");
    EXPECT_EQ(VmPeekReal(r), ok ? 250 : 100);
    EXPECT_EQ(VmPeekByte(r + 530), ok ? 1 : 0);
    EXPECT_EQ(VmPeekInt(r + 534), ok ? 5 : 0);
    EXPECT_TRUE(StackEmpty());
  }
  VmHooks().textStyleDialog = saved;
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
