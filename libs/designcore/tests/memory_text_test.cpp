// Memory and text entries of designcore.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/designcore/include/designcore.h"

namespace {

TEST(DesignCoreHeap, BlocksOfEveryAllocatorGoToOneFree) {
  auto* z = static_cast<unsigned char*>(heap_calloc(16, 4));
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(z[i], 0);
  std::memcpy(z, "abcdef", 7);
  // Growing from 64 bytes to 1 MiB may move the block, so z takes the returned address; the seven
  // bytes copied above include the terminator.
  z = static_cast<unsigned char*>(heap_realloc(z, 1 << 20));
  ASSERT_NE(z, nullptr);
  EXPECT_STREQ(reinterpret_cast<char*>(z), "abcdef");
  heap_free(z);
  heap_free(nullptr);
  EXPECT_EQ(heap_calloc(SIZE_MAX / 2, 4), nullptr);  // count x size overflows
}

TEST(DesignCoreHeap, FailedReallocKeepsTheBlock) {
  char* p = str_alloc("kept");
  ASSERT_NE(p, nullptr);
  // The null result is not assigned to p: a refused realloc leaves the old block allocated, still
  // to be read and freed.
  EXPECT_EQ(heap_realloc(p, SIZE_MAX - 64), nullptr);
  EXPECT_STREQ(p, "kept");
  heap_free(p);
}

TEST(DesignCoreHeap, SmartFreeFreesAndNulls) {
  void* p = heap_malloc(10);
  heap_smart_free(&p);
  EXPECT_EQ(p, nullptr);
  heap_smart_free(&p);  // null again: nothing happens
  heap_smart_free(nullptr);
}

TEST(DesignCoreText, CopiesComparesAndSearches) {
  char buf[64];
  str_cpy(buf, "Střecha");
  str_cat(buf, " 1");
  // Length is counted in bytes, so in UTF-8 the nine characters give 10, ř taking two.
  EXPECT_EQ(str_len(buf), int32_t(std::strlen("Střecha 1")));
  EXPECT_TRUE(str_eq(buf, "Střecha 1"));
  EXPECT_FALSE(str_eq(buf, "střecha 1"));
  EXPECT_LT(str_cmp("a", "b"), 0);
  EXPECT_EQ(str_cmp("a", "a"), 0);
  EXPECT_EQ(str_ichr("abc", 'c'), 2);
  EXPECT_EQ(str_ichr("abc", 'x'), -1);
  EXPECT_EQ(str_ipos("abcabc", "ca"), 2);
  EXPECT_EQ(str_ipos("abc", "x"), -1);
  // buf still holds the longer text from above, so "abc" comes out only if a terminator is written
  // after the third byte.
  str_ncpy(buf, "abcdef", 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(str_len(nullptr), 0);
  EXPECT_EQ(str_alloc(nullptr), nullptr);
}

TEST(DesignCoreText, TrimsAndCapitalisesInPlace) {
  char t[] = " \t okno \t";
  EXPECT_STREQ(str_trim(t), "okno");
  char l[] = "  dveře ";
  EXPECT_STREQ(str_ltrim(l), "dveře ");
  // CP1250: "žluťoučký" -> "ŽLUŤOUČKÝ"
  char c[] = "\x9Elu\x9Dou\xE8k\xFD";
  // Upper case lies 0x10 below for 9E and 9D but 0x20 below for E8 and FD, so one fixed offset
  // cannot serve.
  EXPECT_STREQ(str_cap(c), "\x8ELU\x8DOU\xC8K\xDD");
}

TEST(DesignCoreText, TokensAcrossCalls) {
  char t[] = ";a;;bb;c";
  std::string got;
  // The first call passes the text, later ones null to continue from the remembered place; leading
  // and doubled separators yield no empty tokens.
  for (char* p = str_tok(t, ";"); p; p = str_tok(nullptr, ";")) got += std::string(p) + "|";
  EXPECT_EQ(got, "a|bb|c|");
  EXPECT_EQ(str_tok(nullptr, ";"), nullptr);
}

}  // namespace
