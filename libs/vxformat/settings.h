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

// ---- The settings fields by their own names -------------------------------------
//
// The checked fields of both blocks under the names the format's description
// gives them (DIMASZ, BASEZ, VIEWMODE ...), at their offsets in the file
// image. Each entry is `count` consecutive fields of one type (a point is
// three floats, a matrix sixteen), repeated `repeat` times `stride` bytes
// apart (the ten saved views, the six picture colours). The static checks
// below pin every entry on fields of its type in the field tables, so a
// wrong offset does not build.
//
// The description counts these offsets in a block of 1,493 and one of 708
// bytes: the same fields laid out with natural alignment and without the
// pad bytes. The file offsets here are the same fields in the 1,439- and
// 696-byte file images; ROTPLOT_CENT holds only x and y on file (a name of
// nine characters follows), so it is a plan point.
struct TSettingName {
  uint8_t block;    // 1 or 2
  uint16_t at;      // offset in the block's file image
  const char* name;
  TFieldType type;  // I16 or F32
  uint8_t count;    // consecutive fields: 1, 2 (plan point), 3 (point), 16 (matrix)
  uint8_t repeat;   // times the group repeats
  uint8_t stride;   // bytes between repeats
};

namespace vxsettings {
constexpr TSettingName S(uint8_t block, uint16_t at, const char* name, T type, uint8_t count = 1,
                         uint8_t repeat = 1, uint8_t stride = 0) {
  return TSettingName{block, at, name, type, count, repeat, stride};
}
constexpr T I = T::I16;
constexpr T F = T::F32;

inline constexpr TSettingName kSettingNames[] = {
    S(1, 0, "STRTYPE", I), S(1, 10, "DIMASZ", F), S(1, 14, "BOXCLR", I), S(1, 16, "BOXSIZ", I),
    S(1, 18, "DIMCEN", F), S(1, 22, "DIMEXO1", F), S(1, 26, "DIMEXO2", F), S(1, 30, "DIMEXE", F),
    S(1, 34, "DIMDLI", F), S(1, 38, "DIMTP", F), S(1, 42, "DIMTM", F), S(1, 46, "DMLNTYP", I),
    S(1, 50, "DIMANGL", F), S(1, 54, "DIMTIC", I), S(1, 60, "GRIDCLR", I), S(1, 62, "GRD1CLR", I),
    S(1, 64, "GRID1SZ", I), S(1, 66, "HTCHORG", F, 3),
    S(1, 82, "SYMBINC", F), S(1, 86, "CURSSIZ", I), S(1, 90, "CHAMFRA", F), S(1, 94, "CHAMFRB", F),
    S(1, 98, "WALLCLN", I), S(1, 102, "INPSTYL", I), S(1, 104, "DIMMOVR", F), S(1, 110, "SYM_ENL", F, 3),
    S(1, 122, "SYM_ROT", F), S(1, 126, "SELECT", I), S(1, 128, "DIMTXTSZ", F), S(1, 132, "DIMSTRDIS", F),
    S(1, 136, "ARRTYPE", I), S(1, 138, "ARRATIO", F), S(1, 142, "FILRAD", F), S(1, 148, "DOORANG", F),
    S(1, 152, "WALLWIDTH", F), S(1, 156, "DOORWIDTH", F), S(1, 160, "WINDWIDTH", F), S(1, 166, "SMALLGRID", I),
    S(1, 168, "SCROLL", F), S(1, 172, "NUMDIVS", I), S(1, 174, "HATCHMODE", I), S(1, 186, "HATCHSC", F),
    S(1, 190, "HATCHANG", F),
    S(1, 196, "BASEZ", F), S(1, 200, "HITEZ", F), S(1, 204, "SCALEFACX", F), S(1, 208, "SCALEFACY", F),
    S(1, 212, "NUMSIDES", I), S(1, 214, "TEMPROT", F), S(1, 218, "ARROWSIZE", F), S(1, 224, "SNAPANGS", I),
    S(1, 228, "JAMBWIDTH", F), S(1, 232, "ROTANG", F), S(1, 238, "OUTSILL", F), S(1, 242, "INSILL", F),
    S(1, 246, "GLSSTHK", F), S(1, 250, "TMPSTRX", F), S(1, 254, "TMPSTRY", F), S(1, 268, "TXTANG", F),
    S(1, 272, "TXTSIZ", F), S(1, 276, "TXTWGT", I), S(1, 278, "TXTSLNT", F), S(1, 282, "TXTASPT", F),
    S(1, 292, "REFPNT", F, 3),
    S(1, 304, "FUZZY", I), S(1, 306, "SCALETYPE", I), S(1, 314, "LF_FACT", F), S(1, 358, "DELAY", I),
    S(1, 364, "F_DELAY", I), S(1, 368, "NUM_SCALES", I), S(1, 370, "WALL", I), S(1, 374, "OSNAP_NUM", I),
    S(1, 376, "SAVEVIEW_XR", F, 1, 10, 24), S(1, 380, "SAVEVIEW_YR", F, 1, 10, 24),
    S(1, 384, "SAVEVIEW_SCALEI", I, 1, 10, 24),
    S(1, 620, "VWRHITE", F), S(1, 624, "VWRANGL", F), S(1, 628, "ANGSTYL", I), S(1, 632, "MINDIMM", F),
    S(1, 636, "AUTOMIS", F), S(1, 640, "AUTOSTY", I), S(1, 644, "LYOUTX", I), S(1, 646, "LYOUTY", I),
    S(1, 654, "DOORHGT", F), S(1, 658, "SILLHGT", F), S(1, 662, "HEADHGT", F), S(1, 666, "PLT_SCALEI", I),
    S(1, 668, "PLT_XR", F), S(1, 672, "PLT_YR", F), S(1, 680, "PLT_PAPERSIZE", I),
    S(1, 716, "PLTLIM_X", F), S(1, 720, "PLTLIM_Y", F), S(1, 724, "DMTICWT", I), S(1, 726, "DIM2LNS", I),
    S(1, 728, "MAXDRAG", I), S(1, 730, "BOXSYM", I), S(1, 732, "TMPSTRZ", F), S(1, 736, "SCALEFACZ", F),
    S(1, 748, "HILITE_COLOR", I), S(1, 750, "HILITE_WIDTH", I), S(1, 754, "DMTXTOFF", F),
    S(1, 758, "DMTXTWT", I), S(1, 770, "DMSLANT", F), S(1, 774, "DMASPCT", F), S(1, 786, "ROTPLOT_ANG", F),
    S(1, 790, "ROTPLOT_CENT", F, 2),
    S(1, 896, "CRCFACT", F), S(1, 912, "LASTDIST", F, 3), S(1, 926, "SYMFACT", F), S(1, 946, "DXFFACT", F),
    S(1, 954, "MULTIPEN", I), S(1, 958, "SIGDIGITS", I), S(1, 960, "LINE_ENLG", F),
    S(1, 968, "LASTENLPT", F, 3), S(1, 980, "DIMTXTCLR", I), S(1, 982, "DIMTICCLR", I),
    S(1, 986, "DIMANGTP", F), S(1, 990, "DIMANGTM", F), S(1, 994, "LASTROTPT", F, 3),
    S(1, 1006, "STARTANG", F), S(1, 1012, "REGEN_ORDER", I), S(1, 1016, "DL_FACT", I),
    S(1, 1114, "FREEHANDTYP", I), S(1, 1138, "OFFSDIS", F), S(1, 1224, "GLOBPARA", F, 3),
    S(1, 1236, "GLOBPERS", F, 3), S(1, 1346, "TXTSIZMASK", F), S(1, 1356, "CALIBRANG", F),
    S(1, 1360, "CALIBRCENT", F, 3), S(1, 1376, "F3DSLABTHICK", F), S(1, 1400, "POLYCUTCOLOR", I),
    S(1, 1428, "PIXPLTDPI", I),

    S(2, 2, "VIEWMODE", I), S(2, 4, "CIRCLDIV1", I), S(2, 6, "CIRCLDIV2", I), S(2, 18, "MINDIVS", I),
    S(2, 44, "SRCHTYPE", I), S(2, 48, "SLABTHICK", F), S(2, 54, "CONTSTIFF", F), S(2, 58, "CYLRAD", F),
    S(2, 62, "CYLBANG", F), S(2, 66, "CYLEANG", F), S(2, 70, "HPLYMODE", I), S(2, 72, "CONTINDX", F),
    S(2, 76, "DOMBANG", F), S(2, 80, "DOMEANG", F), S(2, 84, "TORRADIUS", F), S(2, 88, "TORBANG", F),
    S(2, 92, "TOREANG", F), S(2, 98, "ROOFSTYLE", I),
    S(2, 100, "EDGEMODE", I), S(2, 102, "PLNEMODE", I), S(2, 104, "USERZ1", F), S(2, 108, "USERZ2", F),
    S(2, 112, "SDIV", I), S(2, 114, "TDIV", I), S(2, 116, "ROTMODE", I), S(2, 118, "ROTANGX", F),
    S(2, 122, "ROTANGY", F), S(2, 126, "ROTANGZ", F), S(2, 130, "ROTCTR", F, 3), S(2, 142, "ENLFACT", F, 3),
    S(2, 154, "EXPLTYPE", I), S(2, 160, "ROTANGLE", F), S(2, 164, "MARKMODE", I), S(2, 166, "VPLYMODE", I),
    S(2, 168, "PERSDIS", F), S(2, 172, "TARG", F, 3), S(2, 184, "OBLQANG", F), S(2, 188, "OBLQFACT", F),
    S(2, 204, "ZFLAG", I), S(2, 206, "OBLQTYPE", I), S(2, 208, "PLANANG", F), S(2, 212, "VIEWANG", F),
    S(2, 216, "PERSCENT", F, 3), S(2, 228, "PERSEYE", F, 3), S(2, 250, "HIDEFACT", F), S(2, 254, "HIDETYPE", I),
    S(2, 256, "HIDECOLOR", I), S(2, 278, "CLIPMIN", F, 3), S(2, 290, "CLIPMAX", F, 3),
    S(2, 312, "LINEMODE", I), S(2, 316, "BOXMODE", I), S(2, 318, "CIRCMODE", I), S(2, 320, "POLYMODE", I),
    S(2, 322, "WALLMODE", I), S(2, 324, "LASTEVIEW", I), S(2, 326, "PERSEYEZ", F), S(2, 330, "PERSCENZ", F),
    S(2, 334, "VIEWCENT", F, 3), S(2, 346, "TARGCLR", I), S(2, 352, "LYRVSIZE", F), S(2, 368, "CONEANG", F),
    S(2, 372, "REVTYPE", I), S(2, 374, "REVBANG", F), S(2, 378, "REVEANG", F), S(2, 382, "HIDEWIDTH", I),
    S(2, 384, "HIDEMODE", I), S(2, 386, "CUBEMODE", I), S(2, 390, "CONTMODE", I), S(2, 392, "STRMODE", I),
    S(2, 420, "HITHER", F), S(2, 424, "HOLEMODE", I), S(2, 430, "CONTZSOR", I), S(2, 432, "CONTDIVS", I),
    S(2, 440, "PERSFACT", F), S(2, 444, "PERSWALK", F), S(2, 448, "PERSTURN", F), S(2, 452, "PERSCMAT", F, 16),
    S(2, 522, "INCLMODE", I), S(2, 524, "STEPDIST", F), S(2, 528, "LOOKANG", F), S(2, 532, "INPSTYL3", I),
    S(2, 534, "LINE3MODE", I), S(2, 538, "DIMSCALE", I), S(2, 554, "HIDD_DIV_X", I), S(2, 556, "HIDD_DIV_Y", I),
    S(2, 560, "PIC_BCKGRND_ON", I), S(2, 564, "LIGHTTYPE", I), S(2, 566, "EDGETYPE", I),
    S(2, 636, "MIRROR_X1", F), S(2, 640, "MIRROR_Y1", F), S(2, 644, "MIRROR_X2", F), S(2, 648, "MIRROR_Y2", F),
    S(2, 676, "PIXCOLORS", I, 1, 6, 2),
};

// Type of the field that starts at a file offset of a table; Pad when no
// field starts there.
constexpr TFieldType FieldTypeAt(const TFieldTable& t, int at) {
  int off = 0;
  for (int i = 0; i < t.count; ++i) {
    const int size = FieldTypeSize(t.runs[i].type);
    for (int k = 0; k < t.runs[i].count; ++k, off += size)
      if (off == at) return t.runs[i].type;
    if (off > at) break;
  }
  return T::Pad;
}

constexpr bool SettingNamesFit(const TFieldTable& b1, const TFieldTable& b2) {
  for (const TSettingName& s : kSettingNames) {
    const TFieldTable& t = s.block == 1 ? b1 : b2;
    for (int r = 0; r < s.repeat; ++r)
      for (int k = 0; k < s.count; ++k)
        if (FieldTypeAt(t, s.at + r * s.stride + k * FieldTypeSize(s.type)) != s.type) return false;
  }
  return true;
}
}  // namespace vxsettings

static_assert(std::size(vxsettings::kSettingNames) == 225, "132 fields of block 1 and 93 of block 2");
static_assert(vxsettings::SettingNamesFit(kSettingsBlock1, kSettingsBlock2),
              "every named settings field lies on fields of its type");

// The index of a settings field in the name table by its name; -1 when there
// is none (for compile-time checks: the sanitizers' null checks keep a
// pointer compared with null out of a constant expression).
constexpr int SettingIndexByName(std::string_view name) {
  for (int i = 0; i < int(std::size(vxsettings::kSettingNames)); ++i)
    if (name == vxsettings::kSettingNames[i].name) return i;
  return -1;
}

// A settings field by its name; nullptr when there is none.
constexpr const TSettingName* SettingByName(std::string_view name) {
  for (const TSettingName& s : vxsettings::kSettingNames)
    if (name == s.name) return &s;
  return nullptr;
}

// Offset in the record form (fields without pad bytes) of a file offset of
// a table.
constexpr int FileToRecordOffset(const TFieldTable& t, int at) {
  int file = 0, rec = 0;
  for (int i = 0; i < t.count; ++i) {
    const int n = RunBytes(t.runs[i]);
    if (at < file + n) return t.runs[i].type == TFieldType::Pad ? -1 : rec + (at - file);
    file += n;
    if (t.runs[i].type != TFieldType::Pad) rec += n;
  }
  return -1;
}

// The program's own fields agree with the names.
static_assert(SettingByName("BASEZ")->at == kS1BaseHeight && SettingByName("HITEZ")->at == kS1TopHeight);
static_assert(SettingByName("FUZZY")->at == kS1PickAperture && SettingByName("PIXPLTDPI")->at == kS1RasterDpi);
static_assert(SettingByName("SCALETYPE")->at == kS1DimUnitForm);
static_assert(SettingByName("DIMASZ")->at == FieldOffset(kSettingsBlock1, "dmarrsz"));
static_assert(SettingByName("DIMTXTCLR")->at == FieldOffset(kSettingsBlock1, "txtclr"));
static_assert(SettingByName("DMTXTWT")->at == FieldOffset(kSettingsBlock1, "dmtxtwt"));

// The addresses of the four working views in block 2: four (page, offset)
// pairs of 16-bit words, at file offsets 398-413 (drawing file 2094-2109).
constexpr int kS2WorkViews = 398;
constexpr int kWorkViewCount = 4;
static_assert(vxsettings::FieldTypeAt(kSettingsBlock2, kS2WorkViews) == TFieldType::I16 &&
              vxsettings::FieldTypeAt(kSettingsBlock2, kS2WorkViews + 14) == TFieldType::I16);
static_assert(kSettingsBlock2At + kS2WorkViews == 2094);
