#pragma once
// The cost estimate by the seven top-level cost groups 100 to 700: masses,
// unit prices from a price table (minimum, mean, maximum), a cost factor,
// the totals, the stored block ("KS-V01.01") and the result record the host
// takes. Texts are CP1250 bytes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "design/dialogs/include/designdlg_sheet.h"

class CKostenschaetzung {
 public:
  enum { kGroups = 7, kMin = 0, kMean = 1, kMax = 2, kBlockBase = 150 };
  // Defaults, then the family ini's "Kalkulace ceny" section.
  CKostenschaetzung();

  int32_t BlockSize() const { return kBlockBase + int32_t(tableName.size()) + 1; }
  int32_t Save(uint8_t* buffer, int32_t size) const;
  // 1 when taken; 0 (nothing changed) for another tag, a wrong size,
  // reserved words set, a price choice out of range or a name without its
  // terminator.
  int32_t Load(const uint8_t* block, int32_t size);

  void ReadDefaults();
  bool SaveDefaults() const;  // "Jako výchozí": false when the ini cannot be written
  void TakeProject(const KostenProjektdaten& p);
  void ChoosePrices();
  void Compute();
  // The total of a group at a price, as the estimate rounds it.
  float Total(int group, int32_t price) const;
  // A new result record (family heap); null when it cannot be allocated.
  KostenErgebnis* Result() const;

  // The price-table file: its tables in file order, and one table's prices
  // of groups 300 and 400 and description lines.
  std::string TablePath() const { return tableFolder + tableFile; }
  static std::vector<std::string> ListTables(const std::string& path);
  bool ReadTable(const std::string& path, const std::string& name, bool withPrices = true);
  // Brings in the table's prices when the load flag is set (by index, else
  // by name, else the first table); false when there is no table.
  bool LoadTablePrices();

  int32_t choice = kMean, tableIndex = -1;
  std::string tableName, description;
  int32_t prices[3][kGroups] = {};
  int32_t chosen[kGroups] = {};
  float mass[kGroups] = {};
  int32_t fromPlan[kGroups] = {0, 0, 1, 1, 0, 0, 0};
  float plan[kGroups] = {};
  int32_t planGiven[kGroups] = {};
  float total[kGroups] = {};
  float overall = 0;
  float factor = 1.0f;
  std::array<std::string, kGroups> massUnit, priceUnit;
  std::string costUnit = "K\xE8";  // "Kč" (CP1250): the currency unless the ini names another
  std::string projectName = "<n\xE1zev projektu>", bgfa = "0", bria = "0", hnfa = "0";  // "<název projektu>"
  std::string bgfaUnit, briaUnit, hnfaUnit;
  int32_t loadTablePrices = 1;
  std::string tableFolder, tableFile;
  int32_t connection = 0;

  // What a dialog run restores on Storno.
  struct Kept {
    int32_t choice, tableIndex;
    int32_t chosen[kGroups], fromPlan[kGroups];
    float mass[kGroups];
    int32_t prices[3][kGroups];
  };
  Kept Keep() const;
  void Restore(const Kept& k);

  // The flags as bits 1 (group 100) to 7 (group 700).
  int32_t FlagBits() const;
  void SetFlagBits(int32_t bits);
};

// The table text of the result: name, " ( ", the description and ")",
// every CR LF pair a blank, a pair at the very end dropped.
std::string CostTableText(const std::string& name, const std::string& description);
