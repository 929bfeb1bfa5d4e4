// The clipboard copy command and the quick-view panel's command codes.

#include "app/shell/viewcmds.h"

#include <utility>

#include "app/shell/dbstubs.h"
#include "app/shell/dispatch.h"
#include "app/shell/kernelcmds.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/viewslots.h"
#include "kernel/database/entscan.h"
#include "kernel/expansion/clipboard.h"
#include "kernel/expansion/quickview.h"

namespace {

constexpr int16_t kCmdClipboardCopy = 3010;
constexpr int16_t kMenuClipboard = 24;
constexpr int16_t kKeyExit = 349;
constexpr int16_t kPromptSelect = 359;

// Kept between calls of the command: state is 1 while selecting goes on and 0 once it has ended,
// and a step reads sel to learn how the previous prompt was answered.
struct TCopyState {
  int16_t state;
  TEntScan scan;
  TVec3 fence[36];
  TSelectMsgArgRec sel;
};

int16_t CmdClipboardCopy(uint8_t mode, void* st, void*) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(TCopyState));
  TCopyState& s = *static_cast<TCopyState*>(st);
  if (mode == kModeEnter) {
    s.state = 1;
  } else if (mode == kModeLeave) {
    s.state = 0;
  } else if (mode == kModeStep) {
    if (s.state == 1) {
      // Kind 2 with the exit key ends the command. Kind 0 copies what the scan describes and
      // leaves state at 1, so the prompt below comes up again; other answers only prompt again.
      if (s.sel.resultKind == 2 && s.sel.key == kKeyExit)
        s.state = 0;
      else if (s.sel.resultKind == 0)
        ClipboardCopyWalk(s.scan);
    } else {
      s.state = 0;
    }
  } else {
    return kResultDone;
  }
  char label[8];
  GetMenuLabel(label, kMenuClipboard);
  // The label is a field of 8 characters, so its length is passed along instead of relying on a
  // terminator.
  FnKeyBar().menuName.assign(label, 8);
  ShowMenuNameText(ShortStr<8>(std::string_view(label, 8)));
  if (s.state != 1) return kResultDone;
  FnKeyBar().ClearKeys();
  FnKeyBar().exitKey = true;
  ScanInitDefault(s.scan);
  int16_t result = kResultDone;
  CallSelectEntities(kPromptSelect, &s.scan, s.fence, result, s.sel);
  return result;
}

// The handler's signature has no room for the command code, so each code gets its own
// instantiation.
template <int16_t Code>
int16_t CmdPanel(uint8_t mode, void*, void*) {
  if (mode == kModeQuery) return AnswerStateSize(0);
  if (mode == kModeEnter)
    if (TQuickView* q = QuickViewPanel()) ViewPanelCommand(*q, Code);
  return kResultDone;
}

template <int16_t... N>
void RegisterPanel(std::integer_sequence<int16_t, N...>) {
  // N runs from 0 to 16; N = 3, for example, pairs kQuickViewCodeBase + 3 with the CmdPanel made
  // for that same code.
  const TCmdEntry table[] = {{int16_t(kQuickViewCodeBase + N), CmdPanel<int16_t(kQuickViewCodeBase + N)>}...};
  RegisterCommands(table, int(sizeof...(N)));
}

}  // namespace

void RegisterViewCommands() {
  RegisterCommand(kCmdClipboardCopy, CmdClipboardCopy);
  RegisterPanel(std::make_integer_sequence<int16_t, 17>{});
}
