#pragma once
// The drawing kernel inside the editor: its start on the host's widget,
// its command loop, and the kernel services the editor object reaches.
// One kernel per process, driven from the host's thread.
#include <cstdint>
#include <string>

namespace sketch {

class TEdit2DMain;

// Starts the kernel for the editor: the kernel records, the program's
// message file, the path tables (drawing and working folder: the working
// path), the page cache, the drawing settings, the working drawing
// "ZiZode2d" opened (or made) in the working folder with its undo journals,
// the input gate bound to the editor and the host widget, the editor's
// prompt port, dispatcher and command bridge. False, with everything undone,
// when a step fails or there is no widget.
bool EditorKernelStart(TEdit2DMain& editor, void* hostWidget);
void EditorKernelStop();
bool EditorKernelStarted();
// The working drawing's path without extension.
std::string EditorKernelWorkingDrawing();
// The folder beside the library where the program's data files lie.
std::string EditorKernelProgramFolder();

// Runs the command loop with the editor's root until it ends.
void EditorKernelRun();
// The loop unwinds every command at its next step.
void EditorKernelAbort();
void EditorKernelClearSavePending();
// The letter that answers yes to the kernel's questions.
uint8_t EditorKernelYesLetter();
// The file a save under name writes: its extension replaced by ".VX6".
std::string EditorKernelSaveAsTarget(const std::string& name);
// A drawing file's folder (ending in its separator, "" for none) and its
// name without the extension.
void SplitDrawingFile(const std::string& file, std::string& folder, std::string& stem);
// Writes the drawing to that file (through a new file, so a failed write
// keeps what the file held; refused when another station has that drawing
// open); true when written, else the host's command line says why. The
// written drawing replaces the open one when the root starts next
// (EditorKernelReopenSaved).
bool EditorKernelSaveAs(const std::string& name);
bool EditorKernelReopenPending();
// After a save-as: closes the open drawing (CloseDrawing, its undo journals
// with it) and opens the written one. When that cannot be opened the
// command line says so, the editor's drawing name is put back, and the
// drawing left is opened again with the pages just written (what it held;
// its own when they cannot be read; the working drawing when it cannot be
// opened). False when nothing was pending or no drawing could be opened.
bool EditorKernelReopenSaved();

void EditorKernelSetRedraw(bool on);
void EditorKernelPaint();
// The work area, the screen layout and the gate's flip of click rows
// follow the widget's size; false when nothing is bound or redrawing is off,
// and, unless evenUnchanged, when the editor has that size already.
bool EditorKernelResize(bool evenUnchanged);
void EditorKernelRestartUndo();

std::string EditorKernelLineTypeName(int16_t lineType);
int16_t EditorKernelHatchName(int16_t hatchNr, std::string& name);
void EditorKernelSwitchLayer(const std::string& name, bool oldOff);
// Draws the drawing again now, whatever the running command waits for (a
// letter typed for it would go to the command).
void EditorKernelRedraw();
void EditorKernelCreateLayer(const std::string& name, bool readonly, bool display);
// False when no layer has the name.
bool EditorKernelLayerOn(const std::string& name, bool on, bool display);
int16_t EditorKernelCurrentLayerNumber();
void EditorKernelZoomExtents(bool detailWidth);
// The lowest and highest y of the drawing's extents; false without a kernel.
bool EditorKernelExtentsY(float& lowY, float& highY);

}  // namespace sketch
