// Commands 3020, the DXF export (exchange/dxfexport.h holds the run), and
// 572, the 3D model as DXF faces (exchange/model3d.h), and their registration.
#include "commands/exchange/exportcmds.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "shell/callstubs.h"
#include "shell/cmdstate.h"
#include "shell/dbstubs.h"
#include "shell/dispatch.h"
#include "shell/fnkeys.h"
#include "shell/kernelcmds.h"
#include "shell/libstubs.h"
#include "commands/exchange/exchangetitle.h"
#include "exchange/bindings/cchdll.h"
#include "exchange/bindings/dxfoutdll.h"
#include "exchange/dxfexport.h"
#include "exchange/exportsettings.h"
#include "exchange/model3d.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/keys.h"
#include "kernel/base/messages.h"
#include "kernel/base/msgnumbers.h"
#include "kernel/base/strings.h"
#include "kernel/expansion/curves.h"
#include "platform/text/codepage.h"
#include "platform/text/trim.h"

namespace {

std::string Trimmed(const std::string& s) { return std::string(plat::TrimText(s)); }

// ---- The command's state ----
// The frame's state record holds the state word only: the command stack
// aligns records to 4 bytes, and the rest (pointers among it) lives here,
// one export at a time.

struct TDxfExportState {
  int16_t state;
  ShortStr<132> name;
  Str255 output;
  TExportLayerEntry* current;
  TSavedKeys keys;
  Str255 savedPrompt;
  int16_t version;
  int16_t scanKind;
  TEditStringArgs ed;
};

int16_t EditLayerName(TDxfExportState& s) {
  InfoMsg(kMsgLayerNameNotDxf);
  PromptMsg(kMsgNewLayerName);
  int16_t r = 0;
  CallEditString(s.name, 8, s.ed, r);
  return r;
}

int16_t Finish(TDxfExportState& s) {
  FreeExportLayerList(ExportLayerList());
  SetGaugeUsedColour(false);
  RestoreFunctionKeys(s.keys, true);
  // The prompt of before, unless the writer left a text to read there.
  if (!DxfOutErrorText()[0]) ShowPromptText(s.savedPrompt);
  s.state = 0;
  return kResultDone;
}

}  // namespace

// ---- Command 3020 -------------------------------------------------------------------------

namespace {
int16_t DxfExportStep(TDxfExportState& s, uint8_t mode, void* arg);
}

int16_t DxfExportCommand(uint8_t mode, void* state, void* arg) {
  if (mode == kModeQuery) return AnswerStateSize(sizeof(int16_t));
  static TDxfExportState s;
  int16_t& frameState = StateOf<int16_t>(state);
  const int16_t result = DxfExportStep(s, mode, arg);
  frameState = s.state;
  return result;
}

namespace {

int16_t DxfExportStep(TDxfExportState& s, uint8_t mode, void* arg) {
  if (mode == kModeLeave) {  // the break key while a name is edited
    if (s.state != 0) {
      FreeExportLayerList(ExportLayerList());
      SetGaugeUsedColour(false);
      RestoreFunctionKeys(s.keys, true);
    }
    s.state = 0;
    return kResultDone;
  }
  if (mode == kModeEnter) {
    s = TDxfExportState{};
    const auto* rec = static_cast<const TExportArgRec*>(arg);
    const std::string output = rec ? rec->fileName.str() : std::string();
    s.version = rec && (rec->version == 12 || rec->version == 13 || rec->version == 14 || rec->version == 2000)
                    ? rec->version
                    : DxfOutVersionCode;
    if (output.empty()) return kResultDone;
    if (IsDwgName(output)) {
      InfoMsg(kMsgDwgNotWritable);  // DWG cannot be written; DXF can
      return kResultDone;
    }
    s.output = output;
    s.savedPrompt = FnKeyBar().prompt;
    SetGaugeUsedColour(true);
    SaveFunctionKeys(s.keys);
    ClearFunctionKeys();
    SetExitKey();
    s.scanKind = DxfOutAllLayers ? 2 : 1;
    // The export used to ask for a new name (A..Z, 0..9, $, -, _) of every
    // layer it refused, one question after another, and cut long names to
    // underscores in silence. Now every name the version carries goes out
    // as it is, the others are renamed and listed on the info line at the
    // end; the question stays for a name still refused.
    ExportLayerListStart(s.version);
    std::string name;
    s.current = FindInvalidLayerName(ExportLayerList(), name, s.version);
    if (s.current) {
      s.name = name;
      s.state = 2;
      return EditLayerName(s);
    }
    s.state = 1;
    return kResultIdle;
  }
  if (s.state == 2) {
    const std::string edited = Trimmed(s.name.str());
    if (s.ed.endedByKey || !ExportNameValidFor(edited, s.version) || edited.empty()) return EditLayerName(s);
    std::memset(s.current->name, 0, sizeof s.current->name);
    std::memcpy(s.current->name, edited.data(), std::min<size_t>(edited.size(), 79));
    std::string name;
    s.current = FindInvalidLayerName(s.current, name, s.version);
    if (s.current) {
      s.name = name;
      return EditLayerName(s);
    }
    s.state = 1;
    return kResultIdle;
  }
  if (s.state == 1) {
    DxfExportRun(s.output.str(), s.version);
    return Finish(s);
  }
  return kResultDone;
}

}  // namespace

void RegisterExportCommands() {
  InstallExchangeTitle();
  RegisterCommand(kCmdDxfExport, &DxfExportCommand);
  ExpandInstallCurveRoutines();  // curves and ellipses are written through their expansion
  RegisterModel3dExportCommand();
}

// ---- Command 572 ------------------------------------------------------------

int16_t Model3dExportCommand(uint8_t mode, void* state, void* arg) {
  (void)state;
  if (mode == 3) return 2;
  if (mode != 0) return kResultDone;
  auto* rec = static_cast<TThreeValuesTextArgRec*>(arg);
  if (!rec) return kResultDone;
  float len[3];
  std::memcpy(&len[0], &rec->a, 4);
  std::memcpy(&len[1], &rec->b, 4);
  std::memcpy(&len[2], &rec->c, 4);
  const std::string name = StrStd(rec->text);  // a platform text
  const int16_t units = KernelGlobals ? KernelGlobals->UnitFormat : 0;
  const bool written = ModelDxfExportFile(name, units, len[0], len[1], len[2]);
  const std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : std::string();
  if (written && (ext == ".DWG" || ext == ".dwg")) {
    // The converter answers that it cannot write DWG here: the DXF text
    // stays under the DWG name, and the info line says so.
    if (ConvertDxfToDwg(name) != 0) {
      Str255 s(plat::CharToOem(name + plat::Utf8ToAnsi(": zapsán jako DXF (převod do DWG zde není k dispozici)")));
      ShowInfoText(s);
    }
  }
  return kResultDone;
}

void RegisterModel3dExportCommand() { RegisterCommand(kCmdModel3dExport572, &Model3dExportCommand); }
