/* The stair record behind every stair handle: 1152 bytes, stored as they lie
 * (little-endian, packed). Only the fields the openings read are named so
 * far; the stair kinds' slots are read by byte offset (TreppeSlot). */
#ifndef FITOUT_TREPPE_H
#define FITOUT_TREPPE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)
/* A railing block, 280 bytes. */
typedef struct TREPPE_GELAENDER {
  int32_t lArt;             /* 0 railing kind */
  uint8_t bReserve1[20];
  double dSeitenmass1;      /* 24 side dimension */
  uint8_t bReserve2[184];
  double dSeitenmass2;      /* 216 side dimension */
  uint8_t bReserve3[56];
} TREPPE_GELAENDER;

typedef struct TREPPE {
  double dEinpassmasse[2];  /* 0: the first is the run length fitted */
  double dBereich[2];       /* 16 */
  double dLaufbreite;       /* 32 */
  double dGesamtbreite;     /* 40 */
  uint8_t bSlots1[132];     /* 48: the kinds' slots */
  int32_t lTreppenart;      /* 180: kind 1 to 10 */
  int32_t lBauart;          /* 184 */
  uint8_t bSlots2[404];     /* 188 */
  TREPPE_GELAENDER GelaenderLinks;  /* 592 */
  TREPPE_GELAENDER GelaenderRechts; /* 872 */
} TREPPE;
#pragma pack(pop)

/* The double at a byte offset of the record. */
static inline double TreppeSlot(const TREPPE* t, int32_t offset) {
  double v;
  memcpy(&v, (const uint8_t*)t + offset, sizeof v);
  return v;
}
static inline int32_t TreppeSlotInt(const TREPPE* t, int32_t offset) {
  int32_t v;
  memcpy(&v, (const uint8_t*)t + offset, sizeof v);
  return v;
}

#ifdef __cplusplus
static_assert(sizeof(TREPPE_GELAENDER) == 280, "railing block");
static_assert(sizeof(TREPPE) == 1152, "stair record");
static_assert(offsetof(TREPPE, lTreppenart) == 180 && offsetof(TREPPE, GelaenderLinks) == 592 &&
                  offsetof(TREPPE, GelaenderRechts) == 872,
              "stair record offsets");
}
#endif

#endif
