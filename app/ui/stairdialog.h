#pragma once
// The program's stair dialog: the stair dialog family of the design
// library (libdesigndlg.so) opened over the main form with the program's
// own host table, which draws the preview of the stair being edited from
// the stair library's slabs, fills the texture boxes and keeps the chosen
// textures. Installed as the stair command's dialog.

class QWidget;

void InstallStairDialog(QWidget* mainForm);
