#pragma once
// Interactive commands written as objects: the base of such a command, the
// command 1098 that runs one inside the command loop, and drag mode 117,
// which hands the rubber-band picture to the running object.

#include <cstdint>

#include "kernel/database/records.h"

// A command as an object. The step number is 0 at creation; the derived
// class sets its first step in Enter.
class TCustomMenu {
 public:
  virtual ~TCustomMenu() = default;
  virtual void Enter() = 0;
  // Handles the input that woke the command and moves to the next step.
  virtual void Step() {}
  // The command is being left.
  virtual void Leave() {}
  // The command result of the current step: 0 done, 1 wait for input, N push
  // command N.
  virtual int16_t GetResult() { return 0; }
  // Draws (show 1) or takes away (0) the rubber band for the cursor point.
  virtual void DragPreview(const TVec3& cursor, uint8_t show) {
    (void)cursor;
    (void)show;
  }
  TCustomMenu& SetStep(int16_t n) {
    step_ = n;
    return *this;
  }
  int16_t StepNumber() const { return step_; }

 private:
  int16_t step_ = 0;
};

constexpr int16_t kCmdCustomMenu = 1098, kDragCustomMenu = 117;

// Command 1098 with the object as its argument record (result := 1098).
void CallCmd1098(TCustomMenu& object, int16_t& result);
// Command 1098: enter (step 0, Enter), leave (step 0, Leave), step (Step);
// each answers GetResult. The query answers a state size of 0.
int16_t CustomMenuCommand(uint8_t mode, void* state, void* object);
// The object whose DragPreview drag mode 117 calls (nil: nothing is drawn).
void CustomMenuSetDragContext(TCustomMenu* object);

void RegisterCustomMenuCommand();
