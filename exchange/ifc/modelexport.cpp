// The building-model exports through one entry (see modelexport.h).
#include "exchange/ifc/modelexport.h"

#include "exchange/ifc/gltfexport.h"
#include "kernel/base/messages.h"
#include "kernel/base/shortstr.h"
#include "kernel/database/drawing.h"
#include "platform/text/codepage.h"

namespace {
std::string MsgText(int16_t n) {
  Str255 t;
  GetMsgText16(n, t, 255);
  return t.str();
}
}  // namespace

TModelExportResult ModelExport(const TOpenDrawing* drawing, TModelFormat format, const std::string& fileName) {
  TModelExportResult r;
  // The order of the tests matters: once drawing is known to be set and equal to Dwg(), Dwg()
  // cannot be null, so its file may be read.
  if (!drawing || drawing != Dwg() || !Dwg()->file) {
    r.closingLine = MsgText(kMsgIfcNoDrawing);
    return r;
  }
  const bool glb = format == TModelFormat::kGlb;
  r.written = glb ? GltfExportRun(fileName, r.counts) : IfcExportRun(fileName, r.counts);
  r.stopped = r.counts.stopped;
  // The closing line names the file without its folder, whichever slash is used: "out/a.ifc" gives
  // "a.ifc". When the run fails without being stopped, the full name is shown instead.
  std::string shown = fileName;
  const size_t slash = shown.find_last_of("\\/");
  if (slash != std::string::npos) shown.erase(0, slash + 1);
  shown = plat::CharToOem(shown);
  if (r.written) r.closingLine = glb ? GltfClosingLine(shown, r.counts) : IfcClosingLine(shown, r.counts);
  else if (r.stopped) r.closingLine = MsgText(kMsgIfcStopped);
  else r.closingLine = MsgText(kMsgIfcNotWritten) + " " + plat::CharToOem(fileName);
  return r;
}
