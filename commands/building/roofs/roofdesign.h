#pragma once
// The roof designer's host side in the drawing: the roof library bound by
// name, the outline a roof is made over (read from a closed polyline and
// checked), the roof made over it through the library's context API, and
// the computed roof put into the drawing: its 3D slabs (covering, battens,
// ridge tiles, timber, eaves boxes, gutters) as slabs on the roof layer, the covering faces
// marked as roof faces (user word 5135) so that the timber command takes
// them, and the library's plan symbol as plan lines on the same layer.
//
// Lengths: the library counts in metres, the drawing in its own units; the
// one conversion is RoofUnitsToMetres / RoofMetresToUnits (the kernel's
// millimetres-per-unit factor, as the timber command converts).

#include <cstdint>
#include <string>
#include <vector>

#include "design/roof/include/roofgenx.h"
#include "kernel/database/records.h"

double RoofUnitsToMetres(double units);
double RoofMetresToUnits(double metres);

// ---- The library ---------------------------------------------------------------------
struct TRoofLib {
  bool loaded = false;
  int32_t (*Dach32CreateHandle)(int32_t, const float*, DACH_Struktur**) = nullptr;
  DachOcxKontext* (*DachOcxOeffnen)(DACH_Struktur*) = nullptr;
  int32_t (*DachOcxHoleAnzahlKonturPunkte)(DachOcxKontext*, int32_t*) = nullptr;
  int32_t (*DachOcxSchliessen)(DachOcxKontext**, DACH_Struktur**) = nullptr;
  int32_t (*DachOcxError)(DachOcxKontext*, char*, int32_t) = nullptr;
  int32_t (*DachOcxSetzeAnzahlKonturPunkte)(DachOcxKontext*, int32_t) = nullptr;
  int32_t (*DachOcxSetzeKonturPunkt)(DachOcxKontext*, int32_t, double, double) = nullptr;
  int32_t (*DachOcxSetzeUeberstand)(DachOcxKontext*, int32_t, double) = nullptr;
  int32_t (*DachOcxSetzeAnzahlKnicke)(DachOcxKontext*, int32_t, int32_t) = nullptr;
  int32_t (*DachOcxSetzeKnickNeigung)(DachOcxKontext*, int32_t, int32_t, double) = nullptr;
  int32_t (*DachOcxSetzeKnickHoehe)(DachOcxKontext*, int32_t, int32_t, double) = nullptr;
  int32_t (*DachOcxSetzeAnzahlInnenhoefe)(DachOcxKontext*, int32_t) = nullptr;
  int32_t (*DachOcxSetzeAnzahlHofPunkte)(DachOcxKontext*, int32_t, int32_t) = nullptr;
  int32_t (*DachOcxSetzeHofPunkt)(DachOcxKontext*, int32_t, int32_t, double, double) = nullptr;
  int32_t (*DachOcxSetzeHofUeberstand)(DachOcxKontext*, int32_t, int32_t, double) = nullptr;
  int32_t (*DachOcxSetzeHofAnzahlKnicke)(DachOcxKontext*, int32_t, int32_t, int32_t) = nullptr;
  int32_t (*DachOcxSetzeHofKnickNeigung)(DachOcxKontext*, int32_t, int32_t, int32_t, double) = nullptr;
  int32_t (*DachOcxSetzeHofKnickHoehe)(DachOcxKontext*, int32_t, int32_t, int32_t, double) = nullptr;
  int32_t (*Dach32FreeHandle)(DACH_Struktur**) = nullptr;
  int32_t (*Dach32CopyHandle)(DACH_Struktur*, DACH_Struktur**) = nullptr;
  int32_t (*Dach32FromHandle)(DACH_Struktur*, void*, uint32_t*) = nullptr;
  int32_t (*Dach32MakeHandle)(DACH_Struktur**, const void*, uint32_t) = nullptr;
  int32_t (*Dach32HoleGenerelles)(void*) = nullptr;
  int32_t (*BerechneDasDachNeu)(DACH_Struktur*, int32_t) = nullptr;
  int32_t (*DachSetSlapCallback)(void*, int32_t (*)(void*, const void*)) = nullptr;
  int32_t (*DachMitOeffnungenErzeugenStart)(DACH_Struktur*, int32_t, const DACH_Oeffnung*, int32_t, GAUBE**,
                                            int32_t*, int32_t, int32_t, uint32_t*) = nullptr;
  // Covering, timber, eaves boxes, gutters, reveals.
  int32_t (*stages[5])(DACH_Struktur*, int32_t, const DACH_Oeffnung*) = {};
  int32_t (*DachMitOeffnungenErzeugenEnde)(DACH_Struktur*, int32_t, int32_t, GAUBE**) = nullptr;
  int32_t (*DachErsatz2D_Erzeugen)(DACH_Struktur*, DachErsatz2D*) = nullptr;
  int32_t (*DachErsatz2D_HeapFree)(DachErsatz2D*) = nullptr;
  // Dormers.
  int32_t (*GaubenCreateHandle)(const tGaubenSetup*, GAUBE**) = nullptr;
  int32_t (*GaubenFreeHandle)(GAUBE*) = nullptr;
  int32_t (*GaubenFromHandle)(GAUBE*, void*, uint32_t*) = nullptr;
  int32_t (*GaubenMakeHandle)(GAUBE**, const void*, uint32_t, DACH_Struktur*) = nullptr;
  int32_t (*bGaubenFehler)(GAUBE*, int32_t, char*, char*) = nullptr;
  int32_t (*GaubeErsatz2D_Erzeugen)(GAUBE*, DACH_Struktur*, DachErsatz2D*) = nullptr;
  int32_t (*Dach32SetzeGauben)(DACH_Struktur*, int32_t, GAUBE* const*) = nullptr;
  int32_t (*Dach32HoleGaube)(DACH_Struktur*, int32_t, GAUBE**) = nullptr;
  int32_t (*Dach32lVaterFlaechenAktualisieren)(DACH_Struktur*) = nullptr;
  int32_t (*Dach32bTestGaubeAnpassen)(DACH_Struktur*) = nullptr;
  // The computed roof's faces (1-based) through a context.
  DachOcxKontext* (*DachOcxOeffnenFaces)(DACH_Struktur*) = nullptr;
  int32_t (*DachOcxGetAnzahlFlaechen)(DachOcxKontext*) = nullptr;
  int32_t (*DachOcxGetFlaechenTyp)(DachOcxKontext*, int32_t) = nullptr;
  double (*DachOcxGetFlaechenRichtung)(DachOcxKontext*, int32_t) = nullptr;
  int32_t (*DachOcxGetAnzahlKanten)(DachOcxKontext*, int32_t) = nullptr;
  int32_t (*DachOcxGetDachkantenPunktAnfang)(DachOcxKontext*, int32_t, int32_t, float*) = nullptr;
};
// Binds every entry above from the library file; false (nothing bound) when
// the file cannot be loaded or lacks one.
bool RoofLibLoad(TRoofLib& lib, const std::string& path);
// The program's library (libroofgenx.so beside the program), loaded at
// first use; nullptr when it cannot be.
const TRoofLib* RoofLib();
// Another library file for RoofLib (tests); empty: the program's.
void SetRoofLibPath(const std::string& path);

// ---- The outline ---------------------------------------------------------------------
struct TRoofPoint {
  double x, y;  // drawing units
};
struct TRoofOutline {
  std::vector<TRoofPoint> outer;
  std::vector<std::vector<TRoofPoint>> courtyards;
};

// The most corners a roof outline (or one courtyard) may have.
constexpr int kRoofMaxCorners = 200;

enum TRoofOutlineFault : int16_t {
  kRoofOutlineOk = 0,
  kRoofOutlineOpen = 1,      // the polyline is not closed
  kRoofOutlineFew = 2,       // fewer than 3 corners
  kRoofOutlineMany = 3,      // more than kRoofMaxCorners
  kRoofOutlineCrossing = 4,  // two sides cross or touch
  kRoofOutlineNotPline = 5,  // the entity is no polyline
};
// The message that names each fault (a Czech text of the message file).
int16_t RoofOutlineFaultMsg(int16_t fault);

// Corners that repeat the one before (within a hundredth of a unit) are
// dropped, also the closing corner that repeats the first.
void RoofOutlineTidy(std::vector<TRoofPoint>& ring);
// The fault of one ring of corners (after tidying).
int16_t RoofRingFault(const std::vector<TRoofPoint>& ring);
// The outline of a closed polyline (arcs counted by their corners) and the
// closed polylines among its holes as courtyards; the fault found.
int16_t RoofOutlineFromPolyline(const TEntRec& pline, TRoofOutline& out);

// ---- The roof over an outline --------------------------------------------------------
struct TRoofSides {
  double eaves = 0;     // drawing units
  double slope = 40;    // degrees
  double overhang = 0;  // drawing units
};
// The library's general settings' slope (degrees) and overhang (cm) as the
// defaults of a new roof; false when the library has none in range.
bool RoofLibraryDefaults(const TRoofLib& lib, double& slope, double& overhangUnits);
// Makes the roof: every side one section at the slope from the eaves
// height, with the overhang. Null with the library's text in error when the
// context refuses; the roof is not yet computed.
DACH_Struktur* RoofMakeOverOutline(const TRoofLib& lib, const TRoofOutline& outline, const TRoofSides& sides,
                                   std::string& error);

// ---- The roof in the drawing ----------------------------------------------------------
// One slab of the library's output, copied, with the stage it came from
// (0 covering, 1 timber, 2 eaves boxes, 3 gutters, 4 reveals).
struct TRoofSlab {
  int stage = 0;
  int32_t material = 0, flags = 0;  // as the library gives them
  // A face of the covering proper (not ridge tiles nor battens): of the
  // covering stage, the covering's material, closed on face A alone.
  bool Covering() const { return stage == 0 && material == 0 && flags == 0x11; }
  std::vector<TVec3> a, b;  // metres: face A's and face B's corner points
};
// The computed roof's slabs through the staged output; false when the output
// fails.
bool RoofCollectSlabs(const TRoofLib& lib, DACH_Struktur* roof, std::vector<TRoofSlab>& slabs);
// The plan symbol's lines (metres, x1 y1 x2 y2 each); false when none.
bool RoofCollectSymbol(const TRoofLib& lib, DACH_Struktur* roof, std::vector<float>& lines);

constexpr int16_t kRoofFaceMarker = 5135;  // user word 0 of the covering's faces

struct TRoofPlaced {
  int faces = 0;        // faces of the covering (TRoofSlab::Covering)
  int slabs = 0;        // all slabs written
  int skipped = 0;      // slabs over the drawing's 36 corners
  int symbolLines = 0;
  bool failed = false;  // an entity could not be stored
  TLglAddr holder{0xFFFF, 0};  // the first entity written
};
// The roof's layer: the layer whose "@ZONE6" holds "@@ROF@" (the one the
// timber command takes its roof faces from), made as "STRECHA" when missing.
bool RoofDesignLayer(TLglAddr& layer);
// Writes the slabs and the plan lines onto the layer at the eaves height
// (units) as one group each, noting every entity for undo (the caller opens
// and ends the undo step). Every entity carries the roof's number in user
// word 1 and kRoofDesignTag in user word 2; the first one holds the stored
// form (holder). The roof must be computed.
TRoofPlaced RoofPlaceInDrawing(const std::vector<TRoofSlab>& slabs, const std::vector<float>& symbol,
                               double symbolZ, const TLglAddr& layer, int16_t id = 0);

// ---- The stored form ------------------------------------------------------------------
// A placed roof keeps the roof library's stored form of itself in string
// attributes of its first entity: "@DACHL" holds the form's size, the
// eaves height and the roof's number; "@DACH0000" on the bytes, 80 each.
// Programs that do not know them carry them as any attribute; deleting the
// entity deletes them.
constexpr int16_t kRoofDesignTag = 0x5244;
struct TRoofStored {
  int16_t id = 0;
  float eaves = 0;  // units
  std::vector<uint8_t> form;
  std::vector<std::vector<uint8_t>> dormers;  // each dormer's stored form
};
// The roof with its dormers from the stored forms; null when the library
// refuses them.
DACH_Struktur* RoofFromStored(const TRoofLib& lib, const TRoofStored& stored);
// A copy of the roof made anew from its stored forms (its own and its
// dormers'): a record wholly of the library's own making, whoever made the
// roof (the roof editor's roof is the dialog library's); null when refused.
DACH_Struktur* RoofOwnCopy(const TRoofLib& lib, DACH_Struktur* roof);
// Copies of the roof's dormers (the caller frees them with GaubenFreeHandle).
std::vector<GAUBE*> RoofDormers(const TRoofLib& lib, DACH_Struktur* roof);
// The dormers' stored forms.
bool RoofDormerForms(const TRoofLib& lib, DACH_Struktur* roof, std::vector<std::vector<uint8_t>>& forms);
// The covering face (0-based, as dormers name it) whose plan holds the
// point (metres) of a computed roof, and the plan direction of its eaves
// (degrees); -1 when none does.
int32_t RoofFaceAt(const TRoofLib& lib, DACH_Struktur* roof, double x, double y, double* eavesDirection = nullptr);
// The roof's stored form from the library (Dach32FromHandle).
bool RoofFormOf(const TRoofLib& lib, DACH_Struktur* roof, std::vector<uint8_t>& form);
// Writes the attributes onto the holder (rewritten); false when storage
// runs out (the attributes written are taken off again).
bool RoofStoreForm(TEntRec& holder, const TRoofStored& stored);
// Reads them back; false when the holder has none or they are cut short.
bool RoofReadForm(const TEntRec& holder, TRoofStored& stored);
// The placed roof an entity belongs to: its holder and every entity of it
// (on the entity's layer, by number). False for an entity of no placed
// roof or a roof whose holder is gone.
bool RoofFindPlaced(const TEntRec& picked, TEntRec& holder, std::vector<TEntRec>& members);
// Whether the entity is one of a placed roof's (a slab or a plan line the
// roof designer wrote).
bool IsRoofEntity(const TEntRec& e);
// A number for a new roof on the layer: one above the highest there.
int16_t RoofNextId(const TLglAddr& layer);

// ---- The editors ----------------------------------------------------------------------
// The host's dormer dialog (installed by the user interface): the dialog of
// the dormer's kind on *dormer in its roof: 1 OK (the edited dormer then in
// *dormer), 0 cancelled, -1 when the dialog library is not there.
using TDormerEditorRun = int (*)(GAUBE** dormer, DACH_Struktur* roof);
void SetDormerEditorRun(TDormerEditorRun run);
TDormerEditorRun DormerEditorRun();
// A new dormer of the kind (0..7) on the computed roof, its front
// kRoofDormerWidth wide along the eaves of the covering face whose plan
// holds the point (metres), centred on the point; null with the message
// that says why (no face there, the dormer does not fit).
constexpr double kRoofDormerWidth = 2.4;  // metres: a new dormer's front
GAUBE* RoofNewDormer(const TRoofLib& lib, DACH_Struktur* roof, int16_t kind, double x, double y, int16_t& msg);
// Cuts the dormer (the caller keeps it) into the roof beside the dormers it
// has and computes the roof: 0 done, else the message why not, the roof
// then as it was.
int16_t RoofCutDormerIn(const TRoofLib& lib, DACH_Struktur*& roof, GAUBE* dormer);

// Dormers the user placed from within the roof editor while it ran: their
// stored forms, made on the roof as the editor had it then. The host adds
// them; the roof design command takes them after every run of the editor
// and, on OK, cuts them into the roof the editor gives back, in the same
// undo step as the roof.
void RoofEditorAddDormer(const std::vector<uint8_t>& form);
std::vector<std::vector<uint8_t>> RoofEditorTakeDormers();

// The host's roof editor (the user interface installs it): opens the roof
// editor dialog on *roof: 1 on OK (the edited roof then in *roof), 0 when
// cancelled, -1 when the dialog library is not there.
using TRoofEditorRun = int (*)(DACH_Struktur** roof);
void SetRoofEditorRun(TRoofEditorRun run);
TRoofEditorRun RoofEditorRun();

// Registers the roof design command with the dispatcher.
void RegisterRoofDesignCommand();
