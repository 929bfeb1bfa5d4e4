#pragma once
// The frame of a command that asks for input, written once: a command is a
// row of its number, its name and the functions that differ (what Enter
// pops, what Step writes, which input Ask runs, what Leave gives back), and
// RunCmdFrame answers the command loop's modes for it:
//   Query  the size of the state record S;
//   Enter  the state is 1, then the row's Enter (it pops the arguments; it
//          may end the command at once by setting the state to 0);
//   Leave  the row's Leave when it has one, then the state is 0;
//   Step   the input has answered: the row's Step writes the answers and
//          says whether the command is done (state 0) or asks again (no
//          Step: done);
// then, while the state is 1, the row's Ask runs the input, whose number is
// the result; otherwise the result is kResultDone. S starts with its
// `state` field.
//
// The commands that step through prompts of their own have a frame of
// their own, TCmdSteps: RunCmdSteps answers
//   Query  the size of the state record S;
//   (no state record, or the row's Ready says no -- no drawing, say: done);
//   Enter  S made afresh (MakeStateAfresh), then the row's Enter (the first
//          step);
//   Leave  the row's Leave when it has one; done;
//   Step   the row's Answer (what the input answered leads to);
// then, after Enter and Step, the row's Show shows the step and asks for
// its input (or ends the command); its result is the command's.
//
// TCmdPrompts is the same frame for commands whose Enter and Step each show
// and ask themselves: RunCmdPrompts answers
//   Query  the size of S (with room to align S where the row says so: the
//          command stack's frames are aligned to 4 bytes only);
//   (no state record, or the row's Ready says no: done -- or, where the
//          row says so, left as by Leave);
//   Leave  the row's Leave when it has one; done;
//   Enter  S made afresh, then the row's Enter with the command's argument;
//   Step   the row's Step;
// the result of Enter and Step is the command's. Either frame may have a
// fixed room to answer on Query (the larger of it and the record's size).
//
// TCmdAtOnce is the frame of a command that does its work on Enter and
// holds nothing (RunCmdAtOnce).

#include <cstdint>
#include <new>
#include <type_traits>

#include "kernel/base/globals.h"
#include "kernel/database/drawing.h"
#include "shell/cmdstate.h"

template <class S>
struct TCmdFrame {
  int16_t number;                    // the command's number
  const char* name;                  // what it does
  void (*enter)(S&);                 // pops the arguments
  bool (*step)(S&);                  // writes the answers; true when done
  void (*ask)(S&, int16_t& result);  // runs the input
  void (*leave)(S&) = nullptr;       // gives back what Enter took
};

template <class S>
int16_t RunCmdFrame(const TCmdFrame<S>& row, uint8_t mode, void* state) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(S));
  S& s = StateOf<S>(state);
  int16_t result = 0;
  if (mode == kModeEnter) {
    s.state = 1;
    if (row.enter) row.enter(s);
  } else if (mode == kModeLeave) {
    if (row.leave) row.leave(s);
    s.state = 0;
  } else if (mode == kModeStep) {
    if (!row.step || row.step(s)) s.state = 0;
  }
  if (s.state == 1 && row.ask) row.ask(s, result);
  return s.state == 1 ? result : int16_t(kResultDone);
}

// The handler of a row, for the command tables: CmdFrameHandler<kRow>.
template <const auto& Row>
int16_t CmdFrameHandler(uint8_t mode, void* state, void*) {
  return RunCmdFrame(Row, mode, state);
}

// A state record made afresh: value-initialised in place; a record of a
// union of input records with constructors of their own (no default
// constructor, but an aggregate) is assigned its aggregate-initialised
// value, as such commands always did.
template <class S>
void MakeStateAfresh(S& s) {
  if constexpr (std::is_default_constructible_v<S>) {
    new (&s) S{};
  } else {
    static_assert(std::is_trivially_copyable_v<S>);
    s = S{};
  }
}

template <class S>
struct TCmdSteps {
  void (*enter)(S&);    // the first step
  void (*answer)(S&);   // what the input answered leads to
  int16_t (*show)(S&);  // shows the step and asks; the command's result
  void (*leave)(S&) = nullptr;
  bool (*ready)() = nullptr;  // false: the command does nothing
  bool leaveWithoutReady = false;  // Leave runs (and ends) also where Ready says no
  uint16_t room = 0;          // at least this much answered on Query (a frame's fixed room)
};

template <class S>
int16_t RunCmdSteps(const TCmdSteps<S>& row, uint8_t mode, void* state) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(S) > row.room ? sizeof(S) : row.room);
  if (row.leaveWithoutReady && mode == kModeLeave && state) {
    if (row.leave) row.leave(*static_cast<S*>(state));
    return kResultDone;
  }
  if (!state || (row.ready && !row.ready())) return kResultDone;
  S& s = *static_cast<S*>(state);
  if (mode == kModeEnter) {
    MakeStateAfresh(s);
    if (row.enter) row.enter(s);
  } else if (mode == kModeLeave) {
    if (row.leave) row.leave(s);
    return kResultDone;
  } else if (row.answer) {
    row.answer(s);
  }
  return row.show(s);
}

// The Ready of the commands that work on the open drawing, and of those
// that need the kernel's globals as well.
inline bool CmdDrawingOpen() { return Dwg() != nullptr; }
inline bool CmdDrawingAndGlobals() { return Dwg() && KernelGlobals; }
inline bool CmdGlobals() { return KernelGlobals != nullptr; }

// Where a command's state record lies in its frame.
enum class TStatePlace {
  kAtStart,  // at the frame's start
  kAligned,  // at the frame's first address aligned for the record
};

template <class S, TStatePlace Place = TStatePlace::kAtStart>
struct TCmdPrompts {
  int16_t (*enter)(S&, void* arg);  // the first step, shown and asked
  int16_t (*step)(S&);              // what the input answered leads to, shown and asked
  void (*leave)(S&) = nullptr;
  bool (*ready)() = nullptr;        // false: the command does nothing
  bool unreadyLeaves = false;       // without Ready the command is left (its Leave runs)
  bool leaveWithoutReady = false;   // Leave runs (and ends) also where Ready says no
  uint16_t room = 0;                // at least this much answered on Query (a frame's fixed room)
};

template <class S, TStatePlace Place>
int16_t RunCmdPrompts(const TCmdPrompts<S, Place>& row, uint8_t mode, void* state, void* arg) {
  constexpr bool aligned = Place == TStatePlace::kAligned;
  if (mode == kModeQuery) {
    const size_t size = aligned ? sizeof(S) + alignof(S) : sizeof(S);
    return AnswerStateSize(size > row.room ? size : row.room);
  }
  if (!state) return kResultDone;
  const bool leavesAnyway = row.leaveWithoutReady && mode == kModeLeave;
  const bool ready = leavesAnyway || !row.ready || row.ready();
  if (!ready && !row.unreadyLeaves) return kResultDone;
  auto at = reinterpret_cast<uintptr_t>(state);
  if (aligned) at = (at + alignof(S) - 1) & ~uintptr_t(alignof(S) - 1);
  S& s = *reinterpret_cast<S*>(at);
  if (mode == kModeLeave || !ready) {
    if (row.leave) row.leave(s);
    return kResultDone;
  }
  if (mode == kModeEnter) {
    MakeStateAfresh(s);
    return row.enter(s, arg);
  }
  return row.step(s);
}

// The commands that do their work at once on Enter, with the command's
// argument, and hold nothing: RunCmdAtOnce answers Query with the row's room
// (what such a command has always answered) and is done on every mode.
struct TCmdAtOnce {
  void (*enter)(void* arg);  // the work; none: the command only ends
  uint16_t room = 0;         // answered on Query
};

inline int16_t RunCmdAtOnce(const TCmdAtOnce& row, uint8_t mode, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(row.room);
  if (mode == kModeEnter && row.enter) row.enter(arg);
  return kResultDone;
}

// TCmdModes is the frame for commands whose every mode may need the
// command's argument, and whose Leave may show as a Step does: RunCmdModes
// answers
//   Query  the size of S (with room to align S where the row says so);
//   (no state record: done);
//   Leave  where the row says so, the row's Leave before Ready is asked
//          (a command left without a drawing still gives back what it took);
//   (the row's Ready says no: done);
//   Enter  the row's Enter with the argument, S as the frame holds it (an
//          Enter that starts afresh does so itself);
//   Leave  the row's Leave with the argument, its result the command's (no
//          Leave: done);
//   Step   the row's Step with the argument.
template <class S, TStatePlace Place = TStatePlace::kAtStart>
struct TCmdModes {
  int16_t (*enter)(S&, void* arg);
  int16_t (*step)(S&, void* arg);
  int16_t (*leave)(S&, void* arg) = nullptr;
  bool (*ready)() = nullptr;  // false: the command does nothing
  bool leaveFirst = false;    // Leave runs whatever Ready says
};

template <class S, TStatePlace Place>
int16_t RunCmdModes(const TCmdModes<S, Place>& row, uint8_t mode, void* state, void* arg) {
  constexpr bool aligned = Place == TStatePlace::kAligned;
  if (mode == kModeQuery) return AnswerStateSize(aligned ? sizeof(S) + alignof(S) : sizeof(S));
  if (!state) return kResultDone;
  auto at = reinterpret_cast<uintptr_t>(state);
  if (aligned) at = (at + alignof(S) - 1) & ~uintptr_t(alignof(S) - 1);
  S& s = *reinterpret_cast<S*>(at);
  const bool leave = mode == kModeLeave;
  if (!(leave && row.leaveFirst) && row.ready && !row.ready()) return kResultDone;
  if (leave) return row.leave ? row.leave(s, arg) : int16_t(kResultDone);
  return mode == kModeEnter ? row.enter(s, arg) : row.step(s, arg);
}

// TCmdArgPrompts is TCmdPrompts for commands whose steps read or write the
// command's argument record A (a caller's record, which some commands
// allow to be missing): RunCmdArgPrompts answers
//   Query  the size of S;
//   (no state record, or the row's Ready says no for the argument: done);
//   Leave  the row's Leave when it has one; done;
//   Enter  S made afresh, then the row's Enter;
//   Step   the row's Step;
// each given the argument; the result of Enter and Step is the command's.
// Where the row says so, S lies aligned in its frame (Query answers the room
// for that), and a command whose Ready says no is left as by Leave.
template <class S, class A, TStatePlace Place = TStatePlace::kAtStart>
struct TCmdArgPrompts {
  int16_t (*enter)(S&, A*);         // the first step, shown and asked
  int16_t (*step)(S&, A*);          // what the input answered leads to, shown and asked
  void (*leave)(S&, A*) = nullptr;
  bool (*ready)(const A*) = nullptr;  // false: the command does nothing
  bool unreadyLeaves = false;         // without Ready the command is left (its Leave runs)
};

template <class S, class A, TStatePlace Place>
int16_t RunCmdArgPrompts(const TCmdArgPrompts<S, A, Place>& row, uint8_t mode, void* state, void* arg) {
  constexpr bool aligned = Place == TStatePlace::kAligned;
  if (mode == kModeQuery) return AnswerStateSize(aligned ? sizeof(S) + alignof(S) : sizeof(S));
  A* a = static_cast<A*>(arg);
  if (!state) return kResultDone;
  const bool ready = !row.ready || row.ready(a);
  if (!ready && !row.unreadyLeaves) return kResultDone;
  auto at = reinterpret_cast<uintptr_t>(state);
  if (aligned) at = (at + alignof(S) - 1) & ~uintptr_t(alignof(S) - 1);
  S& s = *reinterpret_cast<S*>(at);
  if (mode == kModeLeave || !ready) {
    if (row.leave) row.leave(s, a);
    return kResultDone;
  }
  if (mode == kModeEnter) {
    MakeStateAfresh(s);
    return row.enter(s, a);
  }
  return row.step(s, a);
}
