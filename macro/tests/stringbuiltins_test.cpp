// The string, character and conversion built-ins through the dispatch.
#include <cstring>

#include "commands/edit2d/editkit.h"
#include "kernel/database/drawing.h"
#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

// Each test pushes a built-in's arguments in the order the macro would, calls it by table and
// number, then pops its result if it has one. Reading Errors() also empties the list, so one test
// can check several refusals in turn. StackEmpty() shows that a call took exactly its arguments.
class StringBuiltinTest : public BuiltinTest {};

// Edits of one string variable: delete (104), insert (105), part (103).
struct EditCase {
  const char* name;
  uint8_t op;
  std::string text;
  int16_t cap;
  std::string other;  // the source of an insert or a part
  int16_t a, b;       // start and count, or the insert index
  std::string result;  // what the variable holds afterwards
  int16_t error;       // the run error, 0 for none
};

TEST_F(StringBuiltinTest, DeleteInsertAndPartRefuseWhatDoesNotFitAndLeaveTheVariable) {
  // Deletes and inserts are refused whole, never clipped: deleting 3 from position 5 of six
  // characters would need position 7, so 1447. Insert index 4 on three characters gives 1449. So
  // does adding two to three in a capacity of five, though 3 + 2 just equals it. A part is clipped
  // at the source's end: 9 from position 5 gives "EF".
  const EditCase cases[] = {
      {"delete inside", 104, "ABCDEF", 255, "", 2, 3, "AEF", 0},
      {"delete past the end", 104, "ABCDEF", 255, "", 5, 3, "ABCDEF", 1447},
      {"delete from empty", 104, "", 255, "", 1, 0, "", 1447},
      {"insert inside", 105, "ABC", 255, "XY", 2, 0, "AXYBC", 0},
      {"insert behind the end", 105, "ABC", 255, "XY", 4, 0, "ABC", 1449},
      {"insert one into room for five", 105, "ABC", 5, "X", 1, 0, "XABC", 0},
      {"insert two into room for five", 105, "ABC", 5, "XY", 1, 0, "ABC", 1449},
      {"part from 2", 103, "old", 10, "ABCDEF", 2, 3, "BCD", 0},
      {"part from 0 is empty", 103, "old", 10, "ABCDEF", 0, 3, "", 0},
      {"part cut at the end", 103, "old", 10, "ABCDEF", 5, 9, "EF", 0},
      {"part count over the capacity", 103, "old", 10, "ABC", 1, 20, "old", 1446},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t s = StrVar(c.text, c.cap);
    const int32_t o = StrVar(c.other);
    // The argument order differs by opcode. Delete takes string, start, count; insert takes
    // target, source, index; part takes its source first and the target last, so in a part row
    // text is the old content to be replaced.
    if (c.op == 104) {
      PushStrVar(s);
      VmPushInt(c.a);
      VmPushInt(c.b);
    } else if (c.op == 105) {
      PushStrVar(s);
      PushStrVar(o);
      VmPushInt(c.a);
    } else {
      PushStrVar(o);
      VmPushInt(c.a);
      VmPushInt(c.b);
      PushStrVar(s);
    }
    Call(Op, c.op);
    EXPECT_EQ(Str(s), c.result);
    const std::vector<int16_t> e = Errors();
    // An error of 0 stands for an empty list, so a succeeding case must also report nothing.
    EXPECT_EQ(e, c.error ? std::vector<int16_t>{c.error} : std::vector<int16_t>{});
    EXPECT_TRUE(StackEmpty());
  }
}

TEST_F(StringBuiltinTest, CopyAndAppendKeepToTheCapacity) {
  const int32_t dst = StrVar("ab", 5);
  const int32_t longer = StrVar("abcdef");
  // Six characters do not fit a capacity of five, so the copy is refused with 1450 and "ab" stays.
  // The append below fills the 5 - 2 = 3 free places with "abc".
  PushStrVar(dst);
  PushStrVar(longer);
  Call(Op, 106);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1450});
  EXPECT_EQ(Str(dst), "ab");
  // Appending is cut at the capacity instead.
  PushStrVar(dst);
  PushStrVar(longer);
  Call(Op, 100);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Str(dst), "ababc");
  // The test text in the drawing's code page travels through copy, append,
  // case and search unchanged (only Latin letters change case).
  const std::string cz = CzechOem();
  // Only a is changed by the case call; b keeps the original text for the search and the length
  // further down.
  const int32_t a = StrVar(""), b = StrVar(cz);
  PushStrVar(a);
  PushStrVar(b);
  Call(Op, 106);
  EXPECT_EQ(Str(a), cz);
  PushStrVar(a);
  VmPushBool(true);
  Call(Op, 102);
  std::string up = cz;
  // The expected text is built byte by byte: 'a' (97) becomes 'A' (65), while the code page's
  // accented letters lie outside a..z and stay.
  for (char& ch : up)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  EXPECT_EQ(Str(a), up);
  const int32_t needle = StrVar(plat::Utf8ToOem("ďábelské"));
  PushStrVar(needle);
  PushStrVar(b);
  VmPushInt(1);
  Call(Op, 108);
  // find counts from 0 and opcode 108 from 1, hence the added 1.
  EXPECT_EQ(VmPopInt16(), int16_t(cz.find(plat::Utf8ToOem("ďábelské")) + 1));
  PushStrVar(b);
  Call(Op, 101);
  EXPECT_EQ(VmPopInt16(), int16_t(cz.size()));
  EXPECT_TRUE(StackEmpty());
}

TEST_F(StringBuiltinTest, CompareSearchPadAndTrailingNumber) {
  struct Cmp {
    std::string a, b;
    int16_t count;
    bool equal;
  } cmps[] = {{"AB", "AX", 0, true}, {"AB", "AX", 2, false}, {"AB", "ABC", -1, false},
              {"ABC", "ABC", -1, true}, {"ABC", "ABD", 2, true}};
  for (const Cmp& c : cmps) {
    SCOPED_TRACE(c.a + "/" + c.b);
    PushStrVar(StrVar(c.a));
    PushStrVar(StrVar(c.b));
    VmPushInt(c.count);
    Call(Op, 107);
    EXPECT_EQ(VmPopBool(), c.equal);
  }
  PushStrVar(StrVar("B"));
  PushStrVar(StrVar("ABCB"));
  // The search starts at position 3, so the B at position 2 is passed over and the one at 4 is
  // found.
  VmPushInt(3);
  Call(Op, 108);
  EXPECT_EQ(VmPopInt16(), 4);

  const int32_t pad = StrVar("AB", 10);
  PushStrVar(pad);
  // The number is the wanted length, not the count of fill characters: 5 adds three stars to "AB",
  // and 1 then cuts "AB***" to "A".
  VmPushInt(5);
  VmPushByte('*');
  Call(Op, 109);
  EXPECT_EQ(Str(pad), "AB***");
  PushStrVar(pad);
  VmPushInt(1);
  VmPushByte('*');
  Call(Op, 109);
  EXPECT_EQ(Str(pad), "A");

  // The digits at the end are counted up within their width: 199 becomes 200, while 9 wraps to 0
  // and the letter before it stays. A text without digits is unchanged.
  for (auto [in, out] : {std::pair{"A199", "A200"}, {"X", "X"}, {"Z9", "Z0"}}) {
    const int32_t s = StrVar(in);
    PushStrVar(s);
    Call(Op, 110);
    EXPECT_EQ(Str(s), out);
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(StringBuiltinTest, CharactersAndNumberTexts) {
  VmPushByte('q');
  Call(Op, 122);
  EXPECT_EQ(VmPopByte(), 'Q');
  VmPushByte(0xA5);  // a Czech letter in OEM 852: no Latin case change
  Call(Op, 123);
  EXPECT_EQ(VmPopByte(), 0xA5);
  VmPushByte('Q');
  Call(Op, 124);
  EXPECT_TRUE(VmPopBool());
  VmPushByte('Q');
  Call(Op, 125);
  EXPECT_FALSE(VmPopBool());

  // Parsing: success sets the variable, failure leaves it.
  const int32_t v = Var(4);
  VmPokeInt(v, 77);
  // The rows share v and depend on their order: the last two fail and must still find the -12 of
  // the second. "#1F" is read as hexadecimal, 1 * 16 + 15 = 31, and "1x" is refused as a whole
  // instead of giving 1.
  for (auto [text, ok, value] : {std::tuple{"#1F", true, 31}, {"-12", true, -12}, {"1x", false, -12}, {"", false, -12}}) {
    SCOPED_TRACE(text);
    PushStrVar(StrVar(text));
    VmPushLong(v);
    Call(Op, 200);
    EXPECT_EQ(VmPopBool(), ok);
    EXPECT_EQ(VmPeekInt(v), value);
  }
  // 100000 does not fit 16 bits, so this shows that A123 fills all four bytes of v; -40000 below
  // does the same for the way back to text.
  PushStrVar(StrVar("100000"));
  VmPushLong(v);
  Call(A, 123);
  EXPECT_TRUE(VmPopBool());
  EXPECT_EQ(VmPeekLong(v), 100000);
  PushStrVar(StrVar("2.5"));
  VmPushLong(v);
  Call(Op, 201);
  EXPECT_TRUE(VmPopBool());
  EXPECT_FLOAT_EQ(VmPeekReal(v), 2.5f);

  const int32_t s = StrVar("", 20);
  VmPushLong(-40000);
  PushStrVar(s);
  Call(A, 122);
  EXPECT_EQ(Str(s), "-40000");
  VmPushInt(0);
  PushStrVar(s);
  Call(Op, 111);
  EXPECT_EQ(Str(s), "0");

  // Halves round to the even neighbour, 2.5 to 2 and 3.5 to 4. Truncation goes towards zero, so
  // -2.7 gives -2 where rounding gives -3.
  for (auto [x, round, trunc] : {std::tuple{2.5f, 2, 2}, {3.5f, 4, 3}, {-2.7f, -3, -2}}) {
    VmPushReal(x);
    Call(A, 120);
    EXPECT_EQ(VmPopLong(), round);
    VmPushReal(x);
    Call(A, 121);
    EXPECT_EQ(VmPopLong(), trunc);
  }
  EXPECT_TRUE(StackEmpty());
}

TEST_F(StringBuiltinTest, NamedTextsAndTheValueTable) {
  // Set names 0..7: written padded, read trimmed, numbers outside refused.
  const std::string cz = plat::Utf8ToOem("Kůň");
  VmPushInt(3);
  PushStrVar(StrVar(cz));
  Call(A, 141);
  const int32_t s = StrVar("", 20);
  VmPushInt(3);
  PushStrVar(s);
  Call(A, 140);
  EXPECT_EQ(Str(s), cz);
  char names[8][8];
  EditSetNamesGet(names);
  // The eight bytes have no terminator, so the length is passed explicitly. The name takes three
  // bytes in the code page and five blanks follow.
  EXPECT_EQ(std::string(names[3], 8), cz + std::string(8 - cz.size(), ' '));
  VmPushInt(8);
  PushStrVar(s);
  Call(A, 140);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1541});
  VmPushInt(-1);
  PushStrVar(s);
  Call(A, 141);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1542});

  // An entry without a name reads back as its own number. Reading accepts 20, whereas writing to
  // 16 is refused with 1544.
  VmPushInt(20);
  PushStrVar(s);
  Call(A, 142);
  EXPECT_EQ(Str(s), "20");
  VmPushInt(2);
  PushStrVar(StrVar("MODRA"));
  Call(A, 143);
  VmPushInt(2);
  PushStrVar(s);
  Call(A, 142);
  EXPECT_EQ(Str(s), "MODRA");
  VmPushInt(16);
  PushStrVar(s);
  Call(A, 143);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1544});

  // The 16-bit value table: A149 and A243 take their arguments the other way round.
  VmPushInt(240);
  VmPushInt(-5);
  Call(A, 149);
  VmPushInt(9);
  VmPushInt(255);
  Call(A, 243);
  VmPushInt(240);
  Call(A, 148);
  EXPECT_EQ(VmPopInt16(), -5);
  // Numbers count from 1, so value 255 lies at index 254.
  EXPECT_EQ(Dwg()->keyValues[254], 9);
  VmPushInt(1);
  VmPushInt(256);
  Call(A, 243);  // quietly nothing
  VmPushInt(0);
  // A refused read pushes no result: nothing is popped here, and the stack must still be empty at
  // the end. The single 1546 also proves that the A243 call before it reported nothing.
  Call(A, 148);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1546});
  VmPushInt(256);
  VmPushInt(1);
  Call(A, 149);
  EXPECT_EQ(Errors(), std::vector<int16_t>{1547});

  // The drawing's name cut to 8 characters.
  PushStrVar(s);
  Call(Op, 221);
  EXPECT_EQ(Str(s), Dwg()->name.str().substr(0, 8));
  EXPECT_TRUE(StackEmpty());
}

}  // namespace
