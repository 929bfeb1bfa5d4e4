// The tablet's bindings and the tablet object.

#include "shell/velmarpd.h"

#include <cmath>

#include "shell/eventgate.h"
#include "kernel/base/globals.h"
#include "platform/text/inifile.h"

// ---- Bindings ---------------------------------------------------------------------------

void TQxPD_DLLCase::BindEntries() {
  Bind(initPD, "initPD");
  Bind(deinitPD, "deinitPD");
  Bind(switchContextPD, "switchContextPD");
  Bind(getOutExtPD, "getOutExtPD");
  Bind(QxStream_print, "QxStream_print");
  Bind(QxStream_write, "QxStream_write");
  Bind(QxStream_writeInteger4, "QxStream_writeInteger4");
  Bind(QxStream_writeFloat, "QxStream_writeFloat");
  Bind(QxPD_getEvent, "QxPD_getEvent");
  Bind(QxPD_getXPosition, "QxPD_getXPosition");
  Bind(QxPD_getYPosition, "QxPD_getYPosition");
  Bind(QxPD_getZPosition, "QxPD_getZPosition");
  Bind(QxPD_getButtonNumber, "QxPD_getButtonNumber");
  Bind(QxPD_isButtonPressed, "QxPD_isButtonPressed");
  Bind(QxPD_isButtonDown, "QxPD_isButtonDown");
  Bind(QxPD_isButtonUp, "QxPD_isButtonUp");
  // Optional entries: they do not count towards complete_, so callers test these pointers before
  // each use.
  Bind(setPacketSinkPD, "setPacketSinkPD", false);
  Bind(lastErrorPD, "lastErrorPD", false);
  // Enable turns away a library that is not complete, which is why the packet code can call the
  // required entries without testing them.
  complete_ = initPD && deinitPD && switchContextPD && getOutExtPD && QxStream_print && QxStream_write &&
              QxStream_writeInteger4 && QxStream_writeFloat && QxPD_getEvent && QxPD_getXPosition &&
              QxPD_getYPosition && QxPD_getZPosition && QxPD_getButtonNumber && QxPD_isButtonPressed &&
              QxPD_isButtonDown && QxPD_isButtonUp;
}

void TQxBtn_DLLCase::BindEntries() {
  Bind(buttonDlg, "buttonDlg");
  complete_ = buttonDlg != nullptr;
}

bool TBtn_DLL::Load(const std::string& libraryName) {
  dll_.SetFileName(libraryName);
  return dll_.LoadDll() && dll_.Complete();
}

int TBtn_DLL::ButtonDlg(const std::string& iniFile, const std::string& section) {
  // Gives the same answer as a dialog that was not confirmed, so callers need no separate case for
  // a missing library.
  if (!dll_.Loaded() || !dll_.Complete()) return 2;
  return dll_.buttonDlg(iniFile.c_str(), section.c_str());
}

void TGatePdInput::MouseDown(int button, uint8_t shift, int16_t x, int16_t y) { gate_.MouseDown(button, shift, x, y); }
void TGatePdInput::MouseUp(int button, uint8_t shift, int16_t x, int16_t y) { gate_.MouseUp(button, shift, x, y); }
void TGatePdInput::MouseMove(uint8_t shift, int16_t x, int16_t y) { gate_.MouseMove(shift, x, y); }
void TGatePdInput::PostCommandText(const std::string& text) { gate_.PostCommandText(text); }

// ---- The tablet object --------------------------------------------------------------------

namespace {
TVelmarPD* gTablet = nullptr;
}  // namespace
TVelmarPD* ProgramTablet() { return gTablet; }
// Holds a plain pointer without ownership; the tablet's destructor clears it if it still points
// there.
void SetProgramTablet(TVelmarPD* tablet) { gTablet = tablet; }

namespace {

// A value of the assignment file.
TPdButton Classify(const std::string& v) {
  // Names match exactly, including case. Anything else that is not empty becomes a command text,
  // so "left" would be posted as a command and not act as a button.
  TPdButton b;
  if (v == "Left") b.kind = 1, b.mouse = 0, b.shift = 0;
  else if (v == "Shift+Left") b.kind = 1, b.mouse = 0, b.shift = 1;
  else if (v == "Strg+Left") b.kind = 1, b.mouse = 0, b.shift = 4;
  else if (v == "Middle") b.kind = 1, b.mouse = 2, b.shift = 0;
  else if (v == "Right") b.kind = 1, b.mouse = 1, b.shift = 0;
  else if (v == "None" || v.empty()) b.kind = 0;
  else b.kind = 2, b.text = v;
  return b;
}

int GateButton(uint8_t mouse) { return mouse == 1 ? kMbRight : mouse == 2 ? kMbMiddle : kMbLeft; }
uint8_t GateShift(uint8_t shift) { return uint8_t((shift & 1 ? kShiftShift : 0) | (shift & 4 ? kShiftCtrl : 0)); }

int32_t Round(float v) { return int32_t(std::lround(v)); }

}  // namespace

TVelmarPD::TVelmarPD(IPdInput& gate, std::string iniFile, std::function<void(float, float, float&, float&)> toScreen)
    : gate_(gate), ini_(std::move(iniFile)), toScreen_(std::move(toScreen)) {}

TVelmarPD::~TVelmarPD() {
  // Closes the tablet while the library binding still exists; the members are destroyed after this
  // body.
  Disable();
  if (gTablet == this) gTablet = nullptr;
}

void TVelmarPD::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  area_[0] = left, area_[1] = top, area_[2] = right, area_[3] = bottom;
}

void TVelmarPD::SetPacketSink(void (*sink)(uintptr_t, uint32_t, uintptr_t)) {
  // Kept as well as passed on, so the sink can be set before Enable, which hands it to the library
  // then.
  sink_ = sink;
  if (dll_ && dll_->setPacketSinkPD) dll_->setPacketSinkPD(sink);
}

bool TVelmarPD::Enable(const std::string& libraryName) {
  // A second call is refused and leaves the running tablet and its mapping as they are.
  if (active_) return false;
  error_.clear();
  dll_ = std::make_unique<TQxPD_DLLCase>();
  dll_->SetFileName(libraryName);
  if (!dll_->LoadDll() || !dll_->Complete()) {
    dll_.reset();
    return false;
  }
  // Set before initPD, so the sink is in place when the tablet opens.
  if (dll_->setPacketSinkPD) dll_->setPacketSinkPD(sink_);
  if (!dll_->initPD(window_)) {
    // The failure text is fetched and copied before the library is closed and released. The zeroed
    // buffer makes the fixed message apply when the library gives no text.
    char text[128] = {0};
    if (dll_->lastErrorPD) dll_->lastErrorPD(text, sizeof text);
    error_ = text[0] ? text : "no tablet device found";
    dll_->deinitPD();
    dll_.reset();
    return false;
  }
  int32_t ex = 0, ey = 0;
  dll_->getOutExtPD(&ex, &ey);
  map_ = TPdMapping{};
  map_.active = true;
  map_.maxX = ex, map_.maxY = ey;
  // An extent of 0 counts as 1000, which also keeps the divisions below from a zero span.
  if (ex == 0) map_.maxX = 1000;
  if (ey == 0) map_.maxY = 1000;
  // A negative extent runs up to 0: -5000 gives the range -5000 to 0, still a span of 5000.
  if (ex < 0) map_.minX = ex, map_.maxX = 0;
  if (ey < 0) map_.minY = ey, map_.maxY = 0;
  const TKernelGlobals* g = KernelGlobals;
  // The kernel's work size is preferred, and the area from SetArea serves when that is not
  // positive. A width of 1000 over a span of 5000 gives a scale of 0.2.
  const float w = g && g->WorkWidth > 0 ? float(g->WorkWidth) : float(area_[2] - area_[0]);
  const float h = g && g->WorkHeight > 0 ? float(g->WorkHeight) : float(area_[3] - area_[1]);
  map_.scaleX = w / float(map_.maxX - map_.minX);
  map_.scaleY = h / float(map_.maxY - map_.minY);
  contextMode_ = 0;
  dll_->switchContextPD(0);
  active_ = true;
  LoadButtonMap();
  return true;
}

void TVelmarPD::Disable() {
  if (!active_) return;
  // Must come before the reset, since the call goes through the binding. The guard above lets the
  // destructor call this again after an explicit Disable.
  dll_->deinitPD();
  map_.active = false;
  dll_.reset();
  active_ = false;
}

void TVelmarPD::LoadButtonMap() {
  plat::IniFile ini(ini_);
  // The first key decides for the whole table whether defaults are used.
  const std::string first = ini.ReadString("Digitizer", "T1", "");
  // Missing, empty or "None": the defaults apply to every key.
  const bool defaults = first.empty() || first == "None";
  for (int i = 0; i < kButtons; ++i) {
    buttons_[i] = TPdButton{};
    std::string def;
    // Without an assignment, T1 is the left, T2 the right and T4 the middle button; the index is
    // one below the key's number.
    if (defaults) def = i == 0 ? "Left" : i == 1 ? "Right" : i == 3 ? "Middle" : "";
    std::string v = ini.ReadString("Digitizer", "T" + std::to_string(i + 1), def);
    // Covers a key that is present but empty. A key that holds text keeps it.
    if (defaults && v.empty()) v = def;
    buttons_[i] = Classify(v);
  }
}

void TVelmarPD::ToggleSystemCursor() {
  if (!active_) return;
  contextMode_ = contextMode_ == 0 ? 2 : 0;
  dll_->switchContextPD(contextMode_);
}

// Maps a tablet point in one of three ways: through the two calibration points, by offset and
// scale, or, while a calibration step is running, by scale alone. In the last case it also records
// the point for that step. Without kernel globals the step counts as 0.
void TVelmarPD::MapPoint(int32_t tx, int32_t ty, bool leftButtonEvent, int32_t& x, int32_t& y) {
  TKernelGlobals* g = KernelGlobals;
  const bool calibrated = g && g->DigCalibrated;
  const float step = g ? g->DigCalibStep : 0;
  if (calibrated) {
    g->DigLastRaw[0] = tx, g->DigLastRaw[1] = ty;
    // The two reference points are in drawing coordinates and are converted anew for each packet,
    // so the result follows a changed view. Without toScreen_ they are used as they stand.
    float s1x = g->DigD1[0], s1y = g->DigD1[1], s2x = g->DigD2[0], s2y = g->DigD2[1];
    if (toScreen_) {
      toScreen_(g->DigD1[0], g->DigD1[1], s1x, s1y);
      toScreen_(g->DigD2[0], g->DigD2[1], s2x, s2y);
    }
    const float txd = float(g->DigT2[0] - g->DigT1[0]), tyd = float(g->DigT2[1] - g->DigT1[1]);
    const float sxd = s2x - s1x, syd = s2y - s1y;
    const float tl = std::hypot(txd, tyd), sl = std::hypot(sxd, syd);
    // If either pair of points coincides, no direction or scale can be derived, and every tablet
    // point lands on the first screen point.
    if (tl > 0 && sl > 0) {
      const float k = sl / tl;
      // Cosine and sine of the turn between the two lines, from their dot and cross products.
      // Tablet (0,0)-(100,0) onto screen (10,10)-(10,210) gives k 2, c 0 and s 1, so tablet point
      // (50,0) lands on (10,110), halfway along.
      const float c = (txd * sxd + tyd * syd) / (tl * sl), s = (txd * syd - tyd * sxd) / (tl * sl);
      const float dx = float(tx - g->DigT1[0]), dy = float(ty - g->DigT1[1]);
      x = int16_t(Round(s1x + k * (c * dx - s * dy)));
      y = int16_t(Round(s1y + k * (s * dx + c * dy)));
    } else {
      x = int16_t(Round(s1x)), y = int16_t(Round(s1y));
    }
  } else if (step == 0) {
    x = Round(float(tx - map_.minX) * map_.scaleX);
    y = Round(float(ty - map_.minY) * map_.scaleY);
  } else {
    // The minimum is not subtracted here: step 3 rewrites it with every packet, which would hold
    // the result near the origin.
    x = Round(float(tx) * map_.scaleX);
    y = Round(float(ty) * map_.scaleY);
  }
  if (!g || calibrated) return;
  // Steps 1 and 2 take a point only from a press of the left button and report it through
  // DigPointTaken, whereas steps 3 and 4 follow every packet.
  if ((step == 1 || step == 2) && leftButtonEvent) {
    int32_t* t = step == 1 ? g->DigT1 : g->DigT2;
    t[0] = tx, t[1] = ty;
    g->DigPointTaken = 1;
  } else if (step == 3) {
    map_.minX = tx, map_.minY = ty;
  } else if (step == 4) {
    map_.maxX = tx, map_.maxY = ty;
  }
}

int TVelmarPD::HandlePacket(uint32_t wParam, uintptr_t lParam) {
  if (!active_) return 1;
  int32_t slot = 0;
  // Fills in the slot under which the calls below read this packet's values.
  if (!dll_->QxPD_getEvent(&slot, wParam, lParam)) return 1;
  const int32_t tx = dll_->QxPD_getXPosition(slot), ty = dll_->QxPD_getYPosition(slot);
  const int32_t number = dll_->QxPD_getButtonNumber(slot);
  // Buttons beyond the table have no action.
  TPdButton none;
  none.kind = 0;
  const TPdButton& b = number >= 0 && number < kButtons ? buttons_[number] : none;
  // A packet counts as a button event only if its button has an action; otherwise it is passed on
  // as a plain move.
  const bool event = dll_->QxPD_isButtonPressed(slot) && (b.kind == 1 || b.kind == 2);
  const bool down = dll_->QxPD_isButtonDown(slot);
  int32_t x = 0, y = 0;
  MapPoint(tx, ty, event && down && b.kind == 1 && b.mouse == 0, x, y);
  // With a height of 640, a mapped y of 100 becomes 540.
  y = workHeight_ - y;  // the tablet counts upwards, the window downwards
  const int16_t sx = int16_t(x), sy = int16_t(y);
  if (event && b.kind == 1) {
    if (down) gate_.MouseDown(GateButton(b.mouse), GateShift(b.shift), sx, sy);
    else gate_.MouseUp(GateButton(b.mouse), GateShift(b.shift), sx, sy);
  } else if (event && b.kind == 2) {
    // The command is posted on release, so a click gives it once. The press sends nothing, not
    // even a move.
    if (!down && !b.text.empty()) gate_.PostCommandText(b.text);
  } else {
    gate_.MouseMove(0, sx, sy);
  }
  return 0;
}
