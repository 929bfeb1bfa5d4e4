#pragma once
// Whether the function-key bar shows the menu of a macro module: set when a
// macro built-in labels a key, cleared when anyone clears the bar for a menu
// of its own (ClearFunctionKeys). Callers that must not change the drawing
// under a module (the automation's OpenDrawing) ask it.

// A macro built-in set a key of the bar.
void FunctionKeysSetByModule();
// The bar holds a menu a macro built-in set.
bool ModuleMenuShown();
