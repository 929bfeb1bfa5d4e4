#pragma once
// Entries of the display list libdisplist.so: what the drawing program draws
// is drawn at once through the graphics driver and, while recording, kept per
// layer and pick id for replay, layer hiding and picking. The list loads the
// graphics driver named by SETLEV1 and draws through its LN, POLYGN,
// BEGINDRAW, ENDDRAW, CREATECLIPRECT and SETDRIVERNUM.

#include <cstdint>

extern "C" {

typedef int16_t (*TDplBreakCheck)(void);  // non-zero stops a replay

void OPEN(void);
void SETLEV1(const char* driverName, TDplBreakCheck breakCheck, int32_t driverSlot);
void CREATE_DL(int32_t* n);  // in: layer capacity (<= 0: 100); out: list number or -1
void SELECT(const int32_t* n);
void CREATE_WINVWP(int32_t* out);
void CLOSE(void);
void CLEAR(int32_t);
void SET_WINVWP(int32_t, int32_t worldX1, int32_t worldY1, int32_t worldX2, int32_t worldY2,
                int32_t viewX1, int32_t viewY1, int32_t viewX2, int32_t viewY2, int32_t);
void START(void);
void STOP(void);
void STATUS(int32_t* usedKb, int32_t* freeKb, int32_t, int32_t, int32_t, int32_t, int32_t);
void SET_PICKID(uint32_t id);
int32_t DEL_PICKID(uint32_t id);
void SET_PICKBOX(int32_t, int32_t, int32_t, int32_t);
void PICK(int32_t* id);  // -1: no (further) hit
void WINVWP_REPLAY(void);
int32_t POLYLINE(int32_t count, const int16_t* points);
int32_t POLYGON(int32_t contours, const int32_t* counts, const int32_t* points);
void SET_COLOR(int32_t colour);
void START_LAYER(int32_t key);
void STOP_LAYER(void);
void HIDE_LAYER(int32_t key, int32_t* found);
void SHOW_LAYER(int32_t key, int32_t* found);
void BURST(void);
void DRAW_MARKER(void);
void QDRVCAP(void);
void SET_INTR(void);
void SET_MARKER(void);
void WINVWP_ACTIVE(void);
void WINVWP_CLEAR(void);
void WINVWP_FROZEN(void);
}
