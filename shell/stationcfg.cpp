// The station configuration: key table, load, write-back, backup, registry.

#include "shell/stationcfg.h"

#include <cmath>
#include <new>

#include "shell/plotdev.h"
#include "kernel/base/debuglog.h"
#include "kernel/base/globals.h"
#include "kernel/base/instance.h"
#include "kernel/base/strings.h"
#include "platform/sys/clock.h"
#include "platform/sys/files.h"
#include "platform/sys/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/stringlist.h"

namespace {

// The position here is the key's number used all over this file: key n sits at index n - 1, so
// Key(92) means "POFPIXHOR_WORLDSIZE". Inserting or removing a name in the middle shifts every
// later number and would make the numeric literals below read and write the wrong keys. New names
// belong at the end, together with a larger kConfigKeys.
const char* const kKeyNames[kConfigKeys] = {
    "USERNAME", "PATHJOURNAL", "MONITORS", "ASCIIMONITOR", "LAYOUT", "DEVICE1", "DEVICE1MODE",
    "DEVICE1TEXT", "DEVICE1COLOR", "DEVICE2", "DEVICE2EMS", "DEVICE2HD", "DEVICE3", "DEVICE3EMS",
    "DEVICE3HD", "DEVICE4", "DEVICE5", "ASPECT_VERT", "ASPECT_HOR", "GRAFICRGB", "GRAFICPALETTE",
    "MATRIXPRINTERPORT", "PLOTCURRENT", "PLOT1NAME", "PLOT1PORT", "PLOT1PARAMETER", "PLOT1MESSAGE",
    "PLOT1LOCATION", "PLOT1HANDSHAKE", "PLOT2NAME", "PLOT2PORT", "PLOT2PARAMETER", "PLOT2MESSAGE",
    "PLOT2LOCATION", "PLOT2HANDSHAKE", "PLOT3NAME", "PLOT3PORT", "PLOT3PARAMETER", "PLOT3MESSAGE",
    "PLOT3LOCATION", "PLOT3HANDSHAKE", "FONTNAME", "DEFAULTNAME", "CURRENTPROJECT", "DONET",
    "DOPROJECT", "PATHNET", "PATHPROJECT", "PATHINIT", "PATHDRAWING", "PATHTEMPLATE", "PATHSYMBOL",
    "PATHFORMS", "PATHMACROS", "PATHFONT", "PATHLANGUAGE", "PATHDRIVER", "PATHLAYER", "PATHOUTPUT",
    "PATHTEMP", "PATHSWP", "PATHUSERDEF", "PATHDXF", "PATHDEFAULT", "PATHDLSWP", "PATHDBASE",
    "PATHPARADOX", "PATHFOTO3D", "PATHBACKGROUND", "PIXELZOOM_LEFT", "PIXELZOOM_BOTTOM",
    "PIXELZOOM_RIGHT", "PIXELZOOM_TOP", "PIXELZOOM_ZOOMSCALE", "PIXELZOOM_ON", "BIRDEYE",
    "BIRDEYE_LEFT", "BIRDEYE_BOTTOM", "BIRDEYE_RIGHT", "BIRDEYE_TOP", "PATHLOGO", "PENNUM1",
    "PENNUM2", "PENNUM3", "PENNUM4", "PENNUM5", "PENNUM6", "PATHDOCUMENT", "DOCUMENT",
    "SCALE_CORRECT", "BASE_INTENSITY", "POFPIXHOR_WORLDSIZE", "POFPIXVER_WORLDSIZE", "PATHCOLLAGE",
    "PATHASCII", "HILITE_COLOR", "HILITE_LINETYPE", "PATHDEFAULTARTICLE", "DEFAULTARTICLENAME",
    "DACDEPTH", "PATHASV", "LAST_DRAWINGNAME", "PLOT1SIZE", "PLOT2SIZE", "PLOT3SIZE", "KEYFILENAME",
    "PATHBIN", "MATRIXPRLANGUAGE", "MATRIXPRRESOLUTION", "SIFEXTERN", "PATHMOVIETEXTURE",
    "MATRIXPRCOLORMODEL", "PATHQAVA", "PATHSIFMDI", "PATHMDI", "PATHDEASE", "PATHBDS", "PATHVELMBDS",
    "DBINDEXLIMIT", "MAXMEMBLOCKS", "KEYPOFSIZE", "MAXSYSKEYS", "DEVICEBUFFER", "DEVICE1TYP",
    "DEVICE1ARG", "DEVICE2TYP", "DEVICE2ARG", "DEVICE3TYP", "DEVICE3ARG", "DEVICE4TYP", "DEVICE4ARG",
    "DEVICE5TYP", "DEVICE5ARG", "PLOT1BLOCKS", "PLOT2BLOCKS", "PLOT3BLOCKS",
};

// Null until ConfigKeyTableAlloc succeeds and again after ConfigKeyTableFree; ConfigKeyName falls
// back on kKeyNames in that state.
TConfigKeyTable* gKeyTable = nullptr;

// Path keys and the path-table entries they fill, in reading order; keys 60,
// 61 and 65 share entry 11, so the value of 65 is the one kept.
struct TPathKey {
  // Key number, counted from 1 as in ConfigKeyName.
  int key;
  int entry;
  // False for a path that is read from the file but that CfgWriteBack leaves alone.
  bool writeBack;
};
// The load walks this list from front to back, so for a shared entry the order decides which key
// wins.
constexpr TPathKey kPathKeys[] = {
    {47, 16, true},  {48, 17, true},  {2, 26, false},  {49, 22, true},  {50, 0, true},   {51, 1, true},
    {52, 2, false},  {53, 3, true},   {54, 4, true},   {55, 5, true},   {56, 6, false},  {57, 7, true},
    {58, 8, true},   {59, 9, true},   {60, 11, true},  {61, 11, true},  {62, 12, true},  {63, 13, true},
    {64, 14, true},  {65, 11, true},  {66, 18, true},  {67, 19, true},  {111, 28, true}, {113, 29, true},
    {114, 30, true}, {115, 31, true}, {117, 32, true}, {118, 33, true}, {68, 20, true},  {69, 21, true},
    {81, 23, false}, {94, 24, true},  {101, 27, false}, {95, 25, true},
};

}  // namespace

// Returns -1 for a key outside kPathKeys. That includes some keys whose names begin with PATH,
// such as 88 and 98; key 65 gives 11.
int PathKeyEntry(int key) {
  for (const TPathKey& k : kPathKeys)
    if (k.key == key) return k.entry;
  return -1;
}

namespace {

// The path-table entry each path key was loaded into, as it was then.
std::string gLoadedPath[kConfigKeys + 1];
// The colour model as the file names it: it takes effect only for RTL, but
// the file keeps it whatever the language, so writing back never turns a
// user's RGB into CMY.
bool gMatrixModelRgb = false;

std::string Key(int n) { return ConfigKeyName(n); }

template <int C>
void ReadName(plat::IniFile& ini, int n, ShortStr<C>& dst) {
  Str255 v;
  CfgReadRootStr(ini, Key(n), v, 255);
  dst = v.view();
}

// The reader's result code is dropped, so callers cannot tell a missing key from a stored one with
// the same value.
int16_t ReadWord(plat::IniFile& ini, int n) {
  int16_t v = 0;
  CfgReadRootInt(ini, Key(n), v);
  return v;
}

// Takes the key by its text instead of its number, which is what lets the load read "DEVICE3_1", a
// name that kKeyNames does not hold. The result is false for a missing key and for an empty value
// alike.
bool ReadRaw(plat::IniFile& ini, const std::string& key, PStr dst) {
  const std::string v = ini.ReadString("ROOT", key);
  StrFromView(dst, 255, v);
  return !v.empty();
}

std::string ConfiguredEntry(int entry) {
  const TPathTable* t = ConfiguredPaths();
  return t ? t->entry[entry].str() : std::string();
}

// ---- write-back helpers: each writes only a value that differs; a missing
// key stands for the reader's empty value ----

void PutStr(plat::IniFile& ini, int n, std::string_view v) {
  // A key that is missing is not added just to hold an empty value, but a key that is present is
  // overwritten with an empty one when the setting was cleared.
  Str255 cur;
  const int r = CfgReadRootStr(ini, Key(n), cur, 255);
  if ((r == 0 && cur.view() == v) || (r != 0 && v.empty())) return;
  CfgWriteRootStr(ini, Key(n), v);
}

void PutInt(plat::IniFile& ini, int n, int16_t v) {
  int16_t cur = 0;
  const int r = CfgReadRootInt(ini, Key(n), cur);
  if ((r == 0 && cur == v) || (r != 0 && v == 0)) return;
  CfgWriteRootInt(ini, Key(n), v);
}

// The comparison allows for the rounding of a real stored as text: up to a magnitude of 1 the
// tolerance is 1e-6, above it grows with the value, so 500 may differ by 0.0005 before the key is
// rewritten.
void PutReal(plat::IniFile& ini, int n, float v) {
  float cur = 0;
  const int r = CfgReadRootReal(ini, Key(n), cur);
  if ((r == 0 && std::fabs(cur - v) <= 1e-6f * std::fmax(1.0f, std::fabs(v))) || (r != 0 && v == 0)) return;
  CfgWriteRootReal(ini, Key(n), v);
}

void PutBool(plat::IniFile& ini, int n, bool v) {
  bool cur = false;
  const int r = CfgReadRootBool(ini, Key(n), cur);
  if ((r == 0 && cur == v) || (r != 0 && !v)) return;
  CfgWriteRootBool(ini, Key(n), v);
}

// Like PutStr, but for fixed words where case carries no meaning: a file that says "rgb" is left
// as the user typed it when the setting is "RGB".
void PutWord(plat::IniFile& ini, int n, std::string_view v) {
  Str255 cur;
  const int r = CfgReadRootStr(ini, Key(n), cur, 255);
  if ((r == 0 && plat::AnsiSameText(cur.view(), v)) || (r != 0 && v.empty())) return;
  CfgWriteRootStr(ini, Key(n), v);
}

}  // namespace

// ---- Key table -----------------------------------------------------------------------

bool ConfigKeyTableAlloc() {
  // Freeing first makes a repeated call harmless. When the allocation fails the pointer stays null
  // and the names still come from kKeyNames.
  ConfigKeyTableFree();
  gKeyTable = new (std::nothrow) TConfigKeyTable{};
  if (!gKeyTable) return false;
  for (int i = 0; i < kConfigKeys; ++i) gKeyTable->name[i] = kKeyNames[i];
  return true;
}

// May be called without a table or twice. A pointer obtained earlier from ConfigKeyTable is
// invalid afterwards.
void ConfigKeyTableFree() {
  delete gKeyTable;
  gKeyTable = nullptr;
}

const TConfigKeyTable* ConfigKeyTable() { return gKeyTable; }

// Numbers run from 1 to kConfigKeys; anything else gives an empty name instead of reading outside
// the table.
std::string ConfigKeyName(int n) {
  if (n < 1 || n > kConfigKeys) return {};
  return gKeyTable ? gKeyTable->name[n - 1].str() : std::string(kKeyNames[n - 1]);
}

// The reverse of ConfigKeyName, ignoring case: "layout" gives 5. Zero means no such key, which is
// free to use because numbering starts at 1.
int ConfigKeyNumber(std::string_view name) {
  for (int i = 0; i < kConfigKeys; ++i)
    if (plat::AnsiSameText(name, kKeyNames[i])) return i + 1;
  return 0;
}

// ---- Readers -----------------------------------------------------------------------------

int CfgReadRootStrPad(plat::IniFile& ini, std::string_view key, int width, PStr dst, int cap) {
  // The width is held to the destination's capacity, to 255 and to zero or more before padding, so
  // a width of 30 for a capacity of 20 pads to 20. After a failed read the length byte is cleared,
  // so dst still receives a blank field while the caller gets the error code.
  Str255 v;
  const int r = CfgReadRootStr(ini, key, v, 255);
  if (width > cap) width = cap;
  if (width > 255) width = 255;
  if (width < 0) width = 0;
  if (r != 0) v[0] = 0;
  PadStr(v, 255, width, ' ');
  StrFromView(dst, cap, v.view());
  return r;
}

// Opens the file anew for one value, independent of any open handle. Returns 3 without a file, 1
// for a missing or empty value and 0 for a value found; out is empty in the first two cases.
int CfgReadRootDirect(std::string_view key, std::string& out) {
  out.clear();
  if (!plat::FileExists(ConfigFileName())) return 3;
  plat::IniFile ini(ConfigFileName());
  out = ini.ReadString("ROOT", std::string(key));
  return out.empty() ? 1 : 0;
}

bool CfgFixStationFile(const std::string& fileName) {
  plat::StringList lines;
  if (!plat::FileExists(fileName) || !lines.LoadFromFile(fileName)) return false;
  // The [ROOT] header must exist before the [VELMAR] header is removed, and the index of the
  // latter is looked up after the insertion because that moves every line down by one. Only the
  // header line goes: a file starting with [VELMAR] and DEVICE1=X ends up as [ROOT] and DEVICE1=X,
  // its keys now readable under ROOT.
  if (lines.IndexOf("[ROOT]") < 0) lines.Insert(0, "[ROOT]");
  const int velmar = lines.IndexOf("[VELMAR]");
  if (velmar >= 0) lines.Delete(velmar);
  // The lines must be on disk before the IniFile below is opened on the same file.
  if (!lines.SaveToFile(fileName)) return false;
  plat::IniFile ini(fileName);
  bool ok = true;
  // "def" serves as the mark for a missing key, so an existing device name is kept. The write
  // stands to the left of "&& ok" so that the second one is still tried after the first has
  // failed.
  if (ini.ReadString("ROOT", "DEVICE1", "def") == "def") ok = ini.WriteString("ROOT", "DEVICE1", "GFXDRV") && ok;
  if (ini.ReadString("ROOT", "DEVICE2", "def") == "def") ok = ini.WriteString("ROOT", "DEVICE2", "DISPLIST") && ok;
  return ok;
}

bool CfgBackup(const std::string& fileName) {
  if (!plat::FileExists(fileName)) return false;
  std::string bak = fileName;
  const size_t slash = bak.find_last_of("\\/");
  const size_t dot = bak.find_last_of('.');
  // The dot counts only when it lies after the last separator: "x/station.ini" becomes
  // "x/station.bak", while "a.b/station" keeps its folder and becomes "a.b/station.bak".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) bak.resize(dot);
  bak += ".bak";
  if (fileName == ConfigFileName()) bak = ConfigBackupName();
  // CopyFile writes a temporary file and renames it over the target.
  return plat::CopyFile(fileName, bak, false);
}

bool CfgFileOpen(TIniHandle& ini) {
  const std::string& name = ConfigFileName();
  if (name.empty() || !plat::FileExists(name)) return false;
  // The handle only tests that the file can be opened for reading; it is closed again before
  // IniOpen works on the file. On success the caller has to close ini with IniClose.
  plat::FileHandle h = plat::CreateFile(name, plat::kAccessRead, plat::kShareReadWrite,
                                        plat::Disposition::OpenExisting);
  if (h == plat::kInvalidHandle) return false;
  plat::CloseHandle(h);
  IniOpen(name, ini);
  return true;
}

// ---- Load -----------------------------------------------------------------------------------

bool CfgLoadStation() {
  // Paths and their snapshots are cleared before anything can fail, so a failed load does not
  // leave the paths of an earlier one behind.
  for (int i = 0; i < kPathEntries; ++i) SetConfigPath(i, "");
  for (std::string& p : gLoadedPath) p.clear();
  // Taken before the file is opened, so the backup holds the station as it was before this run's
  // write-back.
  CfgBackup(ConfigFileName());
  TIniHandle h;
  if (!CfgFileOpen(h) || !KernelGlobals || !KernelSettings) return false;
  plat::IniFile& ini = *h;
  TKernelGlobals& g = *KernelGlobals;
  TKernelSettings& s = *KernelSettings;

  ReadName(ini, 1, g.UserName);
  g.Monitors = ReadWord(ini, 3);
  g.AsciiMonitor = ReadWord(ini, 4);
  g.ColourMode[0] = g.ColourMode[1] = 5;
  g.ColourFlag = 1;
  bool b = false;
  // b is used only when the reader returned 0; a missing or unreadable switch therefore counts as
  // off, whatever b held from an earlier read. The other switches below follow the same pattern.
  g.DeviceBuffer = CfgReadRootBool(ini, Key(123), b) == 0 && b;
  ReadRaw(ini, "DEVICE1", g.Device1Name);
  g.Device1Typ = ReadWord(ini, 124);
  g.Device1Arg = ReadWord(ini, 125);
  g.Device1Mode = ReadWord(ini, 7);
  g.Device1Text = ReadWord(ini, 8);
  g.Device1Color = ReadWord(ini, 9);
  g.DacDepth = ReadWord(ini, 100);
  ReadRaw(ini, "DEVICE2", g.Device2Name);
  g.Device2Typ = ReadWord(ini, 126);
  g.Device2Arg = ReadWord(ini, 127);
  g.Device2Ems = ReadWord(ini, 11);
  g.Device2Hd = ReadWord(ini, 12);
  g.ShadeDeviceCount = 1;
  ReadRaw(ini, "DEVICE3_1", g.Device3Name);
  g.Device3Typ = ReadWord(ini, 128);
  g.Device3Arg = ReadWord(ini, 129);
  g.Device3Ems = ReadWord(ini, 14);
  g.Device3Hd = ReadWord(ini, 15);
  // The quick-view layout switch is written back at the end; reading it here
  // keeps the configured value when nothing changed it.
  g.Layout = CfgReadRootBool(ini, Key(5), b) == 0 && b;

  float hor = 0, vert = 0, v = 0;
  CfgReadRootReal(ini, Key(19), hor);
  CfgReadRootReal(ini, Key(18), vert);
  // Both sizes must be positive, which also keeps the division from meeting a zero; 4 across and 3
  // down give 1.333, and one missing value gives 1.
  s.DeviceAspect = (hor > 0 && vert > 0) ? hor / vert : 1.0f;
  // Written as !(v > 0) so that a value that is not a number also falls back to 1. The setting
  // holds the product, not the file's value; CfgWriteBack does not store key 90, and code that did
  // would have to divide by the factor first.
  if (CfgReadRootReal(ini, Key(90), v) != 0 || !(v > 0)) v = 1;
  s.ScaleCorrect = v * 0.4725f;
  float horSize = 0;
  if (CfgReadRootReal(ini, Key(92), horSize) != 0 || !(horSize > 0)) horSize = 2;
  s.PicPixelWorldSize = horSize;
  // The vertical size is kept as a ratio to the horizontal one, so 2 and 3 give 1.5, and
  // CfgWriteBack multiplies them back to 3. horSize is positive here because of the fallback
  // above.
  if (CfgReadRootReal(ini, Key(93), v) == 0 && v > 0) s.PicPixelVerRatio = v / horSize;
  else s.PicPixelVerRatio = 1;
  int16_t colour = 0;
  // A value outside 0 to 255 becomes 8, and since write-back compares with the file, the next
  // CfgWriteBack stores that 8 in place of the bad value.
  if (CfgReadRootInt(ini, Key(96), colour) != 0 || colour < 0 || colour > 255) colour = 8;
  s.HiliteColor = colour;
  s.HiliteLineType = ReadWord(ini, 97);

  ReadName(ini, 20, g.GraficRgb);
  ReadName(ini, 21, g.GraficPalette);
  ReadName(ini, 42, g.FontName);
  ReadName(ini, 43, g.DefaultName);
  ReadName(ini, 102, g.LastDrawingName);
  ReadName(ini, 44, g.CurrentProject);
  g.DoNet = CfgReadRootBool(ini, Key(45), b) == 0 && b;
  g.DoProject = CfgReadRootBool(ini, Key(46), b) == 0 && b;

  for (const TPathKey& k : kPathKeys) {
    Str255 p;
    CfgReadRootStr(ini, Key(k.key), p, 255);
    SetConfigPath(k.entry, p.view());
  }
  // A second pass is needed because of the shared entry 11. Recorded inside the loop above, key 60
  // would keep its own value A although 65 later put C into the entry; write-back would then see a
  // change nobody made and overwrite PATHTEMP with C. After the full load all three keys record C.
  for (const TPathKey& k : kPathKeys) gLoadedPath[k.key] = ConfiguredEntry(k.entry);

  TPlotSettings& plot = PlotSettings();
  int16_t port = ReadWord(ini, 22);
  // The file counts ports from 1 and the setting from 0, so 3 becomes 2; a missing or zero port
  // ends up as the first one, like 1.
  plot.matrixPort = int16_t(port == 0 ? 0 : port - 1);
  Str255 lang;
  CfgReadRootStr(ini, Key(108), lang, 255);
  plot.matrixLanguage = ParseMatrixLanguage(lang.view());
  Str255 model;
  CfgReadRootStr(ini, Key(112), model, 255);
  // Only the beginning is compared, after upper-casing, so "rgb" counts as well as longer words
  // starting with it.
  gMatrixModelRgb = plat::AnsiUpper(model.view()).rfind("RGB", 0) == 0;
  plot.matrixRgb = plot.matrixLanguage == 3 && gMatrixModelRgb;
  int16_t res = ReadWord(ini, 109);
  plot.matrixResolution = res < 1 ? 1 : res;

  g.IconPageFlag = 1;
  Str255 keyFile;
  // A missing or empty key leaves the icon page name that was already set.
  if (CfgReadRootStr(ini, Key(106), keyFile, 255) == 0 && !keyFile.empty()) g.IconPageName = keyFile.view();

  IniClose(h);
  const std::string font = g.FontName.str();
  const size_t dot = font.find('.');
  // Everything from the first dot is cut, so "ROMAN.FNT" is used as "ROMAN". The next CfgWriteBack
  // finds this different from the file and stores the short name there.
  if (dot != std::string::npos) g.FontName = font.substr(0, dot);
  return true;
}

// ---- Write-back ------------------------------------------------------------------------------

int CfgWriteBack() {
  // Returns 3 when the kernel records or the file are missing, 1 when the file could not be
  // updated and 0 when done. It stores whatever the records hold, so CfgLoadStation must have
  // filled them first; otherwise their initial values would replace the user's settings.
  if (!KernelGlobals || !KernelSettings) return 3;
  const std::string& name = ConfigFileName();
  if (name.empty() || !plat::FileExists(name)) return 3;
  plat::IniFile ini(name, false);
  const TKernelGlobals& g = *KernelGlobals;
  const TKernelSettings& s = *KernelSettings;
  const TPlotSettings& plot = PlotSettings();

  PutBool(ini, 5, g.Layout);
  // The current plotter comes from the file only in the old way of plotting;
  // the print-dialog device is not a configured plotter.
  if (plot.oldStyle) PutInt(ini, 23, plot.current);
  PutStr(ini, 42, g.FontName.view());
  for (const TPathKey& k : kPathKeys) {
    if (!k.writeBack) continue;
    const std::string now = ConfiguredEntry(k.entry);
    // Compared with the snapshot from the load, not with the file, so a path the program has not
    // changed leaves its key untouched even if the two spell it differently. A change to entry 11
    // goes to keys 60, 61 and 65 together.
    if (now != gLoadedPath[k.key]) PutStr(ini, k.key, now);
  }
  PutReal(ini, 92, s.PicPixelWorldSize);
  PutReal(ini, 93, s.PicPixelWorldSize * s.PicPixelVerRatio);
  PutStr(ini, 102, g.LastDrawingName.view());
  PutStr(ini, 106, g.IconPageName.view());
  PutWord(ini, 108, MatrixLanguageText(plot.matrixLanguage));
  PutInt(ini, 109, plot.matrixResolution);
  PutWord(ini, 112, (plot.matrixLanguage == 3 ? plot.matrixRgb : gMatrixModelRgb) ? "RGB" : "CMY");
  PutInt(ini, 96, s.HiliteColor);
  PutInt(ini, 97, s.HiliteLineType);
  PutStr(ini, 20, g.GraficRgb.view());
  PutStr(ini, 21, g.GraficPalette.view());
  if (!ini.UpdateFile()) return 1;
  // The snapshot moves on only after a successful update; after a failure the changed paths still
  // differ from it and are tried again by the next call.
  for (const TPathKey& k : kPathKeys) gLoadedPath[k.key] = ConfiguredEntry(k.entry);
  return 0;
}

// ---- Registry --------------------------------------------------------------------------------

std::string RegistryProductValue(std::string_view name) {
  std::string n(name);
  // "VELMAR" in any case is an alias for the value "Path". A missing program key gives an empty
  // string, which callers treat as no entry.
  if (plat::AnsiSameText(n, "VELMAR")) n = "Path";
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  if (!reg.OpenKeyReadOnly(RegistryProgramKey())) return {};
  return reg.ReadString(n);
}

namespace {
// The entry's folder holds a drawing program of its own (another copy of
// the program, built or unpacked elsewhere, that wrote its folder into the
// user's store): that copy's station, which this one must not take over.
bool AnotherCopysFolder(const std::string& path, const std::string& programFolder) {
  // Brings both folders to one spelling, without trailing separators, so that a mere difference in
  // form does not count as another copy. The length test keeps the root "/" from becoming empty.
  auto folder = [](std::string f) {
    f = plat::SlashPath(f);
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    return f;
  };
  if (folder(path) == folder(programFolder)) return false;
  return plat::FileExists(folder(path) + "/archdesk");
}
}  // namespace

std::string HomeDirectory(const std::string& programFolder) {
  // An installed program (or one in a folder the user cannot write) works in
  // the user's own station whatever the entry says: the entry lives in the
  // user's registry store, where a built copy of the program run by the same
  // user writes its own folder.
  if (plat::Station().perUser) return plat::FromNativePath(plat::Station().station);
  std::string path = RegistryProductValue("Path");
  // The separator is added only to a path that has something in it; otherwise a missing entry
  // would turn into "\\" and pass for a folder name in the test below.
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  if (path.empty() || !plat::DirectoryExists(path)) {
    DbgLogLine("Registry entry not available: " + RegistryProgramKey() + "\\Path");
    return programFolder;
  }
  if (AnotherCopysFolder(path, programFolder)) {
    DbgLogLine("Registry entry " + RegistryProgramKey() + "\\Path names another copy's folder, not taken: " + path);
    return programFolder;
  }
  return path;
}

bool RegistryProgramEntriesWrite(const std::string& home) {
  // A user's own station is found from the XDG folders by every program of
  // the suite; an entry naming it would move a built copy of the program,
  // run by the same user, away from its build folder.
  if (plat::Station().perUser) return true;
  const std::string path = RegistryProductValue("Path");
  // An entry that leads to an existing folder is kept even when it differs from home; only a
  // missing or stale one is replaced.
  if (!path.empty() && plat::DirectoryExists(path)) return true;
  TQXRegistry reg(plat::HKEY_LOCAL_MACHINE);
  if (!reg.OpenKey(RegistryProgramKey(), true) || reg.CurrentKeyReadOnly()) return false;
  return reg.WriteString("Path", home);
}

void StationNameLoad() {
  // Cut to 8 characters; without a registry value the station name becomes empty.
  if (KernelGlobals) KernelGlobals->StationName = RegistryProductValue("STATION").substr(0, 8);
}

// ---- Clock and disks ---------------------------------------------------------------------------

void GetDateTimeParts(TDateTimeParts& t) {
  const plat::CalendarTime lt = plat::LocalNow();
  t.hour = int16_t(lt.hour);
  t.minute = int16_t(lt.minute);
  // A leap second reported as 60 is held at 59, so the parts stay within an ordinary clock time.
  t.second = int16_t(lt.second > 59 ? 59 : lt.second);
  t.hundredths = int16_t(lt.millisecond / 10);
  t.day = int16_t(lt.day);
  t.month = int16_t(lt.month);
  t.year = int16_t(lt.year);
}

int32_t DiskFreeKB(int drive) {
  std::string path;
  // Only 0, the program's folder or the current one when that is unknown, and 3, the root, are
  // measured. Other numbers report 0 KB, which makes DiskHasRoom refuse them.
  if (drive == 0) path = ProgramFolder().empty() ? std::string(".") : ProgramFolder();
  else if (drive == 3) path = "/";
  else return 0;
  uint64_t freeBytes = 0;
  if (!plat::GetDiskFreeSpace(path, &freeBytes, nullptr, nullptr)) return 0;
  const uint64_t kb = freeBytes / 1024;
  // The cap is the largest count of KB whose size in bytes still fits a signed 32-bit integer:
  // 2097151 * 1024 is 2147482624, and one KB more would overflow.
  return kb > 2097151u ? 2097151 : int32_t(kb);
}

bool DiskHasRoom(int drive, int32_t bytes) {
  if (bytes < 0) bytes = 0;
  // The need is rounded up with at least 1 KB demanded: 0 bytes ask for 1 KB, 1500 for 2. A failed
  // query reports 0 KB and so answers false even for an empty request.
  return DiskFreeKB(drive) >= bytes / 1024 + 1;
}
