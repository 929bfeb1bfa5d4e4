// The clipboard picture command (3021) with a pictures double and a saved
// bitmap of a given size, and the panel codes in the dispatcher.
#include "commands/draw2d/views/viewcmds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/cmdloop.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "shell/tests/shell_support.h"
#include "kernel/base/paths.h"
#include "kernel/expansion/pictureport.h"
#include "testing/infopanels.h"

namespace {

// Drives the clipboard picture command without a real clipboard or picture store. PicturesDouble
// offers a free slot and logs the calls it gets, while SaveDouble stands for the bitmap saver and
// reports 100 by 50 pixels. The paste test queries the command, enters it, answers its point
// request by hand and steps it, then compares the logged calls and the rectangle. The ports hold
// pointers to locals of that test, so they are cleared before it returns.
struct PicturesDouble : IPicturePort {
  int16_t free = 2;
  std::vector<std::string> calls;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int16_t FreeSlot() override { return free; }
  void SetFile(int16_t slot, const std::string& file, uint8_t, uint8_t, uint8_t) override {
    calls.push_back("file " + std::to_string(slot) + " " + file);
  }
  void Move(int16_t, float a, float b, float c, float d) override { x1 = a, y1 = b, x2 = c, y2 = d; }
  void UpdateScreenRect(int16_t) override { calls.push_back("rect"); }
  void StoreAttr(int16_t) override { calls.push_back("attr"); }
  // With no resolution reported, the expected size rests on PicPixelWorldSize alone.
  bool Resolution(float&) override { return false; }
  void SetPixelSize(float) override {}
  void DefaultScale() override { calls.push_back("default scale"); }
  void RedrawPictures() override {}
};

// A plain function has no object to record into, so the file name goes to a global.
std::string g_saved;
bool SaveDouble(const std::string& file, int32_t& w, int32_t& h) {
  g_saved = file;
  w = 100;
  h = 50;
  return true;
}

TEST(ClipboardPicture, FileNamesAreUniquePerDrawingAndSlot) {
  // The name is upper-cased and loses its blank, the slot gets two digits, and a missing slash is
  // added after the folder.
  EXPECT_EQ(ClipboardPictureFileName("/pic", "Dum 1", 2), "/pic/CLPBRD02_DUM1.BMP");
  EXPECT_NE(ClipboardPictureFileName("/pic/", "A", 2), ClipboardPictureFileName("/pic/", "B", 2));
  EXPECT_NE(ClipboardPictureFileName("/pic/", "A", 2), ClipboardPictureFileName("/pic/", "A", 3));
  // Without a drawing name the underscore goes too.
  EXPECT_EQ(ClipboardPictureFileName("/pic/", "", 4), "/pic/CLPBRD04.BMP");
}

TEST(ClipboardPicture, PastedBitmapIsPlacedAtThePointGiven) {
  shelltest::KernelEnv env;
  ASSERT_TRUE(PathTablesAlloc());
  SetConfigPath(21, "/pictures");
  InfoPanelsDouble info;
  SetInfoPromptPort(&info);
  KernelSettings->PicPixelWorldSize = 2;
  KernelSettings->DeviceAspect = 1;
  PicturesDouble pics;
  PicturePortSet(&pics);
  ClipboardBitmapSetSaver(SaveDouble);
  RegisterKernelCommands();
  RegisterClipboardViewCommands();
  // Stands in for the command loop's state memory. The query below reports the size needed, and
  // the ASSERT stops the test before Enter could run past the 1024 bytes.
  alignas(8) uint8_t state[1024] = {};
  CmdLoop().state = state;

  DispatchCommand(3021, kModeQuery);
  EXPECT_GT(KernelGlobals->CmdStateSize, 0);
  ASSERT_LE(KernelGlobals->CmdStateSize, int16_t(sizeof state));
  const int16_t r = DispatchCommand(3021, kModeEnter);
  EXPECT_EQ(r, 3);  // point input
  // The last 12 characters are the whole file name, as the slot is 2 and no drawing name is added.
  EXPECT_EQ(g_saved.substr(g_saved.size() - 12), "CLPBRD02.BMP");
  ASSERT_FALSE(pics.calls.empty());
  EXPECT_EQ(pics.calls[0], "default scale");
  // Enter leaves its point request in pending. The test plays the input command: it fills in the
  // result and the point, then steps the command.
  auto* point = static_cast<TPointArgRec*>(CmdLoop().pending);
  ASSERT_NE(point, nullptr);
  point->resultKind = 0;
  point->point = TVec3{10, 20, 0};
  EXPECT_EQ(DispatchCommand(3021, kModeStep), 0);
  EXPECT_FLOAT_EQ(pics.x1, 10);
  EXPECT_FLOAT_EQ(pics.x2, 10 + 200);  // 100 pixels of 2 units
  // 50 pixels of 2 units at aspect 1 give 100 above the clicked y of 20.
  EXPECT_FLOAT_EQ(pics.y2, 20 + 100);
  EXPECT_EQ(pics.calls.back(), "attr");

  // No free slot: the message, and the command ends.
  pics.free = -1;
  EXPECT_EQ(DispatchCommand(3021, kModeEnter), 0);
  ASSERT_FALSE(info.info.empty());
  EXPECT_NE(info.info.back().find("obsazena"), std::string::npos);

  // info, pics and state live on this stack frame, so each pointer to them is taken back before
  // they go.
  PicturePortSet(nullptr);
  ClipboardBitmapSetSaver(nullptr);
  SetInfoPromptPort(nullptr);
  CmdLoop().state = nullptr;
  PathTablesFree();
}

}  // namespace
