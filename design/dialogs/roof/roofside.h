#pragma once
// The working state of the tabbed roof editor without its window: the
// working copy of the roof, the current side's five fields and the other
// pages' values (display unit), the side type, the transfer between them
// and the roof, and the actions that change heights after a check against
// the dormers (raise, knee-wall assistant results, shed side).
#include <cstdint>
#include <functional>

#include "design/dialogs/roof/roofrules.h"

namespace roofdlg {

struct SideFields {
  double ue = 0, h1 = 0, n1 = 0, h2 = 0, n2 = 0;
  // The fields a type offers for change detection, compared with 0.0001.
  bool DiffersFrom(const SideFields& o, int type) const;
};

class RoofSideEditor {
 public:
  // Takes a deep copy of roof (std::runtime_error when that fails).
  RoofSideEditor(DACH_Struktur* roof, float fromCm, float toCm, int32_t precision, RoofUi& ui);
  ~RoofSideEditor();
  RoofSideEditor(const RoofSideEditor&) = delete;
  RoofSideEditor& operator=(const RoofSideEditor&) = delete;

  DACH_Struktur* roof() const { return roof_; }
  // Hands the working copy over (the editor no longer owns it).
  DACH_Struktur* Release();
  void FreeWorkingRoof();

  // Writes (1) or reads (0) side i and the page values; std::out_of_range
  // "Vnitřní chyba: strana mimo rozsah!" for a side that is not there.
  void TransferSide(int i, int direction);
  void ConvertLengths(int direction);  // 1: to the display unit, 0: to cm
  void Round();                        // ü, h1 and h2 to the unit's precision
  // The types' defaults from the roof's general values (display unit).
  void MakeDefaults();
  bool Raise(float d);  // the raise action by d (display unit); true when it stood
  // A knee-wall assistant's result: dimension a (cm), mode 0..4, shift (cm).
  // Returns true when the roof changed and stood (pushed on the history).
  bool ApplyAssistant(double a, int mode, double shift);
  // A click on a side type; false when the roof could not take it.
  // Calls apply() where the roof then has to be handed on.
  bool ChooseType(int clicked, const std::function<bool()>& apply);
  int CurrentSide() const { return roof_ ? roof_->AktiveKonturseite : 0; }
  // A step back or forth through the history (the working roof replaced).
  bool Undo() { return history.Undo(&roof_); }
  bool Redo() { return history.Redo(&roof_); }
  // Brings the roof's faces up to date after the host took it.
  void Settle();

  SideFields side;
  PageValues page;
  SideFields defaults[kSideTypeCount];
  int selectedType = kSimple;
  int segments = 1;
  bool valuesAdjusted = false;
  bool refused = false;  // the last write did not stand (the roof was restored)
  RoofHistory history;
  // The current side's eaves as the roof library last gave them.
  double eavesSlope = 0, eavesHeight = 0;
  bool eavesFound = false;
  // The assistant button is usable (no faces yet, or an eaves edge found).
  bool AssistantUsable();

 private:
  bool CheckedChange(DACH_Struktur* copy);
  DACH_Struktur* roof_ = nullptr;
  float fromCm_, toCm_;
  int32_t precision_;
  RoofUi& ui_;
};

}  // namespace roofdlg
