// The copy tool's engine for the roof's stored-form tests, in a file of its
// own: the drawing-file library's header and the drawing program's kernel
// headers do not go into one file.
#include <string>

#include "tools/drawcopy/engine/copyengine.h"
#include "tools/drawcopy/engine/messages.h"

// Copies source to target over the prototype with the tool's default
// options; false when the run fails. dropped: the source's records the
// target lacks.
bool RoofTestCopyWithDefaults(const std::string& source, const std::string& target, const std::string& prototype,
                              long long& dropped) {
  drawcopy::MessageTable table;
  if (!table.Load(DRAWCOPY_MESSAGES, nullptr)) return false;
  drawcopy::CopyEngine engine(table, [](const std::string&) {});
  drawcopy::RunOptions o;
  o.source = source;
  o.target = target;
  o.prototype = prototype;
  try {
    dropped = engine.Run(o).recordsDropped;
  } catch (...) {
    return false;
  }
  return true;
}
