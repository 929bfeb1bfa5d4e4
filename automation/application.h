#pragma once
// What the application object needs of the main window; the main window
// implements it, tests use a double. Without a window the window members
// fail with E_FAIL.

#include <cstdint>
#include <string>

namespace qx {

class IAppWindow {
 public:
  virtual ~IAppWindow() = default;
  virtual void Activate() = 0;
  virtual void Minimize() = 0;
  virtual void BringToFront() = 0;
  // 1 normal, 2 minimized, 3 maximized.
  virtual int State() = 0;
  virtual void SetState(int state) = 0;
  virtual void Geometry(int& top, int& left, int& height, int& width) = 0;
  virtual void SetGeometry(int top, int left, int height, int width) = 0;
  // Bars 1..7 (tool, navigation, coordinate, state, switches, context icons,
  // undo/redo), with the check marks of their view-menu items.
  virtual bool BarVisible(int which) = 0;
  virtual void SetBarVisible(int which, bool on) = 0;
  // Icon bars by the caption of their menu entry (without case): the
  // number of bars of that caption; visible is the first one's state.
  virtual int IconBars(const std::string& caption, bool& visible) = 0;
  virtual void SetIconBars(const std::string& caption, bool on) = 0;
  virtual void ToggleIconBars(const std::string& caption) = 0;
  virtual void Close() = 0;
  virtual int32_t Handle() = 0;
  virtual void SetEnabled(bool on) = 0;
  // Leaves the open drawing (saved first when asked) for the drawing file
  // and opens it; the result codes of IQxApplication.OpenDrawing from the
  // rename on (0 opened, 1, 3, 6, 7, and 8 opened but damaged).
  virtual int16_t OpenDrawing(const std::string& file, bool save) = 0;
};

void SetAppWindow(IAppWindow* w);
IAppWindow* AppWindow();
// The last client object is gone: a window the client disabled takes input
// again.
void EndClientState();

// Key codes of the automation menus.
constexpr int16_t kKeyIdentMenu = 579;
constexpr int16_t kKeySelectMenu = 8132;
constexpr int16_t kKeyViewDirMenu = 8135;

}  // namespace qx
