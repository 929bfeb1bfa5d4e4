#pragma once
// The panel of the 3D view control: a tool window of eight buttons over the
// top tenth of the work window, each an eighth of its width. A button types
// its key into the input gate (the turns about x, y and z and the two zoom
// steps), as the function keys and the navigation bar's keys do. It never
// takes the focus. User-interface code only.

class QWidget;

// Installs the panel as the view control's host; the work window is the
// child of `form` named "WorkWindow".
void ViewPanelInstall(QWidget* form);
