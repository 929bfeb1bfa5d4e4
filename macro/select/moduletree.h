#pragma once
// The macro module selection: the compiled macros (".vxx" files of the macro
// folder, path-table entry 4) grouped in user-defined categories, kept in
// "MODULE.INI" in the program's home folder.
//
// The tree has three levels: one root ("Moduly"), the categories, and the
// modules (file names without extension). The category "Ostatní" collects
// the modules that belong to no other category; it can be neither renamed
// nor deleted. "MODULE.INI" is the tree as a tree view saves it: one line
// per node in depth-first order, each preceded by one tab per level.
//
// This is the form's model (TFormModule in app/ui shows it); every rule of
// the form lives here, the form only shows the nodes and forwards actions.
// Texts are platform texts (ANSI).

#include <cstdint>
#include <string>
#include <vector>

struct TModuleNode {
  std::string text;
  std::vector<TModuleNode> children;
};

// A node by its position: root index, then category, then module (-1 unused).
struct TModulePos {
  int root = -1, category = -1, module = -1;
  int Level() const { return root < 0 ? -1 : category < 0 ? 0 : module < 0 ? 1 : 2; }
  bool operator==(const TModulePos&) const = default;
};

class TModuleTree {
 public:
  // The folders the tree works on: the macro folder and the home folder
  // (both ending in a separator); the defaults are path entry 4 and the
  // program folder.
  TModuleTree();
  TModuleTree(std::string macroFolder, std::string homeFolder);

  // Builds the tree as the form does when it is created: loads "MODULE.INI"
  // and merges the module files into it, or builds it fresh from the files;
  // then preselects the first module named initialName (without regard to
  // case).
  void Create(const std::string& initialName);
  // A fresh tree from the module files (empty when there are none).
  void InitFromDirectory();
  // Merges the module files into the loaded tree: new ones go under
  // "Ostatní" (upper-cased), those whose file has gone are removed.
  void CheckForNewMacros();
  // Loads the tree from text (the lines of "MODULE.INI"); false when the
  // file cannot be read.
  bool LoadFromFile(const std::string& fileName);
  bool SaveToFile(const std::string& fileName) const;
  void LoadFromText(const std::string& text);
  std::string SaveToText() const;
  // Sorts the children of every node alphabetically (without regard to case).
  void Sort();

  // Actions of the form.
  // A new category "Nová kategorie" under the root; its position (selected).
  TModulePos NewCategory();
  bool CanRename(const TModulePos& p) const;  // categories other than "Ostatní"
  // Renames a category to the trimmed text; false when refused or empty.
  bool Rename(const TModulePos& p, const std::string& text);
  // Deletes a category (not "Ostatní"), its modules going under "Ostatní".
  bool DeleteCategory(const TModulePos& p);
  // Moves a node to be the last child of a category other than itself.
  bool Move(const TModulePos& from, const TModulePos& toCategory);
  // Chooses the selected node: for a module the result is macro folder +
  // name + ".vxx", "MODULE.INI" is written anew and the answer is 1;
  // otherwise 2 and nothing is saved.
  int Choose(const TModulePos& selected);
  // The description of a node: the text of the ".rtf" of its name in the
  // macro folder, or, for a module without one, resource text 64857 with its
  // name; true when it came from the file.
  bool Description(const TModulePos& p, std::string& text) const;

  const TModuleNode* At(const TModulePos& p) const;
  const std::vector<TModuleNode>& Roots() const { return roots_; }
  TModulePos OtherPos() const;  // the "Ostatní" category, root -1 when none
  TModulePos Selected() const { return selected_; }
  const std::string& Result() const { return result_; }
  std::string IniFileName() const;
  const std::string& MacroFolder() const { return macroFolder_; }

 private:
  std::vector<std::string> ModuleFiles() const;
  TModuleNode* Node(const TModulePos& p);
  TModulePos FindModule(const std::string& name) const;
  TModulePos EnsureOther();

  std::string macroFolder_, homeFolder_;
  std::vector<TModuleNode> roots_;
  TModulePos selected_;
  std::string result_;
};

// Texts of the form (resource texts, ANSI).
std::string ModuleText(int id);
enum : int {
  kResModuleIni = 64853,     // "MODULE.INI"
  kResModulesRoot = 64854,   // "Moduly"
  kResOtherCategory = 64855, // "Ostatní"
  kResNewCategory = 64856,   // "Nová kategorie"
  kResNoDescription = 64857, // "Popis pro modul %s není k dispozici."
};

// The plain text of a rich-text file: groups, control words and control
// symbols removed, "\par" and "\line" as line breaks, "\'hh" as the byte hh.
std::string RtfToText(const std::string& rtf);

