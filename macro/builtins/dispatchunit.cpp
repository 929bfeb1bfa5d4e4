// The built-ins that the dispatch units implement themselves.
#include "macro/builtins.h"
#include "macro/machine.h"

void VmRegisterDispatchBuiltins() {}
