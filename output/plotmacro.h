#pragma once
// The macro sub-commands of plot jobs: 2035 opens a job (command 341), 2036
// and 2046 plot the entities into it (command 342), 2037 closes it (command
// 343). A macro keeps its job record R (431 bytes) in machine memory; the
// job itself lives here and R holds its handle and state:
//
// OFFSET SIZE FIELD
//   0     4  handle (1..4; 0 none)
//   4     2  Status
//   6     4  LastX
//  10     4  LastY
//  14     1  ToFile

void RegisterPlotMacroSubCommands();
// The plot driver's built-ins of the macro language (A146, A154, A184).
void RegisterPlotMacroBuiltins();
