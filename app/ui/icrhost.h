#pragma once
// The main window's side of the handwriting recognition link: starting the
// recognition program when it is installed beside the drawing program, the
// wait dialog of a slow start, the menu item that shows the recognition,
// minimising and restoring with the main window, and the end.

class QMainWindow;
class QMenu;

// Starts the link when "DeZev" lies in the program folder: with the folder
// "Icr" under the home folder the program is started with its command line,
// otherwise the missing folder is reported. A failed start is shown in an
// error box. The item `miSchrifterkennung` is added to the menu only while
// the link is up.
void IcrLinkStart(QMainWindow* form, QMenu* menu);
// Ends the recognition program (the main window closes).
void IcrLinkStop();
