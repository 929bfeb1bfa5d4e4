// The button assignment read from and written to the ini file.

#include "libs/padbtn/padbtnmodel.h"

#include "platform/text/inifile.h"

namespace padbtn {

namespace {
// The index is TButton::mouse. Classify and Value both go through this table, so its order must
// match those numbers, and a changed spelling would turn values already stored into command texts.
const char* const kMouseValues[5] = {"Left", "Shift+Left", "Strg+Left", "Middle", "Right"};

std::string Key(int i) { return "T" + std::to_string(i + 1); }

// The match is exact: "Left" becomes kind 1, mouse 0, while "left" becomes a command text. An
// empty value keeps the -2 of a fresh TButton, which marks a gap.
TButton Classify(const std::string& v) {
  TButton b;
  for (int m = 0; m < 5; ++m)
    if (v == kMouseValues[m]) {
      b.kind = 1, b.mouse = m;
      return b;
    }
  if (v == "None") {
    b.kind = 0, b.mouse = -1;
  } else if (!v.empty()) {
    b.kind = 2, b.mouse = -1, b.text = v.substr(0, kTextMax);
  }
  return b;
}
}  // namespace

void TModel::Load(const std::string& iniFile, const std::string& section) {
  plat::IniFile ini(iniFile);
  // Missing, empty or "None": the defaults apply (T1 itself is read as it stands).
  const std::string first = ini.ReadString(section, "T1", "");
  const bool defaults = first.empty() || first == "None";
  static const char* const kDefaults[4] = {"Left", "Right", "None", "Middle"};
  entries_ = 0;
  for (int i = 0; i < kButtons; ++i) {
    const std::string def = defaults && i < 4 ? kDefaults[i] : "";
    std::string v = ini.ReadString(section, Key(i), def).substr(0, kTextMax);
    // A key that is there but empty can still read as empty, so the default is put in here as
    // well.
    if (defaults && v.empty()) v = def;
    b_[size_t(i)] = Classify(v);
  }
  // Only trailing gaps are cut: with T1 and T3 set, three entries remain and the second has kind
  // -2.
  entries_ = kButtons;
  while (entries_ > 1 && b_[size_t(entries_ - 1)].kind == -2) --entries_;
}

bool TModel::Add() {
  if (entries_ >= kButtons) return false;
  // Kind 0 rather than -2, so that Save writes the new entry as "None" instead of skipping it.
  b_[size_t(entries_)] = TButton{0, -1, ""};
  ++entries_;
  return true;
}

bool TModel::Remove() {
  if (entries_ <= 1) return false;
  --entries_;
  b_[size_t(entries_)] = TButton{};
  return true;
}

std::string TModel::Value(const TButton& b) {
  if (b.kind == 1 && b.mouse >= 0 && b.mouse < 5) return kMouseValues[b.mouse];
  if (b.kind == 2) return b.text.substr(0, kTextMax);
  return "None";
}

bool TModel::HasPlainLeft() const {
  for (int i = 0; i < entries_; ++i)
    if (b_[size_t(i)].kind == 1 && b_[size_t(i)].mouse == 0) return true;
  return false;
}

bool TModel::Save(const std::string& iniFile, const std::string& section) const {
  // Tested before the section is erased, so a refusal leaves the stored assignment as it was.
  if (!HasPlainLeft()) return false;
  plat::IniFile ini(iniFile);
  // Clears the keys of removed entries, which the loop below would not overwrite.
  ini.EraseSection(section);
  for (int i = 0; i < entries_; ++i)
    if (b_[size_t(i)].kind != -2) ini.WriteString(section, Key(i), Value(b_[size_t(i)]));
  return true;
}

}  // namespace padbtn
