#pragma once
// The picture built-in of the macro language that draws through the picture
// output: B63, a picture file shown at a window position.

// Registers B63 with the macro machine (the picture commands do this).
void RegisterPictureMacroBuiltins();
