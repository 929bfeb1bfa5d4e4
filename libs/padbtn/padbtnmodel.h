#pragma once
// The assignment the button dialog edits, apart from its controls.

#include <string>
#include <vector>

namespace padbtn {

constexpr int kButtons = 25;
constexpr size_t kTextMax = 80;

struct TButton {
  int kind = -2;   // -2 not present, 0 none, 1 mouse, 2 command text
  int mouse = -2;  // -2 not present, -1 none, 0 left, 1 Shift+left, 2 Ctrl+left, 3 middle, 4 right
  std::string text;
};

class TModel {
 public:
  // Reads the section ("T1" missing, empty or "None": the defaults Left,
  // Right, None, Middle for the keys without a value); the list ends after
  // the last present button, at least one.
  void Load(const std::string& iniFile, const std::string& section);
  int Entries() const { return entries_; }
  TButton& At(int i) { return b_[size_t(i)]; }
  const TButton& At(int i) const { return b_[size_t(i)]; }
  bool Add();     // a new entry with no action; false at 25
  bool Remove();  // the last entry; false at 1
  // Every entry with an action, in order, with its value.
  static std::string Value(const TButton& b);
  bool HasPlainLeft() const;
  // Erases the section and writes every present button; false when no
  // button has the plain left action (nothing written then).
  bool Save(const std::string& iniFile, const std::string& section) const;

 private:
  TButton b_[kButtons];
  int entries_ = 1;
};

}  // namespace padbtn
