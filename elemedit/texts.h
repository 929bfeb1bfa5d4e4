#pragma once
// The dialog's string table (elemedit/strings.txt beside the library), read
// once: texts by id, in Unicode for the dialogs and ANSI for the editor.
#include <QString>

#include <string>

namespace elemedit {

QString Text(int id);
// The tooltip part of a tool's text (after its "\n"), at most 80 characters.
QString ToolTipText(int id);
// The text's first character, as the key letters are kept (case counts).
QChar KeyLetter(int id);
// A text with "%s" (or a "%08X") filled in.
QString TextWith(int id, const QString& arg);
// A message box (plat::MessageBox, so the program's handler shows it).
int Message(const QString& text, unsigned flags, const QString& caption = {});
// Another table for tests (nullptr: the one beside the library).
void SetTextFile(const char* path);

}  // namespace elemedit
