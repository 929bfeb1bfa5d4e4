// The clipboard copy command and the quick-view panel's command codes.

#include "commands/draw2d/views/viewcmds.h"

#include <cstring>
#include <string>
#include <utility>

#include "shell/callstubs.h"
#include "shell/cmdframe.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/kernelcmds.h"
#include "kernel/base/cmdnumbers.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/globals.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/entscan.h"
#include "kernel/database/drawing.h"
#include "kernel/expansion/clipboard.h"
#include "kernel/expansion/redraw/dragprev.h"
#include "kernel/expansion/redraw/drawprims.h"
#include "kernel/expansion/pictureport.h"
#include "commands/draw2d/curves/curveunit.h"
#include "kernel/expansion/redraw/redrawreq.h"
#include "kernel/expansion/redraw/screenport.h"
#include "kernel/expansion/redraw/quickview.h"

namespace {

constexpr int16_t kMenuClipboard = 24;
constexpr int16_t kKeyExit = 349;
constexpr int16_t kPromptSelect = 359;

// The scan and the selection record live in the state because the answer to a request is read only
// at the next Step. The state is 1 while entities are being asked for and 0 once the command has
// finished.
struct TCopyState {
  int16_t state;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};

// After each mode: the menu's name, and the selection asked while the state is 1.
int16_t ClipboardCopyShow(TCopyState& s) {
  char label[8];
  GetMenuLabel(label, kMenuClipboard);
  // The label is taken as exactly eight characters, so the length is given here and below, and no
  // terminating zero is relied on.
  FnKeyBar().menuName.assign(label, 8);
  ShowMenuNameText(ShortStr<8>(std::string_view(label, 8)));
  if (s.state != 1) return kResultDone;
  FnKeyBar().ClearKeys();
  FnKeyBar().exitKey = true;
  // The scan is reset before each request, so a repeated selection does not start from the one
  // just copied.
  ScanInitDefault(s.scan);
  int16_t result = kResultDone;
  CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.sel);
  return result;
}

int16_t CmdClipboardCopy(uint8_t mode, void* st, void*) {
  static constexpr TCmdModes<TCopyState, TStatePlace::kAligned> kFrame{
      [](TCopyState& s, void*) -> int16_t {
        s.state = 1;
        return ClipboardCopyShow(s);
      },
      [](TCopyState& s, void*) -> int16_t {
        if (s.state == 1) {
          // A completed selection is copied and the state stays 1, so ClipboardCopyShow asks for
          // the next one. Keys other than exit copy nothing and lead to the same prompt again.
          if (s.sel.resultKind == 2 && s.sel.key == kKeyExit)
            s.state = 0;
          else if (s.sel.resultKind == 0)
            ClipboardCopyWalk(s.scan);
        } else {
          s.state = 0;
        }
        return ClipboardCopyShow(s);
      },
      [](TCopyState& s, void*) -> int16_t {
          s.state = 0;
        return ClipboardCopyShow(s);
      }};
  return RunCmdModes(kFrame, mode, st, nullptr);
}

// ---- Command 3021: the clipboard's bitmap as a picture -------------------------------

constexpr int16_t kMsgNoPictureSlot = 6783, kMsgDefaultPictureScale = 2328;
constexpr int kPathPictures = 21;
constexpr uint32_t kRedrawAfterPaste = 416;

// The width and height are the saved bitmap's pixels, while size is the same rectangle in drawing
// units. The position is the corner with the smaller coordinates.
struct TPasteState {
  int16_t state;  // 0 finished, 1 waiting for the position, 2 placing
  int32_t width, height;
  TVec3 zero, position, size;
  char file[260];
  int16_t slot;
  TPointArgRec point;
};

// Mode 0: the clipboard's bitmap saved into the pictures folder.
void PasteEnter(TPasteState& s) {
  // The state stays 0 until the bitmap is saved and measured, so an early return below ends the
  // command without a prompt.
  s.state = 0;
  IPicturePort* pics = PicturePort();
  s.slot = pics ? pics->FreeSlot() : int16_t(-1);
  // A missing picture port has become slot -1, so this one test covers both failures and pics can
  // be used below without another check.
  if (s.slot < 1) {
    InfoMsgNumber(kMsgNoPictureSlot);
    return;
  }
  Str255 folder;
  GetPath(kPathPictures, folder);
  const std::string file =
      ClipboardPictureFileName(StrStd(folder), Dwg() ? StrStd(Dwg()->name) : std::string(), s.slot);
  // The length is tested first, so no bitmap is written under a path the state cannot hold. The
  // longest path that fits has 259 characters, plus the terminating zero.
  if (file.size() >= sizeof s.file || !ClipboardBitmapSave(file, s.width, s.height)) return;
  std::memcpy(s.file, file.c_str(), file.size() + 1);
  float res = 0;
  // The pixel size is the reciprocal of the resolution: 4 gives 0.25. A failed or non-positive
  // answer would make the division meaningless, so the default scale is taken and announced.
  if (pics->Resolution(res) && res > 0) {
    pics->SetPixelSize(1.0f / res);
  } else {
    pics->DefaultScale();
    InfoMsgNumber(kMsgDefaultPictureScale);
  }
  const float world = KernelSettings ? KernelSettings->PicPixelWorldSize : 1.0f;
  const float aspect = KernelSettings && KernelSettings->DeviceAspect > 0 ? KernelSettings->DeviceAspect : 1.0f;
  s.zero = TVec3{0, 0, 0};
  // With 0.5 units per pixel, a bitmap of 200 by 100 becomes 100 by 50 at aspect 1, and 100 by 25
  // at aspect 2.
  s.size = TVec3{float(s.width) * world, float(s.height) * world / aspect, 0};
  ScreenPort().ShowZoomName();
  RequestRedraw(kRedrawAfterPaste);
  s.state = 1;
}

// After Enter and Step: the position asked while the state is 1, the
// picture placed at 2.
int16_t ClipboardPictureShow(TPasteState& s) {
  if (s.state == 1) {
    FnKeyBar().ClearKeys();
    FnKeyBar().exitKey = true;
    // The dragged rectangle has the size the picture will get, so the user sees the space it takes
    // before choosing the position.
    DragRect(s.zero, s.zero, s.size, DrawDefaultPen().color);
    int16_t result = kResultDone;
    CallGetPoint(0, s.point, result);
    return result;
  }
  if (s.state == 2) {
    IPicturePort* pics = PicturePort();
    if (!pics) return kResultDone;
    // A picture of size 100 by 50 placed at (10, 20) reaches to (110, 70).
    const TVec3 upper{s.position.x + s.size.x, s.position.y + s.size.y, 0};
    pics->SetFile(s.slot, s.file, 0, 0, 0);
    pics->Move(s.slot, s.position.x, s.position.y, upper.x, upper.y);
    pics->UpdateScreenRect(s.slot);
    // The attribute is stored last, when the slot already has both its file and its rectangle.
    pics->StoreAttr(s.slot);
    s.state = 0;
  }
  return kResultDone;
}

int16_t CmdClipboardPicture(uint8_t mode, void* st, void*) {
  static constexpr TCmdPrompts<TPasteState, TStatePlace::kAligned> kFrame{
      [](TPasteState& s, void*) -> int16_t {
        std::memset(static_cast<void*>(&s), 0, sizeof s);
        PasteEnter(s);
        return ClipboardPictureShow(s);
      },
      [](TPasteState& s) -> int16_t {
        if (s.state == 1) {
          if (s.point.resultKind == 2 && s.point.keyCode == kKeyExit) {
            s.state = 0;
          } else if (s.point.resultKind == 0) {
            s.position = s.point.point;
            // State 2 is handled by the ClipboardPictureShow call of this same Step, so the
            // picture is placed without another prompt.
            s.state = 2;
          }
        } else {
          s.state = 0;
        }
        return ClipboardPictureShow(s);
      },
      [](TPasteState& s) { s.state = 0; }};
  return RunCmdPrompts(kFrame, mode, st, nullptr);
}

// The code is a template argument because the handler is a lambda without captures in a constant
// frame and could not carry a run-time value. Without a quick-view panel the command does nothing.
template <int16_t Code>
int16_t CmdPanel(uint8_t mode, void*, void*) {
  static constexpr TCmdAtOnce kPanel{[](void*) {
    if (TQuickView* q = QuickViewPanel()) ViewPanelCommand(*q, Code);
  }};
  return RunCmdAtOnce(kPanel, mode, nullptr);
}

// The sequence expands into one table row per offset, each with its own CmdPanel instance. The
// length 17 used below gives the offsets 0 to 16.
template <int16_t... N>
void RegisterPanel(std::integer_sequence<int16_t, N...>) {
  const TCmdEntry table[] = {{int16_t(kQuickViewCodeBase + N), CmdPanel<int16_t(kQuickViewCodeBase + N)>}...};
  RegisterCommands(table, int(sizeof...(N)));
}

}  // namespace

void RegisterClipboardViewCommands() {
  RegisterCommand(kCmdClipboardCopy, CmdClipboardCopy);
  RegisterCommand(kCmdClipboardPicture, CmdClipboardPicture);
  RegisterPanel(std::make_integer_sequence<int16_t, 17>{});
}
