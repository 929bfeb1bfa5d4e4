// The command stubs that menus and option bars start without an argument
// record: each hands the command's number back to the command loop.
#include "shell/commandstubs.h"

void CallCommand1018(int16_t& result) { result = 1018; }
void Call3DErase(int16_t& result) { result = 1026; }
void Call3DMove(int16_t& result) { result = 1027; }
void Call3DCopy(int16_t& result) { result = 1028; }
void Call3DRotate(int16_t& result) { result = 1029; }
void Call3DScale(int16_t& result) { result = 1030; }
void Call3DChange(int16_t& result) { result = 1031; }
void Call3DExplode(int16_t& result) { result = 1032; }
void Call3DHide(int16_t& result) { result = 1033; }
void CallCommand1035(int16_t& result) { result = 1035; }
void Call3DSettings(int16_t& result) { result = 1024; }
void CallCommand1038(int16_t& result) { result = 1038; }
void CallCommand1039(int16_t& result) { result = 1039; }
void CallCommand1040(int16_t& result) { result = 1040; }
void Call3DDisplay(int16_t& result) { result = 1008; }
void CallCommand1044(int16_t& result) { result = 1044; }
void Call3DStretch(int16_t& result) { result = 1045; }
void CallCommand1051(int16_t& result) { result = 1051; }
void CallCommand1059(int16_t& result) { result = 1059; }
void Call3DControl(int16_t& result) { result = 1060; }
void CallCommand1061(int16_t& result) { result = 1061; }
void CallCmd1062(int16_t& result) { result = 1062; }
void CallCmd1065(int16_t& result) { result = 1065; }
void CallCommand1068(int16_t& result) { result = 1068; }
void CallCommand1073(int16_t& result) { result = 1073; }
void CallCommand1075(int16_t& result) { result = 1075; }
void CallCommand1097(int16_t& result) { result = 1097; }
void CallCommand3014(int16_t& result) { result = 3014; }
