#pragma once
// The two drawing settings blocks on page 0 of a drawing, as field tables.
//
// First block: file offsets 256-1694 (1439 bytes). Second block: from file
// offset 1696, 696 bytes in its version-2 form (1696-2391) or 674 bytes in
// the older form, which leaves out the four groups flagged kFieldNewCfg. The
// drawing program keeps each block as its version-2 file image and always
// writes the 696-byte form.
//
// Offsets below count from the start of the block; each Row() is a row of
// the format's description and is checked against the sum of the fields
// before it. Named fields are those the format code reaches by name: the
// dimension defaults of new dimension entities (dmse1 ... dmlim), the
// dimension text settings, the two chains kept in the blocks, and the
// drawing program's fields at the offsets it uses (base and top height,
// pick aperture, current layer, raster resolution).

#include <iterator>

#include "libs/vxformat/fieldtable.h"

namespace vxsettings {

using T = TFieldType;

constexpr TFieldRun Row(uint16_t at, uint16_t n, T t, const char* name = nullptr, uint8_t flags = 0) {
  return TFieldRun{at, n, t, name, flags};
}
constexpr TFieldRun Then(uint16_t n, T t, const char* name = nullptr, uint8_t flags = 0) {
  return TFieldRun{kNoOffset, n, t, name, flags};
}

inline constexpr TFieldRun kBlock1Runs[] = {
    Row(0, 1, T::I16),
    Row(2, 1, T::U8, "dmse1"),
    Row(3, 1, T::U8, "dmse2"),
    Row(4, 1, T::U8, "dmtih"),
    Row(5, 1, T::U8, "dmtoh"),
    Row(6, 1, T::U8, "dmtad"),
    Row(7, 1, T::U8),
    Row(8, 1, T::U8, "dmtol"),
    Row(9, 1, T::Pad),
    Row(10, 1, T::F32, "dmarrsz"),
    Row(14, 2, T::I16), Then(1, T::F32),
    Row(22, 1, T::F32, "dmexo1"),
    Row(26, 1, T::F32, "dmexo2"),
    Row(30, 1, T::F32, "dmexe"),
    Row(34, 1, T::F32, "dmdli"),
    Row(38, 1, T::F32, "dmtolp"),
    Row(42, 1, T::F32, "dmtolm"),
    Row(46, 2, T::I16),
    Row(50, 1, T::F32, "dmangl"),
    Row(54, 1, T::I16, "dmtic"),
    Row(56, 1, T::U8), Then(1, T::Pad), Then(4, T::I16), Then(3, T::F32), Then(3, T::U8),
    Row(81, 1, T::Pad), Then(1, T::F32), Then(2, T::I16), Then(2, T::F32), Then(1, T::I16),
    Row(100, 1, T::U8), Then(1, T::Pad), Then(1, T::I16),
    Row(104, 1, T::F32, "dmovr"),
    Row(108, 1, T::U8), Then(1, T::Pad), Then(4, T::F32), Then(1, T::I16),
    Row(128, 1, T::F32, "dmtxtsz"),
    Row(132, 1, T::F32), Then(1, T::I16),
    Row(138, 1, T::F32, "arratio"),
    Row(142, 1, T::F32), Then(1, T::U8), Then(1, T::Pad), Then(4, T::F32), Then(1, T::U8),
    Row(165, 1, T::Pad), Then(1, T::I16), Then(1, T::F32), Then(2, T::I16), Then(9, T::Char),
    Row(185, 1, T::Pad), Then(2, T::F32), Then(2, T::U8), Then(1, T::F32, "baseHeight"),
        Then(1, T::F32, "topHeight"), Then(2, T::F32), Then(1, T::I16),
    Row(214, 2, T::F32), Then(1, T::U8), Then(1, T::Pad), Then(1, T::I16), Then(2, T::U8),
    Row(228, 2, T::F32), Then(1, T::U8), Then(1, T::Pad), Then(5, T::F32), Then(1, T::U8),
    Row(259, 1, T::Pad), Then(1, T::I16), Then(3, T::U8), Then(1, T::Pad), Then(1, T::I16),
    Row(268, 2, T::F32), Then(1, T::I16), Then(2, T::F32), Then(1, T::I16), Then(3, T::U8),
    Row(291, 1, T::Pad), Then(3, T::F32), Then(1, T::I16, "pickAperture"),
    Row(306, 1, T::I16, "dimUnitForm"),
    Row(308, 3, T::I16), Then(1, T::F32), Then(2, T::I32), Then(8, T::Char), Then(1, T::I16),
    Row(336, 9, T::Char), Then(1, T::Pad), Then(11, T::Char), Then(1, T::Pad), Then(2, T::I16),
    Row(362, 2, T::U8), Then(1, T::I16), Then(1, T::U8), Then(1, T::Pad), Then(4, T::I16),
    Row(376, 2, T::F32), Then(1, T::I16), Then(12, T::Char), Then(1, T::I16), Then(2, T::F32),
    Row(408, 1, T::I16), Then(12, T::Char), Then(1, T::I16), Then(2, T::F32), Then(1, T::I16),
    Row(434, 12, T::Char), Then(1, T::I16), Then(2, T::F32), Then(1, T::I16), Then(12, T::Char),
    Row(470, 1, T::I16), Then(2, T::F32), Then(1, T::I16), Then(12, T::Char), Then(1, T::I16),
    Row(496, 2, T::F32), Then(1, T::I16), Then(12, T::Char), Then(1, T::I16), Then(2, T::F32),
    Row(528, 1, T::I16), Then(12, T::Char), Then(1, T::I16), Then(2, T::F32), Then(1, T::I16),
    Row(554, 12, T::Char), Then(1, T::I16), Then(2, T::F32), Then(1, T::I16), Then(12, T::Char),
    Row(590, 1, T::I16), Then(2, T::F32), Then(1, T::I16), Then(12, T::Char), Then(3, T::I16),
    Row(620, 2, T::F32), Then(1, T::I16),
    Row(630, 1, T::U8, "dimNoMarks"),
    Row(631, 1, T::Pad), Then(2, T::F32), Then(1, T::I16), Then(2, T::U8), Then(2, T::I16),
    Row(648, 6, T::U8), Then(3, T::F32), Then(1, T::I16), Then(2, T::F32), Then(3, T::I16),
    Row(682, 3, T::U8), Then(1, T::Pad), Then(2, T::I16, "curLayer"), Then(1, T::U8), Then(1, T::Pad),
    Row(692, 9, T::Char), Then(1, T::Pad), Then(2, T::U8), Then(2, T::I32), Then(2, T::I16),
    Row(716, 2, T::F32), Then(4, T::I16), Then(2, T::F32), Then(5, T::U8), Then(1, T::Pad),
    Row(746, 2, T::U8), Then(2, T::I16),
    Row(752, 1, T::U8, "dinstd"),
    Row(753, 1, T::Pad),
    Row(754, 1, T::F32, "txtoff"),
    Row(758, 1, T::I16, "dmtxtwt"),
    Row(760, 3, T::U8), Then(1, T::Pad), Then(2, T::I16), Then(1, T::U8), Then(1, T::Pad),
    Row(770, 1, T::F32, "dmslnt"),
    Row(774, 1, T::F32, "dmaspt"),
    Row(778, 3, T::U8), Then(1, T::Pad), Then(4, T::F32), Then(9, T::Char), Then(1, T::Pad),
    Row(808, 9, T::Char), Then(1, T::Pad), Then(1, T::I16), Then(64, T::Char),
    Row(884, 9, T::Char, "dmfont"),
    Row(893, 1, T::Pad), Then(1, T::U8), Then(1, T::Pad), Then(1, T::F32), Then(1, T::U8),
    Row(901, 1, T::Pad), Then(9, T::Char), Then(1, T::Pad), Then(3, T::F32), Then(1, T::U8),
    Row(925, 1, T::Pad), Then(1, T::F32), Then(2, T::U8), Then(4, T::Char),
    Row(936, 2, T::I16, "firstFileAttr"),
    Row(940, 2, T::I16, "lastFileAttr"),
    Row(944, 1, T::U8), Then(1, T::Pad), Then(1, T::F32), Then(1, T::I16), Then(1, T::U8),
    Row(953, 1, T::Pad), Then(1, T::I16), Then(1, T::U8),
    Row(957, 1, T::U8, "dimFixedDecimals"),
    Row(958, 1, T::I16, "dimDecimals"),
    Row(960, 1, T::F32), Then(4, T::U8), Then(3, T::F32),
    Row(980, 1, T::I16, "txtclr"),
    Row(982, 1, T::I16, "ticclr"),
    Row(984, 1, T::U8, "dmlim"),
    Row(985, 1, T::Pad), Then(6, T::F32), Then(2, T::U8), Then(1, T::I16), Then(1, T::U8),
    Row(1015, 1, T::Pad), Then(1, T::I16), Then(3, T::U8), Then(1, T::Pad), Then(1, T::Str80),
    Row(1103, 1, T::Pad), Then(9, T::Char), Then(1, T::Pad), Then(1, T::I16), Then(9, T::Char),
    Row(1125, 1, T::Pad), Then(3, T::I32), Then(1, T::F32), Then(1, T::Str80), Then(1, T::Pad),
    Row(1224, 6, T::F32), Then(4, T::U8), Then(1, T::Str80), Then(1, T::Pad), Then(1, T::I16),
    Row(1336, 9, T::Char), Then(1, T::Pad), Then(1, T::F32), Then(1, T::I16), Then(1, T::U8),
    Row(1353, 1, T::Pad), Then(1, T::I16), Then(4, T::F32),
    Row(1372, 1, T::U8, "dimHalfMm"),
    Row(1373, 3, T::Bool), Then(1, T::F32), Then(3, T::Bool), Then(3, T::U8),
        Then(8, T::Char, "name1386", kFieldBlankPad),
    Row(1394, 1, T::U8), Then(1, T::Pad), Then(1, T::I16), Then(2, T::U8), Then(1, T::I16),
    Row(1402, 3, T::F64), Then(2, T::U8), Then(1, T::I16, "rasterDpi"), Then(4, T::U8),
        Then(4, T::Char),
    Row(1438, 1, T::U8),
};

inline constexpr TFieldRun kBlock2Runs[] = {
    Row(0, 2, T::U8), Then(3, T::I16), Then(9, T::U8), Then(1, T::Pad), Then(1, T::I16),
    Row(20, 2, T::F32), Then(4, T::U8), Then(1, T::I16), Then(2, T::F32), Then(2, T::U8),
    Row(44, 1, T::I16), Then(1, T::U8), Then(1, T::Pad), Then(1, T::F32), Then(2, T::U8),
    Row(54, 4, T::F32), Then(1, T::I16), Then(6, T::F32), Then(1, T::U8), Then(1, T::Pad),
    Row(98, 3, T::I16), Then(2, T::F32), Then(3, T::I16), Then(9, T::F32), Then(1, T::I16),
    Row(156, 4, T::U8), Then(1, T::F32), Then(2, T::I16), Then(6, T::F32), Then(10, T::U8),
    Row(202, 3, T::I16), Then(8, T::F32), Then(2, T::I16), Then(5, T::U8), Then(1, T::Pad),
    Row(250, 1, T::F32), Then(2, T::I16), Then(2, T::U8), Then(4, T::I32), Then(1, T::U8),
    Row(277, 1, T::Pad), Then(6, T::F32),
    Row(302, 2, T::I16, "firstView"),
    Row(306, 2, T::I16, "lastView"),
    Row(310, 1, T::I16, "viewCount"),
    Row(312, 1, T::I16), Then(1, T::U8), Then(1, T::Pad), Then(5, T::I16), Then(5, T::F32),
    Row(346, 1, T::I16), Then(4, T::U8), Then(1, T::F32), Then(12, T::Bool), Then(1, T::F32),
    Row(372, 1, T::I16), Then(2, T::F32), Then(3, T::I16), Then(2, T::U8), Then(2, T::I16),
    Row(394, 2, T::U8), Then(12, T::I16), Then(1, T::F32), Then(5, T::I16), Then(3, T::U8),
    Row(437, 1, T::Pad), Then(1, T::I16), Then(19, T::F32), Then(2, T::I16), Then(2, T::U8),
    Row(522, 1, T::I16), Then(2, T::F32), Then(2, T::I16), Then(1, T::U8), Then(1, T::Pad),
    Row(538, 1, T::I16), Then(1, T::U8), Then(1, T::Pad), Then(9, T::Char), Then(1, T::Pad),
    Row(552, 1, T::U8), Then(1, T::Pad), Then(4, T::I16), Then(1, T::U8), Then(1, T::Pad),
    Row(564, 2, T::I16), Then(1, T::I32), Then(2, T::U8), Then(9, T::Char), Then(1, T::Pad),
    Row(584, 2, T::U8), Then(17, T::Char), Then(1, T::Pad), Then(17, T::Char), Then(1, T::Pad),
    Row(622, 9, T::Char), Then(1, T::Pad), Then(1, T::I16),
    Row(634, 1, T::I16, nullptr, kFieldNewCfg),
    Row(636, 4, T::F32), Then(1, T::U8), Then(1, T::Pad), Then(9, T::Char), Then(1, T::Pad),
    Row(664, 3, T::F32, nullptr, kFieldNewCfg),
    Row(676, 6, T::I16),
    Row(688, 1, T::I16, nullptr, kFieldNewCfg), Then(1, T::U8, nullptr, kFieldNewCfg),
        Then(1, T::Char, nullptr, kFieldNewCfg), Then(3, T::U8, nullptr, kFieldNewCfg),
        Then(1, T::Pad, nullptr, kFieldNewCfg),
};

}  // namespace vxsettings

inline constexpr TFieldTable kSettingsBlock1{"drawing settings block 1", vxsettings::kBlock1Runs,
                                             int(std::size(vxsettings::kBlock1Runs)), 1439};
inline constexpr TFieldTable kSettingsBlock2{"drawing settings block 2", vxsettings::kBlock2Runs,
                                             int(std::size(vxsettings::kBlock2Runs)), 696};

static_assert(FieldTableCheck(kSettingsBlock1), "block 1 rows add up to their offsets");
static_assert(FieldTableCheck(kSettingsBlock2), "block 2 rows add up to their offsets");
static_assert(FieldTableFileSize(kSettingsBlock2, false) == 674);

// Where the blocks lie on page 0 of a drawing.
constexpr int kSettingsBlock1At = 256;
constexpr int kSettingsBlock2At = 1696;
constexpr int kSettingsBlock1Size = 1439;
constexpr int kSettingsBlock2Size = 696;      // version-2 form, always written
constexpr int kSettingsBlock2OldSize = 674;   // older form, read

// Named offsets (within the block) and the checks that pin them.
constexpr int kS1FirstFileAttr = FieldOffset(kSettingsBlock1, "firstFileAttr");
constexpr int kS1LastFileAttr = FieldOffset(kSettingsBlock1, "lastFileAttr");
constexpr int kS1DimUnitForm = FieldOffset(kSettingsBlock1, "dimUnitForm");
constexpr int kS1DmFont = FieldOffset(kSettingsBlock1, "dmfont");
constexpr int kS1Name1386 = FieldOffset(kSettingsBlock1, "name1386");
constexpr int kS2FirstView = FieldOffset(kSettingsBlock2, "firstView");
constexpr int kS2LastView = FieldOffset(kSettingsBlock2, "lastView");
constexpr int kS2ViewCount = FieldOffset(kSettingsBlock2, "viewCount");
static_assert(kS1FirstFileAttr == 936 && kS1LastFileAttr == 940);
static_assert(kS1DimUnitForm == 306 && kS1DmFont == 884 && kS1Name1386 == 1386);
static_assert(FieldOffset(kSettingsBlock1, "dimNoMarks") == 630);
static_assert(FieldOffset(kSettingsBlock1, "dimHalfMm") == 1372);
// Fields of the drawing program's settings record at the offsets it uses.
constexpr int kS1BaseHeight = FieldOffset(kSettingsBlock1, "baseHeight");
constexpr int kS1TopHeight = FieldOffset(kSettingsBlock1, "topHeight");
constexpr int kS1PickAperture = FieldOffset(kSettingsBlock1, "pickAperture");
constexpr int kS1CurLayer = FieldOffset(kSettingsBlock1, "curLayer");
constexpr int kS1RasterDpi = FieldOffset(kSettingsBlock1, "rasterDpi");
static_assert(kS1BaseHeight == 196 && kS1TopHeight == 200 && kS1PickAperture == 304);
static_assert(kS1CurLayer == 686 && kS1RasterDpi == 1428);
static_assert(kS2FirstView == 302 && kS2LastView == 306 && kS2ViewCount == 310);
static_assert(kSettingsBlock1At + kS1FirstFileAttr == 1192);
static_assert(kSettingsBlock2At + kS2FirstView == 1998);
static_assert(kSettingsBlock1At + kSettingsBlock1Size == 1695);
static_assert(FieldTableRecordSize(kSettingsBlock1) < kSettingsBlock1Size);
