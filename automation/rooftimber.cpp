// The roof timber command: bindings of the roof library and the rafter plan
// dialog, the settings file, the face collection and the drawing of the
// computed members.
#include "automation/rooftimber.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "shell/eventgate.h"
#include "shell/icrlink.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/globals.h"
#include "automation/extlinks.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/measures.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entities.h"
#include "kernel/database/layers.h"
#include "kernel/database/zones.h"
#include "kernel/geometry/polyvert.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "platform/text/numtext.h"

namespace {

constexpr int16_t kMsgNoRoofFace = 8840;     // no roof face layer or no roof face
constexpr int16_t kMsgFaceTooLarge = 8841;   // an outline over 36 points
constexpr int16_t kMsgEmptyTimber = 8842;    // question: replace the members on "D-SPR"
constexpr int16_t kMsgNotAvailable = 8843;   // the libraries are not there
constexpr int16_t kMsgBadSetting = 8844;     // a value of the settings file is no number

// Both values go to DachOcxNeueFlaeche as the kind of the outline that the following points belong
// to.
constexpr int32_t kFaceRoof = 1, kFaceHole = 10;
// Sizes the point buffers in RoofDrawMemberSlabs and is the limit checked there before these
// buffers are filled, so the two uses must stay tied to one constant.
constexpr int kLibraryPoints = 36;

double Factor() { return double(kMmPerUnit); }  // millimetres per drawing unit


// The address {0xFFFF, 0} is the nil address. The functions that switch layers test the result
// with IsNil before they restore it, so a drawing with no current layer is left as it stands.
TLglAddr CurrentLayer() {
  TLyrRec l;
  if (!GetCurrentLyr(l)) return TLglAddr{0xFFFF, 0};
  return l.own;
}

}  // namespace

// ---- Bindings ------------------------------------------------------------------------------
void TRoofgen::BindEntries() {
  // The strings are the export names looked up in the library and must match it letter for letter.
  // An entry that stays null here is caught by Complete, which has to list every pointer the
  // command calls.
  Bind(DachOcxError, "DachOcxError");
  Bind(DachOcxOeffnen, "DachOcxOeffnen");
  Bind(DachOcxSchliessen, "DachOcxSchliessen");
  Bind(DachOcxHoleDatenAllg, "DachOcxHoleDatenAllg");
  Bind(DachOcxSetzeDatenAllg, "DachOcxSetzeDatenAllg");
  Bind(DachOcxHoleDatenDetails, "DachOcxHoleDatenDetails");
  Bind(DachOcxSetzeDatenDetails, "DachOcxSetzeDatenDetails");
  Bind(DachOcxHoleDatenHlzKonst, "DachOcxHoleDatenHlzKonst");
  Bind(DachOcxSetzeDatenHlzKonst, "DachOcxSetzeDatenHlzKonst");
  Bind(DachOcxHoleDatenHlzAbmes, "DachOcxHoleDatenHlzAbmes");
  Bind(DachOcxSetzeDatenHlzAbmes, "DachOcxSetzeDatenHlzAbmes");
  Bind(DachOcxNeu, "DachOcxNeu");
  Bind(DachOcxNeueFlaeche, "DachOcxNeueFlaeche");
  Bind(DachOcxSetzePunkt, "DachOcxSetzePunkt");
  Bind(DachOcxBerechneHolzkonstruktion, "DachOcxBerechneHolzkonstruktion");
  Bind(DachOcxSetFussPfette, "DachOcxSetFussPfette");
  Bind(DachOcxGetAnzahlBalken, "DachOcxGetAnzahlBalken");
  Bind(DachOcxGetBalken, "DachOcxGetBalken");
  Bind(DachOcxFreeSlaps, "DachOcxFreeSlaps");
  Bind(DachOcxDeleteHandle, "DachOcxDeleteHandle");
  // These are kept as untyped addresses, so a call would first need a cast to the proper
  // signature.
  DachOcxErzeugeHolzliste = GetDllProc("DachOcxErzeugeHolzliste", true);
  DachOcxLoescheHolzliste = GetDllProc("DachOcxLoescheHolzliste", true);
  DachOcxHolzlisteInDatei = GetDllProc("DachOcxHolzlisteInDatei", true);
  DachOcxSortiereHolzliste = GetDllProc("DachOcxSortiereHolzliste", true);
}

bool TRoofgen::Complete() const {
  // The four timber-list entries are bound but never called: a library
  // without them still serves the command.
  const void* used[] = {
      reinterpret_cast<const void*>(DachOcxError),           reinterpret_cast<const void*>(DachOcxOeffnen),
      reinterpret_cast<const void*>(DachOcxSchliessen),      reinterpret_cast<const void*>(DachOcxHoleDatenAllg),
      reinterpret_cast<const void*>(DachOcxSetzeDatenAllg),  reinterpret_cast<const void*>(DachOcxHoleDatenDetails),
      reinterpret_cast<const void*>(DachOcxSetzeDatenDetails), reinterpret_cast<const void*>(DachOcxHoleDatenHlzKonst),
      reinterpret_cast<const void*>(DachOcxSetzeDatenHlzKonst), reinterpret_cast<const void*>(DachOcxHoleDatenHlzAbmes),
      reinterpret_cast<const void*>(DachOcxSetzeDatenHlzAbmes), reinterpret_cast<const void*>(DachOcxNeu),
      reinterpret_cast<const void*>(DachOcxNeueFlaeche),     reinterpret_cast<const void*>(DachOcxSetzePunkt),
      reinterpret_cast<const void*>(DachOcxBerechneHolzkonstruktion),
      reinterpret_cast<const void*>(DachOcxSetFussPfette),   reinterpret_cast<const void*>(DachOcxGetAnzahlBalken),
      reinterpret_cast<const void*>(DachOcxGetBalken),       reinterpret_cast<const void*>(DachOcxFreeSlaps),
      reinterpret_cast<const void*>(DachOcxDeleteHandle)};
  // The pointers mean something only while the library is loaded, so this is tested before the
  // table is looked through.
  if (!Loaded()) return false;
  for (const void* p : used)
    if (!p) return false;
  return true;
}

void TRafterdlgDLL::BindEntries() {
  // Complete, in the class, tests these same two pointers; an entry added here needs a test there
  // too.
  Bind(QXINITSPARRENPLAN, "QXINITSPARRENPLAN");
  Bind(QXSPARRENPLAN, "QXSPARRENPLAN");
}

extern "C" {
// Hands the dialog a pointer into a static string, so the caller must not free it and must copy it
// if it needs two texts at once. The length is narrowed to float before formatting.
void RafterLenToText(double length, const char** text) {
  static std::string kept;
  Str255 t;
  LenToEditStr(t, float(length));
  kept = std::string(StrView(t));
  *text = kept.c_str();
}

// Any null among the pointers gives 0 before anything is read. Text beyond 255 characters is cut
// off, not refused, because Str255 holds no more.
int32_t RafterTextToLen(const char** text, double* length) {
  if (!text || !*text || !length) return 0;
  Str255 t;
  StrFromView(t, 255, std::string_view(*text).substr(0, 255));
  return EditStrToLen(t, *length) ? 1 : 0;
}

// Passes the dialog's value on to the host with a second argument of 0; the dialog gets 0 back
// whatever happens.
int32_t RafterNotify(int32_t value) {
  IcrNotify(value, 0);
  return 0;
}
}

// ---- Settings ------------------------------------------------------------------------------
namespace {

// The type decides how the untyped field pointer is cast: kReal means a double, kFlag and kInt an
// int32_t. A row whose type does not fit its field would make the reader and the writer touch the
// wrong bytes.
enum TKeyType : uint8_t { kReal, kFlag, kInt };
// One row ties a place in the settings file to a field of the settings. The field is reached
// through a function, since the address depends on which settings object is being read or written.
struct TIniKey {
  const char* section;  // UTF-8
  const char* key;
  TKeyType type;
  void* (*field)(TRoofTimberSettings&);
};

// The lambda captures nothing, which is what lets it convert to the plain function pointer in
// TIniKey.
#define FIELD(expr) [](TRoofTimberSettings & s) -> void* { return &s.expr; }
// Reading and writing both walk this table, so a new setting needs just one row here to be loaded
// and saved. The order also decides which key is reported when several values are bad: the first
// one in the table.
const TIniKey kSparrenKeys[] = {
    {"Obecně", "DickeKonstruktion", kReal, FIELD(allg.DickeKonstruktion)},
    {"Obecně", "DickeEindeckung", kReal, FIELD(allg.DickeEindeckung)},
    {"Obecně", "DachrinnenDurchmesser", kReal, FIELD(allg.DachrinnenDurchmesser)},
    {"Obecně", "EindeckungTransparent", kFlag, FIELD(allg.EindeckungTransparent)},
    {"Obecně", "DachHorizontalBegrenzen", kFlag, FIELD(allg.DachHorizontalBegrenzen)},
    {"Obecně", "SchnittHoehe", kReal, FIELD(allg.SchnittHoehe)},
    {"Detaily", "MitDachrinne", kFlag, FIELD(details.MitDachrinne)},
    {"Detaily", "MitTraufDetail", kFlag, FIELD(details.MitTraufDetail)},
    {"Detaily", "TraufDetailTyp", kInt, FIELD(details.TraufDetailTyp)},
    {"Detaily", "MitFirstSteinen", kFlag, FIELD(details.MitFirstSteinen)},
    {"Detaily", "PfettenKoepfeSichtbar", kFlag, FIELD(details.PfettenKoepfeSichtbar)},
    {"Detaily", "SparrenKopfLaenge", kReal, FIELD(details.SparrenKopfLaenge)},
    {"Detaily", "SparrenKopfTiefe", kReal, FIELD(details.SparrenKopfTiefe)},
    {"Detaily", "GesimsHoeheStirn", kReal, FIELD(details.GesimsHoeheStirn)},
    {"Detaily", "GesimsNeigungStirn", kReal, FIELD(details.GesimsNeigungStirn)},
    {"HolzKonstruktion", "MitSparren", kFlag, FIELD(konst.MitSparren)},
    {"HolzKonstruktion", "MitKehlbalken", kFlag, FIELD(konst.MitKehlbalken)},
    {"HolzKonstruktion", "MitGratsparren", kFlag, FIELD(konst.MitGratsparren)},
    {"HolzKonstruktion", "MitFusspfetten", kFlag, FIELD(konst.MitFusspfetten)},
    {"HolzKonstruktion", "MitFirstpfetten", kFlag, FIELD(konst.MitFirstpfetten)},
    {"HolzKonstruktion", "MitMittelpfetten", kFlag, FIELD(konst.MitMittelpfetten)},
    {"HolzKonstruktion", "HoeheUKMittelpfetten", kReal, FIELD(konst.HoeheUKMittelpfetten)},
    {"HolzKonstruktion", "HoeheOKKehlbalken", kReal, FIELD(konst.HoeheOKKehlbalken)},
    {"HolzKonstruktion", "MaxSparrenAbstand", kReal, FIELD(konst.MaxSparrenAbstand)},
    {"HolzKonstruktion", "AbstandOrtgangSparren", kReal, FIELD(konst.AbstandOrtgangSparren)},
    {"HolzKonstruktion", "MaxUeberstandEindeckung", kReal, FIELD(konst.MaxUeberstandEindeckung)},
    {"HolzAbmessungen", "SparrenBreite", kReal, FIELD(abmes.SparrenBreite)},
    {"HolzAbmessungen", "SparrenDicke", kReal, FIELD(abmes.SparrenDicke)},
    {"HolzAbmessungen", "KehlbalkenBreite", kReal, FIELD(abmes.KehlbalkenBreite)},
    {"HolzAbmessungen", "KehlbalkenDicke", kReal, FIELD(abmes.KehlbalkenDicke)},
    {"HolzAbmessungen", "GratsparrenBreite", kReal, FIELD(abmes.GratsparrenBreite)},
    {"HolzAbmessungen", "GratsparrenDicke", kReal, FIELD(abmes.GratsparrenDicke)},
    {"HolzAbmessungen", "FusspfettenBreite", kReal, FIELD(abmes.FusspfettenBreite)},
    {"HolzAbmessungen", "FusspfettenDicke", kReal, FIELD(abmes.FusspfettenDicke)},
    {"HolzAbmessungen", "MittelpfettenBreite", kReal, FIELD(abmes.MittelpfettenBreite)},
    {"HolzAbmessungen", "MittelpfettenDicke", kReal, FIELD(abmes.MittelpfettenDicke)},
    {"HolzAbmessungen", "FirstpfettenBreite", kReal, FIELD(abmes.FirstpfettenBreite)},
    {"HolzAbmessungen", "FirstpfettenDicke", kReal, FIELD(abmes.FirstpfettenDicke)},
    {"HolzAbmessungen", "KehlbohlenBreite", kReal, FIELD(abmes.KehlbohlenBreite)},
    {"HolzAbmessungen", "KehlbohlenDicke", kReal, FIELD(abmes.KehlbohlenDicke)},
    {"Fusspfette", "WandAbstand", kReal, FIELD(wallDistance)},
    {"Fusspfette", "PfettenAbstandOben", kReal, FIELD(purlinTop)},
};
#undef FIELD

// A real in general format with a point, as many digits as it needs.
std::string RealText(double v) { return plat::NumGeneral(v, 15); }

}  // namespace

std::string SparrenIniPath() { return ProgramFolder() + "Sparren.ini"; }

// Walks the table once and changes the settings in place. Only the real values can make it fail;
// it stops at the first bad one, and the rows after it keep what they held before the call.
bool RoofReadSparrenIni(const std::string& file, TRoofTimberSettings& s, std::string* badKey) {
  plat::IniFile ini(file);
  for (const TIniKey& k : kSparrenKeys) {
    // The table holds UTF-8, the file the ANSI code page. Without the conversion the section name
    // with an accented letter would not be found.
    const std::string section = plat::Utf8ToAnsi(k.section);
    void* f = k.field(s);
    if (k.type == kReal) {
      double& v = *static_cast<double*>(f);
      // The current value serves as the default text, so a key absent from the file comes back as
      // the value already set, up to 15 significant digits.
      const std::string text = ini.ReadString(section, k.key, RealText(v));
      try {
        v = StrToFloatAnySep(text);
      } catch (const std::exception&) {
        if (badKey) *badKey = k.key;
        return false;
      }
    } else {
      int32_t& v = *static_cast<int32_t*>(f);
      v = ini.ReadInteger(section, k.key, v);
      // Any nonzero flag becomes 1: a 5 or a -1 in the file is held as 1, a 0 stays 0.
      if (k.type == kFlag && v) v = 1;
    }
  }
  return true;
}

bool RoofWriteSparrenIni(const std::string& file, const TRoofTimberSettings& in) {
  // The field functions take a non-const reference, so the rows are read from a copy and the
  // caller's settings stay untouched.
  TRoofTimberSettings s = in;
  plat::IniFile ini(file, false);
  // The results are gathered with &=, which does not short-circuit: one failed key does not keep
  // the later ones from being written.
  bool ok = true;
  for (const TIniKey& k : kSparrenKeys) {
    const std::string section = plat::Utf8ToAnsi(k.section);
    void* f = k.field(s);
    if (k.type == kReal)
      ok &= ini.WriteString(section, k.key, RealText(*static_cast<double*>(f)));
    else
      ok &= ini.WriteInteger(section, k.key, k.type == kFlag ? (*static_cast<int32_t*>(f) ? 1 : 0)
                                                            : *static_cast<int32_t*>(f));
  }
  // UpdateFile stands first so that it runs even when a key has failed; the other way round, &&
  // would skip it.
  return ini.UpdateFile() && ok;
}

// ---- Faces ------------------------------------------------------------------------------------
void RoofAddFace(TRoofgen& roof, DachOcxKontext* ctx, const TEntRec& face, int32_t kind) {
  // Drawing units to millimetres to metres: at 25.4 mm per unit, 100 units become 2.54 m.
  const double f = Factor() / 1000.0;
  roof.DachOcxNeueFlaeche(ctx, kind);
  // The stored count is forced into 0 to kPolyMaxPoints, so a damaged record cannot lead the loop
  // past the point array.
  const int n = face.ply.npnts < 0 ? 0 : face.ply.npnts > kPolyMaxPoints ? kPolyMaxPoints : face.ply.npnts;
  for (int k = 0; k < n; ++k) {
    const TVec3 p = face.ply.poly[k];
    // The outline is handed over 0.001 m, one millimetre, lower than it is drawn; x and y are only
    // scaled.
    roof.DachOcxSetzePunkt(ctx, float(p.x * f), float(p.y * f), float(p.z * f - 0.001));
  }
}

// Finds the roof face layer, makes it current while its slabs are passed on, and puts the former
// layer back. The result starts as kRoofNoFace and turns to kRoofDone with the first slab that
// fits.
int16_t RoofCollectFaces(TRoofgen& roof, DachOcxKontext* ctx) {
  const TLglAddr remembered = CurrentLayer();
  TPageFile* file = CurDwgFile();
  TLglAddr found{0xFFFF, 0};
  TLyrRec l;
  // The first layer whose attribute fits wins; any later one with the same mark is not looked at.
  for (TLglAddr at = LyrFirst(file); !IsNil(at) && GetLyr(at, l); at = l.next) {
    TAtrRec a;
    if (AtrFind(l.firstAtr, ShortStr<12>("@ZONE6"), a) && (a.kind == 2 || a.kind == 8) &&
        StrView(a.s.str).find("@@ROF@") != std::string_view::npos) {
      found = at;
      break;
    }
  }
  // Nothing has been switched yet at this point, so this early return has no layer to restore.
  if (IsNil(found)) return kRoofNoFaceLayer;
  LyrSetCurrent(found, false);
  int16_t result = kRoofNoFace;
  TLyrRec layer;
  GetLyr(found, layer);
  TEntRec e;
  for (TLglAddr at = layer.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
    // Other entities on the layer are passed over without a message, including slabs with another
    // user value.
    if (e.kind != VXEntSlb || (e.user0 != 5135 && e.user0 != 5137)) continue;
    RoofAddFace(roof, ctx, e, kFaceRoof);
    result = kRoofDone;
    TEntRec hole;
    // Bounds the walk to 10000 steps, so a hole chain that runs in a circle still ends.
    int guard = 0;
    // Holes are sent straight after their own face and before the next one, so the order of the
    // calls shows which face they belong to. Entries in the chain that are not voids are skipped,
    // but the walk goes on past them.
    for (TLglAddr h = e.ply.firstHole; !IsNil(h) && guard < 10000 && EntGet(hole, h); h = hole.next, ++guard)
      if (hole.kind == VXEntVod) RoofAddFace(roof, ctx, hole, kFaceHole);
  }
  if (!IsNil(remembered)) LyrSetCurrent(remembered, false);
  return result;
}

// Looks up the pitch of segment n in the polyline's attributes. On a false result pitch holds the
// preset, not a stored value, so the caller must test the result first.
bool RoofSegmentPitch(const TEntRec& e, int n, float& pitch) {
  pitch = 90;
  char name[16];
  // Five digits with leading zeros: segment 3 is looked up as "~00003".
  std::snprintf(name, sizeof name, "~%05d", n);
  TAtrRec a;
  if (!AtrFind(e.firstAtr, ShortStr<12>(name), a)) return false;
  if (a.kind != 2 && a.kind != 8) return false;
  // The pitch is not text but the four raw bytes of a float, lying behind the first byte of the
  // string buffer. Copying bytes avoids reading a float from an unaligned address.
  std::memcpy(&pitch, a.s.str + 1, 4);
  return true;
}

// Gives the library one line in metres for each sloping segment of the wall contours. The result
// is 0 on every path, which RoofComputeTimber takes as kRoofDone.
int16_t RoofSetFootPurlins(TRoofgen& roof, DachOcxKontext* ctx, double wallDistance, double purlinTop) {
  const TLglAddr remembered = CurrentLayer();
  TLglAddr def;
  if (!LyrFind(ShortStr<8>("D-DEF"), def)) return 0;  // no plates without their layer
  LyrSetCurrent(def, false);
  const double f = Factor() / 1000.0;
  TLyrRec layer;
  GetLyr(def, layer);
  TEntRec e;
  for (TLglAddr at = layer.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
    // Only polylines that have at least one hole contour count; a simple outline is passed over.
    if (e.kind != VXEntPln || IsNil(e.pln.firstHole)) continue;
    TEntRec contour = e;
    // The first round handles the outer contour, the later ones its holes. The limit of 1000 ends
    // a chain that loops back on itself.
    for (int c = 0; c < 1000; ++c) {
      std::vector<TVec3> pts;
      TPolyvertRec v;
      for (TLglAddr va = contour.pln.firstVert; !IsNil(va) && pts.size() < 10000 && PolyvertGet(v, va, contour.pln.firstVert); va = v.next)
        pts.push_back(v.point);
      const int n = int(pts.size());
      if (n > 0) {
        // Starts at the last vertex, so the first line is the closing segment. With four points
        // the lines run 3-0, 0-1, 1-2, 2-3 and take their pitches from "~00004", "~00001",
        // "~00002" and "~00003".
        double line[4] = {pts[n - 1].x * f, pts[n - 1].y * f, 0, 0};
        float pitch;
        bool ok = RoofSegmentPitch(contour, n, pitch);
        // The first segment without a pitch attribute ends this contour; its remaining segments
        // get no purlin, while the next contour still gets its turn.
        for (int k = 0; k < n && ok; ++k) {
          line[2] = pts[k].x * f, line[3] = pts[k].y * f;
          // Pitches are in radians here. A segment within 0.00001 of a right angle is vertical and
          // gets no purlin: 1.570796 is skipped, 0.785 is passed on.
          if (std::fabs(pitch - std::numbers::pi / 2) > 1e-5) roof.DachOcxSetFussPfette(ctx, line, wallDistance, purlinTop);
          // Fetches the pitch for the next round: the segment that starts at vertex k bears the
          // number k + 1. The end point then becomes the next start point.
          ok = RoofSegmentPitch(contour, k + 1, pitch);
          line[0] = line[2], line[1] = line[3];
        }
      }
      // The outer contour leads to its first hole, and each hole to the next one through its own
      // link. The address is taken before EntGet overwrites contour.
      const TLglAddr next = c == 0 ? contour.pln.firstHole : contour.next;
      if (IsNil(next) || !EntGet(contour, next) || contour.kind != VXEntPln) break;
    }
  }
  if (!IsNil(remembered)) LyrSetCurrent(remembered, false);
  return 0;
}

// Runs from the library's defaults over the settings file and the dialog to the computed timber.
// Each step depends on result still being kRoofDone, so a failure skips the rest yet still reaches
// the closing call. The handle stays with the caller, who draws from it and deletes it. A null
// dialog skips the editing, and the settings go on as read.
int16_t RoofComputeTimber(TRoofgen& roof, TRafterdlgDLL* dialog, DACH_Struktur** handle) {
  TRoofTimberSettings s;
  DachOcxKontext* ctx = roof.DachOcxNeu(handle);
  roof.DachOcxHoleDatenAllg(ctx, &s.allg);
  roof.DachOcxHoleDatenDetails(ctx, &s.details);
  roof.DachOcxHoleDatenHlzKonst(ctx, &s.konst);
  roof.DachOcxHoleDatenHlzAbmes(ctx, &s.abmes);
  // These three replace what the library supplied, and must come before the settings file is read,
  // or they would overwrite the user's saved values.
  s.details.TraufDetailTyp = 1;
  s.wallDistance = 0.1;
  // Depends on the rafter size just fetched: a SparrenDicke of 0.20 gives 0.17 m.
  s.purlinTop = s.abmes.SparrenDicke - 0.03;
  int16_t result = kRoofDone;
  std::string bad;
  if (!RoofReadSparrenIni(SparrenIniPath(), s, &bad)) {
    plat::MessageBox(qxm::LinkMsg(kMsgBadSetting) + " " + bad, "Sparren.ini", plat::MB_OK | plat::MB_ICONERROR);
    result = kRoofCancelled;
  }
  if (result == kRoofDone && dialog) {
    dialog->QXINITSPARRENPLAN(Factor(), KernelGlobals ? KernelGlobals->UnitFormat : 0, RafterLenToText,
                              RafterTextToLen, RafterNotify);
    // The dialog edits the settings in place; a 0 from it means cancelled, and then nothing is
    // saved or computed.
    if (!dialog->QXSPARRENPLAN(&s.allg, &s.details, &s.konst, &s.abmes, &s.wallDistance, &s.purlinTop))
      result = kRoofCancelled;
  }
  if (result == kRoofDone) {
    // Saved before the faces are collected, so the user's entries survive even when the drawing
    // turns out to have no roof face.
    RoofWriteSparrenIni(SparrenIniPath(), s);
    roof.DachOcxSetzeDatenAllg(ctx, &s.allg);
    roof.DachOcxSetzeDatenDetails(ctx, &s.details);
    roof.DachOcxSetzeDatenHlzKonst(ctx, &s.konst);
    roof.DachOcxSetzeDatenHlzAbmes(ctx, &s.abmes);
    result = RoofCollectFaces(roof, ctx);
    if (result != kRoofDone) InfoMsg(kMsgNoRoofFace);
  }
  if (result == kRoofDone) {
    roof.DachOcxBerechneHolzkonstruktion(ctx);
    char text[256] = {};
    // A nonzero return signals an error. The text buffer has one byte more than the length passed
    // and is zeroed, so it stays terminated.
    if (roof.DachOcxError(ctx, text, 255)) result = kRoofLibraryError;
  }
  if (result == kRoofDone && s.konst.MitFusspfetten)
    result = RoofSetFootPurlins(roof, ctx, s.wallDistance, s.purlinTop);
  // Reached on every path after DachOcxNeu, so the context is closed after a cancel or an error as
  // well.
  roof.DachOcxSchliessen(&ctx, handle);
  return result;
}

// ---- Drawing the members -------------------------------------------------------------------
bool RoofDrawMemberSlabs(const TLglAddr& layer, int32_t count, const BalkenSlap* slabs) {
  // All slabs are checked before the first one is drawn, so a refused member leaves no partial
  // group behind. A count of 0 passes here and is skipped later; a count above 0 needs both point
  // arrays.
  for (int32_t k = 0; k < count; ++k)
    if (slabs[k].AnzahlPunkte < 0 || slabs[k].AnzahlPunkte > kLibraryPoints ||
        (slabs[k].AnzahlPunkte > 0 && (!slabs[k].PunkteA || !slabs[k].PunkteB))) {
      InfoMsg(kMsgFaceTooLarge);
      return false;
    }
  TEntRec proto;
  EntInit(proto, VXEntPly);
  const TLineAttr pen = Dwg()->pen;
  // The library works in metres, so this is the inverse of the factor used when the faces were
  // sent.
  const double toUnits = 1000.0 / Factor();
  bool first = true;
  TEntRec lastFace{};
  // Adds one polygon and links it into the member's group. A polygon that cannot be stored is left
  // out, and the group goes on with the next.
  auto add = [&](const TVec3* pts, int n) {
    TEntRec e = proto;
    e.ply.npnts = int16_t(n);
    for (int j = 0; j < n; ++j) e.ply.poly[j] = pts[j];
    if (!EntAdd(e, pen, layer)) return;
    e.color = 7;
    EntUpdate(e);
    const TLglAddr prev = EntStoredPrev(e.file, e.own);
    // The mark is set on the entity before the new one. For the first face it is true and closes
    // off whatever was there before; for the later ones it is false, which keeps the chain open.
    // With faces F1 to F3 after an entity P, P is marked as an end, F1 and F2 are not, and F3 gets
    // its mark after the loop.
    if (!IsNil(prev)) EntSetGroupEndAt(e.file, prev, first);
    first = false;
    lastFace = e;
  };
  for (int32_t k = 0; k < count; ++k) {
    const BalkenSlap& s = slabs[k];
    const int n = s.AnzahlPunkte;
    if (n <= 0) continue;
    const double* m = s.Lage;
    // Moves n points, stored as x, y, z triples, from the member's own axes to their place in the
    // drawing. Lage holds the three axis vectors in m[0] to m[8] and the offset in m[9] to m[11],
    // in metres. With unturned axes, an offset of 1 in x and 1 mm per unit, x = 0.5 becomes 1500.
    auto turn = [&](const float* p, TVec3* out) {
      for (int j = 0; j < n; ++j) {
        const double x = p[3 * j], y = p[3 * j + 1], z = p[3 * j + 2];
        out[j] = {float((x * m[0] + y * m[3] + z * m[6] + m[9]) * toUnits),
                  float((x * m[1] + y * m[4] + z * m[7] + m[10]) * toUnits),
                  float((x * m[2] + y * m[5] + z * m[8] + m[11]) * toUnits)};
      }
    };
    TVec3 a[kLibraryPoints], b[kLibraryPoints];
    turn(s.PunkteA, a);
    turn(s.PunkteB, b);
    add(b, n);
    add(a, n);
    // Joins the two end polygons with one four-sided face per edge; the modulo leads the last edge
    // back to corner 0. A slab with four corners thus gives 2 + 4 = 6 faces.
    for (int j = 0; j < n; ++j) {
      const TVec3 quad[4] = {b[j], b[(j + 1) % n], a[(j + 1) % n], a[j]};
      add(quad, 4);
    }
  }
  // The member's last face ends its group.
  if (!first) EntSetGroupEndAt(lastFace.file, lastFace.own, true);
  return true;
}

// Opens a fresh context on the computed handle, prepares the layer and draws one member after
// another. The context is closed here on every path, but the handle is left for the caller to
// delete.
int16_t RoofDrawTimber(TRoofgen& roof, DACH_Struktur** handle) {
  DachOcxKontext* ctx = roof.DachOcxOeffnen(*handle);
  char text[256] = {};
  int16_t result = 0;
  int32_t members = 0;
  if (roof.DachOcxError(ctx, text, 255)) result = -1;
  if (result == 0) members = roof.DachOcxGetAnzahlBalken(ctx);
  // The error state is asked again because the count itself may have failed; a count below 1 is
  // treated the same way.
  if (result == 0 && (roof.DachOcxError(ctx, text, 255) || members < 1)) result = -1;
  if (result == 0) {
    const TLglAddr remembered = CurrentLayer();
    TLglAddr spr;
    if (LyrFind(ShortStr<8>("D-SPR"), spr)) {
      TLyrRec l;
      // Emptying the layer takes whatever the user drew there: only after a yes.
      if (GetLyr(spr, l) && !IsNil(l.firstEnt) &&
          plat::MessageBox(qxm::LinkMsg(kMsgEmptyTimber), "D-SPR", plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
        result = -2;
      else {
        LyrSetCurrent(spr, false);
        LyrEmpty(spr);
      }
    } else {
      TLyrRec l;
      if (LyrAddNew(-1, l) == 0) {
        // The new layer takes over the settings of the layer that was current before. The name is
        // set after this copy, and PutLyr then stores both.
        LyrCopySettings(remembered, l);
        // Layer names fill eight characters, padded with blanks and without a terminating zero,
        // hence the fixed length.
        std::memcpy(l.name, "D-SPR   ", 8);
        PutLyr(l);
        spr = l.own;
        LyrSetCurrent(spr, false);
      } else {
        result = -1;
      }
    }
    // A member that RoofDrawMemberSlabs refuses is passed over, and the following ones are still
    // drawn.
    for (int32_t k = 0; result == 0 && k < members; ++k) {
      DachOcxBalken b{};
      if (roof.DachOcxGetBalken(ctx, k, &b) && b.AnzahlSlaps > 0) RoofDrawMemberSlabs(spr, b.AnzahlSlaps, b.Slaps);
      // Must come after the drawing, which reads the slabs through b. It also runs when
      // DachOcxGetBalken reports failure; b is zeroed for each member, so it never carries
      // pointers over from the one before.
      roof.DachOcxFreeSlaps(&b);
    }
    if (!IsNil(remembered)) LyrSetCurrent(remembered, false);
    // Sent only after the members were drawn and the former layer is back, and only if there is an
    // event gate.
    if (result == 0 && EventGate()) EventGate()->PutChar('u');
  }
  roof.DachOcxSchliessen(&ctx, handle);
  return result;
}

// Loads both libraries, computes, draws and cleans up. The library objects live until the end of
// the function, so the entry that deletes the handle can still be called.
void RoofTimberCommand(const std::string& roofLib, const std::string& dialogLib) {
  auto roof = std::make_unique<TRoofgen>(roofLib);
  auto dialog = std::make_unique<TRafterdlgDLL>(dialogLib);
  const bool roofOk = roof->LoadDll() && roof->Complete();
  // The dialog library is not even loaded when the roof library is missing or incomplete.
  const bool dialogOk = roofOk && dialog->LoadDll() && dialog->Complete();
  if (!roofOk || !dialogOk) {
    InfoMsg(kMsgNotAvailable);
    return;
  }
  DACH_Struktur* handle = nullptr;
  if (RoofComputeTimber(*roof, dialog.get(), &handle) == kRoofDone) RoofDrawTimber(*roof, &handle);
  // Comes after both steps and does not depend on their result, so a cancelled or failed run gives
  // up its handle too. A handle that was never filled in is still null and is skipped.
  if (handle) roof->DachOcxDeleteHandle(&handle);
}
