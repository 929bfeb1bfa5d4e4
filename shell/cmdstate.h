#pragma once
// The protocol between the command loop and the commands.
//
// Every interactive command is one state machine: a handler called again and
// again with a mode and a pointer to its state record (inside its frame of the
// command stack), answering with a 16-bit result that tells the loop what to
// do next.

#include <cstddef>
#include <cstdint>

#include "libs/vxformat/vec3.h"

// Modes of a handler call.
enum : uint8_t {
  kModeEnter = 0,  // first call after the frame was pushed
  kModeLeave = 1,  // the command is abandoned; release what it holds
  kModeStep = 2,   // every later call
  kModeQuery = 3,  // store the state size in KernelGlobals->CmdStateSize, nothing else
};

// Results of modes 0 and 2; any other number N calls command N.
enum : int16_t {
  kResultDone = 0,      // pop this frame and step the caller
  kResultWait = 1,      // wait for one input event, then step again
  kResultIdle = 506,    // step again at once
  kResultAbort = -2,    // abandon every command and start again
  kResultClose = -5,    // abandon every command, save or discard the drawing, start again
};

// Fixed command numbers.
enum : int16_t {
  kCmdRoot = 0,
  kCmdDrawingLoad = -1,
  kCmdPushFailed = -3,
};

// handler(mode, state record, argument record) -> result
using TCmdHandler = int16_t (*)(uint8_t mode, void* state, void* arg);

// A handler's view of its state record.
template <typename S>
S& StateOf(void* state) {
  return *static_cast<S*>(state);
}
// The answer to the state-size query (mode 3): the size goes to
// KernelGlobals->CmdStateSize; gives 0.
int16_t AnswerStateSize(size_t size);

#pragma pack(push, 1)

// The record through which a waiting command receives one input event.
struct TCmdInputRec {
  uint8_t kind;       // 0 a key arrived, 1 a pointer event
  int16_t key;        // kernel key code for kind 0; 0 for kind 1
  float x, y, z;      // the working cursor point in drawing coordinates
  int16_t button;     // the button code of the event
  uint8_t enterMode;  // 1: Enter reaches the command as key 13
};

// The argument record of point input (sub-command 3).
struct TPointArgRec {
  uint8_t resultKind;   // 0 a point was given, 2 the input ended with a key
  TVec3 point;          // the given point
  int16_t keyCode;      // the key that ended the input
  int16_t keySlot;      // 1..10 F1..F10, 11..20 Shift+F1..F10, -1 other keys
  uint8_t flag;         // cleared by the stubs
  uint8_t secondFlag;   // cleared by the point input on entry
  uint8_t defaultMode;  // the kernel's point-input default
  int16_t mode;         // the caller's point-input mode word
  uint8_t options;      // bits 0 and 1 enable two further kinds of input
};

#pragma pack(pop)
