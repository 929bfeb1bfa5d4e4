#pragma once
// The main window's items that open the text console's browsers on a file
// the user chooses: Nástroje > "Textový soubor..." (the text file browser
// and editor) and Nástroje > "Tabulka..." (the record browser and editor on
// a dBase table). The console is shown while the browser runs and hidden
// after it. User-interface code only.

class QMainWindow;
class QMenu;

void ConsoleItemsInstall(QMainWindow* form, QMenu* menu);
