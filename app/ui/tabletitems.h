#pragma once
// The main window's tablet items: the separator N38, miDigitizer (the
// tablet on or off, ticked while on) and miTastenbelegung (the button
// assignment dialog), the tablet's packet message (a queued event of the
// main window) and the work area the tablet maps onto. The items are
// hidden when the tablet library is not beside the program; the assignment
// item when the dialog library is not. User-interface code only.

#include <string>

class QMainWindow;
class QMenu;
class QWidget;
class TEventGate;

// Adds the items to the menu and keeps the tablet's objects for the
// window's lifetime (they are freed with it).
void TabletItemsInstall(QMainWindow* form, QMenu* menu, TEventGate& gate, QWidget* workWidget,
                        const std::string& iniFile);
