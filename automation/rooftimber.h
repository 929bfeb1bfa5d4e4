#pragma once
// The roof timber command: the roof faces modelled in the drawing go to the
// roof library, which computes rafters, purlins and plates; the rafter plan
// dialog edits the timber settings, kept between runs in "Sparren.ini"; the
// members are drawn as grouped polygons onto the layer "D-SPR".
//
// Roof faces: the layer whose attribute "@ZONE6" holds "@@ROF@" carries
// them as slabs with user value 5135 or 5137, with their holes; wall plates
// follow the polylines of the layer "D-DEF" and their "~NNNNN" pitches.
//
// Both libraries are bound by name; a library that lacks an entry the
// command needs is refused as a whole (after the binding's messages), so no
// missing entry is ever called.

#include <cstdint>
#include <string>

#include "kernel/base/dllcase.h"
#include "design/roof/include/roofgenx.h"
#include "kernel/database/records.h"

// ---- Bindings --------------------------------------------------------------------------
class TRoofgen : public TDllCase {
 public:
  explicit TRoofgen(std::string fileName = "roofgenx.dll") : TDllCase(std::move(fileName)) {}
  void BindEntries() override;
  // Loaded with every entry bound.
  bool Complete() const;

  int32_t (*DachOcxError)(DachOcxKontext*, char*, int32_t) = nullptr;
  DachOcxKontext* (*DachOcxOeffnen)(DACH_Struktur*) = nullptr;
  int32_t (*DachOcxSchliessen)(DachOcxKontext**, DACH_Struktur**) = nullptr;
  int32_t (*DachOcxHoleDatenAllg)(DachOcxKontext*, DachDatenAllg*) = nullptr;
  int32_t (*DachOcxSetzeDatenAllg)(DachOcxKontext*, const DachDatenAllg*) = nullptr;
  int32_t (*DachOcxHoleDatenDetails)(DachOcxKontext*, DachDatenDetails*) = nullptr;
  int32_t (*DachOcxSetzeDatenDetails)(DachOcxKontext*, const DachDatenDetails*) = nullptr;
  int32_t (*DachOcxHoleDatenHlzKonst)(DachOcxKontext*, DachDatenHlzKonst*) = nullptr;
  int32_t (*DachOcxSetzeDatenHlzKonst)(DachOcxKontext*, const DachDatenHlzKonst*) = nullptr;
  int32_t (*DachOcxHoleDatenHlzAbmes)(DachOcxKontext*, DachDatenHlzAbmes*) = nullptr;
  int32_t (*DachOcxSetzeDatenHlzAbmes)(DachOcxKontext*, const DachDatenHlzAbmes*) = nullptr;
  DachOcxKontext* (*DachOcxNeu)(DACH_Struktur**) = nullptr;
  int32_t (*DachOcxNeueFlaeche)(DachOcxKontext*, int32_t) = nullptr;
  int32_t (*DachOcxSetzePunkt)(DachOcxKontext*, double, double, double) = nullptr;
  int32_t (*DachOcxBerechneHolzkonstruktion)(DachOcxKontext*) = nullptr;
  int32_t (*DachOcxSetFussPfette)(DachOcxKontext*, const double*, double, double) = nullptr;
  int32_t (*DachOcxGetAnzahlBalken)(DachOcxKontext*) = nullptr;
  int32_t (*DachOcxGetBalken)(DachOcxKontext*, int32_t, DachOcxBalken*) = nullptr;
  void (*DachOcxFreeSlaps)(DachOcxBalken*) = nullptr;
  int32_t (*DachOcxDeleteHandle)(DACH_Struktur**) = nullptr;
  void* DachOcxErzeugeHolzliste = nullptr;
  void* DachOcxLoescheHolzliste = nullptr;
  void* DachOcxHolzlisteInDatei = nullptr;
  void* DachOcxSortiereHolzliste = nullptr;
};

using TRafterLenToText = void (*)(double length, const char** text);
using TRafterTextToLen = int32_t (*)(const char** text, double* length);
using TRafterNotify = int32_t (*)(int32_t value);

class TRafterdlgDLL : public TDllCase {
 public:
  explicit TRafterdlgDLL(std::string fileName = "rafterdlg") : TDllCase(std::move(fileName)) {}
  void BindEntries() override;
  bool Complete() const { return Loaded() && QXINITSPARRENPLAN && QXSPARRENPLAN; }

  void (*QXINITSPARRENPLAN)(double, int32_t, TRafterLenToText, TRafterTextToLen, TRafterNotify) = nullptr;
  int32_t (*QXSPARRENPLAN)(DachDatenAllg*, DachDatenDetails*, DachDatenHlzKonst*, DachDatenHlzAbmes*, double*,
                           double*) = nullptr;
};

// Host callbacks of the rafter plan dialog (C calling convention).
extern "C" {
// The length (drawing units) as the drawing's edit text; the text stays
// valid until the next call.
void RafterLenToText(double length, const char** text);
// A typed length into drawing units; 0 for an empty or invalid text.
int32_t RafterTextToLen(const char** text, double* length);
int32_t RafterNotify(int32_t value);
}

// ---- Settings ----------------------------------------------------------------------------
struct TRoofTimberSettings {
  DachDatenAllg allg{};
  DachDatenDetails details{};
  DachDatenHlzKonst konst{};
  DachDatenHlzAbmes abmes{};
  double wallDistance = 0.1;  // metres
  double purlinTop = 0;       // purlin distance from the top, metres
};

// "Sparren.ini" in the home directory.
std::string SparrenIniPath();
// Reads every key over the current values. False (with the key named in
// badKey) when a value is not a number; the values read before it stay.
bool RoofReadSparrenIni(const std::string& file, TRoofTimberSettings& s, std::string* badKey = nullptr);
// Writes every key; false when the file cannot be written.
bool RoofWriteSparrenIni(const std::string& file, const TRoofTimberSettings& s);

// ---- The command -----------------------------------------------------------------------
// Results of RoofComputeTimber.
enum : int16_t {
  kRoofDone = 0,
  kRoofNoFaceLayer = 1,
  kRoofNoFace = 2,
  kRoofLibraryError = -1,
  kRoofCancelled = -2,
  kRoofFaceTooLarge = -3,  // a face outline over the library's 36 points
};

int16_t RoofComputeTimber(TRoofgen& roof, TRafterdlgDLL* dialog, DACH_Struktur** handle);
int16_t RoofCollectFaces(TRoofgen& roof, DachOcxKontext* ctx);
void RoofAddFace(TRoofgen& roof, DachOcxKontext* ctx, const TEntRec& face, int32_t kind);
bool RoofSegmentPitch(const TEntRec& e, int n, float& pitch);
int16_t RoofSetFootPurlins(TRoofgen& roof, DachOcxKontext* ctx, double wallDistance, double purlinTop);
// 0 drawn, -1 a library error or no member, -2 the user kept "D-SPR".
int16_t RoofDrawTimber(TRoofgen& roof, DACH_Struktur** handle);
// One group of faces per member on the layer; false (nothing of the member
// drawn) for a slab over 36 corners.
bool RoofDrawMemberSlabs(const TLglAddr& layer, int32_t count, const BalkenSlap* slabs);

// The menu command. The two file names are those of the libraries (tests
// bind stand-ins).
void RoofTimberCommand(const std::string& roofLib = "roofgenx.dll", const std::string& dialogLib = "rafterdlg");
