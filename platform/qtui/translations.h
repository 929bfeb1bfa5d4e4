#pragma once
// Qt's own Czech texts for its standard dialogs and boxes (file dialogs, the
// Yes/No/Cancel buttons): qtbase's translations from Qt's translations
// folder, installed once by every program of the suite that shows a window.
// False when they are not installed (the standard texts stay in English).
// The file dialogs' type column ("Složka") is Czech either way.
bool QtTranslationsInstall();
void QtTranslationsRemove();
