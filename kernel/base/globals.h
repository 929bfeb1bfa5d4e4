#pragma once
// The kernel's state record and its companion settings record.
//
// Both live for the whole run, are created zero-filled by KernelGlobalsAlloc
// (start-up step "Alloc") and are reached through one pointer each. They are
// in-memory records: their sizes need not match any stored form, and fields
// may hold native types.
//
// The record is organised in sections, one per service. A service that needs
// state of its own adds its fields to its section (or opens a new one at the
// end); keep each field commented with its meaning and start value when that
// is not zero (start values are set in KernelGlobalsAlloc, globals.cpp).

#include <cstdint>

#include "kernel/base/shortstr.h"
#include "libs/vxformat/vec3.h"

// A screen area: corners in screen pixels.
struct TScreenArea {
  int16_t x1, y1, x2, y2;
};

struct TKernelGlobals {
  // ---- Message file --------------------------------------------------------
  unsigned char MsgSeparator;  // separator character of the loaded message file

  // ---- Path tables and station configuration -------------------------------
  int16_t LastPathEntry;        // entry number of the last GetPath call
  int16_t PathListPos;          // next path-table entry of the folder-list walk (PathListNext)
  uint8_t DoNet;                // DONET: "^" in a path stands for the network root
  uint8_t DoProject;            // DOPROJECT: "~" stands for the current project's folder
  ShortStr<8> CurrentProject;   // CURRENTPROJECT: name appended to the projects root
  uint8_t Layout;               // LAYOUT: the quick-view panel may be shown

  // ---- Keys and input -------------------------------------------------------
  int16_t KeyRing[128];         // key codes waiting to be read
  int16_t KeyWrite;             // next slot to write
  int16_t KeyRead;              // next slot to read
  uint8_t KeysWaiting;          // the ring holds at least one key

  // ---- Screen ----------------------------------------------------------------
  TScreenArea ScreenAreas[4];   // the stored screen areas 0..3
  uint8_t ColourScheme;         // which of the two screen colour schemes is shown
  uint8_t RegenMarker;          // 0 idle, 1 a regeneration runs, 2 a break interrupted it
  int16_t WorkWidth;            // work window width in pixels (0 until the window reports it)
  int16_t WorkHeight;           // work window height in pixels (0 until the window reports it)
  uint8_t BusyCursor;           // the hourglass replaces the screen cursor (BusyCursorOn)
  int16_t BusyCursorPrev;       // the screen cursor it replaced
  TScreenArea MarkedRect;       // a rectangle marked on the screen for a hardcopy
  uint8_t MarkedRectValid;      // MarkedRect holds a marked rectangle

  // ---- Command loop ----------------------------------------------------------
  int16_t EscChoice;            // current choice of the global escape handling; -1 none
  int16_t EscChoicePrev;        // previous choice; -1 none

  // ---- Shell: station configuration, start-up, input gate (shell) --------
  int16_t EscLevel;             // escape level of the global escape keys (raised 1 -> 2 inside them)
  ShortStr<8> NameStack[10];    // the kernel's name stack (NameStackPush / NameStackPop)
  int16_t NameCount;            // names on the name stack
  uint8_t CmdLineName;          // a second command-line parameter was pushed on the name stack
  int16_t LinkWord;             // office-link word; -1 after the start-up
  int16_t StartState;           // program-wide start-state word (2 from phase 2 on)
  uint8_t GraphicsReady;        // the work window's graphics device is open
  ShortStr<8> UserName;         // USERNAME
  ShortStr<8> StationName;      // registry value STATION of the program's key
  int16_t Monitors;             // MONITORS
  int16_t AsciiMonitor;         // ASCIIMONITOR
  int16_t ColourMode[2];        // colour-mode words (5 after the configuration load)
  uint8_t ColourFlag;           // colour flag (1 after the configuration load)
  uint8_t DeviceBuffer;         // DEVICEBUFFER
  Str255 Device1Name;           // DEVICE1: the graphics driver (raw value)
  int16_t Device1Typ, Device1Arg, Device1Mode, Device1Text, Device1Color, DacDepth;
  Str255 Device2Name;           // DEVICE2: the display list (raw value)
  int16_t Device2Typ, Device2Arg, Device2Ems, Device2Hd;
  int16_t ShadeDeviceCount;     // shading devices configured (1)
  Str255 Device3Name;           // DEVICE3_1: the shading device library (raw value)
  int16_t Device3Typ, Device3Arg, Device3Ems, Device3Hd;
  ShortStr<8> GraficRgb;        // GRAFICRGB: colour table name
  ShortStr<8> GraficPalette;    // GRAFICPALETTE: palette name
  ShortStr<8> FontName;         // FONTNAME, without extension
  ShortStr<8> DefaultName;      // DEFAULTNAME: default drawing name
  Str255 LastDrawingName;       // LAST_DRAWINGNAME: file name of the current drawing
  uint8_t IconPageFlag;         // icon pages are in use
  ShortStr<8> IconPageName;     // KEYFILENAME: name of the current icon page
  int16_t IconPageCurrent;      // number of the current icon page, 0 none
  int16_t IconPagePrev;         // number of the previous icon page, 0 none
  ShortStr<8> HelpName;         // current help name (index and text file names)
  ShortStr<8> HelpKey;          // help key name, empty: the function-key menu name
  ShortStr<8> MenuName;         // name of the current menu (second half of a help key)

  // ---- Preset values ---------------------------------------------------------
  float PresetReal;             // starts at 25.0
  float PresetRealNext;         // starts at 0.0

  // ---- Drawing database ------------------------------------------------------
  // (kernel/database; the database's further state goes here)
  int16_t DbTraceCode;              // trace code of the store operation at work, 0 none;
                                    // ReportDbError adds it after message 1579
  struct TPageCache* PageCache;     // page cache of all page files; nil until PageCacheCreate
  struct IDbErrorPort* DbErrorPort; // shows ReportDbError's text (the shell sets it); nil: stderr
  struct TPageFile* DefStore;       // the definitions store (line types, vector fonts); nil until created
  int16_t DefStoreNextPage;         // next free page of the definitions store (13 after a reset)
  int16_t LineTypeCount;            // user line types loaded (0..200): types 5 .. 4 + count

  // ---- Measures, expressions and length input (measures.h, expr.h, lengthinput.h)
  // The drawing-settings, view-state and working-window fields that the unit
  // formatters, the length reader and the expression evaluator read. The
  // drawing database keeps them current for the open drawing; the scale
  // loader fills the scale table.
  int16_t UnitFormat;           // unit format of lengths, areas and volumes, 0..10
  uint8_t NoUnitMarks;          // no foot or inch marks, no unit names
  uint8_t DecRound;             // decimal formats round to DecDigits decimals
  int16_t DecDigits;            // decimals kept under DecRound (read clamped to 0..3)
  uint8_t HalfMmDigit;          // format 9: a half-millimetre digit may follow
  uint8_t AcreAreas;            // imperial areas in acres
  uint8_t ScaledLengths;        // LenToStrScaled divides by the plot scale
  int16_t ScaleIndex;           // the drawing's plot scale, entry 1..18 of ScaleTable
  int16_t AngleFormat;          // angle format word handed to the expression evaluator
  float CurBase;                // base height given to new entities
  float CurHite;                // height given to new entities
  uint8_t Round5mm;             // view state: format 9 rounds to 5 mm
  uint8_t TagDecimals2;         // metric measure tags show two decimals (TagDecimals2Set)
  float ScaleTable[18];         // working window: entry n at [n - 1], 32 / scale value
  float StoredPoint[3];         // the stored point x, y, z, readable by expressions
  float PresetLengths[18];      // preset length table: entry n at [n - 1]
  int16_t PresetLengthCount;    // entries in use
  uint8_t FnKeysOff;            // function-key-off flag of the length input
  int16_t CmdStateSize;         // command protocol: state size answered in mode 3
  void* StartBlock;             // kernel start: the 510-byte block (step 6109)
  void* StartRecC;              // kernel start: the third 74-byte record (step 6112)

  // -- command loop and input sub-commands --
  uint8_t PointInputDefault;    // default mode byte handed to point input (1 after an unwind)

  // ---- Open drawing (kernel/database/drawing.h) -------------------------------
  // The drawing settings, the view settings and the open drawing's state
  // (file, names, version, chain heads, current pen, selection-set heads);
  // nil until DwgSettingsAlloc.
  struct TOpenDrawing* Dwg;

  // ---- View scale (kernel/geometry/plangeom.h) --------------------------------
  // Until the view record exists, the view set-up writes the pixel length here;
  // PixelSize() and ViewScaleSquared() read it.
  float PixelSize;              // drawing length of one screen pixel in the current view (0 until set)
  uint8_t RootIdle;             // 1 while the root command waits on its first menu page with nothing pending

  // ---- Command dialogue (prompt and info lines, angle texts, input) -----------
  uint8_t QuietMsgs;            // PromptMsg and InfoMsg show nothing while set
  uint8_t PreviewActive;        // a preview waits for a key: the main window refuses to close
  float BaseAngle;              // drawing setting: the direction that counts as 0 (radians)
  uint8_t AngleClockwise;       // drawing setting: absolute angles are counted clockwise
  char ColourNames[15][8];      // the drawing's names of colours 1..15, blank-padded
  int16_t InputSource;          // how the last point was given: 1 Enter, 2 the snap letter, 0 a click
  int16_t IdlePrompts[3];       // first-, next- and side-point prompts of the idle drawing
  float PresetAngles[18];       // preset angle table: entry n at [n - 1] (radians)
  int16_t PresetAngleCount;     // entries in use
  float PresetReals[18];        // real-value table of the number keys
  int16_t PresetRealCount;      // entries in use
  ShortStr<80> SnapLetters[2];  // messages 1140 and 1141: the point input's hot letters
  int16_t PlotCurrent;          // PLOTCURRENT: the station's current plotter (0 none)
  uint8_t PickSetOn;            // selection set 9 holds entities the point input highlighted
  uint8_t PickSetKeep;          // one-shot: the next point input keeps the pick set

  // ---- Cursor: the raw, working and display cursor points and their locks ------
  // (the raw, working and mark points and RefPoint are in the cursor-point
  // section below)
  TVec3 LastInputPoint;         // the working point of the last input event
  uint8_t RefPointValid;        // RefPoint holds a point
  int16_t LastButton;           // button word of the last input event
  uint8_t InWindow;             // the raw cursor lies inside the work window
  uint8_t CursorInStrip;        // ... in the symbol-page strip of the work window
  float ScreenMapLeft, ScreenMapBottom, ScreenMapRight, ScreenMapTop;  // work window in drawing units
  float ScreenMapStrip;         // x from which the symbol-page strip begins
  float LockStart, LockStep;    // angle lock: first direction and step (radians)
  uint8_t PureOrtho;            // the lock is the plain horizontal/vertical rule
  uint8_t SnapOn;               // effective grid snap
  int16_t DirCount;             // directions in DirTable
  uint8_t AngleLockOn;          // the angle lock applies to this event
  float DirTable[72][2];        // cos, sin of lock start + i x lock step
  uint8_t RatioLock;            // ratio lock switch (macro variable)
  float Ratio;                  // ratio of the lock (1.0 at the start)
  float GridOrigin[2];          // origin of the snap grid
  float GridCos, GridSin;       // turn of the snap grid
  float SnapSpacing[3];         // snap spacing x, y (z 0)
  float CursorArm[2];           // half-arms of the cursor cross
  uint8_t UserDirOn;            // the user direction replaces the layer's grid angle
  float UserDirAngle;           // its angle
  int16_t UserDirCount;         // and its direction count
  uint8_t AxesRotated;          // the drawing axes are rotated: area selections follow them
  float AxisDirX, AxisDirY;     // unit direction of the rotated x axis
  int16_t CursorSize;           // drawing setting: cursor arm in pixels
  uint8_t LongCursor;           // drawing setting: arms across the whole window
  uint8_t RawDisplay;           // drawing setting: the mark shows the raw cursor
  uint8_t DigitizerOn;          // points come from the tablet
  float TabletValue;            // not 0 while tablet input is pending
  int16_t TabletOrigin[2], TabletPos[2];
  float DigA11, DigA12, DigA21, DigA22, DigB1, DigB2;  // tablet-to-drawing transform
  // The file selection sub-commands' dialog: 1 open, 2 save (they reset it to 0).
  int16_t FileDialogKind;
  // The layer-check switch: while set, the drawing database does not test
  // whether a layer may be worked on (its owner station) before it adds to,
  // changes or deletes from it.
  uint8_t LayerCheckOff;

  // ---- Symbol library page (kernel/database/sympage.h) ------------------------
  uint8_t SymPageShown;         // the page is shown in draw area 3
  uint8_t SymPagePointOn;       // the last point given lay inside the page area
  ShortStr<80> SymPageName;     // current page name, as the file dialog gave it
  ShortStr<80> SymPagePath;     // current page file, full path
  int16_t SymPageCols;          // columns and rows of the grid, read whenever the page is shown
  int16_t SymPageRows;
  ShortStr<80> LongNames[250];  // long-name table: line N is the label of page cell N

  // ---- Cursor points of the drag display (commands/draw2d/snap/cursorfig.h) --------
  // The drag state itself (mode, base, switches) is kernel/expansion/dragprev.h.
  uint8_t BoxAspectLock;        // the cursor keeps its offsets from DragBase in BoxAspectRatio
  float BoxAspectRatio;         // the ratio of that lock
  float CursorRaw[2];           // raw cursor position (x, y) in drawing coordinates
  TVec3 CursorPoint;            // working cursor point after the cursor constraint
  TVec3 CursorMarkPoint;        // where the cursor mark is drawn
  TVec3 RefPoint;               // reference point of relative input: the last point entered
  uint8_t TextCursorOn;         // set by the text commands: mode 0 shows the text cursor
  uint8_t CursorSwitch101;      // the kernel switch of command 101: the plain drawing cursor everywhere

  // ---- Screen nodes (shell/screennodes.h) ---------------------------------
  uint8_t SavedInfo;            // the info panel holds a text the next cursor move must keep
  uint8_t SymPageFlag;          // the cursor is inside the symbol-library page window
  uint8_t PagePickFlag;         // the last click picked in the symbol-library page
  uint8_t OverviewActive;       // the overview command tracks the overview window
  int16_t CursorInfo;           // the cursor position display is refreshed while above 0 (1)

  // ---- Display options of the main window (section "MainWindow") -------------
  uint8_t ShowRefPoint;         // a square marks the reference point (false)
  uint8_t FangTypAnzeigen;      // the snap marker shows the kind of the last snap (false)
  int16_t FangMarkSize;         // snap marker size in pixels (starts at 5)
  uint8_t VirtuelleSchnittpunkte;  // snaps take extensions and points beyond the ends (false)

  // ---- Room walk (kernel/expansion/boundary.h) ---------------------------------
  int16_t WallPickAperture;     // pick aperture in pixels of the walk's second wall pick (0: the drawing's)

  // ---- Global keys (shell/globalescape.h) -----------------------------------
  uint8_t MacroRun;             // keys come from a macro or an injected sequence (200 on, 201 off)
  uint8_t DplFastDisplay;       // display-list mode 2: pans and zooms inside the list's picture are fast
  int16_t DisplayStyle;         // screen display style 0..3 (keys 177, 176, 178, 202)
  int16_t RedrawLevel;          // 0 off, 1 and 2: the two levels of the automatic redraw (key 523)
  uint8_t ShowCursorCoords;     // the cursor position shows on the info line (key 525)
  uint8_t ConfirmDelete;        // deleting by the global keys asks first (key 537)
  uint8_t PickAllLayers;        // picks search every layer that is on (key 571)
  uint16_t ActiveSets;          // selection sets chosen for the next operation, bit per set; bit 15 kept apart
  uint8_t LockedAnchor;         // the rubber-band anchor stays where it is (the reference point keeps it)
  int16_t IconPageRequest;      // icon page that command 3003 asked for (0 none)

  // ---- Shading (kernel/expansion/hidden/shaderender.h, shell/shadelib.h) ---------
  uint8_t ShadingRunning;       // the shading renderer is at work
  int16_t ShadeDisplayKind;     // 0 ready; 1 no shading device; 2 it did not start; 3 view refused
  uint8_t ShadeDisplayOpt[8];   // display options A..H taken from the library's capability bits
  uint8_t ShadeOptA;            // shading command: draw the visible edges
  int16_t ShadeOptB;            // fill colour 0..2
  int16_t ShadeOptC;            // edge colour 0..3
  int16_t ShadeScanMode;        // 0 layers that are on, 1 the current layer, 2 the default set
  uint8_t ShadeOptBits;         // bit 0 option D, bit 2 option E
  uint8_t ShadeOptDAvailable;   // option D (a picture of every view) may be chosen
  int16_t ShadeSteps;           // shaded variants per base colour, 1..14 (colour c: from 16 + steps x (c - 1))
  int16_t LyrLoadModeSwitch;    // 0 while a macro's layer load (sub-command 2047) runs, else 2
  int16_t LyrFileSwitch;        // bit 0: layers marked "WORKSPACE" may be written to layer files
  int16_t ElemCmdWord;          // a value macros set for the drawing and building-element commands

  // ---- Macro machine (macro/machine.h) ------------------------------------------
  // The registers of the macro machine, in the order the machine declares
  // them; they stay here between runs.
  uint8_t VmRunState;           // 0 running, 1 halted, 2 keys queued for the kernel, 3 stopped (1)
  int32_t VmStackTop;           // first free byte above the value stack (4,161,536)
  int32_t VmPC;                 // address of the next instruction byte
  int32_t VmFrame;              // address of the current procedure frame
  int32_t VmStackBase;          // bottom of the value stack
  int32_t VmStackLimit;         // the stack may grow while its top is below this
  uint8_t VmMemOpen;            // a macro program file is open as machine memory
  int16_t VmLineAux;            // second operand of the last line instruction
  int16_t VmLine;               // source line of the last line instruction
  uint16_t VmOpcode;            // low byte: the opcode (or built-in number) last fetched
  uint8_t VmRedrawQuick;        // redraws skip their clearing pass while a macro runs
  int16_t VmBreakPending;       // a break the run loop's own poll took (-1), kept for built-in A72
  struct TPageFile* VmMemStore; // the open program file; nil until the first load
  int32_t MacroValues[30][35];  // the macro value table (every entry -1 at the start)
  int16_t EscModeWord;          // the global escape handler's mode word (macros reset it to 0)
  void* AltTextEntry;           // the alternative text-entry object (saved and restored by command 538)
  ShortStr<8> ContextName;      // the kernel's context name (ResetContextName: message 1849)
  // Kernel values that macros reach as numbered system variables only.
  uint8_t PointInputState[2];   // two bytes of the point-input state (the second cleared at an abort)
  uint8_t KeyWaitState[2];      // the byte the key wait consults, and the copy of settings byte 362
  int16_t PlotterPort;          // the plotter port number
  int32_t SysLongs[2];          // two consecutive 32-bit kernel values (variables 113, 114)
  int32_t SysLong112;           // a 32-bit kernel value (variable 112)
  int16_t UsableLockLevel;      // the lock level that layer usability is tested against
  int16_t CmdVariant;           // the view settings' command-variant word (read by commands 1010..1015)

  // ---- Text console (shell/crtscreen.h, shell/crtio.h) ------------------
  int16_t CrtForeground;        // current foreground colour 0..15
  int16_t CrtBackground;        // current background colour 0..7
  int16_t CrtIntensity;         // current intensity (1 brightens foreground 0..7)
  uint8_t CrtAttr;              // (background x 16 + foreground + intensity x 8) mod 256
  int16_t CrtRecCol, CrtRecRow; // last position given to CrtGotoXY, unclamped
  int16_t CrtScreenDepth;       // screens on the console's screen stack
  int32_t CrtColorDepth;        // entries on the console's colour stack
  uint8_t CrtInsertMode;        // input fields insert (1) or overwrite (0)
  int16_t CrtBusyCount;         // nesting count of busy phases
  int16_t CrtSpinIndex;         // next spinner character 1..4
  int32_t CrtSpinDue;           // time tick after which the spinner may turn again
  ShortStr<82> CrtWorkLine;     // scratch line: 80 blanks or the banner
  ShortStr<82> CrtTitle;        // the stored console title
  int16_t CrtSchemeBase;        // ASCIIMONITOR: colour schemes are message base + 1918
  int16_t CrtHardcopyMode;      // key 422: 0 nothing, 1 print, 2 dump to a file, 3 both

  // ---- Solid operations (commands/edit2d/solids/solidops.cpp), kept while the program runs ----
  int16_t SolidOperation;       // 1 difference, 2 intersection, 3 union (starts at 1)
  int16_t SolidOption;          // the modeller's option 1..4 (starts at 1)
  float SolidTolerance;         // the modeller's tolerance in drawing units (starts at 100 mm)
  int16_t SolidEpsilon;         // the modeller's epsilon choice 1..5 (starts at 5)
  int16_t ExtProgStartMode;     // start mode of outside programs: 1 plain (starts at 1)

  // ---- Digitizer (shell/velmarpd.h; the digitizer commands set the steps) ----
  uint8_t DigCalibrated;        // a two-point calibration is in force
  float DigCalibStep;           // 0 none; 1, 2 reference points; 3, 4 the tablet area's corners
  uint8_t DigPointTaken;        // a reference point was taken
  float DigD1[2], DigD2[2];     // drawing coordinates of the two reference points
  int32_t DigT1[2], DigT2[2];   // raw tablet coordinates of the two reference points
  int32_t DigLastRaw[2];        // raw tablet coordinates of the last packet (while calibrated)

  // ---- Macro runs (macro/runmacro.cpp, macro/scan3dsubcmds.cpp) ----
  uint8_t HidMacroRun;          // one-shot: 1 from a macro's hidden-line call until the run (1034) starts
                                // and again until it ends; nothing else reads it, so a macro's run
                                // draws exactly the user's lines
  uint8_t ModuleRunning;        // a macro module runs: from its start to its end, break or error
};

// The companion settings record: display and plot settings taken from the
// station configuration.
struct TKernelSettings {
  float ScaleCorrect;           // SCALE_CORRECT x 0.4725 (screen scale correction)
  int16_t HiliteColor;          // HILITE_COLOR: highlight colour (8 when not configured)
  int16_t HiliteLineType;       // HILITE_LINETYPE: highlight line type
  float PicPixelWorldSize;      // world size of one picture pixel (POFPIXHOR_WORLDSIZE)
  float DeviceAspect;           // device aspect ratio (ASPECT_HOR / ASPECT_VERT)

  // ---- Shell: station configuration (shell) --------------------------------
  float PicPixelVerRatio;       // POFPIXVER_WORLDSIZE / POFPIXHOR_WORLDSIZE (1 when not above 0)

  // ---- Snap marker (commands/draw2d/snap/snapmark.h) ---------------------------------
  int16_t SnapMarkColour;       // palette colour of the snap marker (starts at 8)
};

// The two records; nil until KernelGlobalsAlloc has run.
extern TKernelGlobals* KernelGlobals;
extern TKernelSettings* KernelSettings;

// Start-up step "Alloc": creates both records zero-filled and gives the fields
// with non-zero start values their values. True when both were allocated; a
// record that was allocated stays allocated when the other fails. Calling it
// again replaces both records with fresh ones.
bool KernelGlobalsAlloc();

// Frees both records (program end); the pointers become nil.
void KernelGlobalsFree();
