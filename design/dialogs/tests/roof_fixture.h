#pragma once
// Roofs for the roof editors' tests, made and computed by the roof library:
// a free-form rectangle (metres), optionally with a shed dormer on its front.
#include <cstring>
#include <string>
#include <vector>

#include "dach_modell.h"
#include "roofgen.h"

struct TestRoof {
  DACH_Struktur* d = nullptr;
  // A rectangle of w by h metres with the library's default sides.
  explicit TestRoof(float w = 12, float h = 8) {
    const float xy[8] = {0, 0, w, 0, w, h, 0, h};
    Dach32CreateHandle(4, xy, &d);
    if (d) Dach32AusmittlungMansarddachVieleck(1, d);
  }
  ~TestRoof() {
    if (d) Dach32FreeHandle(&d);
  }
  TestRoof(const TestRoof&) = delete;
  TestRoof& operator=(const TestRoof&) = delete;
  Konturseite& side(int i) { return d->Konturseiten[i]; }
  // The covering face over side i.
  int Face(int i) const {
    for (int f = 0; f < d->Eindeckung->AnzahlFlaechen; ++f)
      if (d->Eindeckung->Flaechen[f].Typ == EINDECKUNG && d->Eindeckung->Flaechen[f].Seite == i) return f;
    return -1;
  }
  // A shed dormer x .. x + width metres along the front (side 0).
  bool AddDormer(float x = 4.0f, float width = 2.4f) {
    tGaubenSetup s{};
    s.lTyp = 0;
    s.lFlaeche = Face(0);
    s.lAnzahlPunkte = 2;
    const float p[4] = {x, 0.5f, x + width, 0.5f};
    std::memcpy(s.fPunkte, p, sizeof p);
    s.pDach = d;
    GAUBE* g = nullptr;
    if (s.lFlaeche < 0 || !GaubenCreateHandle(&s, &g)) return false;
    const bool ok = Dach32SetzeGauben(d, 1, &g) && Dach32AusmittlungMansarddachVieleck(1, d);
    GaubenFreeHandle(g);
    return ok;
  }
};

// A roof interface that records what it was asked.
#include "design/dialogs/roof/roofrules.h"
struct RecordingUi : roofdlg::RoofUi {
  std::vector<int> messages;
  bool answer = true;
  void Message(int32_t id) override { messages.push_back(id); }
  bool AskOkCancel(int32_t id) override {
    messages.push_back(id);
    return answer;
  }
};
