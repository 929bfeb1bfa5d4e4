#pragma once
// Page 0 of a drawing file: banner, version, chain heads, settings blocks
// and the window record.
//
// TDwgPage0 (4096 bytes):
//   OFFSET SIZE CONTENT
//      0    32  page header; a drawing has chunks 1..127 of page 0 in use
//     32    31  banner: five blanks and "Voxtrel drawing file. ver "
//     63     5  version text "NN.NN" (the program writes "10.00")
//     68     2  banner end: "." and 0x1A
//    212    12  undo mark (TJournalMark): the journals whose steps these
//               pages hold, and the newest step of each; zero when none
//    224    10  first layer, last layer (TLglAddr), layer count (int16)
//    256  1439  first settings block (settings.h); its offsets 936-943
//               (file 1192-1199) hold the first and last file attribute
//   1696   696  second settings block (674 in the older form); its offsets
//               302-311 (file 1998-2007) hold first view, last view, count
//   2784    10  first symbol, last symbol (TLglAddr), symbol count (int16)
//   3072   354  window record (TWindowRec)
//   Other bytes are reserved and zero when the drawing is made.
//
// The banner is built like those of symbol and layer files (prefix, version
// text, ".", 0x1A); it is padded in front so that the version text lands at
// offset 63, where every reader of drawings looks for it. The stored format's
// text cannot both fill bytes 32-62 with the banner and leave the version at
// 63 as it words them; our reading is the padded banner above, and the whole
// of it is checked when a drawing is opened.
//
// Version text: two digits, a point, two digits; its number is the four
// digits read as one decimal ("05.00" is 500, "10.00" is 1000).

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/page.h"
#include "libs/vxformat/settings.h"

#pragma pack(push, 1)
// The window record: zoom and scale tables of the working window, and the
// history of views left behind by the zoom steps (entry 0 the newest).
struct TWindowEntry {
  LeI16 step;  // zoom step of the view
  LeF32 x;     // its pan: the drawing point of the lower-left window corner
  LeF32 y;
};
struct TWindowRec {
  LeF32 values[3];         // view origin x and y (lower-left window corner), current zoom factor
  LeI16 zoomStep;          // current zoom step 1..18, 0 a free zoom
  LeF32 zoomFactors[18];   // zoom factors F1..F18 (screen pixels per drawing unit)
  LeF32 scaleTable[18];    // 32 divided by the scale value, per entry
  char names[18][8];       // 18 names of 8 characters, no terminator
  LeI16 historyCount;      // views in the history, 0..5
  TWindowEntry entries[5]; // the view history
};

// What the pages hold of the program's undo and redo journals: the id the
// journals were created with and the serial of the newest step of each
// that the pages hold (0 none).
struct TJournalMark {
  LeU32 id;
  LeI32 undoSerial;
  LeI32 redoSerial;
};

struct TDwgPage0 {
  TPageHeader header;
  uint8_t banner[31];
  char version[5];
  uint8_t bannerEnd[2];
  uint8_t reserved70[142];
  TJournalMark journalMark;
  LeAddr firstLayer;
  LeAddr lastLayer;
  LeI16 layerCount;
  uint8_t reserved234[22];
  uint8_t settings1[kSettingsBlock1Size];
  uint8_t reserved1695;
  uint8_t settings2[kSettingsBlock2Size];
  uint8_t reserved2392[392];
  LeAddr firstSymbol;
  LeAddr lastSymbol;
  LeI16 symbolCount;
  uint8_t reserved2794[278];
  TWindowRec window;
  uint8_t reserved3426[670];
};
#pragma pack(pop)

static_assert(sizeof(TWindowEntry) == 10);
static_assert(sizeof(TWindowRec) == 354);
static_assert(offsetof(TWindowRec, zoomStep) == 12);
static_assert(offsetof(TWindowRec, zoomFactors) == 14);
static_assert(offsetof(TWindowRec, scaleTable) == 86);
static_assert(offsetof(TWindowRec, names) == 158);
static_assert(offsetof(TWindowRec, historyCount) == 302);
static_assert(offsetof(TWindowRec, entries) == 304);

static_assert(sizeof(TDwgPage0) == kPageSize);
static_assert(offsetof(TDwgPage0, banner) == 32);
static_assert(offsetof(TDwgPage0, version) == 63);
static_assert(offsetof(TDwgPage0, bannerEnd) == 68);
static_assert(sizeof(TJournalMark) == 12 && offsetof(TDwgPage0, journalMark) == 212);
static_assert(offsetof(TDwgPage0, firstLayer) == 224);
static_assert(offsetof(TDwgPage0, lastLayer) == 228);
static_assert(offsetof(TDwgPage0, layerCount) == 232);
static_assert(offsetof(TDwgPage0, settings1) == kSettingsBlock1At);
static_assert(offsetof(TDwgPage0, settings2) == kSettingsBlock2At);
static_assert(offsetof(TDwgPage0, settings1) + kS1FirstFileAttr == 1192);
static_assert(offsetof(TDwgPage0, settings1) + kS1LastFileAttr + 4 == 1200);
static_assert(offsetof(TDwgPage0, settings2) + kS2FirstView == 1998);
static_assert(offsetof(TDwgPage0, settings2) + kS2ViewCount + 2 == 2008);
static_assert(offsetof(TDwgPage0, firstSymbol) == 2784);
static_assert(offsetof(TDwgPage0, lastSymbol) == 2788);
static_assert(offsetof(TDwgPage0, symbolCount) == 2792);
static_assert(offsetof(TDwgPage0, window) == 3072);
static_assert(offsetof(TDwgPage0, window) + sizeof(TWindowRec) == 3426);

constexpr int kDwgVersionAt = 63;
constexpr int kVersionTextLen = 5;
constexpr int kDwgProgramVersion = 1000;  // "10.00", what the program writes
constexpr char kDwgBannerPrefix[] = "Voxtrel drawing file. ver ";

// ---- Version text -----------------------------------------------------------------

// The number of a version text ("05.00" -> 500): the third character is
// dropped and the four digits read as one decimal. -1 when they are not all
// digits.
int VersionTextParse(const char* text5);
// Writes the text of a version number 0..9999 ("%05.2f" of version / 100:
// 500 -> "05.00", 1000 -> "10.00"). False, writing nothing, outside that range.
bool VersionTextFormat(int version, char* text5);

// ---- Drawing page 0 ------------------------------------------------------------------

inline TDwgPage0* DwgPage0Of(uint8_t* page) { return reinterpret_cast<TDwgPage0*>(page); }
inline const TDwgPage0* DwgPage0Of(const uint8_t* page) {
  return reinterpret_cast<const TDwgPage0*>(page);
}

// Writes the banner and the version text of a drawing (version 0..9999).
bool DwgBannerPut(TDwgPage0& p, int version);
// The version of a drawing whose banner matches; -1 when the banner does
// not match or the version text is no number.
int DwgBannerCheck(const TDwgPage0& p);

// A new drawing's page 0: every chunk in use (the page is the header area),
// banner and version, empty chains (nil, count 0), zero settings and window.
void DwgPage0Init(uint8_t* page, int version);

// The chain heads kept in the settings blocks.
TLglAddr DwgFirstFileAttr(const TDwgPage0& p);
TLglAddr DwgLastFileAttr(const TDwgPage0& p);
void DwgSetFileAttrs(TDwgPage0& p, const TLglAddr& first, const TLglAddr& last);
TLglAddr DwgFirstView(const TDwgPage0& p);
TLglAddr DwgLastView(const TDwgPage0& p);
int16_t DwgViewCount(const TDwgPage0& p);
void DwgSetViews(TDwgPage0& p, const TLglAddr& first, const TLglAddr& last, int16_t count);
