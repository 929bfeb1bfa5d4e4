#pragma once
// The running program takes the drawings that later starts of the same
// user and station hand it (cmdlineopts.h): the window comes to the front
// and the drawing opens as a drawing of the recent list does, with the
// question about unsaved changes of the open one.

class TDlgVelmar32Main;

// Listens for the later starts while the main window lives.
void HandOverServe(TDlgVelmar32Main* form);
// Stops listening (the socket file goes): the program ends.
void HandOverStop();
