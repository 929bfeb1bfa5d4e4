// What the import's assignment form shows and edits: the file's layers,
// line types, fonts, hatches and colours with the drawing's counterparts.
#include "exchange/importassign.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "exchange/dwgreader.h"
#include "exchange/dxfimport.h"
#include "exchange/dxfsettings.h"
#include "exchange/textbits.h"
#include "exchange/importctx.h"
#include "kernel/base/fileio.h"
#include "kernel/base/globals.h"
#include "kernel/base/infoprompt.h"
#include "kernel/base/messages.h"
#include "kernel/base/paths.h"
#include "kernel/database/hatchfile.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/ui/msgbox.h"
#include "platform/text/numtext.h"

TImportAssignModel ImportAssign;

namespace {

// The hatch file cannot be read: the info text (followed by the file name)
// and the prompt. The numbers the assignment dialogue first gave them belong
// to the selection filter's colour range, so they have numbers of their own.
constexpr int16_t kMsgHatchFileMissing = 6980, kMsgHatchesUnassigned = 6981;
using xtext::Msg;
using xtext::NoBlanks;
using xtext::Trim;
using xtext::Upper;
// Null means that no form is installed; ImportAssignFormFill then confirms the proposals without
// showing them.
TImportAssignPort* gPort = nullptr;





// Tells whether the hatch value just split carried a scale. HatchAssignSplit only sets it and
// never clears it, so ImportAssignGridsFill resets it before each row.
bool gScaleGiven = false;
}  // namespace

void SetImportAssignPort(TImportAssignPort* port) { gPort = port; }

// ---- Rules ----------------------------------------------------------------------------

bool ImportLineTypeKnown(const std::string& name) {
  for (int n : {135, 137, 136, 138})
    if (name == Msg(n)) return true;
  const std::vector<std::string> names = DrawingLineTypeNames();
  // The drawing's first four names are passed over here. Only the drawing's side goes through
  // NoBlanks; the name asked about is compared as given.
  for (size_t i = 4; i < names.size(); ++i)
    if (NoBlanks(names[i]) == name) return true;
  return false;
}

bool ImportFontKnown(const std::string& name) {
  // A name with a dot is taken for a font file and accepted without looking for it.
  if (name.find('.') != std::string::npos) return true;
  ShortStr<255> folder;
  GetPath(5, folder);
  // The file is tried under the name as given, in upper case and in lower case, since a file
  // system may tell them apart.
  return plat::FileExists(folder.str() + name + Msg(1325)) ||
         plat::FileExists(folder.str() + plat::AnsiUpper(name) + Msg(1325)) ||
         plat::FileExists(folder.str() + [&] {
           std::string l = name;
           l = plat::LowerText(plat::kAsciiCase, l);
           return l;
         }() + Msg(1325));
}

std::string HatchNameClean(std::string_view name) {
  std::string out;
  // The name is cut at the first refused character, not filtered: "ANSI31,2" gives "ANSI31", and a
  // refused first character gives an empty name. The comma and the equals sign are both refused,
  // which matters because the name becomes a key in the assignment file.
  for (char ch : name.substr(0, 34)) {
    // Without the unsigned type, characters above 127 would be negative where char is signed and
    // would fail the last test.
    const uint8_t c = uint8_t(ch);
    const bool ok = c == '!' || (c >= '#' && c <= '*') || c == '-' || (c >= '0' && c <= '9') ||
                    (c >= '?' && c <= 'Z') || (c >= '^' && c <= '{') || c == '}' || c >= 127;
    if (!ok) break;
    out += ch;
  }
  return out;
}

bool HatchFileNamesRead(std::vector<std::string>& names) {
  names.clear();
  FileCtl f{};
  if (HatchFileOpen(f) != 0) return false;
  Str255 line;
  // A read error ends the loop just as the end of the file does, and the names found so far still
  // count as success.
  while (!FileCtlEof(f) && FileCtlReadLine(f, line, 255, 255) == 0) {
    std::string_view s = StrView(line);
    if (s.empty() || s[0] != '*') continue;
    // A line "*brick,Brick wall" gives "BRICK". Without a comma the whole rest of the line is
    // taken before the cut to 8 characters.
    s.remove_prefix(1);
    s = s.substr(0, s.find(','));
    names.push_back(Upper(s).substr(0, 8));
  }
  HatchFileClose(f);
  return true;
}

bool HatchAssignSplit(const std::string& value, std::string& pattern, std::string& scale) {
  size_t c = value.find(',');
  if (c == std::string::npos) {
    pattern = value;
    scale = "1.00";
    return false;
  }
  pattern = value.substr(0, c);
  scale = value.substr(c + 1);
  gScaleGiven = true;
  return true;
}

std::string HatchDefaultScale(const std::string& name) {
  static const std::pair<const char*, const char*> kScales[] = {
      {"ANGLE", "2.20"},  {"BOX", "2.00"},   {"BRICK", "0.75"}, {"CLAY", "0.75"},   {"CROSS", "0.67"},
      {"DOLMIT", "2.00"}, {"DOTS", "0.50"},  {"EARTH", "2.50"}, {"ESCHER", "8.00"}, {"FLEX", "8.00"},
      {"GRASS", "1.75"},  {"GRATE", "0.33"}, {"HOUND", "0.50"}, {"MUDST", "2.00"},  {"PLAST", "0.67"},
      {"PLASTI", "0.67"}, {"SACNCR", "0.37"}, {"STARS", "8.00"}, {"STEEL", "0.67"}, {"TRIANG", "1.50"}};
  // Case does not matter but the whole name must match: "brick" gives 0.75, "BRICK2" gives 1.00.
  const std::string u = Upper(name);
  for (const auto& [n, s] : kScales)
    if (u == n) return s;
  return "1.00";
}

std::vector<std::string> SelectableFonts() {
  std::vector<std::string> out;
  ShortStr<255> folder;
  GetPath(5, folder);
  const std::string ext = Msg(1325);
  plat::SearchRec rec;
  // With an empty extension the search pattern would match every file in the folder, so no vector
  // fonts are listed then.
  if (!ext.empty() && plat::FindFirst(folder.str() + "*" + ext, 0, &rec) == 0) {
    do {
      std::string n = rec.name.substr(0, rec.name.size() - std::min(rec.name.size(), ext.size()));
      out.push_back("S" + plat::AnsiUpper(n));
    } while (plat::FindNext(&rec) == 0);
    plat::FindClose(&rec);
  }
  // Sorting comes before the TrueType faces are added, so the vector fonts stay together at the
  // front.
  std::sort(out.begin(), out.end());
  for (const std::string& f : InstalledFontFaces()) out.push_back("T" + f);
  return out;
}

std::string ImportColourText(int colour) { return DxfColourName(colour); }

// ---- Filling ---------------------------------------------------------------------------

namespace {
std::string AssignValue(const std::string& section, const std::string& key) {
  return DxfAssignRead(section, key);
}
}  // namespace

void ImportAssignGridsFill() {
  TImportAssignModel& m = ImportAssign;
  TDwgDxfReaderDll* r = DwgReader();
  m.lineRows.clear();
  m.fontRows.clear();
  m.hatchRows.clear();
  const std::string defLine = DxfAssignRead("DEFAULTS", "LINETYPE", Msg(135));
  if (r) {
    TDwgLineTypeNode* lt = nullptr;
    if (r->GetAcadLineTypes(&lt) != -1) {
      for (TDwgLineTypeNode* n = lt; n; n = n->next) {
        std::string name = NoBlanks(std::string(n->name, strnlen(n->name, DWGDXF_NAME_ROOM)));
        // The proposal is found in steps: the value from the assignment file, else the file's own
        // name, and the default when ImportLineTypeKnown refuses the result. The fonts below
        // follow the same steps.
        std::string v = AssignValue("LINETYPE", name);
        if (v.empty()) v = name;
        m.lineRows.emplace_back(name, ImportLineTypeKnown(v) ? v : defLine);
      }
      r->FreeLineTypeMem(lt);
    }
  }
  const std::string defFont = DxfAssignRead("DEFAULTS", "FONTNAME", "ROMAN");
  if (r) {
    TDwgFontNode* fonts = r->GetFontList();
    for (TDwgFontNode* n = fonts; n; n = n->next) {
      std::string name(n->name, strnlen(n->name, sizeof n->name));
      // A style without a name becomes a single blank, because AssignApply skips rows whose first
      // cell is empty.
      if (name.empty()) name = " ";
      std::string v = AssignValue("FONTS", name);
      if (v.empty()) v = name;
      m.fontRows.emplace_back(name, ImportFontKnown(v) ? v : defFont);
    }
    if (fonts) r->FreeFontList(fonts);
  }
  m.faces.clear();
  for (const std::string& f : SelectableFonts()) {
    if (f.size() < 2) continue;
    // The first letter, as SelectableFonts sets it, gives the kind; an entry with another letter
    // is dropped.
    int16_t kind = f[0] == 'S' ? 2 : f[0] == 'T' ? 0 : f[0] == 'W' ? 1 : -1;
    if (kind >= 0) m.faces.push_back({f.substr(1), kind});
  }
  std::sort(m.faces.begin(), m.faces.end(), [](const TImportFace& a, const TImportFace& b) { return a.name < b.name; });

  TDwgHatchNode* hatches = r ? r->GetHatchList() : nullptr;
  // The two flags differ when the file holds hatches but the pattern file cannot be opened: the
  // page is then set, not enabled, and has no rows.
  m.hatchPage = hatches != nullptr;
  m.hatchEnabled = false;
  if (hatches) {
    std::vector<std::string> names;
    if (!HatchFileNamesRead(names)) {
      ShortStr<255> t;
      MsgSet(t, 255, kMsgHatchFileMissing);
      MsgAdd(t, 255, 429);
      ShowInfoText(t);
      ShowPromptMsg(kMsgHatchesUnassigned - 5000);
    } else {
      m.hatchEnabled = true;
      auto known = [&](const std::string& p) {
        return std::find(names.begin(), names.end(), Upper(p)) != names.end();
      };
      for (TDwgHatchNode* n = hatches; n; n = n->next) {
        const std::string name = HatchNameClean(std::string(n->name, strnlen(n->name, DWGDXF_NAME_ROOM)));
        const std::string value = AssignValue("HATCH", name);
        gScaleGiven = false;
        std::string pattern = name, scale = "1.00";
        if (!value.empty()) HatchAssignSplit(value, pattern, scale);
        // This test has to come before an unknown pattern is replaced: a scale is kept only with
        // the pattern it was given for. For the file's BRICK, a known "ANSI31,2.50" keeps 2.50,
        // while "ANSI31" alone gets 0.75, the default of BRICK and not of ANSI31.
        if (!(known(pattern) && gScaleGiven)) scale = HatchDefaultScale(name);
        if (!known(pattern)) {
          pattern = DxfAssignRead("DEFAULTS", "HATCH PATTERN", "ANSI31");
          // If the default pattern is unknown as well, the first one in the pattern file's own
          // order is taken; the sorting further down touches only the model's copy.
          if (!known(pattern)) pattern = names.empty() ? std::string() : names.front();
        }
        m.hatchRows.push_back({name, pattern, scale});
      }
      m.drawingPatterns = names;
      std::sort(m.drawingPatterns.begin(), m.drawingPatterns.end());
    }
    r->FreeHatchList(hatches);
  }
}

bool ImportAssignFormFill() {
  BusyCursorOn();
  TImportAssignModel& m = ImportAssign;
  m.layersOn.clear();
  m.layersOff.clear();
  if (TDwgDxfReaderDll* r = DwgReader()) {
    TDwgLayerNode* layers = nullptr;
    if (r->GetAcadLayers(&layers) != -1) {
      for (TDwgLayerNode* n = layers; n; n = n->next) m.layersOn.push_back(std::string(n->name, strnlen(n->name, DWGDXF_NAME_ROOM)));
      r->FreeLayerMem(layers);
    }
  }
  std::sort(m.layersOn.begin(), m.layersOn.end());
  ImportAssignGridsFill();
  m.drawingLineTypes = DrawingLineTypeNames();
  LoadColourTable("COLOR", "A_Color_");
  // The general page as the form shows it.
  // The unit the import will use: the user's choice, or (empty) the file's.
  m.unit = DxfRegGet("DXFIN_UNIT", "");
  m.fileUnit = DwgImportFileUnit();
  m.ltFactor = ReaderGetLtScale();
  m.keepOrigPos = DxfKeepOriginalPosition();
  m.currentLayer = DxfRegIsTrue("DXFIN_ACT_LAYER");
  // Cleared after the filling, so that only changes made in the form count.
  m.assignChanged = m.colourChanged = false;
  BusyCursorOff();
  bool ok;
  // An installed form decides the answer itself. Without one, the unit factor is applied here and
  // ImportAssignConfirm acts as if the user had pressed OK, so it can still refuse when there is
  // no layer.
  if (gPort) {
    ok = gPort->ShowAssignForm(m);
  } else {
    DwgImportUnitFactor();
    ok = ImportAssignConfirm(m);
  }
  // This covers both a cancelled form and a refused confirmation, so no assignment lists stay
  // behind for an import that does not run.
  if (!ok) ImportMapsFree();
  return ok;
}

bool ImportAssignConfirm(TImportAssignModel& m) {
  // Tested before anything is changed, so a refusal leaves the skip list, the line-type factor and
  // the assignment lists as they were.
  if (m.layersOn.empty()) {
    std::string t = plat::OemToChar(Msg(6744));
    plat::MessageBox(t, "", plat::MB_OK | plat::MB_ICONINFORMATION);
    return false;
  }
  ImportLayerSkipList.clear();
  for (const std::string& l : m.layersOff) ImportLayerSkipList.push_back(Trim(l));
  ReaderSetLtScale(m.ltFactor);
  AssignApply(m);
  return true;
}

void AssignApply(const TImportAssignModel& m) {
  // The lists are emptied first, so applying a second time replaces the entries instead of
  // doubling them.
  ImportLineTypeMap.clear();
  ImportHatchMap.clear();
  ImportFontMap.clear();
  for (const auto& [file, dwg] : m.lineRows) {
    if (file.empty()) continue;
    ImportLineTypeMap.push_back({file.substr(0, 33), DrawingLineTypeNumber(dwg)});
  }
  for (const auto& h : m.hatchRows) {
    if (h.file.empty()) continue;
    // The pattern is cut to 8 characters, the same length at which HatchFileNamesRead keeps its
    // names.
    ImportHatchMap.push_back({h.file.substr(0, 33), h.pattern.substr(0, 8), float(plat::NumOr(h.scale))});
  }
  for (const auto& [style, font] : m.fontRows) {
    if (style.empty()) continue;
    ImportFontMap.push_back({style.substr(0, 254), font.substr(0, 255)});
  }
  // This has to stay last, when all three lists are complete.
  ImportLookupsBuild();
}

void AssignApplyAndSave(const TImportAssignModel& m) {
  AssignApply(m);
  const std::string file = DxfAssignFilePath();
  // Without a file path the assignments still hold for this import; they are just not saved.
  if (file.empty()) return;
  DxfRegSet("DXFIN_DFG", file);
  plat::IniFile ini(file, false);
  for (const auto& [name, dwg] : m.lineRows) {
    if (name.empty()) continue;
    ini.WriteString("LINETYPE", name, dwg);
    std::string seg = ReaderGetLtypeSeg(name);
    if (!seg.empty()) ini.WriteString("LTYPE_SEG", name, seg);
  }
  // Pattern and scale are joined by a comma, the form HatchAssignSplit takes apart, so the next
  // fill finds the scale as given.
  for (const auto& h : m.hatchRows)
    if (!h.file.empty()) ini.WriteString("HATCH", h.file, h.pattern + "," + h.scale);
  for (const auto& [style, font] : m.fontRows) {
    if (style.empty()) continue;
    ini.WriteString("FONTS", style, font);
    std::string sf = ReaderGetStyleFont(style);
    if (!sf.empty()) ini.WriteString("FONT_STYLE", style, sf);
  }
  ini.UpdateFile();
}

void ImportAssignUnitChanged(const std::string& unit) {
  // The unit is stored before DwgImportUnitFactor runs, as that call is not handed the unit.
  DxfRegSet("DXFIN_UNIT", unit);
  ImportAssign.unit = unit;
  DwgImportUnitFactor();
}

void ImportAssignUseNoFile(TImportAssignModel& m) {
  // The file name is emptied before the rows are filled again. ImportAssignGridsFill works on
  // ImportAssign and not on m, so m has to be that same model for its rows to change.
  DxfRegSet("DXFIN_DFG", "");
  ImportAssignGridsFill();
  ColourTableReset();
  m.keepOrigPos = true;
  m.currentLayer = false;
  DxfRegSetBool("DXFIN_Original_Position", true);
  DxfRegSetBool("DXFIN_ACT_LAYER", false);
  m.ltFactor = ReaderGetLtScale();
  DxfRegSet("DXFIN_UNIT", "");
  m.unit.clear();  // the file's own unit (the defaults took metres, whatever the file named)
  DwgImportUnitFactor();
  // The layers that were switched off join the others, and the sort below restores the order
  // ImportAssignFormFill gave them.
  for (const std::string& l : m.layersOff) m.layersOn.push_back(l);
  m.layersOff.clear();
  std::sort(m.layersOn.begin(), m.layersOn.end());
}

void ImportAssignLoadFile(TImportAssignModel& m, const std::string& fileName) {
  // The name is stored first because ImportAssignGridsFill takes no file name. Of the two change
  // flags only the colour one is cleared here; assignChanged stays as it was.
  DxfRegSet("DXFIN_DFG", fileName);
  ImportAssignGridsFill();
  LoadColourTable("COLOR", "A_Color_");
  m.colourChanged = false;
}
