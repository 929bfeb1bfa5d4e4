// Info and prompt helpers, view slots, menu labels and menu buttons.
#include "kernel/base/infoprompt.h"

#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/tests/kfile_support.h"
#include "kernel/base/tests/panel_fixture.h"
#include "kernel/base/viewslots.h"
#include "testing/infopanels.h"
#include "testing/msgfile.h"

namespace {

using Panels = InfoPanelsDouble;

class PanelTest : public PanelFixture<Panels> {
 protected:
  PanelTest()
      : PanelFixture({{5007, "Bod"},        {5041, "Nelze pridat"}, {5149, " prvku"},   {5291, " zvolen"}, {132, " prvek"}, {8931, " prvky"},
                      {5293, "Usecka"},     {5458, "Prvek"},        {5100, "Zapnuto"},  {5101, "Vypnuto"},
                      {6576, " - stiskni"}, {3248, "Kresli  x"},    {4328, "Zpet"},     {4326, "Dlouhy text"}},
                     9000) {}
};

TEST_F(PanelTest, MessagesPlus5000) {
  Str255 t;
  // The number is an offset: 7 reads message 5007. The last argument limits the length of the
  // result, so a limit of 2 leaves "Bo".
  MsgPlus5000Text(7, t, 255);
  EXPECT_EQ(t.str(), "Bod");
  MsgPlus5000Text(7, t, 2);
  EXPECT_EQ(t.str(), "Bo");
  ShowPromptMsg(7);
  ShowInfoMsg(7);
  EXPECT_EQ(panels.prompt, std::vector<std::string>{"Bod"});
  EXPECT_EQ(panels.info, std::vector<std::string>{"Bod"});
}

TEST_F(PanelTest, AddFailedKindWordsAndCounts) {
  ReportAddFailed();
  ShowEntTypeInfo(7, 1);
  ShowEntTypeInfo(7, 27);
  ShowEntTypeInfo(7, 36);
  ShowCountInfo(12);
  ASSERT_EQ(panels.info.size(), 5u);
  EXPECT_EQ(panels.info[0], "Nelze pridat");
  // The line is built from three messages: 5007, the word for the kind and 5291. Kind 1 has its
  // own word, 5293, while kinds 27 and 36 both show "Prvek", the text of 5458.
  EXPECT_EQ(panels.info[1], "BodUsecka zvolen");
  EXPECT_EQ(panels.info[2], "BodPrvek zvolen");
  EXPECT_EQ(panels.info[3], "BodPrvek zvolen");
  EXPECT_EQ(panels.info[4], "12 prvku");
}

// The count's word takes its Czech form: 1 prvek, 2 to 4 prvky, else prvků.
TEST_F(PanelTest, ACountsWordTakesItsCzechForm) {
  const std::vector<std::pair<int16_t, std::string>> cases = {
      {0, "0 prvku"}, {1, "1 prvek"}, {2, "2 prvky"}, {4, "4 prvky"}, {5, "5 prvku"}, {22, "22 prvku"}};
  // The form follows the whole number and not its last digit: 22 takes the same word as 5, not the
  // one used for 2. The cases 4 and 5 sit on either side of the limit.
  for (const auto& [n, text] : cases) {
    panels.info.clear();
    ShowCountInfo(n);
    ASSERT_EQ(panels.info.size(), 1u) << n;
    EXPECT_EQ(panels.info[0], text) << n;
  }
  // Kinds 0 and 99 have no word of their own and fall back to 5458.
  const std::map<int16_t, int16_t> words = {{12, 6800}, {25, 5249}, {28, 5288}, {35, 5854}, {0, 5458}, {99, 5458}};
  for (const auto& [kind, msg] : words) EXPECT_EQ(EntKindWordMsg(kind), msg) << kind;
}

TEST_F(PanelTest, ToggleAndErrorWait) {
  uint8_t sw = 0;
  // The message is chosen by the value before the change: exactly 1 shows the second message,
  // anything else the first. Then bit 0 is inverted and the other bits are kept, so 2 becomes 3.
  ToggleSwitchMsg(sw, 100, 101);
  EXPECT_EQ(sw, 1);
  ToggleSwitchMsg(sw, 100, 101);
  EXPECT_EQ(sw, 0);
  sw = 2;  // not 1: message a; bit 0 set
  ToggleSwitchMsg(sw, 100, 101);
  EXPECT_EQ(sw, 3);
  EXPECT_EQ(panels.info, (std::vector<std::string>{"Zapnuto", "Vypnuto", "Zapnuto"}));
  ReportErrorWait(240);
  // The number is put before message 6576, and the same line goes to the info panel and to the log
  // before the single wait.
  EXPECT_EQ(panels.info.back(), "240 - stiskni");
  EXPECT_EQ(panels.log.back(), "240 - stiskni");
  EXPECT_EQ(panels.waits, 1);
}

TEST(ViewState, ClampAndMode) {
  InfoViewState().MinCount = 3;
  // The lower limit is MinCount and the upper one is 36, both inclusive: 1 rises to 3, 37 falls to
  // 36, and the limits themselves pass unchanged.
  for (auto [in, out] : std::vector<std::pair<int16_t, int16_t>>{{1, 3}, {3, 3}, {20, 20}, {36, 36}, {37, 36}}) {
    int16_t v = in;
    ClampCount36(v);
    EXPECT_EQ(v, out);
  }
  SetViewStateMode(130);
  EXPECT_EQ(InfoViewState().Mode, 3);
}

// ---- View slots ---------------------------------------------------------------------------

TEST(ViewSlots, KindsShareSlotOne) {
  uint8_t flags[4] = {0, 0, 0, 0};
  TLglAddr addrs[4] = {MakeLglAddr(1, 32), MakeLglAddr(2, 32), MakeLglAddr(3, 32), MakeLglAddr(4, 32)};
  // Kind 6 has no element of its own in the array of four; it is written to slot 1.
  ViewSlotSetFlag(flags, 6, 7);
  EXPECT_EQ(flags[1], 7);
  ViewSlotSetFlag(flags, 4, 9);  // no slot
  EXPECT_EQ(flags[0] + flags[2] + flags[3], 0);
  EXPECT_EQ(ViewSlotFlag(flags, 1), 7);
  // Reading a flag does not fold kinds as writing does: 6 was stored in slot 1, yet asking for 6
  // gives 0. Kinds outside the array such as 4 and -1 give 1.
  EXPECT_EQ(ViewSlotFlag(flags, 6), 0);
  EXPECT_EQ(ViewSlotFlag(flags, 4), 1);
  EXPECT_EQ(ViewSlotFlag(flags, -1), 1);
  ViewSlotSet(addrs, 8, MakeLglAddr(9, 64));
  EXPECT_TRUE(LglAddrEqual(addrs[1], MakeLglAddr(9, 64)));
  // For addresses, kind 4 reads slot 0, although setting a flag for kind 4 writes nowhere. Kind 5
  // shares slot 1, which kind 8 has just filled, and kind 3 keeps its own slot.
  EXPECT_TRUE(LglAddrEqual(ViewSlotGet(addrs, 4), addrs[0]));
  EXPECT_TRUE(LglAddrEqual(ViewSlotGet(addrs, 5), addrs[1]));
  EXPECT_TRUE(LglAddrEqual(ViewSlotGet(addrs, 3), addrs[3]));
  EXPECT_TRUE(IsViewKindOne(1));
  EXPECT_TRUE(IsViewKindOne(7));
  EXPECT_FALSE(IsViewKindOne(4));
}

TEST_F(PanelTest, MenuLabels) {
  // A label is exactly eight characters with no terminating zero, so the length has to be given
  // whenever it is turned into a string.
  char l[8];
  GetMenuLabel(l, 1);
  // Label 1 is message 3247 + 1 = 3248, "Kresli  x", cut before its ninth character. Label 0 is
  // message 4328, padded with spaces to eight. Label 2 would be 3249, which the table lacks, so it
  // is all spaces.
  EXPECT_EQ(std::string(l, 8), "Kresli  ");
  GetMenuLabel(l, 0);
  EXPECT_EQ(std::string(l, 8), "Zpet    ");
  GetMenuLabel(l, 2);  // message 4326 for n = 2? no: n >= 1 takes 3247 + n
  EXPECT_EQ(std::string(l, 8), "        ");
  Str255 t("[");
  MsgAddLabel(t, 255, 0);
  MsgAddLabel(t, 255, 1);
  // Appending drops the padding of the eight-character labels, so the two words follow each other
  // directly.
  EXPECT_EQ(t.str(), "[ZpetKresli");
}

// ---- Buttons ------------------------------------------------------------------------------

struct Painter : TPanelPainter {
  // The use of the numbers depends on kind: bars and lines fill all four, dots and texts only a
  // and b, and a draw mode is kept in a.
  struct Op {
    char kind;
    int a, b, c, d, colour;
    std::string text;
  };
  std::vector<Op> ops;
  // The colour comes before y2 in this call, unlike in GdtLine. The record puts both into one
  // order, so tests can read b and d as the two y values for either kind.
  void GdtBar(int16_t x1, int16_t y1, int16_t x2, int16_t colour, int16_t y2) override {
    ops.push_back({'B', x1, y1, x2, y2, colour, ""});
  }
  void GdtLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) override {
    ops.push_back({'L', x1, y1, x2, y2, colour, ""});
  }
  void GdtDot(int16_t x, int16_t y, int16_t colour) override { ops.push_back({'D', x, y, 0, 0, colour, ""}); }
  void GdtText(int16_t x, int16_t y, PCStr t, int16_t, int16_t colour) override {
    ops.push_back({'T', x, y, 0, 0, colour, StrStd(t)});
  }
  void GdtSetDrawMode(int16_t m) override { ops.push_back({'M', m, 0, 0, 0, 0, ""}); }
  int Count(char k) const {
    int n = 0;
    for (const Op& o : ops) n += o.kind == k;
    return n;
  }
};

class ButtonTest : public testing::Test {
 protected:
  void SetUp() override {
    // The look is shared by the whole program, so each test starts from the defaults, whatever
    // flat, layout or bevel an earlier one set.
    PanelLook() = TPanelLook{};
    SetPanelPainter(&painter);
  }
  void TearDown() override { SetPanelPainter(nullptr); }
  Painter painter;
};

TEST_F(ButtonTest, InitAndLabelFitting) {
  TMenuButton b;
  MenuButtonInit(b, 10, 20, ShortStr<8>("F10x"), 5, 2, 18, 100);
  // The far corner is the origin plus width and height: 10 + 100 = 110 and 20 + 18 = 38. The key
  // text is cut to three characters.
  EXPECT_EQ(b.x2, 110);
  EXPECT_EQ(b.y2, 38);
  EXPECT_EQ(b.keyText.str(), "F10");
  EXPECT_EQ(b.number, 5);
  MenuButtonSetLabel(b, ShortStr<32>("A very long label text"), ShortStr<8>("hint"));
  EXPECT_EQ(b.label.str(), "A very long labe");  // cut to 16: 0.4 * 16 * 8 + 4 fits in 100
  EXPECT_EQ(b.secondText.str(), "hint");
  MenuButtonInit(b, 0, 0, ShortStr<1>(""), 1, 1, 10, 20);
  MenuButtonSetLabel(b, ShortStr<8>("ABCDEFGH"), ShortStr<1>(""));
  // Six characters would need 0.4 * 6 * 8 + 4 = 23.2, more than the width of 20, so the label ends
  // at five.
  EXPECT_EQ(b.label.str(), "ABCDE");  // 0.4 * 5 * 8 + 4 = 20 fits
  MenuButtonInit(b, 0, 0, ShortStr<1>(""), 1, 1, 10, 3);
  MenuButtonSetLabel(b, ShortStr<8>("ABC"), ShortStr<1>(""));
  // A width of 3 is less than the fixed 4 alone, so no length fits and the label ends up empty.
  EXPECT_TRUE(b.label.empty());
}

TEST_F(ButtonTest, HiddenAndPlainBoxes) {
  TMenuButton b;
  MenuButtonInit(b, 10, 20, ShortStr<1>(""), 1, 2, 18, 100);
  b.flags = kBtnHidden;
  MenuButtonDraw(b);
  // Drawing a hidden button overwrites its corners with -1, so it no longer covers any place on
  // the screen. It has to be initialised again before it can be drawn, as below.
  EXPECT_EQ(b.x1, -1);
  EXPECT_EQ(b.y2, -1);
  EXPECT_TRUE(painter.ops.empty());
  MenuButtonInit(b, 10, 20, ShortStr<1>(""), 1, 2, 18, 100);
  b.flags = kBtnPlainBox;
  MenuButtonDraw(b);
  ASSERT_EQ(painter.ops.size(), 1u);
  EXPECT_EQ(painter.ops[0].colour, PanelLook().background);
}

TEST_F(ButtonTest, BevelledRingsAndCentredLabel) {
  // Six different values let each colour checked below be traced to one field of the bevel.
  PanelLook().bevel[kBevelNormal] = {1, 2, 3, 4, 5, 6};
  TMenuButton b;
  MenuButtonInit(b, 0, 0, ShortStr<1>(""), 1, 2, 20, 100);
  MenuButtonSetLabel(b, ShortStr<4>("OK"), ShortStr<1>(""));
  MenuButtonDraw(b);
  EXPECT_EQ(painter.Count('B'), 1);
  EXPECT_EQ(painter.Count('L'), 8);  // two rings of four edges
  const auto& ring0top = painter.ops[1];
  EXPECT_EQ(ring0top.colour, 2);
  // Operation 0 is the bar, 1 to 4 are the outer ring and 5 to 8 the inner one. The inner ring
  // lies one pixel further in, so its bottom edge is at 20 - 1 = 19.
  const auto& ring1bottom = painter.ops[8];
  EXPECT_EQ(ring1bottom.b, 19);
  EXPECT_EQ(ring1bottom.colour, 3);
  const auto& text = painter.ops.back();
  EXPECT_EQ(text.kind, 'T');
  // Two characters of 8 pixels leave 84 of the 100 free, and half of that puts the text at x = 42.
  EXPECT_EQ(text.a, (0 + 100 - 2 * 8) / 2);
  EXPECT_EQ(text.colour, 4);
}

TEST_F(ButtonTest, FlatLookWithKeyTextAndMark) {
  PanelLook().flat = 1;
  PanelLook().layout = 11;
  TMenuButton b;
  MenuButtonInit(b, 0, 0, ShortStr<2>("F1"), 1, 1, 20, 100);
  MenuButtonSetLabel(b, ShortStr<4>("Go"), ShortStr<1>(""));
  b.marked = 1;
  b.flags = 1;
  MenuButtonDraw(b);
  ASSERT_EQ(painter.ops[0].kind, 'M');
  std::vector<std::string> texts;
  for (const auto& o : painter.ops)
    if (o.kind == 'T') texts.push_back(o.text);
  // The order is that of drawing: key text, label, then the star for a marked button.
  EXPECT_EQ(texts, (std::vector<std::string>{"F1", "Go", "*"}));
}

TEST_F(ButtonTest, Arrows) {
  MenuButtonDrawArrow(0, 0, 10, 3, 0, 10);
  ASSERT_FALSE(painter.ops.empty());
  // Each line is shorter than the one before; all horizontal.
  int prev = 1000;
  // The fifth argument chooses the direction: 0 builds the arrow from horizontal lines, 3 from
  // vertical ones.
  for (const auto& o : painter.ops) {
    EXPECT_EQ(o.b, o.d);
    EXPECT_LT(o.c - o.a, prev);
    prev = o.c - o.a;
  }
  painter.ops.clear();
  MenuButtonDrawArrow(0, 0, 10, 3, 3, 10);
  for (const auto& o : painter.ops) EXPECT_EQ(o.a, o.c);  // vertical lines
  EXPECT_FALSE(painter.ops.empty());
}

}  // namespace
