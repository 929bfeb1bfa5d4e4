#pragma once
// The knee-wall assistant's five linked heights without its window: eaves
// height ht, roof surface ha above the knee wall's outer face, rafter
// underside hs there, knee-wall height hk and knee-wall dimension a, with
// the slope and build-up of the current side; and the list of the roof's
// eaves, kink and ridge heights to take the eaves height from.
#include <cstdint>
#include <string>
#include <vector>

#include "dach_modell.h"

namespace roofdlg {

class KneeWallAssistant {
 public:
  enum Field { kHa, kHs, kHk, kHt, kA };
  struct Candidate {
    double height;  // cm, without the covering
    int32_t labelId;  // 62136 eaves, 62137 kink, 62138 ridge
  };

  // The start-up values of the roof's current side, in the display unit
  // (fromCm: the factor from centimetres).
  void Start(DACH_Struktur* roof, float fromCm);
  // Roof height at distance s inward from the eaves line (0 for a vertical side).
  double P(double s) const;
  void Derive();  // ha, hk and hs from ht, ü, a, T and E
  void Scale(float f);  // the ten lengths times f
  // The value the edit of field showed before it was changed.
  double OldValue(Field f) const;
  // After field changed from old (both in the same unit): the rule of the
  // field moves the others; the shift follows.
  void Edited(Field f, double old);
  // Takes list entry i as the eaves height (fields in cm).
  void Choose(int i);
  void UpdateShift() { shift = ht - initial; }
  // The list entry's text: label, the height with covering in the unit,
  // its decimal separator `point` (the dialog's, whatever the C library's).
  std::string EntryText(int i, const std::string& label, const std::string& unit, float fromCm,
                        int32_t precision, char point = '.') const;

  // The fields (display unit between computations, cm on the rule's way).
  double alpha = 0;  // degrees, never converted
  double ue = 0, T = 0, initial = 0, ha = 0, hk = 0, ht = 0, a = 0, shift = 0, hs = 0, E = 0;
  double covering = 0;  // cm
  int mode = 0;
  std::vector<Candidate> candidates;
};

// How the other eaves follow an eaves height moved by the assistant, after
// its OK: 1 only this eaves, 4 those of this face, 2 those of the same
// height, 3 the whole roof; 0 none. The choice dialog (chooser) gets the four
// enable flags in that order and gives the choice or 0.
int KneeWallMode(DACH_Struktur* roof, bool applyFlag, bool cancelled, double shift, double initialHeight,
                 int (*chooser)(const bool enable[4]));

}  // namespace roofdlg
