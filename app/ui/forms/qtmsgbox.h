#pragma once
// The program's message boxes (platform/ui/msgbox.h) as the toolkit's
// modal boxes, once the application object exists. Texts and captions come
// in the ANSI code page, as the kernel and the shell give them.

#include <string>

// Installs the toolkit's boxes; Remove puts the previous handler back.
void QtMessageBoxInstall();
void QtMessageBoxRemove();
// One box before the application object exists (the program's start): made
// for the box alone when there is none; without a display nothing is shown
// (the caller writes the text to the error output).
int QtMessageBoxAlone(const std::string& text, const std::string& caption, unsigned flags);

// Qt's own Czech texts for its standard dialogs (QtTranslationsInstall).
#include "platform/qtui/translations.h"
