#pragma once
// The stair maker's catalogue: its plan shapes, the handrail types' bars,
// posts and bolts, and the textures of every part, read from one ini file
// per opening of the stair-maker dialog. No toolkit.
#include <cstdint>
#include <string>
#include <vector>

// One cell: texture entries.
class CKenngottTexturListe {
 public:
  void SetSize(int32_t n);  // frees the old entries, makes n empty ones
  int32_t count = 0;
  std::vector<std::string> entries;
};

// One table: four rows (the handrail types), columns of a name and a cell.
class CKenngottTabelle {
 public:
  void AllocRow(int32_t row, int32_t n);  // once per row, n > 0
  void SetName(int32_t row, int32_t column, const std::string& name);
  int32_t Count(int32_t row) const;
  std::string Name(int32_t row, int32_t column) const;
  int32_t FindName(int32_t row, const std::string& name) const;
  int32_t AllocCell(int32_t row, int32_t column, int32_t n);
  void SetCellName(int32_t row, int32_t column, int32_t index, const std::string& entry);
  std::string CellName(int32_t row, int32_t column, int32_t index) const;
  int32_t CellCount(int32_t row, int32_t column) const;
  int32_t FindCellName(int32_t row, int32_t column, const std::string& entry) const;

 private:
  const CKenngottTexturListe* Cell(int32_t row, int32_t column) const;
  int32_t counts_[4] = {};
  std::vector<std::string> names_[4];
  std::vector<CKenngottTexturListe> cells_[4];
};

struct CGrundrissEintrag {
  std::string name, label, info;
  int32_t category = 0, kind = 0;  // counted from 0
};

class CGrundrissListe {
 public:
  int32_t Init(int32_t n);
  void Add(int32_t category, int32_t kind, const std::string& name, const std::string& label, const std::string& info);
  int32_t Category(int32_t i) const;
  int32_t Kind(int32_t i) const;
  std::string Name(int32_t i) const;
  std::string Label(int32_t i) const;
  std::string Info(int32_t i) const;
  int32_t Find(const std::string& name) const;
  int32_t capacity = 0, filled = 0;
  std::vector<CGrundrissEintrag> entries;

 private:
  const CGrundrissEintrag* At(int32_t i) const;
};

// What a catalogue holds, with what it refused (the texts of the refusals,
// UTF-8, for the dialog to show).
struct KenngottKatalog {
  enum { kBars, kPosts, kBolts, kSteps, kHandrail, kSleeves, kBarTextures, kPostTextures, kBoltTextures };
  CKenngottTabelle tables[9];
  CGrundrissListe shapes;
  float minHeight = 260, maxHeight = 280;
  bool control = false;
  std::string capGeneral, capAlternative;
  std::vector<std::string> refused;
};

// The plan-shape list as the plan chooser reads it: every entry counted
// (an empty one shows nowhere), texts in UTF-8.
struct CGrundrissListeUtf8 {
  const CGrundrissListe& l;
  int32_t Filled() const { return l.capacity; }
  int32_t Category(int32_t i) const { return l.Category(i); }
  int32_t Kind(int32_t i) const { return l.Kind(i); }
  std::string Label(int32_t i) const;
  std::string Name(int32_t i) const;
  std::string Info(int32_t i) const;
  int32_t Find(const std::string& utf8) const;
};

// Reads the catalogue ini (a platform path): 1, or 0 when it cannot be
// opened or holds no plan-shape line. Names over 15 characters, sections
// over 255 and texts over 79 are refused (and named in `refused`).
int32_t LadeKatalog(const std::string& path, KenngottKatalog* k);

// The bitmap path of a texture entry: ">" first is relative to the
// catalogue's texture folder (empty when there is no folder); any other
// entry is a full path, returned unchanged.
std::string KenngottTexturPfad(const std::string& entry, const std::string& textureFolder);
// The name a texture is shown by: its file name without the extension.
std::string KenngottTexturName(const std::string& path);
