#pragma once
// How the editor leaves its working drawing: without the drawing program's
// save questions, giving the saved file its name back and removing the
// working copies. A file that cannot be renamed or removed is left as it
// is and named in the report, so nothing the user saved is lost.
#include <string>
#include <vector>

namespace sketch {

struct TDrawingCloseReport {
  // One line per file left behind (the kernel's OEM texts), empty when
  // every step went through.
  std::vector<std::string> problems;
  bool Ok() const { return problems.empty(); }
};

// Leaves the open drawing (the root's end, a close and the save-as's end):
// deletes the page file's ".TMP" companion; unless read-only gives the
// locked file its drawing name back and deletes the working copy; writes
// the unwritten pages and closes the page file with deletion. A background
// save is waited for first, and the drawing file itself is never deleted.
// Nothing without an open drawing.
TDrawingCloseReport CloseDrawing();
// The last shut-down step: the same without the ".TMP" companion.
TDrawingCloseReport CloseDrawingAtExit();

}  // namespace sketch
