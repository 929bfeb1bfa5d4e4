#pragma once
// The exchange's export commands over the runs of exchange/: command 3020,
// the DXF export (the run is DxfExportRun, exchange/dxfexport.h), and
// command 572, the 3D model as DXF faces (exchange/model3d.h).
//
//   enter   the output name is checked (a ".dwg" name is refused with
//           message 2841, which names DXF, before anything is made); the
//           export layer list is built; a layer name the writer cannot take
//           is edited first (state 2), else the run follows (state 1)
//   state 2 the line editor (8 characters) until the name is valid
//   state 1 the run

#include <cstdint>

// Command 3020. The argument record is TExportArgRec (shell/dbstubs.h,
// CallCmd3020): the output file name and the version code (another value:
// the export's version code of the form).
int16_t DxfExportCommand(uint8_t mode, void* state, void* arg);
// Command 572: the argument record is TThreeValuesTextArgRec (shell/
// libstubs.h): first, second, third pattern length (32-bit floats in the
// three words), then the output file name. A ".DWG" or ".dwg" name keeps
// the DXF text under that name and says so (no DWG writer here).
constexpr int16_t kCmdModel3dExport572 = 572;
int16_t Model3dExportCommand(uint8_t mode, void* state, void* arg);
void RegisterModel3dExportCommand();
// Registers commands 3020 and 572, and shows the runs' progress in the
// main window's title.
void RegisterExportCommands();
