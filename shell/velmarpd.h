#pragma once
// The drawing program's side of the tablet: the run-time bindings of the
// tablet library (tabletdev) and of the button dialog library (padbtn),
// and TVelmarPD, which opens the tablet on the main window and turns each
// tablet packet into a mouse event or a command text of the input gate,
// mapping tablet points onto the work window directly or through a
// two-point calibration. The buttons' assignment is read from section
// "Digitizer" of the main ini file (keys "T1".."T25").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kernel/base/dllcase.h"

class TEventGate;

// Where the tablet's events go: the input gate (TGatePdInput) or a recorder.
class IPdInput {
 public:
  virtual ~IPdInput() = default;
  // button: kMbLeft, kMbRight, kMbMiddle; shift: kShiftShift, kShiftCtrl; x, y from the top.
  virtual void MouseDown(int button, uint8_t shift, int16_t x, int16_t y) = 0;
  virtual void MouseUp(int button, uint8_t shift, int16_t x, int16_t y) = 0;
  virtual void MouseMove(uint8_t shift, int16_t x, int16_t y) = 0;
  virtual void PostCommandText(const std::string& text) = 0;
};

class TGatePdInput : public IPdInput {
 public:
  explicit TGatePdInput(TEventGate& gate) : gate_(gate) {}
  void MouseDown(int button, uint8_t shift, int16_t x, int16_t y) override;
  void MouseUp(int button, uint8_t shift, int16_t x, int16_t y) override;
  void MouseMove(uint8_t shift, int16_t x, int16_t y) override;
  void PostCommandText(const std::string& text) override;

 private:
  TEventGate& gate_;
};

// ---- Bindings ---------------------------------------------------------------------------
class TQxPD_DLLCase : public TDllCase {
 public:
  TQxPD_DLLCase() : TDllCase("tabletdev.dll") {}
  void BindEntries() override;
  bool Complete() const { return complete_; }

  int32_t (*initPD)(uintptr_t) = nullptr;
  void (*deinitPD)() = nullptr;
  void (*switchContextPD)(int32_t) = nullptr;
  void (*getOutExtPD)(int32_t*, int32_t*) = nullptr;
  void (*QxStream_print)(const char*) = nullptr;
  void (*QxStream_write)(const char*) = nullptr;
  void (*QxStream_writeInteger4)(int32_t) = nullptr;
  void (*QxStream_writeFloat)(float) = nullptr;
  int32_t (*QxPD_getEvent)(int32_t*, uint32_t, uintptr_t) = nullptr;
  int32_t (*QxPD_getXPosition)(int32_t) = nullptr;
  int32_t (*QxPD_getYPosition)(int32_t) = nullptr;
  int32_t (*QxPD_getZPosition)(int32_t) = nullptr;
  int32_t (*QxPD_getButtonNumber)(int32_t) = nullptr;
  int32_t (*QxPD_isButtonPressed)(int32_t) = nullptr;
  int32_t (*QxPD_isButtonDown)(int32_t) = nullptr;
  int32_t (*QxPD_isButtonUp)(int32_t) = nullptr;
  // This platform's own entries (optional): the packet sink and the failure text.
  void (*setPacketSinkPD)(void (*)(uintptr_t, uint32_t, uintptr_t)) = nullptr;
  void (*lastErrorPD)(char*, int32_t) = nullptr;

 private:
  bool complete_ = false;
};

class TQxBtn_DLLCase : public TDllCase {
 public:
  TQxBtn_DLLCase() : TDllCase("padbtn.dll") {}
  void BindEntries() override;
  bool Complete() const { return complete_; }
  int32_t (*buttonDlg)(const char*, const char*) = nullptr;

 private:
  bool complete_ = false;
};

// The button dialog's binding, for the main form's lifetime.
class TBtn_DLL {
 public:
  bool Load(const std::string& libraryName);
  // 1 when the user confirmed; 2 otherwise (also without the library).
  int ButtonDlg(const std::string& iniFile, const std::string& section);

 private:
  TQxBtn_DLLCase dll_;
};

// ---- The tablet object -------------------------------------------------------------------
struct TPdButton {
  int16_t kind = -1;  // -1 not read, 0 no action, 1 mouse button, 2 command text
  uint8_t mouse = 0;  // 0 left, 1 right, 2 middle
  uint8_t shift = 0;  // 0 none, 1 Shift, 4 Ctrl
  std::string text;
};

// The tablet's mapping onto the screen.
struct TPdMapping {
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  float scaleX = 1, scaleY = 1;
  bool active = false;
};

class TVelmarPD {
 public:
  // The input gate the packets go to, the main ini file, and how a drawing
  // point becomes a screen point (for the calibration).
  TVelmarPD(IPdInput& input, std::string iniFile,
            std::function<void(float, float, float&, float&)> toScreen = nullptr);
  ~TVelmarPD();

  void SetWindow(uintptr_t handle) { window_ = handle; }
  void SetHeight(int32_t pixels) { workHeight_ = pixels; }
  void SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
  bool Active() const { return active_; }
  // Opens the tablet; false (with the library's text in Error()) when the
  // library or the tablet is missing.
  bool Enable(const std::string& libraryName = "tabletdev.dll");
  void Disable();
  void LoadButtonMap();
  // One packet message; 0 handled, 1 not active or no packet read.
  int HandlePacket(uint32_t wParam, uintptr_t lParam);
  void ToggleSystemCursor();
  int32_t ContextMode() const { return contextMode_; }
  const TPdButton& Button(int i) const { return buttons_[i]; }
  const TPdMapping& Mapping() const { return map_; }
  const std::string& Error() const { return error_; }
  // Binds the library's packet sink (the main form posts the message).
  void SetPacketSink(void (*sink)(uintptr_t, uint32_t, uintptr_t));

  static constexpr int kButtons = 25;

 private:
  void MapPoint(int32_t tx, int32_t ty, bool leftButtonEvent, int32_t& x, int32_t& y);

  IPdInput& gate_;
  std::string ini_;
  std::function<void(float, float, float&, float&)> toScreen_;
  std::unique_ptr<TQxPD_DLLCase> dll_;
  uintptr_t window_ = 0;
  bool active_ = false;
  int32_t contextMode_ = 0;
  int32_t workHeight_ = 640;
  int32_t area_[4] = {0, 0, 0, 0};
  TPdButton buttons_[kButtons];
  TPdMapping map_;
  std::string error_;
  void (*sink_)(uintptr_t, uint32_t, uintptr_t) = nullptr;
};

// The tablet object of the program while one is on (nullptr: none); key
// code 7000 switches it between digitizing and the system cursor.
TVelmarPD* ProgramTablet();
void SetProgramTablet(TVelmarPD* tablet);

// The message number of a tablet packet (the library's packet message).
constexpr int kTabletPacketMessage = 0x7FF0;
