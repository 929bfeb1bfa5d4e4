#pragma once
// The drawing database's port to the user interface in the running program:
// its info and prompt texts, key menus, questions and error boxes, the
// redraws and state-bar updates it asks for, the symbol page's draw areas
// and the break key.

// Makes the shell's port the database's user interface (DbUiSet).
void DbUiPortInstall();
