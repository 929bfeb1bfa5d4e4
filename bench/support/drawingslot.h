#pragma once
// The kernel has one current drawing. In a benchmark program whose
// benchmarks each keep a drawing of their own, the drawing a benchmark opens
// closes the one opened before it (whose holder builds it again when it is
// asked for once more), and at exit only the drawing still open is closed.
// The slot is a plain record, so that it outlives every holder's
// destructor at exit.

struct TBenchDrawingSlot {
  void* owner;
  void (*close)(void* owner);
};

inline TBenchDrawingSlot& BenchDrawingSlot() {
  static TBenchDrawingSlot slot{nullptr, nullptr};
  return slot;
}

// Closes the drawing of `owner` when it is the one open; any drawing when
// owner is null.
inline void BenchDrawingRelease(const void* owner) {
  TBenchDrawingSlot& s = BenchDrawingSlot();
  if (!s.close || (owner && s.owner != owner)) return;
  void* was = s.owner;
  void (*close)(void*) = s.close;
  s = {nullptr, nullptr};
  close(was);
}

// Before `owner` opens its drawing: the one open now is closed, and
// `close` is called for owner's when the next opens or at exit.
inline void BenchDrawingTake(void* owner, void (*close)(void* owner)) {
  BenchDrawingRelease(nullptr);
  BenchDrawingSlot() = {owner, close};
}
