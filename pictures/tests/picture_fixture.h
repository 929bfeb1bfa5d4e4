/*
 * Sets up each picture test on top of the save fixture: it writes a message file, allocates the
 * picture slots and swaps the picture dialogs for hooks that append to a log. Tests make image
 * bytes with the static builders, write them into the drawing's folder under a name they get back,
 * and can send the drawing through save, close and reopen. The dialog hooks and the picture state
 * are global, so setup replaces both.
 */
#pragma once
// An open drawing with the picture texts in its message file, picture
// files made in its folder (names as the kernel keeps them: ANSI), and
// recorded picture dialogs.

#include <memory>
#include <string>
#include <vector>

#include "kernel/database/tests/save_fixture.h"
#include "pictures/picmsgs.h"
#include "pictures/picslots.h"
#include "pictures/pof/pof.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"

class PictureTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    std::map<int, std::string> texts = DwgTexts({{298, " on"}, {299, " off"}, {29, ".VXU"}, {1273, "ARCH"},
                                                 {2016, "Save error: "}, {1158, "not saved"},
                                                 {1159, "save running"}, {1160, " (kept open)"},
                                                 {kMsgDbTrace, ", trace"}});
    // Three texts for each n, starting one triple past the base: n = 2 fills offsets 6, 7 and 8.
    for (int n = 1; n <= 4; ++n) {
      texts[kMsgOldPictureFirst + 3 * n] = "OBRAZ" + std::to_string(n);
      texts[kMsgOldPictureFirst + 3 * n + 1] = "OBRAZ" + std::to_string(n) + "-LL";
      texts[kMsgOldPictureFirst + 3 * n + 2] = "OBRAZ" + std::to_string(n) + "-FL";
    }
    // The number is part of the text, so a logged error shows which message was raised.
    for (int n = kMsgPicNoFile; n <= kMsgPicNoSlot; ++n) texts[n] = "picture error " + std::to_string(n);
    texts[kMsgPhotoSettingsExt] = ".FOT";
    texts[kMsgPhotoSettingsKeys] = "MKSPKBRM";
    texts[kMsgPhotoDefaultName] = "VYCHOZI";
    const char* units[] = {"pulbod", "bod", "stopa", "m", "palec", "palce", "cm", "mm", "metr", "metry"};
    for (int i = 0; i < 10; ++i) texts[kMsgUnitNameFirst + i] = units[i];
    texts[kMsgPicturesMissing] = " missing";
    ASSERT_TRUE(LoadTestMessages(dir_ / "pictures.msg", texts, 5000));
    ASSERT_TRUE(PictureSlotsAlloc(slots_));
    // The hooks below capture nothing and reach the running test through this static pointer, so
    // it is set before they are installed.
    recorded_ = this;
    PictureDialogs().askConvert = [] {
      recorded_->log.push_back("ask");
      return recorded_->answer;
    };
    PictureDialogs().pofMissing = [] { recorded_->log.push_back("pof missing"); };
    PictureDialogs().error = [](const std::string& t) { recorded_->log.push_back("error " + t); };
    PictureState() = TPictureState{};
  }
  void TearDown() override {
    short_.reset();
    // The hooks use the fixture's members, so they are removed before it goes away.
    PictureDialogs() = TPictureDialogs{};
    PictureSlotsFree(slots_);
    SaveTest::TearDown();
  }

  // A file in the drawing's folder; its name as the kernel keeps it (ANSI).
  std::string Make(const std::string& utf8Leaf, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // name is returned.
    std::ofstream(dir_ / std::filesystem::u8path(utf8Leaf), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return Ansi(utf8Leaf);
  }
  // A picture's name is stored in 80 characters (a picture set, a
  // drawing's picture record): under a long temporary folder the test's
  // folder is named short (ShortNames).
  std::string Ansi(const std::string& utf8Leaf) {
    if (!short_) short_ = std::make_unique<ShortNames>(dir_.string(), 64);
    return plat::Utf8ToAnsi((*short_)(utf8Leaf));
  }
  std::unique_ptr<ShortNames> short_;

  // When given, out receives the raster that was encoded, for comparison with what is read back.
  static std::vector<uint8_t> PaletteRaster(int w, int h, image::TRaster* out = nullptr) {
    image::TRaster r;
    image::Allocate(r, w, h, 8);
    for (int i = 0; i < 256; ++i) r.palette[size_t(i) * 3] = uint8_t(i), r.palette[size_t(i) * 3 + 2] = uint8_t(255 - i);
    // Indices run from 16 to 215 and then repeat: pixel 199 gets 215, pixel 200 gets 16 again.
    for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = uint8_t(16 + i % 200);
    std::vector<uint8_t> v;
    pof::PofWrite(r, v);
    if (out) *out = r;
    return v;
  }
  static std::vector<uint8_t> Bmp(int w, int h) {
    image::TRaster r;
    image::Allocate(r, w, h, 24);
    // Values wrap at 256: byte 86 would be 258 and is stored as 2.
    for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = uint8_t(i * 3);
    return image::WriteBmp(r);
  }

  // A failed ASSERT here leaves only this helper; the calling test runs on unless it checks for a
  // fatal failure.
  void ReopenAndLoad(const char* name) {
    ASSERT_EQ(SaveAndCloseDrawing(), kSaveOk);
    ASSERT_EQ(Open(name), kDwgOk);
    // Emptied first, so that pictures found afterwards come from the reopened drawing and not from
    // memory.
    PictureSlotsReset(*slots_);
    LoadDrawingPictures(*slots_);
  }

  std::unique_ptr<PictureSlots> slots_;
  std::vector<std::string> log;
  // What the convert question returns; a test that wants a yes sets it before the question comes
  // up.
  bool answer = false;
  static inline PictureTest* recorded_ = nullptr;
};
