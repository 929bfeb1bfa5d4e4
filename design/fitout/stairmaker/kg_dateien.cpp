// The catalogue stair's files: the folder of its model and settings files
// below the family ini file, the defaults of a new catalogue stair, the
// object file names, and the readers of the settings file and the model
// file.
#include <cmath>
#include <cstring>
#include <string>

#include "kg_modell.h"
#include "libs/designcore/include/designcore.h"
#include "platform/sys/paths.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"
#include "../stairs/stairs_intern.h"

namespace fitout {
namespace {

constexpr int32_t kPfad = 256;

// A string-table text, copied out of the table's one buffer.
std::string Text(int32_t id) { return LoadStringID(id); }

std::string Getrimmt(const std::string& s) { return std::string(plat::TrimTextOf(s, " \t\r\n")); }

// Copies a code of at most 15 bytes and a zero into a 16-byte field.
void CodeSetzen(TREPPE* t, int32_t offset, const char* code) {
  char* f = reinterpret_cast<char*>(t) + offset;
  std::memset(f, 0, kg::kCodeLaenge);
  std::memcpy(f, code, strnlen(code, kg::kCodeLaenge - 1));
}

void PfadKopieren(const std::string& p, char* buffer, int32_t size) {
  if (!buffer || size < 1) return;
  buffer[0] = 0;
  if (static_cast<int32_t>(p.size()) >= size) return;
  std::memcpy(buffer, p.c_str(), p.size() + 1);
}

// The ini file's folder and file name at its last separator.
void Teilen(const std::string& path, std::string* folder, std::string* file) {
  const size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) {
    folder->clear();
    *file = path;
    return;
  }
  *folder = path.substr(0, cut);
  *file = path.substr(cut + 1);
}

// Keys of one section of an open ini file, by string-table id; a key that
// cannot be read leaves the value as it is.
struct IniAbschnitt {
  DcIni* ini;
  std::string section;
  // A code of at most 15 bytes.
  bool Code(int32_t key, std::string* v) const {
    char w[kg::kCodeLaenge] = {};
    int32_t size = sizeof w;
    if (mini_read_string(ini, section.c_str(), Text(key).c_str(), w, &size) != 0) return false;
    *v = w;
    return true;
  }
  void Zahl(int32_t key, double* v) const {
    double w = 0;
    if (mini_read_double(ini, section.c_str(), Text(key).c_str(), &w) == 0) *v = w;
  }
  bool Ganz(int32_t key, int32_t* v) const {
    return mini_read_long(ini, section.c_str(), Text(key).c_str(), v) == 0;
  }
};

}  // namespace

int32_t KgDateiPfad(const char* name, char* buffer, int32_t size) {
  PfadKopieren("", buffer, size);
  const char* ini = GetIniPath();
  // No name, no file: an empty name would make "…/kenngott/.ini".
  if (!ini || !*ini || !name || !*name) return 0;
  // Joined as this system's paths are: "/" throughout (the ini path may come
  // with "\\" from a setting), so the file functions find the model as named.
  std::string p = plat::SlashPath(ini);
  const size_t cut = p.rfind('/');
  p = cut == std::string::npos ? std::string() : p.substr(0, cut);
  p += "/" + Text(61756) + "/" + Text(62086) + "/" + name + ".ini";
  if (p.size() >= static_cast<size_t>(kPfad)) return 0;
  PfadKopieren(p, buffer, size);
  return buffer && buffer[0] ? 1 : 0;
}

int32_t KgEinstellungsDateiPfad(int32_t exklusiv, char* buffer, int32_t size) {
  const std::string name = Text(exklusiv == 1 ? 62161 : 62160);
  return KgDateiPfad(name.c_str(), buffer, size);
}

int32_t KenngottTreppeVorgaben(TREPPE* t, int32_t typ, int32_t mitIni) {
  if (!t) return 0;
  TreppeSlotIntSetzen(t, kg::kAusgabe, typ == 16 ? 0 : 1);
  CodeSetzen(t, kg::kModell, "z2v251r6");
  CodeSetzen(t, kg::kBolzen, "tra_m5");
  CodeSetzen(t, kg::kStab, "sta_m18-ku");
  CodeSetzen(t, kg::kPfosten, "pfo_9");
  TreppeSlotFloatSetzen(t, kg::kHoehe, 280.0f);
  TreppeSlotFloatSetzen(t, kg::kAuftritt, 29.0f);
  TreppeSlotFloatSetzen(t, kg::kSteigung, 17.5f);
  TreppeSlotFloatSetzen(t, kg::kLauflaenge, 400.0f);
  TreppeSlotIntSetzen(t, kg::kLaufrichtung, 0);
  TreppeSlotIntSetzen(t, kg::kAustrittPfosten, 0);
  for (int32_t o : {kg::kStartAx, kg::kStartAy, kg::kStartBx, kg::kDrittX, kg::kDrittY})
    TreppeSlotFloatSetzen(t, o, 0.0f);
  TreppeSlotFloatSetzen(t, kg::kStartBy, 1.0f);
  TreppeSlotIntSetzen(t, kg::kBezugsEnde, 1);
  TreppeSlotIntSetzen(t, kg::kNull320, 0);
  TreppeSlotIntSetzen(t, kg::kLinkesGelaender, 0);
  TreppeSlotIntSetzen(t, kg::kHandlauf, 4);
  if (!mitIni) return 1;
  const char* path = GetIniPath();
  if (!path || !*path) return 0;
  std::string folder, file;
  Teilen(path, &folder, &file);
  // Opened for reading only: a missing file is not made.
  DcIni* ini = mini_open(folder.c_str(), file.c_str(), DC_INI_READ);
  if (!ini) return 0;
  const IniAbschnitt a{ini, Text(62087)};
  auto code = [&](int32_t key, int32_t offset) {
    std::string v;
    if (a.Code(key, &v)) CodeSetzen(t, offset, v.c_str());
  };
  auto zahl = [&](int32_t key, int32_t offset) {
    int32_t v = 0;
    if (a.Ganz(key, &v)) TreppeSlotIntSetzen(t, offset, v);
  };
  code(62078, kg::kModell);
  zahl(62107, kg::kLaufrichtung);
  zahl(62108, kg::kAustrittPfosten);
  zahl(62089, kg::kHandlauf);
  code(62090, kg::kStab);
  code(62091, kg::kPfosten);
  code(62092, kg::kBolzen);
  mini_close(&ini);
  return 1;
}

int32_t KgObjektName(KgObjekt art, const char* code, int32_t teil, char* buffer,
                     int32_t size) {
  int32_t ordner = 62092;
  bool nummeriert = true;
  switch (art) {
    case KgObjekt::Spindel:
    case KgObjekt::Bolzen: ordner = 62092; break;
    case KgObjekt::Stab: ordner = 62090; break;
    case KgObjekt::Kugel: ordner = 62089; nummeriert = false; break;
    case KgObjekt::Pfosten: ordner = 62091; break;
  }
  std::string name = ">" + Getrimmt(Text(62086)) + "\\" + Getrimmt(Text(ordner)) + "\\" +
                     (code ? code : "");
  if (nummeriert) {
    char zahl[16];
    name += "_" + Getrimmt(convert_ltos(teil, 3, zahl));
  }
  name += ".ovo";
  PfadKopieren(name, buffer, size);
  if (!code || !*code) return 0;
  // A code from a record names one file: no separators, no way up.
  if (std::strpbrk(code, "/\\") || std::strstr(code, "..")) return 0;
  const char* objekte = Treppen32GetKenngottObjektPath();
  if (!objekte || !*objekte) return 0;
  const std::string voll = std::string(objekte) + "\\" + name.substr(1);
  std::string folder, file;
  Teilen(voll, &folder, &file);
  return fio_exist(folder.c_str(), file.c_str()) ? 1 : 0;
}

void KgModell::EinstellungenLesen(const std::string& path) {
  if (path.empty()) return;
  std::string folder, file;
  Teilen(path, &folder, &file);
  DcIni* ini = mini_open(folder.c_str(), file.c_str(), DC_INI_READ);
  if (!ini) return;
  IniAbschnitt a{ini, {}};
  auto zahl = [&](int32_t key, double* v) { a.Zahl(key, v); };
  auto code = [&](int32_t key, std::string* v) { a.Code(key, v); };
  a.section = Text(62095);
  zahl(62094, &kordelDurchmesser);
  zahl(62096, &kordelScaleU);
  zahl(62097, &kordelScaleV);
  zahl(62098, &mozBreite);
  zahl(62099, &mozDicke);
  zahl(62100, &handlaufDurchmesser);
  zahl(62101, &stufenScaleU);
  zahl(62102, &stufenScaleV);
  zahl(62110, &kugelDurchmesser);
  a.section = Text(62113);
  code(62111, &kugelCode);
  a.section = Text(62121);
  code(62112, &austrittCodes[0]);
  code(62113, &austrittCodes[1]);
  code(62114, &austrittCodes[2]);
  code(62122, &austrittCodes[3]);
  a.section = Text(62122);
  zahl(62124, &pfostenDicke);
  zahl(62125, &pfostenBreite);
  zahl(62099, &stgDicke);
  zahl(62098, &stgBreite);
  zahl(62126, &eckholzDicke);
  mini_close(&ini);
}

namespace {

// The value lines of a model file, one after the other. Blank lines and
// lines starting with "#" are passed over; a file that ends before an item
// is read stops with error 7.
class ModellLeser {
 public:
  ModellLeser(const plat::StringList& l, int32_t* zaehler) : zaehler_(zaehler) {
    // Lines come in pieces of at most 255 characters.
    for (const std::string& s : l.Lines()) {
      if (s.empty()) {
        zeilen_.push_back(s);
        continue;
      }
      for (size_t i = 0; i < s.size(); i += 255) zeilen_.push_back(s.substr(i, 255));
    }
  }
  bool Titel(std::string* t) {
    if (naechste_ >= zeilen_.size()) return false;
    *t = zeilen_[naechste_++];
    ++*zaehler_;
    return true;
  }
  double Zahl() {
    for (;;) {
      if (naechste_ >= zeilen_.size()) throw KgFehler{7};
      std::string s = Getrimmt(zeilen_[naechste_++]);
      ++*zaehler_;
      if (s.empty() || s[0] == '#') continue;
      const size_t blank = s.find_last_of(' ');
      if (blank != std::string::npos) s = s.substr(0, blank);
      return convert_stod(s.c_str());
    }
  }
  int32_t Ganz() {
    const double v = Zahl();
    if (!(std::fabs(v) < 2e9)) return 0;
    return static_cast<int32_t>(v);
  }
  // A count of a list: 0 or less is an empty list; too many a damaged file.
  int32_t Anzahl() {
    const int32_t n = Ganz();
    if (n > kg::kMaxAnzahl) throw KgFehler{7};
    return n;
  }

 private:
  std::vector<std::string> zeilen_;
  size_t naechste_ = 0;
  int32_t* zaehler_;
};

bool HatAlleBuchstaben(const std::string& title) {
  for (char c : std::string("Spindel"))
    if (title.find(c) == std::string::npos) return false;
  return true;
}

}  // namespace

void KgModell::ModellDateiLesen(const std::string& path) {
  plat::StringList datei;
  if (path.empty() || !datei.LoadFromFile(path)) {
    // Never a modal box during a load: the host's warning sink takes it.
    WarnungZeigen(Text(62104).c_str(), path.c_str(), 0x30);
    throw KgFehler{2};
  }
  pfad = path;
  zeilen = 0;
  ModellLeser r(datei, &zeilen);
  std::string title;
  if (!r.Titel(&title)) throw KgFehler{7};
  spiral = HatAlleBuchstaben(title) ? 1 : 0;
  const double sx = gespiegelt ? -1.0 : 1.0;
  N = r.Ganz();
  if (N < 1) throw KgFehler{3};
  steigung = hoehe / N;
  auftritt = r.Zahl();
  r.Zahl();
  r.Zahl();
  handlaufHoehe = r.Zahl();
  kordelHoehe = r.Zahl();
  r.Zahl();
  K = r.Ganz();
  if (K < 1) throw KgFehler{5};
  if (K > kg::kMaxAnzahl) throw KgFehler{7};
  T = r.Zahl();
  for (int32_t b = 0; b < K; ++b) {
    const int32_t k = r.Ganz();
    const int32_t n = r.Ganz();
    if (n < 3) {
      char text[400];
      std::snprintf(text, sizeof text, "P\xF8\xEDli\x9A m\xE1lo bod\xF9 polygonu, chyba p\xF8i \xE8ten\xED (%s) na \xF8\xE1" "dku: %d",
                    path.c_str(), zeilen);
      kq_message(text, 0, 0, "TrKennGott", 273);
      throw KgFehler{4};
    }
    if (n > kg::kMaxAnzahl) throw KgFehler{7};
    std::vector<double> x(n), y(n);
    std::vector<int32_t> m(n);
    for (int32_t j = 0; j < n; ++j) {
      x[j] = sx * r.Zahl();
      y[j] = r.Zahl();
      m[j] = r.Ganz();
    }
    double flaeche = 0;
    for (int32_t j = 0; j < n; ++j) {
      const int32_t i = (j + 1) % n;
      flaeche += x[j] * y[i] - x[i] * y[j];
    }
    const bool umgekehrt = flaeche < 0;
    auto* s = new Stufe;
    stufen.push_back(s);
    s->index = k;
    if (!s->kontur.EckenAnlegen(n)) throw KgFehler{13};
    const double z = k * steigung;
    for (int32_t j = 0; j < n; ++j) {
      // Reversed: the outline keeps its first point, the rest runs back.
      const int32_t f = umgekehrt ? (n - j) % n : j;
      double* o = s->kontur.oben + 3 * j;
      double* u = s->kontur.unten + 3 * j;
      o[0] = u[0] = x[f];
      o[1] = u[1] = y[f];
      o[2] = z;
      u[2] = z - T;
      s->kontur.marks[umgekehrt ? n - 1 - j : j] = m[j];
    }
    // Its own frame: origin at the first file point, x along the first edge.
    const int32_t eins = umgekehrt ? n - 1 : 1;
    const double* pa = s->kontur.oben;
    const double* pb = s->kontur.oben + 3 * eins;
    const double dx = pb[0] - pa[0], dy = pb[1] - pa[1], L = std::hypot(dx, dy);
    if (L > 1e-6) {
      tGeoTrans v, d, mm;
      GeoMatVerschiebung(-pa[0], -pa[1], -z, &v);
      GeoMatDrehungZ(dx / L, dy / L, &d);
      GeoMatMultiplizieren(&v, &d, &mm);
      if (bGeoMatInvertieren(&mm, &s->kontur.frame)) {
        for (int32_t j = 0; j < n; ++j) {
          GeoPunktTransformieren(s->kontur.oben + 3 * j, &mm, s->kontur.oben + 3 * j);
          GeoPunktTransformieren(s->kontur.unten + 3 * j, &mm, s->kontur.unten + 3 * j);
        }
      }
    }
  }
  const int32_t Q = r.Anzahl();
  for (int32_t i = 0; i < Q; ++i) {
    const double k = r.Ganz();
    KgPunkt p{sx * r.Zahl(), 0, 0};
    p.y = r.Zahl();
    p.z = (k - 1) * steigung;
    bolzen.push_back(p);
    bolzenMarken.push_back(r.Ganz());
  }
  const int32_t P = r.Anzahl();
  for (int32_t i = 0; i < P; ++i) {
    const double k = r.Ganz();
    KgPunkt p{sx * r.Zahl(), 0, 0};
    p.y = r.Zahl();
    p.z = k * steigung;
    staebe.push_back(p);
    stabMarken.push_back(r.Ganz());
  }
  r.Ganz();
  const int32_t R = r.Anzahl();
  for (int32_t i = 0; i < R; ++i) {
    KgPunkt p{sx * r.Zahl(), 0, 0};
    p.y = r.Zahl();
    handlauf.push_back(p);
    handlaufMarken.push_back(r.Ganz());
  }
  const int32_t S = r.Anzahl();
  if (S > 3) {
    for (int32_t i = 0; i < S; ++i) {
      KgPunkt p{sx * r.Zahl(), 0, 0};
      p.y = r.Zahl();
      r.Zahl();
      oeffnung.push_back(p);
    }
    for (int32_t i = 0; i < 3; ++i) {
      bezug[i][0] = oeffnung[i + 1].x;
      bezug[i][1] = oeffnung[i + 1].y;
    }
  }
  const int32_t C = r.Anzahl();
  if (C >= 2) {
    KgPunkt p{sx * r.Zahl(), 0, 0};
    p.y = r.Zahl();
    lauflinie.push_back(p);
    std::vector<int32_t> arten(1, 0);
    for (int32_t i = 1; i < C; ++i) {
      arten.push_back(r.Ganz());
      KgPunkt q{sx * r.Zahl(), 0, 0};
      q.y = r.Zahl();
      lauflinie.push_back(q);
    }
    // The walking line between its points: a segment whose end point is of
    // kind 1 (points 2 to C - 2) is an arc tangent to its two neighbours
    // when they allow one, else straight; when the arcs cannot be added the
    // line is built of straight segments alone.
    auto strecke = [&](int32_t j) {
      return Strecke2D(lauflinie[j].x, lauflinie[j].y, lauflinie[j + 1].x, lauflinie[j + 1].y);
    };
    auto bauen = [&](bool boegen) {
      delete lauflinienKurve;
      lauflinienKurve = new TreppenKurve;
      if (lauflinienKurve->SegmenteAnlegen(C - 1) != 1) return false;
      for (int32_t j = 0; j + 1 < C; ++j) {
        const int32_t k = j + 1;
        if (boegen && k >= 2 && k <= C - 2 && arten[k] == 1) {
          const double r = TreppenKurve::dTangentenRadius(strecke(j - 1), strecke(j + 1));
          if (std::fabs(r) > 1e-6) {
            if (!lauflinienKurve->bEckBogenSetzenFest(j, r, strecke(j - 1), strecke(j + 1)))
              return false;
            continue;
          }
        }
        if (lauflinienKurve->GeradeSetzen(j, strecke(j)) != 1) return false;
      }
      return true;
    };
    if (!bauen(true) && !bauen(false)) throw KgFehler{13};
  }
}

}  // namespace fitout
