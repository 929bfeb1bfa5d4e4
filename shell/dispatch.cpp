// The command dispatcher: the table from command number to handler that the
// command units fill at start-up, and the icon page each command belongs to.
#include "shell/cmdframe.h"
#include "shell/dispatch.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "shell/cmdloop.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"

namespace {

// Handlers by command number (-1..32767; -1 is stored at index 0).
std::array<TCmdHandler, 32769> g_handlers{};
// Null until SetMacroDispatch installs a switch; while it is null, DispatchCommand reports macro
// numbers as unknown.
TMacroDispatch g_macro = nullptr;

// The shift by one puts command -1 at index 0 and 32767 at 32768, the last element. There is no
// range check here, so callers test InTable first.
TCmdHandler& Slot(int32_t command) { return g_handlers[size_t(command + 1)]; }
bool InTable(int32_t command) { return command >= -1 && command <= 32767; }

constexpr int kIconPathEntry = 23;
constexpr int kMsgIconFile = 6130;

// command -> icon page
constexpr std::pair<int16_t, int16_t> kIconPages[] = {
    {18, 118},   {100, 25},   {200, 26},   {250, 14},   {300, 28},   {330, 27},   {351, 16},   {360, 13},
    {361, 35},   {363, 40},   {364, 36},   {365, 37},   {366, 38},   {367, 39},   {368, 41},   {369, 42},
    {370, 43},   {371, 44},   {390, 11},   {392, 57},   {393, 56},   {394, 55},   {400, 24},   {401, 62},
    {500, 1},    {501, 2},    {507, 22},   {510, 15},   {512, 18},   {513, 46},   {514, 47},   {515, 30},
    {516, 3},    {517, 6},    {518, 4},    {519, 23},   {535, 19},   {536, 21},   {539, 12},   {540, 10},
    {541, 48},   {542, 49},   {543, 51},   {544, 52},   {546, 50},   {547, 53},   {548, 54},   {549, 29},
    {550, 31},   {553, 58},   {554, 59},   {560, 20},   {561, 61},   {562, 8},    {563, 5},    {564, 34},
    {565, 32},   {566, 9},    {567, 45},   {568, 33},   {569, 60},   {1000, 106}, {1005, 69},  {1007, 71},
    {1008, 107}, {1009, 74},  {1010, 90},  {1011, 92},  {1012, 88},  {1014, 76},  {1015, 94},  {1016, 77},
    {1017, 78},  {1018, 63},  {1019, 80},  {1020, 82},  {1021, 81},  {1022, 83},  {1023, 96},  {1024, 75},
    {1026, 102}, {1027, 98},  {1028, 99},  {1029, 100}, {1030, 101}, {1031, 104}, {1032, 105}, {1033, 73},
    {1036, 79},  {1042, 72},  {1045, 103}, {1059, 66},  {1060, 64},  {1063, 17},  {1064, 85},  {1065, 68},
    {1066, 86},  {1067, 87},  {1072, 84},  {1073, 67},  {1105, 110}, {1106, 111}, {1109, 114}, {1110, 108},
    {1119, 7},   {1123, 115}, {1135, 116}, {1138, 113}, {1139, 112}, {1140, 109}, {1141, 117}, {3009, 119},
    {3010, 120}, {3011, 121}, {3012, 122}, {3013, 123}, {3015, 130},
};

// DispatchCommand asks this before it looks at the handler table. A handler registered for 2500,
// say, is therefore never reached through it, while 3000 to 3999 still go to the table.
bool IsMacroNumber(int32_t command) { return (command >= 2000 && command <= 2999) || command >= 4000; }

void ShowIconPage(int page) {
  ICmdLoopHost* host = CmdLoop().host;
  if (!host) return;
  // GetPath records the entry it read; the running command must not see that.
  int16_t saved = KernelGlobals ? KernelGlobals->LastPathEntry : 0;
  Str255 file;
  GetPath(kIconPathEntry, file);
  Str255 name;
  GetMsg(kMsgIconFile, name);
  host->IconPageNameShow(file.str() + name.str(), page, 1);
  if (KernelGlobals) KernelGlobals->LastPathEntry = saved;
}

}  // namespace

// A number below -1 is dropped silently; the upper bound always holds for an int16_t. Registering
// nullptr empties the slot again, so HasCommand then answers false.
void RegisterCommand(int16_t command, TCmdHandler handler) {
  if (InTable(command)) Slot(command) = handler;
}

void RegisterCommands(const TCmdEntry* table, int count) {
  for (int i = 0; i < count; ++i) RegisterCommand(table[i].command, table[i].handler);
}

// Also true for a number that only has the Unavailable handler; CommandBuilt tells the two apart.
bool HasCommand(int16_t command) { return InTable(command) && Slot(command) != nullptr; }

namespace {
constexpr int kMsgUnavailable = 6997;
// The handler of a sub-command that is not in this build.
int16_t Unavailable(uint8_t mode, void*, void* arg) {
  // One handler serves many numbers and is not told which one it runs for, so it takes the number
  // from the command loop's state.
  static constexpr TCmdAtOnce kUnavailable{[](void*) { ShowCommandUnavailable(CmdLoop().command); }};
  return RunCmdAtOnce(kUnavailable, mode, arg);
}
}  // namespace

// The placeholder is recognised by its address, so Unavailable has to stay the one function that
// RegisterUnavailable enters.
bool CommandBuilt(int16_t command) { return HasCommand(command) && Slot(command) != &Unavailable; }

namespace {
TIconCodeCheck g_iconCheck = nullptr;
}  // namespace

void SetIconCodeCheck(TIconCodeCheck check) { g_iconCheck = check; }

// The tests run left to right: the installed check is called only when there is one and command
// 3003 has a handler of its own.
bool IconCodeAvailable(int16_t code) { return g_iconCheck && CommandBuilt(3003) && g_iconCheck(code); }

void ShowCommandUnavailable(int32_t command) {
  Str255 t;
  GetMsg(kMsgUnavailable, t);
  ShowInfoText(Str255(t.str() + std::to_string(command)));
}

// Works in either order with the real registrations: a handler already there is kept, and one
// registered later replaces the placeholder.
void RegisterUnavailable(const int16_t* commands, int count) {
  for (int i = 0; i < count; ++i)
    if (!HasCommand(commands[i])) RegisterCommand(commands[i], Unavailable);
}

void SetMacroDispatch(TMacroDispatch dispatch) { g_macro = dispatch; }

int IconPageOf(int32_t command) {
  // The binary search needs kIconPages sorted by ascending command, so a new row must go in at its
  // place. For 502 the search stops at the row of 507, the numbers differ and the answer is 0; for
  // 501 it finds page 2.
  auto it = std::lower_bound(std::begin(kIconPages), std::end(kIconPages), command,
                             [](const std::pair<int16_t, int16_t>& e, int32_t c) { return e.first < c; });
  return it != std::end(kIconPages) && it->first == command ? it->second : 0;
}

int16_t DispatchCommand(int32_t command, uint8_t mode) {
  TCmdLoopState& loop = CmdLoop();
  // Answered before any lookup, so this number is neither reported as unknown nor given to a
  // handler.
  if (command == kCmdPushFailed) return kResultAbort;
  if (command == kResultIdle) {
    if (mode == kModeQuery && KernelGlobals) KernelGlobals->CmdStateSize = 0;
    return 0;
  }
  bool unknown = false;
  int16_t result = 0;
  if (IsMacroNumber(command)) {
    // The macro switch reports a number it does not know through unknown; its result is then
    // discarded in favour of kResultAbort below.
    if (g_macro) result = g_macro(command, mode, loop.state, &unknown);
    else unknown = true;
  } else if (InTable(command) && Slot(command)) {
    result = Slot(command)(mode, loop.state, loop.arg);
  } else {
    unknown = true;
  }
  // The page changes only after the handler has run, and only on entering or stepping; querying or
  // leaving a command keeps the page shown.
  if (!unknown && (mode == kModeEnter || mode == kModeStep)) {
    int page = IconPageOf(command);
    if (page) ShowIconPage(page);
  }
  if (unknown) {
    // A number without a handler is reported when it is queried and stepped;
    // leaving it (while all commands are abandoned) says nothing more.
    if (mode != kModeLeave) ShowUnknownCommand(command);
    // Done in every mode, kModeLeave included, so that no state size of another command stands for
    // a number that has no state.
    if (KernelGlobals) KernelGlobals->CmdStateSize = 0;
    return kResultAbort;
  }
  return result;
}
