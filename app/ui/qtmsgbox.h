#pragma once
// The program's message boxes (platform/ui/msgbox.h) as the toolkit's
// modal boxes, once the application object exists. Texts and captions come
// in the ANSI code page, as the kernel and the shell give them.

// Installs the toolkit's boxes; Remove puts the previous handler back.
void QtMessageBoxInstall();
void QtMessageBoxRemove();

// Qt's own Czech texts for its standard dialogs (QtTranslationsInstall).
#include "platform/qtui/translations.h"
