#pragma once
// Zoom steps and the ten stored views of a drawing:
//   534 picks one of the drawing's zoom steps on the function keys (an input
//       sub-command: the caller's 16-bit result and a cancel byte);
//   535 changes the working view's zoom step around the screen centre, as
//       often as the user likes; the view it started from goes onto the view
//       history when it changed;
//   536 the stored-views menu: go to a view, store the current view under a
//       name, rename a view, the zoom-step and zoom-window commands, and the
//       switch that makes views carry the layers' on/off state;
//   537 goes to stored view N (1..10), with the layers' on/off state and
//       the current layer of that view when the switch is on.
#include <cstdint>

int16_t CmdPickZoomStep(uint8_t mode, void* state, void* arg);
int16_t CmdSetZoomStep(uint8_t mode, void* state, void* arg);
int16_t CmdStoredViews(uint8_t mode, void* state, void* arg);
int16_t CmdGoToView(uint8_t mode, void* state, void* arg);
void RegisterViewCommands();
