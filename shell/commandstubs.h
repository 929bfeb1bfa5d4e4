#pragma once
// Stubs of the 3D, picture and drawing commands that menus and option bars
// start without an argument record: each sets the caller's result word to
// the command's number, which the caller returns; the loop pushes the
// command and steps the caller again when it finishes.

#include <cstdint>

void CallCommand1018(int16_t& result);
void Call3DErase(int16_t& result);     // 1026
void Call3DMove(int16_t& result);      // 1027
void Call3DCopy(int16_t& result);      // 1028
void Call3DRotate(int16_t& result);    // 1029
void Call3DScale(int16_t& result);     // 1030
void Call3DChange(int16_t& result);    // 1031
void Call3DExplode(int16_t& result);   // 1032
void Call3DHide(int16_t& result);      // 1033
void CallCommand1035(int16_t& result);
void Call3DSettings(int16_t& result);  // 1024
void CallCommand1038(int16_t& result);
void CallCommand1039(int16_t& result);
void CallCommand1040(int16_t& result);
void Call3DDisplay(int16_t& result);   // 1008
void CallCommand1044(int16_t& result);  // the 3D mirror
void Call3DStretch(int16_t& result);   // 1045
void CallCommand1051(int16_t& result);
void CallCommand1059(int16_t& result);
void Call3DControl(int16_t& result);   // 1060
void CallCommand1061(int16_t& result);
void CallCmd1062(int16_t& result);
void CallCmd1065(int16_t& result);
void CallCommand1068(int16_t& result);
void CallCommand1073(int16_t& result);
void CallCommand1075(int16_t& result);
void CallCommand1097(int16_t& result);
void CallCommand3014(int16_t& result);
