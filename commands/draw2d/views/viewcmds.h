#pragma once
// Commands of the kernel's view and clipboard services in the dispatcher:
// the copy of selected entities to the clipboard (command 3010), the
// clipboard's bitmap placed as a picture of the drawing (command 3021) and
// the quick-view panel's codes 6000..6016.

// Registers the commands (the kernel's sub-commands call it).
void RegisterClipboardViewCommands();
