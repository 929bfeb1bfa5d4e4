#pragma once
// The main window's commands of the outside links (roof timber, 3D object
// import and dropped files, 3D preview and export, the visualisation
// program): the program installs them at start; an item whose command is
// not installed says that its command is missing.

#include <cstdint>
#include <string>

struct TLinkCommands {
  void (*roofTimber)() = nullptr;
  void (*import3d)() = nullptr;
  // The import command as key code 8134 starts it inside the command loop:
  // *result is the command to push (0: none).
  void (*import3dCommand)(int16_t* result) = nullptr;
  void (*preview3d)() = nullptr;
  void (*export3d)() = nullptr;
  void (*visStart)() = nullptr;
  void (*visChooseTextures)() = nullptr;
  void (*visReadTextures)() = nullptr;
  // A file or an address dropped onto the main window; false when it
  // started nothing.
  bool (*dropItem)(const std::string& item) = nullptr;
};
TLinkCommands& LinkCommands();
