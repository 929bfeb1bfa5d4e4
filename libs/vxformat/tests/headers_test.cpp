// Page 0 of drawings, settings blocks, symbol- and layer-file first pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/vxformat/dump.h"
#include "libs/vxformat/filehdr.h"
#include "libs/vxformat/page0.h"
#include "libs/vxformat/settings.h"

namespace {

// The length comes from the caller, not from a terminator, so banners holding 0x1A or NUL bytes
// and fixed-width names are compared whole.
std::string Bytes(const uint8_t* p, int n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST(VersionText, ParseAndFormat) {
  // The number is the part before the point times 100 plus the part after it, so "06.50" gives 6 *
  // 100 + 50 = 650.
  EXPECT_EQ(VersionTextParse("05.00"), 500);
  EXPECT_EQ(VersionTextParse("10.00"), 1000);
  EXPECT_EQ(VersionTextParse("06.50"), 650);
  EXPECT_EQ(VersionTextParse("01.10"), 110);
  // A letter where a digit belongs fails the whole text with -1; no partly read number comes back.
  EXPECT_EQ(VersionTextParse("0a.00"), -1);
  // Exactly five characters and no terminator, which is why the checks build the string with an
  // explicit length.
  char t[5];
  ASSERT_TRUE(VersionTextFormat(1000, t));
  EXPECT_EQ(std::string(t, 5), "10.00");
  ASSERT_TRUE(VersionTextFormat(500, t));
  EXPECT_EQ(std::string(t, 5), "05.00");
  // 9999 is the highest number that fits five characters; 10000 would need "100.00".
  EXPECT_FALSE(VersionTextFormat(10000, t));
  EXPECT_FALSE(VersionTextFormat(-1, t));
}

TEST(DrawingPage0, NewPageHasBannerVersionAndEmptyChains) {
  // The 0xCC fill stands for leftover memory, so a byte the initialiser fails to write shows up as
  // a mismatch instead of passing as zero.
  std::vector<uint8_t> page(kPageSize, 0xCC);
  DwgPage0Init(page.data(), kDwgProgramVersion);
  const TDwgPage0& p = *DwgPage0Of(page.data());
  // Page 0 has no chunk left to hand out: 8 bitmap words of 16 bits mark all 128 chunks used, and
  // the stored count must agree.
  EXPECT_EQ(p.header.inUse.get(), 128);
  for (int w = 0; w < kBitmapWords; ++w) EXPECT_EQ(p.header.bitmap[w].get(), 0xFFFF);
  // The banner takes bytes 32 to 69. Its version text begins 31 characters in, at 32 + 31 = 63,
  // where the next check reads it directly.
  EXPECT_EQ(Bytes(page.data() + 32, 38), "     Voxtrel drawing file. ver 10.00.\x1A");
  EXPECT_EQ(Bytes(page.data() + 63, 5), "10.00");
  EXPECT_EQ(DwgBannerCheck(p), 1000);
  // Chains at their file offsets: nil and zero counts.
  EXPECT_EQ(GetLeU32(page.data() + 224), 0xFFFFu);
  // A nil address is page 0xFFFF with offset 0. The page is the low half of the little-endian
  // word, so it reads back as 0x0000FFFF.
  EXPECT_EQ(GetLeU32(page.data() + 228), 0xFFFFu);
  EXPECT_EQ(GetLeI16(page.data() + 232), 0);
  EXPECT_EQ(GetLeU32(page.data() + 1192), 0xFFFFu);
  EXPECT_EQ(GetLeU32(page.data() + 1196), 0xFFFFu);
  EXPECT_EQ(GetLeU32(page.data() + 1998), 0xFFFFu);
  EXPECT_EQ(GetLeU32(page.data() + 2002), 0xFFFFu);
  EXPECT_EQ(GetLeU32(page.data() + 2784), 0xFFFFu);
  EXPECT_EQ(page[3072], 0);
}

TEST(DrawingPage0, ChainAccessorsUseTheBlockOffsets) {
  std::vector<uint8_t> page(kPageSize);
  DwgPage0Init(page.data(), 500);
  TDwgPage0& p = *DwgPage0Of(page.data());
  DwgSetFileAttrs(p, TLglAddr{2, 64}, TLglAddr{3, 96});
  DwgSetViews(p, TLglAddr{4, 32}, TLglAddr{5, 4064}, 7);
  // The offset goes in the high half and the page in the low half: offset 64 is 0x40, so page 2
  // gives 0x00400002. Likewise 4064 is 0xFE0, and page 5 gives 0x0FE00005.
  EXPECT_EQ(GetLeU32(page.data() + 1192), 0x00400002u);
  EXPECT_EQ(GetLeU32(page.data() + 1196), 0x00600003u);
  EXPECT_EQ(GetLeU32(page.data() + 1998), 0x00200004u);
  EXPECT_EQ(GetLeU32(page.data() + 2002), 0x0FE00005u);
  EXPECT_EQ(GetLeI16(page.data() + 2006), 7);
  EXPECT_EQ(DwgViewCount(p), 7);
  EXPECT_EQ(DwgLastFileAttr(p).page, 3);
}

TEST(DrawingPage0, BannerMismatches) {
  std::vector<uint8_t> page(kPageSize);
  DwgPage0Init(page.data(), 600);
  TDwgPage0& p = *DwgPage0Of(page.data());
  EXPECT_EQ(DwgBannerCheck(p), 600);
  // The end bytes, the banner text and the version digits are spoiled in turn, since damage to one
  // of them alone must be enough for -1.
  p.bannerEnd[1] = 0;
  EXPECT_EQ(DwgBannerCheck(p), -1);
  // Puts the good banner back; otherwise the earlier damage would still give -1 and the next check
  // would prove nothing.
  DwgBannerPut(p, 600);
  p.banner[10] = 'x';
  EXPECT_EQ(DwgBannerCheck(p), -1);
  DwgBannerPut(p, 600);
  p.version[4] = '?';
  EXPECT_EQ(DwgBannerCheck(p), -1);
}

TEST(SettingsBlocks, SizesAndEnds) {
  EXPECT_EQ(FieldTableFileSize(kSettingsBlock1, true), 1439);
  // Block 2 starts at 1696: the 696-byte form ends at 1696 + 696 - 1 = 2391, and the 674-byte form
  // ends 22 bytes earlier.
  EXPECT_EQ(kSettingsBlock2At + FieldTableFileSize(kSettingsBlock2, true) - 1, 2391);
  EXPECT_EQ(kSettingsBlock2At + FieldTableFileSize(kSettingsBlock2, false) - 1, 2369);
  // A record holds the fields without pads, 677 bytes here, so record offsets fall behind image
  // offsets after the first pad.
  EXPECT_EQ(FieldTableRecordSize(kSettingsBlock2), 696 - 19);  // 19 pad bytes
}

// A block image with every field byte set to a pattern and pads zero.
std::vector<uint8_t> PatternImage(const TFieldTable& t) {
  std::vector<uint8_t> rec(size_t(FieldTableRecordSize(t)));
  // Stepping by 7 makes neighbouring bytes differ and repeats only after 256 bytes, so a field
  // landing slightly off its place is noticed.
  for (size_t i = 0; i < rec.size(); ++i) rec[i] = uint8_t(i * 7 + 1);
  std::vector<uint8_t> image(size_t(t.fileSize));
  FieldTableEncode(t, rec.data(), true, image.data());
  return image;
}

TEST(SettingsBlocks, OlderFormLeavesOutFourGroups) {
  std::vector<uint8_t> image = PatternImage(kSettingsBlock2);
  std::vector<uint8_t> older(674);
  FieldTableFromImage(kSettingsBlock2, image.data(), false, older.data());
  // Bytes before the first left-out group are the same; after it they move.
  EXPECT_EQ(std::memcmp(older.data(), image.data(), 634), 0);
  // Image bytes 634-635 are left out, so 636 moves down to 634. Bytes 664-675 go too, which moves
  // 676 down by 14 to 662. The last 8 bytes, from 688, are also dropped: 2 + 12 + 8 = 22.
  EXPECT_EQ(std::memcmp(older.data() + 634, image.data() + 636, 28), 0);
  EXPECT_EQ(std::memcmp(older.data() + 662, image.data() + 676, 12), 0);

  // The 0xEE fill proves that left-out fields are set to zero when read, not merely skipped.
  std::vector<uint8_t> back(696, 0xEE);
  // 674 bytes count as a complete file here because the flag selects the older form, so the result
  // is true.
  EXPECT_TRUE(FieldTableToImage(kSettingsBlock2, older.data(), 674, false, back.data()));
  for (int at : {634, 635, 664, 675, 688, 694}) EXPECT_EQ(back[at], 0) << at;
  EXPECT_EQ(std::memcmp(back.data(), image.data(), 634), 0);
  EXPECT_EQ(std::memcmp(back.data() + 676, image.data() + 676, 12), 0);
}

TEST(SettingsBlocks, ImageRoundTripKeepsEveryByte) {
  for (const TFieldTable* t : {&kSettingsBlock1, &kSettingsBlock2}) {
    std::vector<uint8_t> image = PatternImage(*t);
    std::vector<uint8_t> file(size_t(t->fileSize)), again(size_t(t->fileSize));
    FieldTableFromImage(*t, image.data(), true, file.data());
    // Exact equality works because the pattern image already has zero pads, and writing a file
    // sets pads to zero.
    EXPECT_EQ(file, image) << t->name;
    EXPECT_TRUE(FieldTableToImage(*t, file.data(), int(file.size()), true, again.data()));
    EXPECT_EQ(again, image) << t->name;

    // The second route goes through the packed record, which drops the pads on decoding and must
    // get them back on encoding.
    std::vector<uint8_t> rec(size_t(FieldTableRecordSize(*t)));
    EXPECT_TRUE(FieldTableDecode(*t, file.data(), int(file.size()), true, rec.data()));
    std::vector<uint8_t> re(size_t(t->fileSize));
    FieldTableEncode(*t, rec.data(), true, re.data());
    EXPECT_EQ(re, image) << t->name;
  }
}

TEST(SettingsBlocks, PadBytesAreWrittenZero) {
  // Every image byte is 0xFF, pads included, so a zero in the file can only come from the writer
  // clearing it.
  std::vector<uint8_t> image(1439, 0xFF);
  std::vector<uint8_t> file(1439);
  FieldTableFromImage(kSettingsBlock1, image.data(), true, file.data());
  EXPECT_EQ(file[9], 0);     // pad after dmtol
  EXPECT_EQ(file[753], 0);   // pad after dinstd
  EXPECT_EQ(file[8], 0xFF);  // dmtol itself
}

TEST(SettingsBlocks, ShortFileReadsWhatIsThere) {
  std::vector<uint8_t> image = PatternImage(kSettingsBlock1);
  std::vector<uint8_t> back(1439, 0xEE);
  // False reports the short file, yet the fields that were present are still delivered. The
  // comparison stops at 985, so it promises nothing about the bytes from there to 1000.
  EXPECT_FALSE(FieldTableToImage(kSettingsBlock1, image.data(), 1000, true, back.data()));
  EXPECT_EQ(std::memcmp(back.data(), image.data(), 985), 0);
  // The part the file does not reach is cleared, so the caller never sees the old 0xEE contents
  // there.
  EXPECT_EQ(back[1438], 0);
}

TEST(SettingsBlocks, NameFieldWrittenBlankPadded) {
  std::vector<uint8_t> rec(size_t(FieldTableRecordSize(kSettingsBlock1)), 0);
  // The record offset of the field at 1386: the image offset less the pads before it.
  int pads = 0, off = 0;
  // Walks the runs up to the name field, adding up image bytes in off and pad bytes in pads.
  for (int i = 0; i < kSettingsBlock1.count && off < kS1Name1386; ++i) {
    if (kSettingsBlock1.runs[i].type == TFieldType::Pad) pads += RunBytes(kSettingsBlock1.runs[i]);
    off += RunBytes(kSettingsBlock1.runs[i]);
  }
  // The record bytes after "ABC" stay zero; encoding must turn them into blanks.
  std::memcpy(rec.data() + kS1Name1386 - pads, "ABC", 3);
  std::vector<uint8_t> file(1439);
  FieldTableEncode(kSettingsBlock1, rec.data(), true, file.data());
  EXPECT_EQ(Bytes(file.data() + 1386, 8), "ABC     ");
}

TEST(SettingsBlocks, DumpNamesFields) {
  std::vector<uint8_t> image(1439, 0);
  // The field is found by name, so the 10 expected in the dump line also checks the offset lookup.
  PutLeF32(image.data() + FieldOffset(kSettingsBlock1, "dmarrsz"), 2.5f);
  std::string d = FieldTableDump(kSettingsBlock1, image.data());
  EXPECT_NE(d.find("  10   1 x float32    dmarrsz           2.5\n"), std::string::npos) << d;
}

TEST(SymbolFile, Version5FirstPage) {
  std::vector<uint8_t> page(kPageSize, 0xCC);
  ASSERT_TRUE(SymFilePage0Init(page.data(), 500));
  EXPECT_EQ(Bytes(page.data() + 32, 32), "Voxtrel symbol file. ver 05.00.\x1A");
  EXPECT_EQ(SymFileBannerCheck(page.data()), 500);
  const TPageHeader& h = *PageHeaderOf(page.data());
  // 0x00FF marks chunks 0 to 7, the first 256 bytes of the page, which matches the count of 8.
  EXPECT_EQ(h.bitmap[0].get(), 0x00FF);
  EXPECT_EQ(h.inUse.get(), 8);
  EXPECT_EQ(h.carried20, 1);
  EXPECT_EQ(h.carried26.get().page, 0xFFFF);
  // The banner ends at byte 63 and the version 5 header starts at 96; the chunk between them must
  // be cleared.
  for (int i = 64; i < 96; ++i) ASSERT_EQ(page[i], 0) << i;
  EXPECT_EQ(GetLeU32(page.data() + 96), 0xFFFFu);      // first entity nil
  EXPECT_EQ(GetLeI32(page.data() + 96 + 24), 0);       // no entities
  EXPECT_EQ(GetLeF32(page.data() + 96 + 32), -200000.0f);
  EXPECT_EQ(GetLeF32(page.data() + 96 + 52), 200000.0f);
  for (int i = 160; i < kPageSize; ++i) ASSERT_EQ(page[i], 0) << i;
}

TEST(SymbolFile, Version3AndHeaderPlaces) {
  std::vector<uint8_t> page(kPageSize);
  ASSERT_TRUE(SymFilePage0Init(page.data(), 300));
  EXPECT_EQ(Bytes(page.data() + 32, 32), "Voxtrel symbol file. ver 03.00.\x1A");
  // The version 3 header starts at 64 instead of 96, which saves one 32-byte chunk: 7 in use
  // rather than 8.
  EXPECT_EQ(PageHeaderOf(page.data())->bitmap[0].get(), 0x007F);
  EXPECT_EQ(PageHeaderOf(page.data())->inUse.get(), 7);
  EXPECT_EQ(GetLeF32(page.data() + 64 + 32), -200000.0f);
  EXPECT_EQ(SymFileHeaderAt(300), 64);
  EXPECT_EQ(SymFileHeaderAt(499), 64);
  EXPECT_EQ(SymFileHeaderAt(500), 96);
  EXPECT_EQ(SymFileHeaderAt(600), 96);
  // A version newer than 600 has no known header place, so the lookup, the accessor and the
  // initialiser all refuse it.
  EXPECT_EQ(SymFileHeaderAt(650), -1);
  EXPECT_EQ(SymFileHeaderOf(page.data(), 650), nullptr);
  EXPECT_FALSE(SymFilePage0Init(page.data(), 650));
  ASSERT_TRUE(SymFilePage0Init(page.data(), kSymProgramVersion));
  EXPECT_EQ(Bytes(page.data() + kSymVersionAt, 5), "06.00");
}

TEST(SymbolFile, HeaderDump) {
  std::vector<uint8_t> page(kPageSize);
  ASSERT_TRUE(SymFilePage0Init(page.data(), 500));
  std::string d = DumpSymFileHeader(*SymFileHeaderOf(page.data(), 500), "x.sm5");
  // The nested find locates the second newline, so the first two lines are compared with their
  // line ends.
  EXPECT_EQ(d.substr(0, d.find('\n', d.find('\n') + 1) + 1),
            "SM3Header of 'x.sm5':\nFirst Entity          = ffff:0000\n");
  EXPECT_NE(d.find("Minimum (x,y,z)       = (-200000.0000,-200000.0000,-200000.0000)\n"),
            std::string::npos);
}

TEST(LayerFile, FirstPage) {
  std::vector<uint8_t> page(kPageSize, 0xCC);
  ASSERT_TRUE(LyrFilePage0Init(page.data(), "WALLS", 5, 500));
  // The explicit 32 keeps the closing NUL, where a plain literal would stop. That NUL lands on
  // byte 63, the shell flag's place.
  EXPECT_EQ(Bytes(page.data() + 32, 32), std::string("Voxtrel layer file. ver 05.00.\x1A\0", 32));
  EXPECT_EQ(LyrFileBannerCheck(page.data()), 500);
  EXPECT_EQ(PageHeaderOf(page.data())->bitmap[0].get(), 0x007F);
  const TLyrFileHeader& h = *LyrFileHeaderOf(page.data());
  EXPECT_EQ(Bytes(page.data() + 64, 8), "WALLS   ");
  EXPECT_EQ(h.setting8.get(), 8);
  EXPECT_EQ(h.setting10.get(), 24);
  EXPECT_EQ(page[64 + 16], 1);
  EXPECT_EQ(page[64 + 19], 1);
  EXPECT_EQ(GetLeF32(page.data() + 64 + 32), 1259.8425f);
  EXPECT_EQ(GetLeF32(page.data() + 64 + 44), 6299.2124f);
  EXPECT_EQ(GetLeF32(page.data() + 64 + 56), 125.98425f);
  // Seven nil addresses, from 108 to 132 in steps of 4. The last ends at 136, where the zero rest
  // of the page begins.
  for (int a = 108; a <= 132; a += 4) EXPECT_EQ(GetLeU32(page.data() + 64 + a), 0xFFFFu) << a;
  for (int i = 64 + 136; i < kPageSize; ++i) ASSERT_EQ(page[i], 0) << i;
}

TEST(LayerFile, ShellFlagSharesTheBannerEnd) {
  std::vector<uint8_t> page(kPageSize);
  ASSERT_TRUE(LyrFilePage0Init(page.data(), "A", 1, kLyrProgramVersion));
  EXPECT_EQ(page[63], 0);
  LyrFileSetShellFlag(page.data(), true);
  // Setting the flag stores 2 in the banner's last byte, so a banner check must accept that value
  // there as well as 0.
  EXPECT_EQ(page[63], 2);
  EXPECT_TRUE(LyrFileShellFlag(page.data()));
  EXPECT_EQ(LyrFileBannerCheck(page.data()), 600);  // the flag does not spoil the banner
  LyrFileSetShellFlag(page.data(), false);
  EXPECT_EQ(page[63], 0);
}

}  // namespace
