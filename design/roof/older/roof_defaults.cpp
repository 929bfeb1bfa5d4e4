// The roof settings defaults read from the family ini file.
#include "roof_defaults.h"

#include "dach_modell.h"
#include "familien_ini.h"
#include "string_ids.h"

namespace {

using older::FamilienIni;
using older::LiesDouble;
using older::LiesLong;

// Fills the settings of a new roof in layers: built-in values first, then what the family ini file
// gives. Each reader opens the file itself, so the general and the detail part can also be called
// alone, and a file that cannot be opened leaves the built-in values with *err at 0.
// DachLiesStandard runs both parts and then adds the eaves box and rafter heads. The order
// matters, because the general and the detail part both set the ridge fields through this helper,
// and the later key wins: a beam switch of 1 gives 4, and a following ridge tile switch of 0 turns
// that into 0.
void FirstAusSchalter(DachGenerelles* g, int32_t wert, int32_t an, int32_t aus) {
  g->FirstDetail = g->Modus628 = wert != 0 ? an : aus;
}

}  // namespace

void DachLiesStandardAllgemein(DachGenerelles* g, int32_t* err) {
  // Has to come before the file is read, or it would overwrite the user's values.
  DachSetzeGrundwerteAllgemein(*g);
  *err = 0;
  FamilienIni ini(DC_INI_READ);
  if (!ini.ok()) return;
  DcIni* h = ini.handle();
  const std::string s = older::Text(ids::kSektionDach);
  LiesDouble(h, s, ids::kNeigung, &g->Neigung);
  LiesDouble(h, s, ids::kUeberstand, &g->Ueberstand);
  LiesDouble(h, s, ids::kDrempelhoehe, &g->Drempelhoehe);
  LiesDouble(h, s, ids::kKonstruktionsdicke, &g->DickeKonstruktion);
  LiesDouble(h, s, ids::kEindeckungsdicke, &g->DickeEindeckung);
  int32_t v = 0;
  // v is used only after a read that returned 0, so a value left from an earlier key is never
  // taken for this one.
  if (LiesLong(h, s, ids::kMitDachrinnen, &v) == 0) g->MitDachrinne = v != 0 ? 1 : 0;
  // On is stored as 2, not 1; DatenAusGenerelles tests for exactly that number.
  if (LiesLong(h, s, ids::kMitGesimskasten, &v) == 0) g->TraufdetailSchalter = v != 0 ? 2 : 0;
  if (LiesLong(h, s, ids::kMitRechteckbalken, &v) == 0) FirstAusSchalter(g, v, 4, 3);
  LiesDouble(h, s, ids::kRechteckbalkenBreite, &g->OrtbrettBreite);
  LiesDouble(h, s, ids::kRechteckbalkenHoehe, &g->OrtbrettHoehe);
}

void DachLiesStandardDetails(DachGenerelles* g, int32_t* err) {
  DachSetzeGrundwerteDetails(*g);
  *err = 0;
  FamilienIni ini(DC_INI_READ);
  if (!ini.ok()) return;
  DcIni* h = ini.handle();
  const std::string s = older::Text(ids::kSektionDach);
  LiesDouble(h, s, ids::kDachrinneDurchmesser, &g->DachrinnenDurchmesser);
  LiesDouble(h, s, ids::kSchnitthoehe, &g->SchnittHoehe);
  // Stored as read, not reduced to 0 or 1; the purlin head step acts on exactly 1, so a 2 counts
  // as off.
  LiesLong(h, s, ids::kPfettenkoepfeSichtbar, &g->PfettenKoepfeSichtbar);
  LiesLong(h, s, ids::kPfettenkopftyp, &g->Pfettenkopftyp);
  int32_t v = 0;
  if (LiesLong(h, s, ids::kMitFirststeinen, &v) == 0) FirstAusSchalter(g, v, 3, 0);
  LiesLong(h, s, ids::kTransparenteEindeckung, &g->EindeckungTransparent);
  LiesLong(h, s, ids::kHorizontalBegrenzen, &g->DachHorizontalBegrenzen);

  const std::string k = older::Text(ids::kSektionKonstruktion);
  // Pairs a key number with the field it fills, so a further switch needs just one more row.
  struct Schalter {
    int32_t id;
    int32_t DachGenerelles::*feld;
  };
  static const Schalter kSchalter[] = {
      {61824, &DachGenerelles::MitSparren},       {61825, &DachGenerelles::MitGratsparren},
      {61826, &DachGenerelles::MitFusspfetten},   {61827, &DachGenerelles::MitMittelpfetten},
      {61828, &DachGenerelles::MitFirstpfetten},  {61829, &DachGenerelles::MitKehlbalken},
  };
  for (const Schalter& e : kSchalter) LiesLong(h, k, e.id, &(g->*e.feld));
  struct Mass {
    int32_t id;
    double DachGenerelles::*feld;
  };
  // The key numbers are part of the file format and do not run in sequence (61801 is followed by
  // 61899), so they are listed and not counted up.
  static const Mass kMasse[] = {
      {61800, &DachGenerelles::SparrenBreite},
      {61801, &DachGenerelles::SparrenDicke},
      {61899, &DachGenerelles::FusspfettenBreite},
      {61900, &DachGenerelles::FusspfettenDicke},
      {61802, &DachGenerelles::MittelpfettenBreite},
      {61803, &DachGenerelles::MittelpfettenDicke},
      {61804, &DachGenerelles::FirstpfettenBreite},
      {61805, &DachGenerelles::FirstpfettenDicke},
      {61806, &DachGenerelles::GratsparrenBreite},
      {61807, &DachGenerelles::GratsparrenDicke},
      {61808, &DachGenerelles::KehlbalkenBreite},
      {61809, &DachGenerelles::KehlbalkenDicke},
      {61901, &DachGenerelles::KehlbohlenBreite},
      {61902, &DachGenerelles::KehlbohlenDicke},
      {61810, &DachGenerelles::MaxSparrenAbstand},
      {61811, &DachGenerelles::AbstandOrtgangSparren},
      {61898, &DachGenerelles::MaxUeberstandEindeckung},
      {61830, &DachGenerelles::HoeheUKMittelpfetten},
      {61831, &DachGenerelles::Laenge328},  // middle purlins, second layer
      {62069, &DachGenerelles::HoeheOKKehlbalken},
  };
  for (const Mass& e : kMasse) LiesDouble(h, k, e.id, &(g->*e.feld));
}

void DachLiesStandard(DachGenerelles* g, int32_t* err) {
  DachLiesStandardAllgemein(g, err);
  if (*err) return;
  DachLiesStandardDetails(g, err);
  if (*err) return;
  // Must follow the detail part, which reads this field from the file; here the square head
  // replaces that value. Callers of DachLiesStandardDetails alone keep the file's type.
  g->Pfettenkopftyp = 0;
  *err = 0;
  FamilienIni ini(DC_INI_READ);
  if (!ini.ok()) return;
  DcIni* h = ini.handle();
  const std::string kasten = older::Text(ids::kSektionGesimskasten);
  int32_t v = 0;
  // File types count from 1 and stored ones from 201: 2 becomes 202, while 0 or less switches the
  // type off.
  if (LiesLong(h, kasten, ids::kGesimskastentyp, &v) == 0) g->TraufdetailArt = v > 0 ? 200 + v : 0;
  LiesDouble(h, kasten, ids::kStirnHoehe, &g->GesimsHoeheStirn);
  LiesDouble(h, kasten, ids::kStirnNeigung, &g->GesimsNeigungStirn);
  const std::string kopf = older::Text(ids::kSektionSparrenkoepfe);
  // Unlike the eaves box type above, a value of 0 or less is skipped and TraufdetailArt1 keeps
  // what it had; 1 becomes 201.
  if (LiesLong(h, kopf, ids::kSparrenkopftyp, &v) == 0 && v > 0) g->TraufdetailArt1 = 200 + v;
  LiesDouble(h, kopf, ids::kVerjuengungLaenge, &g->SparrenKopfLaenge);
  LiesDouble(h, kopf, ids::kVerjuengungTiefe, &g->SparrenKopfTiefe);
}
