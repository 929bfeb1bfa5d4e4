// The stair maker's catalogue stair: where its model and settings files lie,
// the one model read from them, and the construction of the stair from it.
//
// Model files and settings files are platform texts (CP1250 inside), found
// below the family ini file's folder whatever the case of their names on
// disk. Lengths in centimetres, angles in degrees.
//
// Two loads fill the model: the full load of every build (settings and model
// file), and a cached load for the plan symbol and the start-line helpers,
// repeated only when the stair record has changed. Both loads rewrite the
// record's model class (byte 324) and, for a spiral model, its handrail type
// (byte 872): a caller that compares records before and after a load sees
// these two fields change.
#ifndef FITOUT_STAIRMAKER_KG_MODELL_H
#define FITOUT_STAIRMAKER_KG_MODELL_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "../stairs/kurve.h"
#include "fitout.h"
#include "treppe.h"

namespace fitout {

// Record fields of the catalogue stair (byte offsets).
namespace kg {
constexpr int32_t kHoehe = 192, kLauflaenge = 196, kSteigung = 200, kAuftritt = 204,
                  kStufen = 208, kAustrittPfosten = 216, kModell = 220, kStab = 236,
                  kPfosten = 252, kBolzen = 268, kLaufrichtung = 284, kStartAx = 288,
                  kStartBx = 292, kStartAy = 296, kStartBy = 300, kBezugsEnde = 304,
                  kDrittX = 312, kDrittY = 316, kNull320 = 320, kModellKlasse = 324,
                  kAusgabe = 328, kLinkesGelaender = 592, kHandlauf = 872;
constexpr int32_t kCodeLaenge = 16;
// Lists of a model file longer than this are taken for a damaged file.
constexpr int32_t kMaxAnzahl = 4096;
}  // namespace kg

// A failure of the catalogue model: the code says what stopped it.
//  2 the model file cannot be opened      3 step count below 1
//  4 a tread of fewer than 3 points       5 tread count below 1, or fewer
//                                           than 2 treads for the stair line
//  6 a tread without contour, or the first front line misses the handrail
//  7 the model file ends early, or a list is longer than kMaxAnzahl
//  8 no end line                          9 a front edge misses the stair line
// 10 the stations cannot be set          11 a segment or the profile fails
// 12 a point off the stair line          13 the walking line cannot be built
struct KgFehler {
  int32_t code;
};

struct KgPunkt {
  double x = 0, y = 0, z = 0;
};

// The catalogue file of a name: ini folder, "Standard", "kenngott", the name
// and ".ini", joined with "\"; 0 (empty buffer) when no ini path is set or
// the path would be 256 characters or more.
int32_t KgDateiPfad(const char* name, char* buffer, int32_t size);
int32_t KgEinstellungsDateiPfad(int32_t exklusiv, char* buffer, int32_t size);
// Defaults of a new catalogue stair of type 16 or 17, then the family ini
// file's section when mitIni is set.
int32_t KenngottTreppeVorgaben(TREPPE* t, int32_t typ, int32_t mitIni);

// The object file variants and their names (">kenngott\Folder\Code_N.ovo");
// 1 when the file exists in the catalogue object folder.
enum class KgObjekt { Spindel, Bolzen, Stab, Kugel, Pfosten };
int32_t KgObjektName(KgObjekt art, const char* code, int32_t teil, char* buffer,
                     int32_t size);

class KgModell {
 public:
  KgModell() { Zuruecksetzen(); }
  ~KgModell() { Freigeben(); }
  KgModell(const KgModell&) = delete;
  KgModell& operator=(const KgModell&) = delete;

  void Zuruecksetzen();
  void Freigeben();
  void AusTreppeUebernehmen(const TREPPE* t);
  void SpindelVorgaben(TREPPE* t) const;
  // Throw KgFehler.
  void ModellDateiLesen(const std::string& path);
  void EinstellungenLesen(const std::string& path);

  // Tread queries (model coordinates); error 6 for a missing contour.
  int32_t StufenPunktAnzahl(int32_t b) const;
  KgPunkt StufenPunkt(int32_t b, int32_t k) const;
  int32_t StufenKante(int32_t b, int32_t k, int32_t* mark, KgPunkt* p, KgPunkt* q) const;
  int32_t StufenVorderkante(int32_t b, KgPunkt* p, KgPunkt* q) const;
  int32_t StufenMarkierteKante(int32_t b, KgPunkt* p, KgPunkt* q) const;

  const KgPunkt* HandlaufPunkt(int32_t i) const;
  int32_t HandlaufMarke(int32_t i) const;
  int32_t StabMarke(int32_t i) const;
  bool IstSpindel() const { return spiral != 0; }
  bool HatKnickpunkte() const;

  int32_t TreppenlinieSchneiden(const Strecke2D& s, double* position, double* punkt,
                                double tolerance) const;
  bool LinienParameter(double x, double y, double* position) const;
  bool PunktAufTreppenlinie(double position, double* punkt) const;
  double RichtungsWinkel(double x, double y) const;
  bool HoeheUndRichtung(double x, double y, double* hoehe, double* richtung) const;
  double ProfilHoehe(double position) const;
  int32_t ProfilPunktAnzahl() const { return static_cast<int32_t>(profil.size()); }
  const double* ProfilPunkt(int32_t i) const {
    return i >= 0 && i < ProfilPunktAnzahl() ? profil[i].data() : nullptr;
  }

  void GrundrissKantenBilden();
  bool BezugspunkteBilden();
  bool TreppenlinieBilden();

  // One tread: n corners (top point, bottom point in the contour's frame),
  // a mark per edge and the frame into model coordinates.
  struct Stufe {
    int32_t index = 0;
    StufenKontur kontur;
  };

  int32_t spiral, handlaufArt;
  double hoehe;
  int32_t N;
  double lauflaenge, steigung, auftritt, handlaufHoehe;
  int32_t zeilen;
  double kordelScaleV, kordelScaleU, kordelDurchmesser, handlaufDurchmesser;
  double stufenScaleU, stufenScaleV, kugelDurchmesser;
  double pfostenBreite, pfostenDicke, stgBreite, stgDicke, eckholzDicke;
  int32_t K;
  double T;
  std::vector<Stufe*> stufen;
  std::vector<KgPunkt> staebe;
  std::vector<int32_t> stabMarken;
  double kordelHoehe;
  std::vector<KgPunkt> bolzen;
  std::vector<int32_t> bolzenMarken;
  int32_t austrittPfosten;
  std::vector<KgPunkt> handlauf;
  std::vector<int32_t> handlaufMarken;
  double mozBreite, mozDicke;
  std::vector<KgPunkt> oeffnung;
  std::vector<KgPunkt> lauflinie;  // points of the walking line
  TreppenKurve* lauflinienKurve;
  std::string spindelCode, bolzenCode, stabCode, pfostenCode, kugelCode;
  std::string austrittCodes[4];
  double bezug[3][2];
  int32_t gespiegelt;
  // The stair line: a chain of straight pieces through its points, the
  // position (length along it) of each point, and the handrail profile.
  bool hatLinie;
  std::vector<KgPunkt> linie;
  std::vector<double> liniePos;
  std::vector<std::array<double, 2>> profil;
  std::vector<Strecke2D> kanten;
  std::string pfad;
};

// The one model of the library, and its cached load: the model for the
// record, read again only when the record differs from the one last loaded;
// null for a null record or a failed load.
KgModell& KgDasModell();
KgModell* KenngottModellAktuell(TREPPE* t);
// A fresh load of the record's model (with the settings file when asked);
// throws KgFehler.
void KgModellLaden(TREPPE* t, bool mitEinstellungen);
void KgCacheLeeren();
// How many times a model file has been read (for tests).
int32_t KgModellLesungen();

// Construction: the kind builder, the slab opening and the cursor outline.
void KenngottTreppe3D(TREPPE* t, int32_t* elemCount, tPolyElement** elems, int32_t* koorCount,
                      tPolyKoor** koor, int32_t* status);
// The opening's points (x, y) into the caller's floats (at most 30); the count.
int32_t KgOeffnung(TREPPE* t, float* xy, int32_t maximum);
int32_t KgCursorPolygon(TREPPE* t, int32_t* pointCount, int32_t* lineCount,
                        int32_t** pointsPerLine, float** points);
// The cursor sketch of the stair's plan lines: without points the counts,
// else the points (at most *pointCount) and 2 per line, then 0.
int32_t KenngottCursorFuellen(TREPPE* t, int32_t* pointCount, int32_t* polylineCount,
                              int32_t* polylineSizes, float* points);
void KgStartpunktUndWinkel(const TREPPE* t, double* x, double* y, double* angle);
void KgModellUrsprung(TREPPE* t, double* x, double* y);
// The plan lines of the catalogue stair in world coordinates (x1, y1, x2, y2
// per line); false when the model cannot be loaded.
bool KgGrundrissLinien(TREPPE* t, std::vector<double>* lines);

}  // namespace fitout

#endif
