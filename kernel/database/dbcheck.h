#pragma once
// Run-time checks of the numbered invariants of the page store, the save
// path and the undo journal (see the notes at the top of pagestore.cpp,
// save.cpp and undo.cpp).
//
//   DB_INVARIANT(condition, site, "what must hold")
//
// is always on, in every build. When the condition is false it reports
// database error `site` through ReportDbError (info line, debug log, error
// box) and writes the invariant, the condition and the place to the log;
// the program goes on. Its value is the condition, so a caller may also
// refuse the step that would build on a broken state:
//
//   if (!DB_INVARIANT(c > 0, kDbErrStoreInvariant, "chunk 0 is never handed out")) return 0;

#include <cstdint>

// The report sites of violated invariants.
enum : int16_t {
  kDbErrStoreInvariant = 80,  // page store
  kDbErrSaveInvariant = 81,   // saving
  kDbErrUndoInvariant = 82,   // undo and redo journals
};

// Reports a violated invariant; always false.
bool DbInvariantFailed(int16_t site, const char* invariant, const char* condition, const char* file, int line);

#define DB_INVARIANT(condition, site, invariant) \
  (static_cast<bool>(condition) || DbInvariantFailed((site), (invariant), #condition, __FILE__, __LINE__))
