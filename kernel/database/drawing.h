#pragma once
// The open drawing: its work file, names, header, settings records and the
// state the database keeps of it while it is open.
//
// Files of one drawing (the name is the drawing's name without extension,
// the full name the drawing folder, path-table entry 0, and the name):
//   drawing file  full name + message 274 (".VX6") in lower case; the name
//                 keeps its own case
//   locked name   full name + message 2361: the drawing file carries it while
//                 the drawing is open, so that other stations see it in use
//   work file     path-table entry 11 + name + message 1019: the page file the
//                 database works on; it exists only while the drawing is open
//
// Life of an open drawing:
//   closed --DwgOpenNamed / DwgCreateNew--> open --DwgWriteTo--> open (saved)
//   open --DwgCloseFile(keep)--> closed (drawing file has its name back)
//   open --DiscardDrawing--> closed (work file deleted, nothing written)
// Page 0 of the work file holds the header (banner, version, chain heads,
// both settings blocks, window record, libs/vxformat/page0.h). While a
// drawing is open the settings records and the chain heads live here, in
// TOpenDrawing; DwgHeaderPut stores them into page 0 and FlushDrawing writes
// every changed page to the work file. Saving (DwgWriteTo) flushes and then
// copies the work file to its target; the safe-save path with backups is
// built around that step.

#include <cstdint>
#include <string>

#include "kernel/base/shortstr.h"
#include "kernel/database/drawcmdset.h"
#include "kernel/database/dwgprefs.h"
#include "kernel/database/idblocks.h"
#include "kernel/database/lineattr.h"
#include "kernel/database/pagestore.h"
#include "libs/vxformat/page0.h"
#include "kernel/database/selsets.h"
#include "libs/vxformat/selset.h"
#include "libs/vxformat/settings.h"
#include "libs/vxformat/vec3.h"

struct TEntRec;

// What the database needs of the user interface; the shell implements it,
// tests use a recording double. Without a port nothing is shown.
struct IDwgUiPort {
  virtual ~IDwgUiPort() = default;
  // A modal error box for an implausible coordinate of an entity being
  // written (resource message 64791 with the kind's name and the coordinate's
  // name); coord: 0 x, 1 y, 2 z, 3 base, 4 height.
  virtual void ImplausibleCoordinate(int16_t kind, int16_t coord) = 0;
  virtual void ShowPrompt(PCStr text) = 0;
  virtual void ShowInfo(PCStr text) = 0;
  // Rebuild the view and redraw the drawing (FlushDrawing).
  virtual void Redraw() = 0;
};

// The view settings record: the 696-byte file image of the second settings
// block, then 13 terrain bytes (stored in their own "ID@" block):
//   696 int16 rows (divisions along y)   698 int16 columns (along x)
//   700 three flag bytes: sections, diagonal edges, base skirt
//   703 float32 base depth   707 smoothness (1..10)   708 section mode (1..10)
constexpr int kViewStateSize = 709;
constexpr int kVsTerrainDivY = 696;
constexpr int kVsTerrainDivX = 698;
constexpr int kVsTerrainFlags = 700;
constexpr int kVsTerrainDist = 703;
constexpr int kVsTerrainLevel1 = 707;  // the smoothness
constexpr int kVsTerrainLevel2 = 708;  // the section mode
// The terrain bytes of a new drawing: 20 x 20 divisions, no sections, no
// diagonal edges, the base skirt 10 feet deep, smoothness 10, section mode 1.
void ViewTerrainDefaults(uint8_t* view);
// Puts the defaults back when the divisions lie outside 1..500 or the
// smoothness or section mode outside 1..10; false when it did.
bool ViewTerrainValidate(uint8_t* view);

// The settings records as the kernel names them: the drawing settings
// (file image of block 1) and the view state (the view settings above).
using TDwgSettings = uint8_t[kSettingsBlock1Size];
using DwgSettings = TDwgSettings;
using TViewState = uint8_t[kViewStateSize];
using TViewSettings = TViewState;
using ViewSettings = TViewState;

// Byte of the view state: new entities get the current database link.
constexpr int kVsDbLinkAuto = 585;
// Word of the view state: the object commands build 3D faces (1) or slabs (2).
constexpr int kVsObjectMode = 320;
// Byte of the drawing settings: point inputs that build a closed outline or
// a net draw a second rubber line (to the first or the neighbouring point).
constexpr int kDsRubberBand = 684;

// The current database link (the one new entities get and the status
// display shows): name and code from the link list, the display text and
// the table text ("table.extension") of its definition in the drawing.
struct TDbLinkCurrent {
  ShortStr<8> name;
  ShortStr<8> code;
  ShortStr<17> text;
  ShortStr<17> table;
  uint8_t primed;  // the defaults of the link list were taken
};

// Entries of the kernel's 16-bit value table; its first 240 are the
// drawing's six key tables of 40 entries.
constexpr int kKeyValueCount = 255;
constexpr int kKeyTableCount = 6;
constexpr int kKeyTableEntries = 40;

// Versions of drawings the program opens; it writes kDwgProgramVersion.
constexpr int16_t kDwgVersionsRead[] = {110, 500, 600, 1000};

// The view settings' hidden-line fields: the scene store's chains and
// counters that a scene build leaves for the hidden-line removal, and the
// grid and orientation settings it is built with.
struct THidViewFields {
  TLglAddr faceGroups, edgeGroups;  // heads of the group-header chains, the last written first
  uint8_t storeFull, breakFlag;     // the build stopped: the store is full, or at a break
  int32_t faceCount;                // faces and edges stored
  int32_t entityCount;              // entities with polygons met
  int32_t entityTotal;              // entities met
  uint8_t grid;                     // the scene is built cell by cell
  int16_t columns, rows;            // the grid's divisions
  uint8_t perspective;              // the perspective flag
  float flatness;                   // below it a corner's cross product counts as straight
};

struct TOpenDrawing {
  TDwgSettings settings;  // drawing settings: file image of block 1
  TViewState view;        // view settings (see above)
  TWindowRec window;                      // the working window record of page 0

  TPageFile* file;        // the work file; nil while no drawing is open
  uint8_t open;           // a drawing is open
  uint8_t readOnly;       // opened although another station holds it
  uint8_t locked;         // the drawing file carries its locked name
  uint8_t isNew;          // created here, never saved
  uint64_t savedChanges;  // the page cache's change count when it was last saved or opened
  int16_t version;        // format version word of the open drawing
  Str255 name;            // drawing name without extension
  Str255 fullName;        // drawing folder + name
  Str255 dwgFile, lockedFile, workFile;

  TLglAddr firstLayer, lastLayer;  // the layer list (page 0, 224..233)
  int16_t layerCount;
  TLglAddr firstSymbol, lastSymbol;  // the symbol list (page 0, 2784..2793)
  int16_t symbolCount;

  // The views: the named-view list, the four working-view slots (kinds 0..3;
  // 5..8 use slot 1) with their set-up flags, the current view kind and the
  // kind an oblique or perspective view goes back to.
  TLglAddr firstView, lastView;
  TLglAddr viewSlot[4];
  uint8_t viewSlotFlag[4];
  int16_t viewKind, viewKindBack;
  uint8_t ViewsWithLayers;  // going to a stored view also restores the layers' on/off state
  uint16_t WallDisplay;     // how the views draw walls (wallexpand.h)

  // The pen's record is packed; its fields are handed out by reference, so
  // the member keeps them on their natural boundaries.
  alignas(4) TLineAttr pen;  // the current pen that EntInit gives new records
  TSelSetRec selSet[kSelSetCount];  // the selection sets (their blocks are in the file)
  int16_t defaultSelSet;  // set that new entities join, -1 none
  uint8_t hatchDisplay;   // hatching is shown (the drawing's hatch switch)
  uint8_t oMode;          // the drawing's O-mode switch
  uint8_t fillDisplay;    // fills are shown (the working view's fill switch)
  int16_t coordMode;      // the drawing's coordinate display mode 0..3
  uint8_t altSettings;    // the alternate settings are active (they hold the coordinate mode)
  int16_t altCoordMode;   // the alternate settings' coordinate display mode 0..5
  int16_t zoomStepCount;  // zoom steps in use, 1..18 of the window record (other values: 18)
  float PanFraction;      // part of the window width or height one pan key moves (0.25)
  float pixelFactor;      // the working view's pixel factor: scale value per zoom factor (not above 0: 1)
  uint8_t zak;            // the working view's ZAK switch (wall mode)
  uint8_t DbElementDisplay;  // the element-databank display switch: 0 off, 1 on, 2 held
  TLglAddr scratchLayer;  // unlinked layer holding the last operation's operands; nil none
  THidViewFields hidden;  // the view settings' hidden-line fields
  IDwgUiPort* ui;

  // Settings the two settings blocks have no place for; they are kept in
  // system blocks of their own (dwgkept.h) and read back on open.
  float WallWidth;           // the current wall width (internal units)
  uint8_t CopyMode;          // moves make copies and leave the originals
  int16_t MovePreviewLimit;  // most entities the move preview draws one by one (0: always the box)
  TVec3 LastMoveVector;      // the last vector of the move commands
  ShortStr<80> DimStyleDesc; // description of the loaded dimension style
  int16_t DxfInFlags;        // import unit (bits 1..4) and import switches
  uint8_t DxfInMoveOn;       // imported entities are moved by DxfInMoveVec
  double DxfInMoveVec[3];    // the import's move vector
  int16_t ExchangeFlags;     // options shared by the 3D import and export menus
  uint8_t ExportOptionSwitch;  // the 3D export menu's F5 switch
  // Placing a 3D import: scale per axis, turn (radians), height of the
  // placing vector (internal units), the angle by a second point, the
  // menu's Shift+F2 switch and the value handed to the import run.
  float PlaceScaleX, PlaceScaleY, PlaceScaleZ, PlaceAngle, PlaceHeight;
  uint8_t PlaceFreeAngle;
  uint8_t PlaceOptionSwitch;
  int32_t PlaceImportValue;
  uint8_t symColourMap;      // symbol files are read through the colour-mapping table
  uint8_t dbLinkDefault;     // 1: new entities also get the default database link
  uint8_t dbLinkAutoNumber;  // the running link's number counts up per entity
  int16_t drawStoreMode;     // what the expansion callback does with pieces, 0..3
  // Snap search (commands/draw2d/snap/snapsearch.h).
  uint16_t SnapKinds;        // enabled snap kinds by bit; bit 10 first entity only, bit 15 one set
  int16_t SnapAperture;      // search radius in pixels
  int16_t SnapDivisions;     // equal parts of the division snap
  uint16_t SnapSetMask;      // low byte: one-bit mask of the selection set of bit 15
  uint8_t SnapAllLayers;     // search every layer that is on, not only the current one
  uint8_t SnapAuxEnts;       // entities with attribute word 1 count like all others
  uint8_t SnapSymbolOrigin;  // symbols offer only their insertion point (view settings)
  uint8_t SnapSolidPoints;   // 3D solids offer their defining points, not their facets' (view settings)
  uint8_t SnapApertureSquare;  // the cursor shows the aperture as a square
  uint8_t GridOriginAllLayers;  // a grid origin given goes to every layer
  int16_t View3DInput;       // 1 while points are entered in 3D on the work plane (view settings)
  // Arc input (commands/draw2d/curves/arcinput.h), view settings.
  int16_t ArcMethod;         // construction method 0..6
  uint8_t ArcCcw;            // arcs run counter-clockwise from the start point
  int16_t ArcDivisions;      // segments of a full circle in the preview
  // Line types (view settings and drawing settings).
  ShortStr<8> LineTypeFile;  // the line-type file, without folder and extension
  uint8_t LineTypeOwnSpacing;  // user line types bring their own spacing
  // Text settings the text parameter sets have no place for.
  float TextLineSpacing;     // the text set's line spacing factor
  uint8_t TextByPlotScale;   // text sizes follow the current plot scale
  // The 2D drawing commands' settings (drawcmdset.h).
  TDrawCmdSettings draw;
  // The settings menu's settings (dwgprefs.h).
  TDwgPrefs prefs;

  // Kept while the program runs (not stored in the drawing).
  TDbLinkCurrent dbLink;     // the current database link
  int16_t doubleLineMode;    // 1: the idle drawing and the circle commands draw double lines
  float doubleLineWidth;     // the width of double lines (internal units)
  // The hatch pattern the hatch commands chose last. The rule speaks of a
  // current pattern, but no field of the stored settings holds it, so it is
  // kept here for the run and not saved with the drawing.
  ShortStr<8> hatchPattern;
  int16_t keyValues[kKeyValueCount];  // the kernel's 16-bit value table
};

// The drawing state; nil before DwgSettingsAlloc.
TOpenDrawing* Dwg();
// The open drawing's work file; nil when none is open.
TPageFile* CurDwgFile();
// The folder the files a drawing gives rise to (a cost report, a model
// export) are offered in, as the open and save dialogs start: the open
// drawing's own folder, else the drawings folder (path entry 0). A platform
// text ending in a separator; empty when neither is known.
std::string DrawingFilesFolder();

// ---- Settings records ------------------------------------------------------------

// Allocates the drawing state with its settings records and their defaults
// (once; later calls keep the record). False when memory runs out.
bool DwgSettingsAlloc();
void DwgSettingsFree();
// The end of a run: frees the settings record when no drawing is open. A
// drawing still open (a fatal exit) keeps its work file, locked name and
// marker for the recovery at the next start, and the record stays.
void DwgSettingsRelease();
// The defaults of a new drawing's settings and view settings.
void DwgSettingsDefaults();
// After a load: implausible reals become their defaults (0), chain heads that
// cannot be addresses of the file become nil, the current layer one of the
// drawing's layers.
void DwgSettingsRepair();
// Range checks of the fields the program reads; out-of-range values get
// their defaults. True when nothing had to be changed.
bool DwgSettingsValidate();
bool ViewStateValidate();

// Named fields of the settings records.
TLglAddr DwgCurLayer();
void DwgSetCurLayer(const TLglAddr& a);
TLglAddr DwgFileAttrFirst();
TLglAddr DwgFileAttrLast();
void DwgSetFileAttrs(const TLglAddr& first, const TLglAddr& last);
// Switches of the view state and the drawing state.
uint8_t DbLinkAuto();
void DbLinkAutoSet(uint8_t on);
uint8_t DbLinkDefault();
void DbLinkDefaultSet(uint8_t v);
// Metric measure tags use the two-decimal formatters (held in the kernel
// state, where the tag expansion reads it; kept with the drawing).
uint8_t TagDecimals2();
void TagDecimals2Set(uint8_t on);
// 0 draw only (with the preview on), 1 and 3 add the pieces to the current
// layer, 2 convert them; values outside 0..3 are refused.
int16_t DrawStoreMode();
bool DrawStoreModeSet(int16_t mode);
float DwgGetF32(int offset);
void DwgSetF32(int offset, float v);
// The current base and top height (the working space new entities take):
// stored in the drawing's settings and in the program's copies at once.
void DwgSetWorkHeights(float base, float hite);
int16_t DwgGetI16(int offset);
void DwgSetI16(int offset, int16_t v);

// ---- Addresses --------------------------------------------------------------------

// The address can be valid in the open drawing: page below its page count,
// offset a multiple of 32 below 4096.
bool LglAddrValid(const TLglAddr& a);

// ---- Names and files -----------------------------------------------------------------

// Sets the current drawing's name (without extension) and folder.
void DwgSetName(PCStr folder, PCStr name);
// The current drawing's full name followed by the text of message n in
// lower case (the folder and the name keep their case).
void DwgFileWithSuffix(PStr out, int cap, int16_t msg);
// Path-table entry 11 + the drawing's name + the text of message 1019.
void DwgNameInFolder11(PStr out, int cap);

// FileRenameChecked results.
enum : int16_t {
  kRenDone = 0,
  kRenNoSource = 1,
  kRenTargetLocked = 2,  // the target exists and cannot be opened
  kRenTargetExists = 3,
  kRenFailed = 4,
};
// Renames a file and checks that it opens under its new name (renaming it
// back otherwise).
int16_t FileRenameChecked(PCStr from, PCStr to);

// ---- Header ----------------------------------------------------------------------------

// Reads page 0 of the open drawing: banner (false when it does not match),
// version (also into the drawing state), chain heads, settings and window.
bool DwgHeaderGet(int16_t& version);
// Stores the header, the chain heads, both settings blocks and the window
// record into page 0 (marked changed); the version written is the program's.
bool DwgHeaderPut();
// Stores the header, writes every changed page of the work file back, then
// has the view rebuilt and redrawn. False when a page could not be written.
bool FlushDrawing();

// ---- Changes -------------------------------------------------------------------------------

// The user-interface port the drawing settings record gets when it is
// allocated (nil: none); the program sets it once at start, before.
void DwgUiPortSet(IDwgUiPort* port);
// The count of changes to the entities of the current drawing (adds,
// updates, deletes, undo and redo steps, a drawing opened or closed): what
// is computed from them (the layers' extents) is stale when it moved on.
uint32_t DwgChangeCount();
// An entity of the file was written, added or deleted (nothing for files
// other than the current drawing's work file).
void DwgNoteChange(const TPageFile* file);
// Entity writes told to what keeps a copy of the entities (the spatial
// index): kPlaced after an entity was stored in its layer's list (added,
// updated, restored by undo or redo; `e` as stored, with its layer and its
// neighbours prev and next), kRemoved after one was taken out of its list
// (`e` as it stood, with the neighbours it had). Both count as a change.
enum class TEntWrite : uint8_t { kPlaced, kRemoved };
using TEntWriteHook = void (*)(TEntWrite what, const TEntRec& e);
// Adds a hook once (a second add of the same hook is ignored).
void DwgEntWriteHookAdd(TEntWriteHook hook);
void DwgNoteEntWrite(const TPageFile* file, TEntWrite what, const TEntRec& e);
// The count of changes no hook was told of (DwgNoteChange, a drawing opened
// or closed): a copy kept by the hooks is stale once it moved on.
uint32_t DwgUntoldChangeCount();
// The drawing as it is now counts as unchanged (it was just opened or
// saved); DwgChangedSinceNoted tells whether a page of any file was
// changed since (an open drawing without a note counts as changed).
void DwgNoteUnchanged();
void DwgNoteUnchangedAt(uint64_t changes);
bool DwgChangedSinceNoted();

// The drawing changed without the change being drawn (an undo or redo
// step, whose entity writes were told one by one): the change count moves
// on and the port redraws the drawing.
void DwgChangedUnseen();

// ---- Create, open, close -------------------------------------------------------------------

// Open results: 0, or the codes of the drawing load command:
//   5 copying to the work file failed   6 work file cannot be created
//   8 bad size or renaming error        9 first layer cannot be created
//   11 version not accepted             14 drawing in use (another station)
//   15 renaming failed                  -123 page limit or open failure
enum : int16_t {
  kDwgOk = 0,
  kDwgCopyFailed = 5,
  kDwgNoWorkFile = 6,
  kDwgBadFile = 8,
  kDwgNoFirstLayer = 9,
  kDwgBadVersion = 11,
  kDwgInUse = 14,
  kDwgRenameFailed = 15,
  kDwgPageLimit = -123,
};

// An empty page file with chunks 1..127 of page 0 marked used (the header);
// 0, or -1 when it cannot be created. The file becomes the open drawing's.
int16_t DwgWorkFileCreate(PCStr name);
// Copies a drawing file onto the work file, opens it and reads the header:
// size check (8), page limit (-123), copy (5), open (-123), version (11),
// then repairs and validates the settings. A drawing whose chains, counts
// or current layer fail the walk of dwgwalk.h still opens (what can be
// read is the user's), but the error port is told which drawing and what
// is damaged first; DwgOpenDamage then holds that text.
int16_t DwgCopyAndOpen(PCStr source, PCStr target);
// The damage the last open reported (platform code page), empty when the
// drawing was whole.
const std::string& DwgOpenDamage();
// A read-only copy of a drawing another process holds: copied from its
// locked name, or from the drawing file when it has that name meanwhile.
int16_t DwgCopyAndOpenReadOnly(PCStr lockedFile, PCStr dwgFile, PCStr target);
// The new drawing's first layer: message 102 + the layer count, the
// divisions of a new drawing; it becomes current. False when it fails.
bool DwgFirstLayerCreate();
// A new empty drawing on its work file: defaults, header, first layer.
int16_t DwgCreateNew();
// Opens the drawing named by the current name (DwgSetName): claims it and
// renames the drawing file to its locked name (DwgLockTake), then works on a
// copy; a missing file makes a new drawing. With readOnly set a drawing held by another station is
// opened from its locked file without taking it.
int16_t DwgOpenNamed(bool readOnly);
// Opens a read-only copy of the drawing named by the current name without
// claiming it: the drawing file is neither renamed nor changed, whoever
// holds it (work without a window reads drawings this way). A missing file
// is an error here (kDwgBadFile), not a new drawing. The work file is the
// caller's (a name of its own, so that a program that has the drawing open
// keeps its work file).
int16_t DwgOpenCopy(PCStr workFile);
// After a failed open: closes and deletes the work file and gives the
// drawing file its name back.
void DwgOpenAbandon();
// Writes the drawing to a file: header, flush, then the work file copied to
// the target. 0, or -1 when flushing fails, 5 when the copy fails.
int16_t DwgWriteTo(PCStr target);
// Saves the drawing to its own file (the locked name, or the drawing file
// when not locked) safely, with its backup (DwgSafeSave, save.h): 0, 1158
// when it failed (the file is unchanged), 1159 while a background save
// runs; refused (-2) when the drawing is open read-only.
int16_t DwgSave();
// Closes the open drawing: gives the locked file its name back (unless
// read-only), closes and deletes the work file and forgets the state.
void CloseDrawingOnExit();
// The end of a program that is ended from outside (a signal) and can ask
// no question: the work file is written whole and kept as the recovery
// copy the next open offers (dwgstate.h), the drawing file gets its name
// back, the marker goes. Nothing is saved over the drawing file.
void DwgLeaveForRecovery();
// Leaves the drawing without saving: like CloseDrawingOnExit, and a new,
// never-saved drawing leaves no file behind.
void DiscardDrawing();
