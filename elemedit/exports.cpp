// The library's entries: the element dialog over an element file, the wall
// variant on the program's folders, and the empty deinitialisation.
#include <QApplication>

#include "elemedit/editorlink.h"
#include "elemedit/elemdialog.h"
#include "shell/elemeditapi.h"
#include "platform/sys/dynlib.h"

namespace {

using namespace elemedit;

int16_t RunDialog(const TElementArgs& args) {
  int16_t result = -1;
  {
    CDlg_ZiZode dialog(args);
    dialog.exec();
    result = dialog.result;
  }
  // Nothing is kept between calls.
  Editor().zizode.Reset();
  Editor().main.Reset();
  return result;
}

}  // namespace

extern "C" int32_t editDlg(const char* iniName, const char* progDir, const char* workDir, const char* elementFile,
                           int32_t scaleType, int32_t gridColour, int32_t bigCursor, int32_t cursorColour,
                           int32_t inputStyle, int32_t kind) {
  if (!QApplication::instance()) return -1;
  TElementArgs a;
  a.iniName = iniName ? iniName : "";
  a.progDir = progDir ? progDir : "";
  a.workDir = workDir ? workDir : "";
  a.scaleType = int16_t(scaleType);
  a.gridColour = int16_t(gridColour);
  a.bigCursor = int16_t(bigCursor);
  a.cursorColour = int16_t(cursorColour);
  a.inputStyle = int16_t(inputStyle);
  a.kind = int16_t(kind);
  try {
    if (!ElementDialogCheck()) {
      Editor().main.Reset();
      return 0;
    }
  } catch (const TComError& e) {
    ReportComError(e);
    Editor().main.Reset();
    return 0;
  }
  ReadElementFile(a.workDir + (elementFile ? elementFile : ""), a);
  return RunDialog(a);
}

extern "C" int32_t wallDlg() {
  if (!QApplication::instance()) return -1;
  TElementArgs a;
  // The program's folder and its vir/zizode folder.
  a.progDir = plat::ModuleFolder(reinterpret_cast<const void*>(&wallDlg));
  a.workDir = a.progDir + "vir/zizode/";
  a.iniName = "ZiZode.ini";
  a.scaleType = 3;
  a.gridColour = 10;
  a.bigCursor = 0;
  a.cursorColour = 1;
  a.inputStyle = 2;
  a.kind = 2;
  try {
    // No version check here, but the editor's object is needed all the same.
    if (!Editor().main)
      if (auto* m = static_cast<edit2d::IEdit2DMain*>(
              CreateEditorObject(edit2d::kCLSID_Edit2DMain, edit2d::kIID_IEdit2DMain))) {
        Editor().main.Assign(m);
        m->Release();
      }
  } catch (const TComError& e) {
    ReportComError(e);
    return 0;
  }
  return RunDialog(a);
}

extern "C" void deinitEditDlg() {}
