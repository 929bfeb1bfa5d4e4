#pragma once
// A roof record with its tables, and builders for faces from corner lists.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dach_modell.h"

struct Dach {
  DACH_Struktur* d;
  Dach();
  ~Dach();
  Dach(const Dach&) = delete;
  Dach& operator=(const Dach&) = delete;
  DACH_Struktur* operator->() { return d; }
};

struct P3 {
  double x, y, z;
};

// Appends a face of kind typ whose edges run through the corners in order
// (edge kinds from kinds, TRAUFE when shorter); returns its index.
int32_t FlaecheAnhaengen(DACH_Struktur* d, const std::vector<P3>& ecken, int32_t typ = 1,
                         const std::vector<int32_t>& kinds = {});
// Appends a working-contour side with corner (x, y), eaves corner (x2, y2)
// and one section of the given slope and height.
int32_t HilfskonturAnhaengen(DACH_Struktur* d, double x, double y, double x2, double y2,
                             double neigung = 45, double hoehe = 0);

// The roof's stored form through the handle entries.
std::vector<uint8_t> gespeichert(DACH_Struktur* d);

// Everything a computation writes (faces, edges, points, the working
// contour, the contour, the dormers' state, the out-of-date flag), as
// numbers.
std::vector<double> RechenStand(DACH_Struktur* d);

// Messages the kernel showed since the last call (texts only).
std::vector<std::string> Meldungen();

// The text in the reviewed file, or with AD_UPDATE_REFERENCES set: the file
// written anew and a failure, so that the new text is read before it is
// committed. The first differing line is reported.
void TextfixturVergleichen(const std::string& ist, const std::string& pfad);
