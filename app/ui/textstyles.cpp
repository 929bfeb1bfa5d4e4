// Text styles: the style file, the drawing's choice of it and the
// conversions between styles and text settings.
#include "app/ui/textstyles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "app/ui/fontlist.h"
#include "app/ui/restable.h"
#include "kernel/base/angletext.h"
#include "kernel/base/editlengths.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "kernel/database/attributes.h"
#include "kernel/database/drawing.h"
#include "kernel/database/entops.h"
#include "platform/sys/files.h"
#include "platform/text/inifile.h"
#include "platform/text/numtext.h"
#include "platform/ui/msgbox.h"
#include "platform/text/codepage.h"

namespace {

enum : int {
  kResStandard = 65092, kResCourier = 65093, kResDefaultFile = 65094, kResMissingFile = 65095,
  kResMissingCaption = 65096,
  kResFace = 65130, kResHeight = 65131, kResByPlotScale = 65132, kResBold = 65133, kResItalic = 65134,
  kResWidth = 65135, kResItalicAngle = 65104, kResAspect = 65105, kResLineDistFixed = 65106,
  kResLineDistFix = 65107, kResLineDistance = 65108,
};
constexpr int kFontPathEntry = 5;
constexpr int16_t kMsgStyleFileAttr = 6834;
// Upper limit of one attribute value, which DwgAttrSetString enforces. In the first piece the
// two-digit count takes up two of these characters, leaving 78 for the path.
constexpr int kPieceLen = 80;
constexpr float kItalicSlant = 0.2618f;  // 15 degrees

// The entries from kResFace on are also the key names of the style file, so Load, Save, Exists and
// StyleFileWriteStandard must take them from here. Changing such a text makes Load miss the values
// in existing files and read the defaults instead.
const TResourceString kTexts[] = {
    {kResStandard, "STANDARD"},
    {kResCourier, "Courier New"},
    {kResDefaultFile, "default.sty"},
    {kResMissingFile, "Subor stylu  * nelze načíst.\rVELMAR použije standardní soubor stylu."},
    {kResMissingCaption, "Neznámý soubor stylu"},
    {kResFace, "Face"},
    {kResHeight, "Výška"},
    {kResByPlotScale, "byPlotScale"},
    {kResBold, "Bold"},
    {kResItalic, "Italic"},
    {kResWidth, "Šířka"},
    {kResItalicAngle, "ItalicAngle"},
    {kResAspect, "Aspect"},
    {kResLineDistFixed, "LineDistFixed"},
    {kResLineDistFix, "LineDistFix"},
    {kResLineDistance, "LineDistance"},
};

std::string Res(int id) { return TableText<kTexts>(id); }

// Narrows to float before formatting, so a value written this way carries float precision only.
std::string Real(double v) {
  Str255 t;
  RealToStr(t, float(v));
  return t.str();
}

// StrToReal reports success as 0. On failure v keeps its old value, so callers can preset a
// fallback.
bool ParseReal(const std::string& text, float& v) {
  float r = 0;
  if (StrToReal(Str255(TrimBlanks(text)), r) != 0) return false;
  v = r;
  return true;
}

// Style and face names are platform texts (ANSI).
bool SameText(const std::string& a, const std::string& b) { return plat::AnsiSameText(a, b); }

// Null selects the search among the installed families. The pointer is shared by the whole process
// and is set through SetWinFontLookup.
TWinFontLookup g_lookup = nullptr;

// The installed font through the lookup set, else among the installed
// families (a face that is not installed is not found).
bool LookupFont(const std::string& face, TLogFontA& lf) {
  if (g_lookup) return g_lookup(face, lf);
  return WinFontLookup(face, lf);
}

// A text that can be a length: digits, with the signs, separators and unit
// marks of the unit formats, and at least one digit.
bool LengthText(const std::string& text) {
  bool digit = false;
  for (unsigned char c : text) {
    if (std::isdigit(c)) digit = true;
    else if (!std::strchr(" +-.,/'\"mMcC", c)) return false;
  }
  return digit;
}

// The index always gets at least two digits, and the blanks around the message text are trimmed so
// that the number follows it directly. StyleFileStore and StyleFileFromDrawing must both build
// their names here, or stored pieces are not found again.
std::string AttrName(int i) {
  Str255 t;
  MsgSet(t, 255, kMsgStyleFileAttr);
  char num[4];
  std::snprintf(num, sizeof num, "%02d", i);
  return TrimBlanks(t.str()) + num;
}

// Which parameter set each value of a caller kind comes from (0 text, 1
// dimension text) and whether the style carries the line spacing.
struct TKindSets {
  int size, weight, slant, aspect, font;
  bool spacing;
};
// Kinds 3 and 5 work wholly on the dimension text set. Kind 2 mixes the two: weight and font from
// set 1, size, slant and aspect from set 0. Any other kind uses the text set throughout and is the
// only case that carries line spacing.
TKindSets SetsOf(int kind) {
  if (kind == 3 || kind == 5) return {1, 1, 1, 1, 1, false};
  if (kind == 2) return {0, 1, 0, 0, 1, false};
  return {0, 0, 0, 0, 0, true};
}

// The degrees, minutes and seconds of a degree display ("28-38'-52\""); a
// leading "-" negates. False without a number or with more than three.
bool DmsParts(const std::string& text, double (&parts)[3]) {
  const std::string t = TrimBlanks(text);
  int n = 0;
  size_t i = 0;
  while (i < t.size()) {
    if (!std::isdigit(uint8_t(t[i]))) {
      ++i;
      continue;
    }
    // A run of digits and points is one number and everything else only separates, so 28-38'-52"
    // gives 28, 38 and 52. Parts that are not present keep the caller's values, so the caller must
    // preset them to 0.
    size_t j = i;
    while (j < t.size() && (std::isdigit(uint8_t(t[j])) || t[j] == '.')) ++j;
    if (n == 3) return false;
    parts[n++] = plat::NumOr(t.substr(i, j - i));  // the style file's point, whatever the locale
    i = j;
  }
  if (n == 0) return false;
  // The sign goes to every part, not only to the degrees, because the caller adds them up: -10-30'
  // must become -10 - 0.5 = -10.5, not -9.5.
  if (!t.empty() && t[0] == '-')
    for (double& p : parts) p = -p;
  return true;
}

}  // namespace

// ---- Value texts ------------------------------------------------------------------------------

std::string LenTextToUnits(const std::string& text) {
  // Gives an empty text when the input is no length. LengthText screens it first, so a text
  // without a digit or with foreign letters never reaches the unit parser.
  double v = 0;
  if (!LengthText(text) || !EditStrToLen(Str255(text), v)) return {};
  // The style file keeps its sizes with a point whatever the process's locale.
  std::string s = plat::NumFixed(v, 7);
  // Trailing zeros go, but one digit stays after the point: 2.5000000 becomes 2.5, while 3.0000000
  // is cut to "3." and completed to 3.0.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s += '0';
  return s;
}

// Counterpart of LenTextToUnits for reading. StrToDouble returns nonzero on failure, and the
// result is then empty.
std::string UnitsToLenText(const std::string& text) {
  double v = 0;
  if (StrToDouble(Str255(TrimBlanks(text)), v)) return {};
  Str255 t;
  LenToEditStr(t, float(v));
  return t.str();
}

// Modes 0 to 3 count in degrees, mode 4 is already radians, and mode 5 has 200 units to the half
// circle, so 100 gives pi/2. Any other mode gives 0.
double AngleToRadians(double x) {
  const int16_t mode = AngleMode();
  if (mode >= 0 && mode <= 3) return x / 180.0 * std::numbers::pi;
  if (mode == 4) return x;
  if (mode == 5) return x / 200.0 * std::numbers::pi;
  return 0;
}

// A plain number is tried first and taken in the unit of the current angle mode; the split into
// parts serves only modes 0 to 2. There 28-38'-52" is 28 + 38/60 + 52/3600 = 28.6478 degrees,
// about 0.5 radians. A text that fits neither gives an empty result.
std::string AngleTextToRadians(const std::string& text) {
  float v = 0;
  if (ParseReal(text, v)) return Real(AngleToRadians(v));
  // The degree displays show degrees, minutes and seconds, which are no
  // plain number: read them as the angle input does, so the slant is kept.
  double dms[3] = {0, 0, 0};
  if (AngleMode() >= 0 && AngleMode() <= 2 && DmsParts(text, dms))
    return Real((dms[0] + dms[1] / 60 + dms[2] / 3600) * std::numbers::pi / 180.0);
  return {};
}

std::string RadiansToAngleText(const std::string& text) {
  float v = 0;
  if (!ParseReal(text, v)) return {};
  Str255 t;
  FormatAngle(t, 255, true, false, v);
  return TrimBlanks(t.str());
}

// Compares values rather than spellings, so different notations of one length are equal. If either
// text does not parse the answer is false, even for two identical texts.
bool LenTextsEqual(const std::string& a, const std::string& b) {
  double x = 0, y = 0;
  if (!EditStrToLen(Str255(a), x) || !EditStrToLen(Str255(b), y)) return false;
  return std::fabs(x - y) < 1e-6;
}

// ---- TStyleData ---------------------------------------------------------------------------------

void TStyleData::Load(const std::string& name) {
  // The name is taken over even when the load stops at the next line; the other fields then keep
  // their previous values.
  StyleName = name;
  if (FileName.empty() || name.empty()) return;
  plat::IniFile ini(FileName);
  Face = ini.ReadString(name, Res(kResFace), "");
  Height = UnitsToLenText(ini.ReadString(name, Res(kResHeight), "1.0"));
  byPlotScale = ini.ReadBool(name, Res(kResByPlotScale), false);
  Bold = ini.ReadBool(name, Res(kResBold), false);
  Italic = ini.ReadBool(name, Res(kResItalic), false);
  Width = ini.ReadString(name, Res(kResWidth), "1.0");
  ItalicAngle = RadiansToAngleText(ini.ReadString(name, Res(kResItalicAngle), "0.0"));
  Aspect = ini.ReadString(name, Res(kResAspect), "0.0");
  LineDistFixed = ini.ReadBool(name, Res(kResLineDistFixed), false);
  LineDistFix = ini.ReadInteger(name, Res(kResLineDistFix), 0);
  LineDistance = ini.ReadString(name, Res(kResLineDistance), "1.0");
}

// Height and ItalicAngle are display texts and are converted back under the settings in force now,
// so the angle mode must not change between Load and Save. A slant of "15" is written as about
// 0.2618 in mode 0, but as 15 in mode 4.
void TStyleData::Save() const {
  if (FileName.empty() || StyleName.empty()) return;
  plat::IniFile ini(FileName);
  ini.WriteString(StyleName, Res(kResFace), Face);
  ini.WriteString(StyleName, Res(kResHeight), LenTextToUnits(Height));
  ini.WriteBool(StyleName, Res(kResByPlotScale), byPlotScale);
  ini.WriteBool(StyleName, Res(kResBold), Bold);
  ini.WriteBool(StyleName, Res(kResItalic), Italic);
  ini.WriteString(StyleName, Res(kResWidth), Width);
  ini.WriteString(StyleName, Res(kResItalicAngle), AngleTextToRadians(ItalicAngle));
  ini.WriteString(StyleName, Res(kResAspect), Aspect);
  ini.WriteBool(StyleName, Res(kResLineDistFixed), LineDistFixed);
  ini.WriteInteger(StyleName, Res(kResLineDistFix), LineDistFix);
  ini.WriteString(StyleName, Res(kResLineDistance), LineDistance);
}

void TStyleData::Erase() const {
  if (FileName.empty() || StyleName.empty()) return;
  plat::IniFile ini(FileName);
  ini.EraseSection(StyleName);
}

bool TStyleData::Exists(const std::string& name) const {
  if (FileName.empty() || name.empty()) return false;
  plat::IniFile ini(FileName);
  return !ini.ReadString(name, Res(kResFace), "").empty();
}

void TStyleData::Assign(const TStyleData& o) {
  // Kept across the copy of the whole object, so that a later Save, Erase or Exists still works on
  // this object's own file, whatever file the source belongs to.
  const std::string file = FileName;
  *this = o;
  FileName = file;
}

bool TStyleData::SameAs(const TStyleData& o, int mode) const {
  if (!SameText(StyleName, o.StyleName) || !SameText(Face, o.Face)) return false;
  if (!LenTextsEqual(Height, o.Height) || Bold != o.Bold || Italic != o.Italic) return false;
  // Weight and slant count only for a face with the kind letter S, a vector font. For other faces
  // StyleSetBoldItalic fills both with fixed values, so a difference there says nothing.
  if (!Face.empty() && Face[0] == 'S') {
    if (TrimBlanks(Width) != TrimBlanks(o.Width) || !LenTextsEqual(ItalicAngle, o.ItalicAngle)) return false;
  }
  if (!LenTextsEqual(Aspect, o.Aspect)) return false;
  if (mode == 2) return true;
  if (byPlotScale != o.byPlotScale || LineDistFixed != o.LineDistFixed) return false;
  // Only the spacing value that the switch makes effective is compared; the idle one may differ.
  return LineDistFixed ? LineDistFix == o.LineDistFix : LenTextsEqual(LineDistance, o.LineDistance);
}

// A fixed step counts in halves above single spacing: 0 gives 1.0, 1 gives 1.5 and 4 gives 3.0. A
// negative step falls through to the typed factor, and an unreadable factor gives 1.0.
double TStyleData::LineSpacing() const {
  if (LineDistFixed && LineDistFix >= 0) return 1 + LineDistFix * 0.5;
  float v = 0;
  return ParseReal(LineDistance, v) ? v : 1.0;
}

std::string TStyleData::LineSpacingText() const { return Real(LineSpacing()); }

// ---- Style files and the drawing ------------------------------------------------------------------

void StyleFileWriteStandard(const std::string& file) {
  plat::IniFile ini(file);
  const std::string s = Res(kResStandard);
  ini.WriteString(s, Res(kResFace), "SRoman");
  ini.WriteString(s, Res(kResHeight), "1259.8425386");
  ini.WriteBool(s, Res(kResByPlotScale), false);
  ini.WriteBool(s, Res(kResBold), false);
  ini.WriteBool(s, Res(kResItalic), false);
  ini.WriteString(s, Res(kResWidth), "1");
  ini.WriteString(s, Res(kResItalicAngle), "0.0");
  ini.WriteString(s, Res(kResAspect), "1.0");
  ini.WriteBool(s, Res(kResLineDistFixed), true);
  ini.WriteInteger(s, Res(kResLineDistFix), 0);
  ini.WriteString(s, Res(kResLineDistance), "1.0");
}

std::vector<std::string> StyleNameList(const std::string& file) {
  std::vector<std::string> names;
  {
    // The inner block closes this ini object before StyleFileWriteStandard opens the same file
    // through its own.
    plat::IniFile ini(file);
    names = ini.ReadSections();
  }
  const std::string standard = Res(kResStandard);
  // The match is exact, including case. The name is added to the list by hand because the sections
  // were read before the standard style is written.
  if (std::find(names.begin(), names.end(), standard) == names.end()) {
    names.push_back(standard);
    StyleFileWriteStandard(file);
  }
  // Sorts by byte values, so upper case comes before lower case and accented letters do not follow
  // the language's order.
  std::sort(names.begin(), names.end());
  return names;
}

std::string DefaultStyleFile() {
  Str255 folder;
  GetPath(kFontPathEntry, folder);
  // Path and name are joined without a separator, so the folder entry has to end in one.
  return folder.str() + Res(kResDefaultFile);
}

bool DwgAttrGetString(const std::string& name, std::string& value) {
  TAtrRec a;
  if (!DwgAttrGetBytes(Str255(name), a)) return false;
  value = StrStd(a.s.str);
  return true;
}

bool DwgAttrSetString(const std::string& name, const std::string& value) {
  // An empty or overlong value is refused, not cut, and the drawing stays unchanged.
  if (value.empty() || value.size() > size_t(kPieceLen)) return false;
  return DwgAttrPutBytes(Str255(name), reinterpret_cast<const uint8_t*>(value.data()), int(value.size()));
}

void StyleFileStore(const std::string& path) {
  if (TrimBlanks(path).empty()) return;
  // 78 characters plus the two-digit count just fill one piece, so the count is a constant 01
  // here.
  if (path.size() <= 78) {
    DwgAttrSetString(AttrName(1), "01" + path);
    return;
  }
  // Rounds path length plus 2 up to whole pieces. A path of 79 characters makes a text of 81: (79
  // + 81) / 80 = 2 pieces, one of 80 characters and one of 1.
  const size_t n = (path.size() + 81) / kPieceLen;
  char count[4];
  std::snprintf(count, sizeof count, "%02d", int(n));
  const std::string text = count + path;
  for (size_t i = 1; i <= n; ++i) DwgAttrSetString(AttrName(int(i)), text.substr((i - 1) * kPieceLen, kPieceLen));
}

// False means that no complete path was found. If a later piece is missing, path already holds the
// beginning, so callers must not use it after a false result.
bool StyleFileFromDrawing(std::string& path) {
  path.clear();
  std::string first;
  if (!DwgAttrGetString(AttrName(1), first) || first.size() < 2) return false;
  // std::stoi throws on a text without a number, so both characters are checked before the count
  // is converted.
  if (!std::isdigit(uint8_t(first[0])) || !std::isdigit(uint8_t(first[1]))) return false;
  const int n = std::stoi(first.substr(0, 2));
  path = first.substr(2);
  for (int i = 2; i <= n; ++i) {
    std::string piece;
    if (!DwgAttrGetString(AttrName(i), piece)) return false;
    path += piece;
  }
  return true;
}

std::string StyleFileName(bool silent, bool store) {
  std::string path;
  bool stored = false;
  // A drawing without a stored path gets the default file without any message; the box appears
  // only when a path is stored but its file does not exist.
  if (!StyleFileFromDrawing(path)) {
    path = DefaultStyleFile();
  } else if (plat::FileExists(path)) {
    stored = true;
  } else {
    if (!silent) {
      std::string text = Res(kResMissingFile);
      const size_t star = text.find('*');
      if (star != std::string::npos) text.replace(star, 1, path);
      plat::MessageBox(text, Res(kResMissingCaption), plat::MB_OK | plat::MB_ICONERROR);
    }
    path = DefaultStyleFile();
  }
  // This also applies after a missing file: the default path then replaces the stored one in the
  // drawing, and the next call no longer reports it.
  if (store && !stored) StyleFileStore(path);
  return path;
}

// ---- Conversions ----------------------------------------------------------------------------------

void SetWinFontLookup(TWinFontLookup lookup) { g_lookup = lookup; }

// One instance, created at the first call and handed out by reference, so a change through any
// caller is seen by all the others.
TTextSettings& CurTextSettings() {
  static TTextSettings s;
  return s;
}

int16_t StoredStyleOfKind(int kind) {
  switch (kind) {
    case 2: return 2;
    case 3: return 1;
    case 5: return 3;
    default: return 0;
  }
}

// While bold is on, the parameter set holds the bold weight itself. While it is off,
// TextSettingsFromStyle has put 1 there and settingC remembers the real one. With width 5 and bold
// off, the set holds 1 and this still returns 5.
int16_t TextBoldWeight(const TTextSettings& s, int16_t current) { return s.settingA ? current : s.settingC; }
// The same scheme for the slant: the set holds 0 while italic is off, and settingD keeps the last
// positive slant.
float TextSlant(const TTextSettings& s, float current) { return s.settingB ? current : s.settingD; }

// Weight and slant are values of vector fonts. A Windows font gets the neutral weight 1 and angle
// 0, whatever is passed in.
void StyleSetBoldItalic(TStyleData& style, bool bold, bool italic, bool winFont, float slant, int16_t weight) {
  style.Bold = bold;
  style.Italic = italic;
  style.Width = winFont ? "1" : std::to_string(weight);
  Str255 t;
  FormatAngle(t, 255, true, false, winFont ? 0.0f : slant);
  style.ItalicAngle = TrimBlanks(t.str());
}

void StyleFromTextSettings(TStyleData& style, const TTextSettings& s, int kind) {
  const TKindSets k = SetsOf(kind);
  style.StyleName = s.styleName;
  style.Face = s.fontText;
  Str255 h;
  LenToEditStr(h, DwgTextParams(int16_t(k.size)).size);
  style.Height = h.str();
  // Without a drawing the switch reads as off.
  style.byPlotScale = Dwg() && Dwg()->TextByPlotScale;
  StyleSetBoldItalic(style, s.settingA, s.settingB, s.winFont, TextSlant(s, DwgTextParams(int16_t(k.slant)).slant),
                     TextBoldWeight(s, DwgTextParams(int16_t(k.weight)).weight));
  style.Aspect = Real(DwgTextParams(int16_t(k.aspect)).aspect);
  if (k.spacing) {
    style.LineDistFixed = s.settingG;
    style.LineDistFix = s.settingE;
    style.LineDistance = Real(s.settingF);
  } else {
    // Kinds without line spacing get neutral values, so nothing from an earlier load remains and
    // LineSpacing gives 1.0.
    style.LineDistFixed = false;
    style.LineDistFix = 0;
    style.LineDistance = "1.0";
  }
}

// The part common to both font sorts is written first, then the face decides between the Windows
// and the vector branch. The five references can name the same parameter set; SetsOf decides
// which. A value text that does not parse leaves the size, weight, slant or aspect as it was.
void TextSettingsFromStyle(const TStyleData& style, TTextSettings& s, int kind) {
  const TKindSets k = SetsOf(kind);
  TTextParamSet& size = DwgTextParams(int16_t(k.size));
  TTextParamSet& weight = DwgTextParams(int16_t(k.weight));
  TTextParamSet& slant = DwgTextParams(int16_t(k.slant));
  TTextParamSet& aspect = DwgTextParams(int16_t(k.aspect));
  TTextParamSet& font = DwgTextParams(int16_t(k.font));
  s.styleName = style.StyleName;
  s.fontText = style.Face;
  // An empty face counts as a Windows font; only the kind letter S selects a vector font.
  s.winFont = style.Face.empty() || style.Face[0] != 'S';
  double len = 0;
  if (EditStrToLen(Str255(style.Height), len)) size.size = float(len);
  if (Dwg()) {
    Dwg()->TextByPlotScale = style.byPlotScale;
    // The drawing gets the resulting factor, while the settings below keep the switch, the step
    // and the typed factor separately, so that StyleFromTextSettings can restore the style as it
    // was entered.
    if (k.spacing) Dwg()->TextLineSpacing = float(style.LineSpacing());
  }
  s.settingA = style.Bold;
  s.settingB = style.Italic;
  s.settingG = style.LineDistFixed;
  s.settingE = style.LineDistFix;
  float v = 0;
  s.settingF = ParseReal(style.LineDistance, v) ? v : 1.0f;
  // Drops the kind letter: SRoman becomes Roman.
  const std::string name = style.Face.empty() ? std::string() : style.Face.substr(1);
  float asp = 0;
  const bool aspectParses = ParseReal(style.Aspect, asp);
  if (s.winFont) {
    TLogFontA found{};
    // When the font is not found, the logical font, slant and aspect keep their values, but the
    // names, size, switches and spacing above are already changed.
    if (!LookupFont(name, found)) return;
    // A font that reports width 0 would divide by zero, so the ratio is then taken as 1.
    const double ratio = found.width != 0 ? double(found.height) / found.width : 1.0;
    s.logFont = found;
    s.logFont.weight = style.Bold ? 700 : 400;
    s.logFont.italic = style.Italic ? 1 : 0;
    if (k.spacing && kind != 2) {  // the text set scales the width and takes the slant
      slant.slant = style.Italic ? kItalicSlant : 0.0f;
      // Without a usable aspect the installed width stays.
      const double factor = (aspectParses ? asp : 0) * ratio;
      if (std::fabs(factor) >= 1e-6) s.logFont.width = int32_t(std::lround(found.height / factor));
    }
    // A zero aspect is stored as 1. Load produces that zero when the section has no Aspect key,
    // since its default there is 0.0.
    if (aspectParses) aspect.aspect = std::fabs(asp) < 1e-6 ? 1.0f : asp;
    return;
  }
  // The parameter set takes at most the first eight characters of the font name.
  font.font = name.substr(0, 8);
  int16_t w = 0;
  if (StrToShort(Str255(TrimBlanks(style.Width)), w) == 0) {
    // Weight 1 is the plain stroke. The typed weight is remembered only above 1, so a style with
    // width 1 does not wipe out the bold weight that TextBoldWeight returns later.
    weight.weight = style.Bold ? w : 1;
    if (w > 1) s.settingC = w;
  }
  const std::string radians = AngleTextToRadians(style.ItalicAngle);
  if (ParseReal(radians, v)) {
    // Remembered even when italic is off, so switching it on again finds the angle. With 0.2618
    // and italic off, settingD becomes 0.2618 while the set gets 0.
    if (v > 0) s.settingD = v;
    slant.slant = style.Italic ? v : 0.0f;
  }
  if (aspectParses) aspect.aspect = asp;
}
