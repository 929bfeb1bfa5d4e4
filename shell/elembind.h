#pragma once
// Run-time bindings of the design libraries: the window, door and viewer
// dialogs (designdlg), the window and opening generator (fitout) and the
// building-element edit dialog (elemedit); and the run of the element
// editor with the station's settings, which the user may cancel or repeat.
// The catalogue of building elements creates the first two for its 3D
// symbol work and unloads them after it.

#include <cstdint>
#include <string>

#include "kernel/base/dllcase.h"
#include "shell/elemeditapi.h"

class TDesigndlg : public TDllCase {
 public:
  TDesigndlg() : TDllCase("designdlg.dll") {}
  void BindEntries() override;
  static constexpr int kEntries = 8;
  void* entry[kEntries] = {};  // in binding order (entry names in elembind.cpp)
};

class TFitout : public TDllCase {
 public:
  TFitout() : TDllCase("fitout.dll") {}
  void BindEntries() override;
  static constexpr int kEntries = 31;
  void* entry[kEntries] = {};
};

// "editDlg" (shell/elemeditapi.h): ini file, home directory,
// working folder, parameter file, then the drawing's unit word, a second
// word and a flag of the drawing state, a word of the current layer, a third
// word of the drawing state and the element kind, each a 16-bit value passed
// as 32-bit; the editor's state (1 taken over, 0 cancelled, 2 "<< 3D": stop,
// -1 the editor did not start).
using TEditDlgProc = TElemEditDlg;

class TBauteilEdit2D : public TDllCase {
 public:
  TBauteilEdit2D();
  void BindEntries() override;
  TEditDlgProc editDlg = nullptr;
};
// The element editor's library name ("elemedit"; the loader adds the rest).
void ElemEditSetLibraryName(const std::string& name);

// The catalogue's take-over of the editor's result for the element kind:
// 2 edit again, 1 done, anything else becomes the run's state. Without the
// catalogue nothing can be taken over.
using TElemTakeOver = int16_t (*)(int16_t kind);
void SetElemEditTakeOver(TElemTakeOver takeOver);

// The element editor's working folder: path entry 11, "ZIZode", the
// program's instance number (1: one program runs per station) and a separator.
std::string ElemEditFolder();
// Registers the 2D editor component beside the program (libsketchsrv.so)
// under its class id when the classes root has no usable entry for it, as
// the installation does: true when an entry is there afterwards.
bool ElemEditRegisterEditor();
// Writes the station settings the editor reads into folder + "ZIZode.cfg".
bool ElemEditCfgSync(const std::string& folder);
// Runs the element editor for the kind: 1 taken over, 0 cancelled, 2 the
// editor asked to stop.
int16_t ElemEdit2DRun(int16_t kind);
