#pragma once
// What the import's assignment form shows and edits, filled from the file
// being imported: its layers, line types, fonts, hatch patterns and the 255
// colours, each with the drawing's counterpart proposed from the assignment
// file or built-in defaults; and the rules the form follows (line-type
// numbers, hatch pattern names and scales, known fonts). The form itself
// (a Qt dialog) works on this model; without a form the proposals are taken
// as they are, as when the user confirms the form unchanged.

#include <cstdint>
#include <string>
#include <vector>

struct TImportFace {
  std::string name;
  int16_t kind = 2;  // 0 TrueType font, 1 Windows font, 2 vector font
};

struct TImportAssignModel {
  // Line types: file name, drawing name.
  std::vector<std::pair<std::string, std::string>> lineRows;
  // Hatches: file pattern, drawing pattern, scale text.
  struct HatchRow {
    std::string file, pattern, scale;
  };
  std::vector<HatchRow> hatchRows;
  bool hatchPage = false;      // the file holds hatches
  bool hatchEnabled = false;   // the pattern file could be read
  // Fonts: file style, drawing font (a vector font name or a font file).
  std::vector<std::pair<std::string, std::string>> fontRows;
  // The choices of the drawing column.
  std::vector<std::string> drawingLineTypes, drawingPatterns;
  std::vector<TImportFace> faces;
  // Layers to load and not to load.
  std::vector<std::string> layersOn, layersOff;
  // General page.
  // The unit chosen (DXFIN_UNIT; empty: the file's own) and the file's own.
  std::string unit, fileUnit;
  float ltFactor = 1;
  bool keepOrigPos = true, currentLayer = false;
  // Set by changes of an assignment or a colour; cleared when shown or saved.
  bool assignChanged = false, colourChanged = false;
};
extern TImportAssignModel ImportAssign;

// The form the import shows (modal); the Qt form installs itself.
class TImportAssignPort {
 public:
  virtual ~TImportAssignPort() = default;
  // True when the user confirmed the form.
  virtual bool ShowAssignForm(TImportAssignModel& model) = 0;
};
void SetImportAssignPort(TImportAssignPort* port);

// Fills the model from the open file and shows the form; false when the
// user cancelled (the assignment lists are then freed).
bool ImportAssignFormFill();
// Fills the line-type, font and hatch rows from the file and the assignment file.
void ImportAssignGridsFill();
// The form's OK: false (message 6744 shown) when no layer is left to load;
// else the skip list is built, the line-type factor handed to the reader
// and the assignment lists built from the rows.
bool ImportAssignConfirm(TImportAssignModel& m);
// The lists from the rows (rows with an empty first cell are skipped).
void AssignApply(const TImportAssignModel& m);
// The same, and the rows written into the assignment file (LINETYPE,
// HATCH, FONTS, with the reader's LTYPE_SEG and FONT_STYLE texts).
void AssignApplyAndSave(const TImportAssignModel& m);

// The general page's unit: DXFIN_UNIT stored and the factor applied.
void ImportAssignUnitChanged(const std::string& unit);
// The rows from no assignment file (defaults), colours back to identity,
// options back to their defaults, every layer to load.
void ImportAssignUseNoFile(TImportAssignModel& m);
// Reloads the rows and the colour table after another assignment file was chosen.
void ImportAssignLoadFile(TImportAssignModel& m, const std::string& fileName);

// The rules of the rows.
bool ImportLineTypeKnown(const std::string& name);
bool ImportFontKnown(const std::string& name);
// The pattern name up to its first character outside the allowed set.
std::string HatchNameClean(std::string_view name);
// The names of the program's hatch pattern file (at most 8 upper-case
// characters); false when it cannot be opened.
bool HatchFileNamesRead(std::vector<std::string>& names);
// "PATTERN,scale": pattern and scale text (given: true); without a comma the
// pattern alone and "1.00".
bool HatchAssignSplit(const std::string& value, std::string& pattern, std::string& scale);
std::string HatchDefaultScale(const std::string& name);
// The selectable fonts: "S" + vector font, "T" + TrueType face.
std::vector<std::string> SelectableFonts();
// The text of a drawing colour for the colour rows.
std::string ImportColourText(int colour);
