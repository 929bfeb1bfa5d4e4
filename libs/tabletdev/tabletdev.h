#pragma once
// tabletdev: the drawing tablet's library, loaded by name at run time.
//
// It opens two tablet contexts on a window of the caller: the digitizing
// context (absolute x and y in device units, buttons reported relatively)
// and the relative context (buttons, x and y relative to the last packet).
// Every packet of the current context is announced to the caller's window
// through the packet sink (a queued event of the window, the packet
// message); the caller passes the message's two values back to
// QxPD_getEvent, which stores the packet in one of five cursor records
// that the other entries read.
//
// Packets come from a tablet source: the XInput2 tablet device of the X
// display (a pointer device with absolute x and y axes whose name says it
// is a tablet, stylus or pen), or a source the host sets (tests). Without a
// tablet device initPD fails with the text "no tablet device found".
//
// Entries are C functions with 32-bit integers; a window is an opaque
// pointer-sized value; the packet sink may be called from the source's
// reader thread, so it must only queue (the caller's GUI thread reads).

#include <cstdint>

extern "C" {

// ---- The sixteen entries the program binds -----------------------------------
int32_t initPD(uintptr_t window);
void deinitPD();
void switchContextPD(int32_t kind);  // 0 digitizing, 1 relative, 2 neither (system cursor)
void getOutExtPD(int32_t* xExtent, int32_t* yExtent);
void QxStream_print(const char* text);
void QxStream_write(const char* text);
void QxStream_writeInteger4(int32_t value);
void QxStream_writeFloat(float value);
int32_t QxPD_getEvent(int32_t* slot, uint32_t wParam, uintptr_t lParam);
int32_t QxPD_getXPosition(int32_t slot);
int32_t QxPD_getYPosition(int32_t slot);
int32_t QxPD_getZPosition(int32_t slot);
int32_t QxPD_getButtonNumber(int32_t slot);
int32_t QxPD_isButtonPressed(int32_t slot);
int32_t QxPD_isButtonDown(int32_t slot);
int32_t QxPD_isButtonUp(int32_t slot);

// ---- The library's application object (hosts that want one) ------------------
void* openPtDev();
void closePtDev();

// ---- The host's side on this platform ------------------------------------------
// The packet message of the window: wParam the packet's serial number,
// lParam the context's handle.
typedef void (*TabletPacketSink)(uintptr_t window, uint32_t wParam, uintptr_t lParam);
void setPacketSinkPD(TabletPacketSink sink);
// The text of the last failure of initPD ("" after a success), cut to cap - 1.
void lastErrorPD(char* buf, int32_t cap);

// A tablet source: the library opens and enables it; it hands every packet
// (its buttons as a bit mask, absolute x and y in device units) to
// tabletPushPacketPD, from any thread.
struct TabletSource {
  void* user;
  // 1 when a tablet device exists; its axes' extents.
  int32_t (*open)(void* user, int32_t* xExtent, int32_t* yExtent);
  void (*close)(void* user);
};
// The source initPD opens (nullptr: the XInput2 device of the display).
void setTabletSourcePD(const TabletSource* source);
void tabletPushPacketPD(uint32_t buttons, int32_t x, int32_t y);
}
