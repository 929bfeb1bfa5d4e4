// The catalogues of ready-made windows: one store per kind, filled by a scan
// of a folder of object files, and the payloads of the object files' chunks.
//
// Chunk payloads (little-endian; integers 32-bit, reals f32; texts carry
// their terminating zero in their length). L1, L2: lengths counted as 0
// when below 1.
//
// 1002 entry info            1003 fittings (windows)
//   OFFSET   SIZE  field       OFFSET      SIZE  field
//   0        4     reserved    0           4     reserved
//   4        4     nameLength  4           4     innerLength
//   8        L1    name        8           L1    inner sill name
//   8+L1     4     picLength   8+L1        4     innerExtra
//   12+L1    L2    BMP bytes   12+L1       4     outerLength
//                              16+L1       L2    outer sill name
//                              16+L1+L2    4     outerExtra
//                              20+L1+L2    4     frameDepth
//
// 1005 outlines
//   OFFSET   SIZE  field
//   0        4     reserved
//   4        4     loop count n
//   8        12n   loops A {u32 point count; u32 0; f32 depth}
//   8+12n    12n   loops B, same layout
//   8+24n    12P   points {f32 x; f32 y; i32 flag}: A_0, B_0, A_1, B_1, ...
//
// 1020 wall-window defaults      1021 roof-window defaults
//   OFFSET   SIZE  field            OFFSET   SIZE  field
//   0        4     size word        0        4     size word
//   4        28    words 1-7        4        44    words 1-11
//   32       4+T1  texture 1 (u32   48       4+T1  the frame texture
//                  length, bytes)
//   ...            textures 2, 3
//
// Object header (the file's 64-byte head): f32 depth extent at 36, width at
// 40, height at 44, height of the centre at 48.
#pragma once

#include <cstdint>

#include "design/fitout/include/fitout.h"
#include "libs/designcore/include/designcore.h"

namespace fitout {

enum KatalogArt { kDach = 0, kWand = 1, kTuer = 2, kArten = 3 };
enum {
  CHUNK_ENTRY_INFO = 1002,
  CHUNK_FITTINGS = 1003,
  CHUNK_DOOR_FITTINGS = 1004,
  CHUNK_OUTLINES = 1005,
  CHUNK_WALL_DEFAULTS = 1020,
  CHUNK_ROOF_DEFAULTS = 1021,
  kNameSize = 96,
  kFolderSize = 512,
  kMaxPayload = 16 << 20,
};

struct EntryInfoRecord {
  uint32_t reserved;
  int32_t nameLength;
  char* name;
  int32_t pictureLength;
  uint8_t* picture;
};

struct FittingRecord {
  uint32_t reserved;
  int32_t innerLength;
  char* innerName;
  float innerExtra;
  int32_t outerLength;
  char* outerName;
  float outerExtra;
  float frameDepth;
};

// 1004 door fittings: reserved (3 x 4), first anchor (3 x f32), second
// anchor (3 x f32), firstListLength, the first list (";"-separated names),
// a triple (3 x f32), secondListLength, the second list, a triple.
struct DoorFittingRecord {
  uint32_t reserved[3];
  float firstAnchor[3], secondAnchor[3];
  int32_t firstLength;
  char* first;
  float third[3];
  int32_t secondLength;
  char* second;
  float fourth[3];
};

struct OutlineRecord {
  uint32_t reserved;
  int32_t loopCount;
  FENSTER_UMRISS* loopsA;
  FENSTER_UMRISS* loopsB;
  int32_t pointCount;
  UMRISS_PUNKT* points;
};

struct ObjectHeader {
  uint8_t bytes[64];
  float Tiefe() const { return F(36); }
  float Breite() const { return F(40); }
  float Hoehe() const { return F(44); }
  float Mitte() const { return F(48); }
  float F(int at) const;
};

// Stored defaults of a database entry: word 0 the size word, then the
// kind's value words (wall windows 7: width, height, sill height as f32,
// mirrored, swapped, inner sill, outer sill; roof windows 11: width, height,
// sill height, four angles as f32, absolute top and bottom, mirrored,
// swapped) and the texture names (wall windows 3, roof windows 1).
struct DefaultsRecord {
  uint32_t words[12];
  int32_t textureLength[3];
  char* texture[3];
};
int32_t VorgabeWerte(KatalogArt art);    // value words of the kind
int32_t VorgabeTexturen(KatalogArt art); // texture names of the kind
bool VorgabenLesen(KatalogArt art, const uint8_t* p, uint32_t size, DefaultsRecord* out);
// The defaults of an entry whose defaults chunk is empty, from its header.
void VorgabenStandard(KatalogArt art, const ObjectHeader& header, DefaultsRecord* out);
void VorgabenFreigeben(DefaultsRecord* r);

// Payload parsers: every length is checked against the bytes left before
// anything is allocated; false (and nothing kept) on damaged bytes.
bool InfoLesen(const uint8_t* p, uint32_t size, EntryInfoRecord* out);
bool BeschlagLesen(const uint8_t* p, uint32_t size, FittingRecord* out);
bool UmrisseLesen(const uint8_t* p, uint32_t size, OutlineRecord* out);
bool TuerBeschlagLesen(const uint8_t* p, uint32_t size, DoorFittingRecord* out);
void TuerBeschlagFreigeben(DoorFittingRecord* r);
void InfoFreigeben(EntryInfoRecord* r);
void BeschlagFreigeben(FittingRecord* r);
void UmrisseFreigeben(OutlineRecord* r);

// Appends the accepted database entries of ids behind the folder entries,
// through the registered table's entries 5 to 8; *count grows by their
// number. Window kinds only. false on allocation failure.
bool AppendDatabaseEntries(KatalogArt art, const int32_t* ids, int32_t idCount, int32_t* count);
int32_t DatenbankAnzahl(KatalogArt art);
// The stored defaults of entry (base + k); null for a folder entry.
const DefaultsRecord* EintragVorgaben(KatalogArt art, int32_t entry);

// One entry as the builders read it: a folder entry, or a database entry of
// a window kind (entries base .. base + dbCount - 1); false out of range.
struct Eintrag {
  const char* name;  // file name; null for a database entry
  const EntryInfoRecord* info;
  const FittingRecord* beschlag;  // windows
  const DoorFittingRecord* tuer;  // doors; null for a database entry
  const OutlineRecord* umrisse;
  const ObjectHeader* kopf;
  int32_t dbId = 0;                    // the host's id of a database entry, else 0
  DefaultsRecord* vorgaben = nullptr;  // its stored defaults
};
bool EintragHolen(KatalogArt art, int32_t entry, Eintrag* out);
int32_t KatalogAnzahl(KatalogArt art);
const char* KatalogOrdner(KatalogArt art);
// Folder joined with the entry's file name into target (DC_MAX_PATH).
bool EintragPfad(KatalogArt art, int32_t entry, char* target);
// The folder entry whose upper-cased file name equals that of path; -1.
int32_t EintragZuPfad(KatalogArt art, const char* path);
// The database entry (base + k) of the host's id; -1 when it is not listed.
int32_t EintragZuId(KatalogArt art, int32_t id);

// Scan of the folder: frees what the store held, then lists, tests and loads
// the entries. Result: the number of entries.
int32_t KatalogLesen(KatalogArt art, const char* folder);
void KatalogFreigeben(KatalogArt art);
// One owned text per entry from position first on (default type name for
// an entry without a name). false on allocation failure.
bool AppendTypeNames(KatalogArt art, char** list, int32_t first);
int32_t GetCatalogueTextures(KatalogArt art, int32_t entry, char*** list, int32_t* count);

// The per-entry ini file of a folder entry; null when there is none.
DcIni* EintragIni(KatalogArt art, int32_t entry);

// Placement: S x P in row-vector form (S diagonal, P a turn about the
// vertical axis by a with translation t).
void Platzierung(float* m, float s0, float s1, float s2, float a, float tx, float ty, float tz);

// Wall and roof windows (wallwin.cpp, roofwin.cpp).
int32_t CreateWallWindow(int32_t entry, FENSTER** window, float wallThickness, float wallHeight,
                         FENSTER_ERGEBNIS* result);
int32_t RebuildWallWindowForWall(FENSTER* window, float wallThickness, FENSTER_ERGEBNIS* result);
int32_t CopyWallWindowRecord(const FENSTER* source, FENSTER** copy);
int32_t DeleteWallWindow(FENSTER** window);
int32_t WallWindowSaveSize(const FENSTER* window);
void WallWindowSaveBytes(const FENSTER* window, uint8_t* out);
// id: the database id of the window's entry (0: a folder entry, found by
// its stored path).
int32_t RestoreWallWindow(FENSTER** window, float wallThickness, int32_t id, const uint8_t* data,
                          int32_t size, FENSTER_ERGEBNIS* result);
FENSTER_FEST* WandDatenDekodieren(const uint8_t* data, int32_t size);
void WandDatenFreigeben(FENSTER_FEST* r);

int32_t CreateRoofWindow(int32_t entry, FENSTER** window, float wallThickness, float wallHeight,
                         FENSTER_ERGEBNIS* result);
int32_t RebuildRoofWindowForWall(FENSTER* window, float wallThickness, FENSTER_ERGEBNIS* result);
int32_t CopyRoofWindowRecord(const FENSTER* source, FENSTER** copy);
int32_t DeleteRoofWindow(FENSTER** window);
int32_t RoofWindowSaveSize(const FENSTER* window);
void RoofWindowSaveBytes(const FENSTER* window, uint8_t* out);
int32_t RestoreRoofWindow(FENSTER** window, float wallThickness, int32_t id, const uint8_t* data,
                          int32_t size, FENSTER_ERGEBNIS* result);
DACHFENSTER_FEST* DachDatenDekodieren(const uint8_t* data, int32_t size);

// What wall and roof windows do alike (windowparts.cpp); `record` is the
// handle's kind record (F_pWandFenster or F_pDachFenster), `size` its size.
// Loads the entry's object into the result's first slot with its header:
// a database entry's from the host by id (it keeps no path: *path is freed
// and its length 0), a folder entry's from its file (a record without a
// path takes the file's). false when nothing could be loaded or kept.
bool FensterObjektLaden(KatalogArt art, int32_t entry, const Eintrag& e, FENSTER_ERGEBNIS* res,
                        ObjectHeader* header, char** path, int32_t* pathLength);
// The window built again for a new wall thickness: the old result emptied,
// a missing record made anew (zeroed). build: the kind's builder.
int32_t FensterNeuBauen(FENSTER* w, float t, FENSTER_ERGEBNIS* res, void** record, size_t size,
                        int32_t (*build)(FENSTER*, int32_t, bool));
// A handle for an existing window taking the wall and the result, then
// built again with its values; 0 when it has no record.
int32_t FensterWiederBauen(FENSTER* w, int32_t entry, float t, float wallHeight,
                           FENSTER_ERGEBNIS* res, const void* record,
                           int32_t (*build)(FENSTER*, int32_t, bool));
// A copy of the handle and of its record (without result and object; the
// texts are the caller's to copy); false, with nothing kept, when there is
// no record or no memory.
bool FensterKopfKopieren(const FENSTER* source, const void* from, size_t size, FENSTER** w,
                         void** r);
// A (length, text) pair of save data: the length (0 without a text), then
// the text cut to its length with its zero. PaarGroesse: its bytes -- a
// length without its text counts as none here too (wall windows counted it
// in the size alone, which left bytes behind the block that its restore
// refused).
int32_t PaarGroesse(int32_t length, const char* text);
void PaarSchreiben(uint8_t*& out, int32_t length, const char* text);
// Reads a pair: the length must fit the bytes left and the text end in its
// zero there; a length below 1 is no text.
bool PaarLesen(const uint8_t*& p, int32_t& left, int32_t* length, char** text);
// A restored window: the decoded record (null: the data were damaged)
// taken into the handle's slot, the window's entry found -- a database
// window by its id, a folder window by its file name -- and built. On
// failure the handle is dropped and 0 returned.
struct FensterArt {
  KatalogArt art;
  int32_t (*build)(FENSTER*, int32_t, bool);
  int32_t (*drop)(FENSTER**);
};
int32_t FensterWiederherstellen(const FensterArt& kind, FENSTER** window, float t, int32_t id,
                                void* record, const char* path, void** slot,
                                FENSTER_ERGEBNIS* res);

// Shared by both builders: loads the entry's object into slot with its
// header, through the host's entry 0.
bool ObjektLaden(const char* path, lmiobjtyp** slot, ObjectHeader* header,
                 const FENSTER_OBJEKTFUNKTIONEN* table = nullptr);
// A database entry's object through the host's entry 10, a fitting named by
// a database entry through entry 11.
bool DbObjektLaden(int32_t id, lmiobjtyp** slot, ObjectHeader* header);
bool DbBeschlagLaden(const char* name, int32_t length, lmiobjtyp** slot, ObjectHeader* header);
// Rewrites the stored defaults of a database entry from words 1 to the
// kind's last value word and its texture names (count of them, the rest
// empty), then hands the serialised record to the host's entry 9 under the
// kind's defaults chunk. The result is the host's; 0 without a database
// entry or host entry.
int32_t VorgabenSchreiben(KatalogArt art, int32_t entry, const uint32_t* words,
                          char** textures, int32_t count);
// Copies the entry's outline pairs into the result, each point moved to
// (cx + sx * x, cy + sy * y); A's depth becomes t - B's depth. false on
// allocation failure (the result keeps no outlines).
bool UmrisseKopieren(const OutlineRecord& o, float cx, float sx, float cy, float sy, float t,
                     bool aFirst, FENSTER_ERGEBNIS* res);

}  // namespace fitout
