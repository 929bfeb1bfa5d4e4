// Registration of the root command and the input sub-commands, and the
// cursor figure and constraint the input wait uses.
#include "commands/draw2d/input/inputcmds.h"

#include <iterator>

#include "shell/dispatch.h"
#include "shell/inputread.h"
#include "commands/draw2d/curves/arcinput.h"
#include "commands/draw2d/snap/cursorfig.h"
#include "kernel/base/cmdnumbers.h"

namespace {

// The cursor figure of the work window as the input wait draws it.
class TFigurePainter : public TCursorPainter {
 public:
  void Draw(int16_t style, int16_t x, int16_t y) override { CursorDraw(uint8_t(style), x, y); }
  void Erase(int16_t style, int16_t x, int16_t y) override { CursorErase(uint8_t(style), x, y); }
  int16_t StyleAt(int16_t x, int16_t y) override { return CursorStyleAt(x, y); }
};
TFigurePainter g_painter;

// Sub-commands of subsystems this build does not have yet: global function
// keys, contour input, selection, colour choice, picking from keys, the
// yes/no questions, point coordinates, symbol command of the page, identify
// and the wall opening. (The file selections 504 and 505 are the macro
// module's, macro/select/fileselect.h.)
constexpr int16_t kUnavailable[] = {kCmdGlobalEscape,   kCmdPolyInput,   kCmdContourInput, kCmdSymPageInsert,
                                    kCmdSelectEntities, kCmdPickColor,   kCmdPickLineType, kCmdYesNoFlag,
                                    kCmdYesNoThree,     kCmdPointCoords, kCmdWallDraw,     kCmdIdentify};

}  // namespace

void RegisterInputCommands() {
  const TCmdEntry table[] = {
      {kCmdRoot, CmdRoot},
      {kCmdGetKey, CmdGetKey},
      {kCmdGetPoint, CmdGetPoint},
      {kCmdGetString, CmdGetString},
      {kCmdGetIntegerKeys, CmdGetIntegerKeys},
      {kCmdGetRealKeys, CmdGetRealKeys},
      {kCmdEditString, CmdEditString},
      {kCmdGetInteger, CmdGetInteger},
      {kCmdGetReal, CmdGetReal},
      {kCmdIdleDraw, CmdIdleDraw},
      {kCmdGetAngle, CmdGetAngle},
      {kCmdGetAngleKeys, CmdGetAngleKeys},
      {kCmdGetYesNoText, CmdGetYesNoText},
      {kCmdGetScaledLength, CmdGetScaledLength},
      {kCmdEditStringOrPoint, CmdEditStringOrPoint},
      {kCmdCursorDirection, CmdCursorDirection},
  };
  RegisterCommands(table, int(std::size(table)));
  RegisterUnavailable(kUnavailable, int(std::size(kUnavailable)));
  // The root menu's keys of commands that no unit of this build registers
  // say so (their keys are shown greyed); units registered later replace
  // these.
  for (int page = 1; page <= 2; ++page)
    for (int slot = 1; slot <= 20; ++slot)
      if (const int16_t command = RootMenuCommand(page, slot)) RegisterUnavailable(&command, 1);
  RegisterArcInput();
  CursorFigureServices().constrainCursor = ConstrainCursor;
  SetCursorPainter(&g_painter);
}
