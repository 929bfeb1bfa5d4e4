// The string append (opcode 100) writes in place: the characters it adds
// and the new length byte, nothing of the text already there and nothing
// behind what it adds.
#include <string>
#include <vector>

#include "macro/tests/builtin_fixture.h"

namespace {

using enum VmTable;

class StrAppendTest : public BuiltinTest {
 protected:
  // A string argument with the words that give it capacity cap.
  void PushWordsAndAddress(int32_t at, int16_t cap) {
    VmPushWord(uint16_t(cap));
    VmPushWord(0);
    VmPushLong(at);
  }
};

struct AppendCase {
  const char* name;
  std::string text;    // what the variable holds
  int16_t cap;         // its capacity
  std::string added;   // what is appended
  std::string result;  // what it holds afterwards
};

}  // namespace

TEST_F(StrAppendTest, AppendsInPlaceCutAtTheCapacity) {
  const std::string cz = CzechOem();
  const std::vector<AppendCase> cases = {
      {"room for all", "ab", 10, "cde", "abcde"},
      {"cut at the capacity", "ab", 5, "cdefg", "abcde"},
      {"full already", "abcde", 5, "x", "abcde"},
      {"empty text added", "abc", 10, "", "abc"},
      {"Czech text", "", 255, cz, cz},
      {"cut at 255", std::string(250, 'a'), 255, "bcdefgh", std::string(250, 'a') + "bcdef"},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t dst = StrVar(c.text, c.cap);
    const int32_t src = StrVar(c.added);
    // Behind the variable's text, up to its capacity: marks that only the
    // added characters replace.
    const int len = int(c.text.size());
    const int tail = c.cap - len;
    const std::vector<uint8_t> marks(size_t(tail), 0xEE);
    if (tail > 0) VmPoke(marks.data(), dst + 1 + len, tail);
    PushStrVar(dst);
    PushStrVar(src);
    Call(Op, 100);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(StackEmpty());
    EXPECT_EQ(Str(dst), c.result);
    const int end = 1 + int(c.result.size());
    for (int i = end; i <= c.cap; ++i)
      if (VmPeekByte(dst + i) != 0xEE) {
        ADD_FAILURE() << "byte " << i << " behind the text was written";
        break;
      }
  }
}

TEST_F(StrAppendTest, AVariableLongerThanItsCapacityIsCutToItAndAStringAppendedToItselfDoubles) {
  // A stored length above the capacity: cut to the capacity, the
  // characters left as they are.
  const int32_t dst = StrVar("abcdefgh", 255);
  PushWordsAndAddress(dst, 4);
  PushStrVar(StrVar("x"));
  Call(Op, 100);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(VmPeekByte(dst), 4);
  EXPECT_EQ(VmPeekByte(dst + 5), 'e');
  // s + s: the source is read whole before anything is written.
  const int32_t s = StrVar("abc", 20);
  PushStrVar(s);
  PushStrVar(s);
  Call(Op, 100);
  EXPECT_EQ(Str(s), "abcabc");
}
