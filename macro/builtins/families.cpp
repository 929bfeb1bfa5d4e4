// The families of built-ins that this build has: each registers its own
// routines from its own file (see builtins.h). A family that is not listed
// here answers "not available" for every number it claims.
#include "macro/builtins.h"

// Gathers the families' separate registration functions into one call that hands their built-ins
// to the macro machine. The prototypes are written out by hand, so each must match its
// definition's name and empty parameter list, or the link fails. A prototype alone registers
// nothing: a family also needs its call in the function below.
void VmRegisterLayerBuiltins();
void VmRegisterEntityBuiltins();
void VmRegisterScanBuiltins();
void VmRegisterVertexBuiltins();
void VmRegisterAttributeBuiltins();
void VmRegisterViewBuiltins();
void VmRegisterStringBuiltins();
void VmRegisterMathBuiltins();
void VmRegisterFileBuiltins();
void VmRegisterLanguageBuiltins();
void VmRegisterNumberTextBuiltins();
void VmRegisterPathBuiltins();
void VmRegisterConsoleBuiltins();
void VmRegisterConsoleWindowBuiltins();
void VmRegisterPaletteBuiltins();
void VmRegisterWallBuiltins();
void VmRegisterLayerFileSubCommands();
void VmRegisterDbfHeaderBuiltins();
void VmRegisterDialogBuiltins();
void VmRegisterScreenBuiltins();
void VmRegisterDbaseBuiltins();
void VmRegisterBrowseBuiltins();
void VmRegisterTextStyleBuiltins();
void VmRegisterDbLinkBuiltins();
void VmRegisterPanelBuiltins();
void VmRegisterScan3DSubCommands();
void VmRegisterTableBuiltins();
void VmRegisterPictureBuiltins();
void VmRegisterRoofBuiltins();
void VmRegisterDormerBuiltins();

// VmRegisterDispatchBuiltins is not among these calls, so the dispatch units' own table has to be
// registered separately.
void VmRegisterBuiltinFamilies() {
  VmRegisterLayerBuiltins();
  // One family can span several tables: this one passes rows for Op, A and B, such as Op 178, A 56
  // and B 54.
  VmRegisterEntityBuiltins();
  VmRegisterScanBuiltins();
  VmRegisterVertexBuiltins();
  VmRegisterAttributeBuiltins();
  VmRegisterDbLinkBuiltins();
  VmRegisterViewBuiltins();
  VmRegisterStringBuiltins();
  VmRegisterMathBuiltins();
  VmRegisterFileBuiltins();
  VmRegisterLanguageBuiltins();
  VmRegisterNumberTextBuiltins();
  VmRegisterPathBuiltins();
  VmRegisterConsoleBuiltins();
  VmRegisterConsoleWindowBuiltins();
  VmRegisterPaletteBuiltins();
  VmRegisterWallBuiltins();
  VmRegisterLayerFileSubCommands();
  VmRegisterDbfHeaderBuiltins();
  VmRegisterDialogBuiltins();
  VmRegisterScreenBuiltins();
  VmRegisterDbaseBuiltins();
  VmRegisterBrowseBuiltins();
  VmRegisterTextStyleBuiltins();
  VmRegisterPanelBuiltins();
  VmRegisterScan3DSubCommands();
  VmRegisterTableBuiltins();
  VmRegisterPictureBuiltins();
  VmRegisterRoofBuiltins();
  // Passes three rows, B 250, 252 and 253; B 251 is not among them.
  VmRegisterDormerBuiltins();
}
