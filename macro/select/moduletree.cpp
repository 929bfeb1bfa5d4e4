// The macro module tree: building, merging, saving and the form's actions.
#include "macro/select/moduletree.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "kernel/base/paths.h"
#include "kernel/base/strings.h"
#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/stringlist.h"
#include "platform/text/trim.h"

namespace {

// Keeps a tree of names in roots_ and addresses its nodes by position (TModulePos) rather than by
// pointer. Create fills it from the saved text or from the folder; the actions then edit it in
// memory, and within this class only Choose writes it back. Deleting, moving and sorting shift
// indexes, so a position taken earlier may afterwards name another node or none and has to be
// looked up again. RtfToText stands apart: Description uses it to turn a node's text file into
// plain text.
constexpr int kPathMacros = 4;

const TResourceString kTexts[] = {
    {kResModuleIni, "MODULE.INI"},
    {kResModulesRoot, "Moduly"},
    {kResOtherCategory, "Ostatní"},
    {kResNewCategory, "Nová kategorie"},
    {kResNoDescription, "Popis pro modul %s není k dispozici."},
};

std::string Trim(std::string_view s) { return std::string(plat::TrimText(s)); }

// Either separator counts at the end: "C:\MAC" becomes "C:\MAC/", while "C:\MAC\" stays as it is.
// An empty folder stays empty, since adding "/" would turn it into the root folder.
std::string WithSep(std::string f) {
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f;
}

std::string MacroFolderOfPaths() {
  Str255 p;
  GetPath(kPathMacros, p);
  return p.str();
}

// Orders everything below n at all levels. The sort is stable, so siblings whose texts compare
// equal keep their order.
void SortNode(TModuleNode& n) {
  std::stable_sort(n.children.begin(), n.children.end(), [](const TModuleNode& a, const TModuleNode& b) {
    return plat::AnsiCompareText(a.text, b.text) < 0;
  });
  for (TModuleNode& c : n.children) SortNode(c);
}

}  // namespace

std::string ModuleText(int id) {
  // The initialiser of a local static runs once, on the first call, so the texts are registered
  // before the first lookup below. The comma expression only gives the flag its value.
  static const bool registered = (RegisterResourceStrings(kTexts, int(std::size(kTexts))), true);
  (void)registered;
  std::string s;
  GetResourceString(id, s);
  return s;
}

// The path entry is read once, here. The tree keeps its own copy, so a later change of the entry
// does not reach an existing tree.
TModuleTree::TModuleTree() : TModuleTree(MacroFolderOfPaths(), ProgramFolder()) {}

TModuleTree::TModuleTree(std::string macroFolder, std::string homeFolder)
    : macroFolder_(WithSep(std::move(macroFolder))), homeFolder_(WithSep(std::move(homeFolder))) {}

std::string TModuleTree::IniFileName() const { return homeFolder_ + ModuleText(kResModuleIni); }

// Names are cut at the last dot, so "A.B.vxx" gives "A.B". The final sort makes the result
// independent of the order in which the folder delivers its files. A failed search gives an empty
// list, the same as a folder without modules.
std::vector<std::string> TModuleTree::ModuleFiles() const {
  std::vector<std::string> names;
  plat::SearchRec r;
  if (plat::FindFirst(macroFolder_ + "*.vxx", 0, &r) == 0) {
    do {
      std::string n = r.name;
      const size_t dot = n.rfind('.');
      if (dot != std::string::npos) n.erase(dot);
      names.push_back(n);
    } while (plat::FindNext(&r) == 0);
    plat::FindClose(&r);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Afterwards result_ holds the bare module name, not a path; Choose later replaces it with the
// full file name. A name that is not found leaves the selection at root -1 and the result empty.
void TModuleTree::Create(const std::string& initialName) {
  roots_.clear();
  selected_ = {};
  // An existing file that cannot be read is treated like a missing one: the tree is then built
  // from the folder.
  if (plat::FileExists(IniFileName()) && LoadFromFile(IniFileName())) CheckForNewMacros();
  else InitFromDirectory();
  result_.clear();
  if (!initialName.empty()) {
    const TModulePos p = FindModule(initialName);
    if (p.root >= 0) {
      selected_ = p;
      result_ = At(p)->text;
    }
  }
}

void TModuleTree::InitFromDirectory() {
  roots_.clear();
  const std::vector<std::string> files = ModuleFiles();
  if (files.empty()) return;
  TModuleNode other{ModuleText(kResOtherCategory), {}};
  for (const std::string& f : files) other.children.push_back({f, {}});
  roots_.push_back({ModuleText(kResModulesRoot), {std::move(other)}});
  Sort();
}

// An existing category is used whichever root holds it; otherwise one is appended to the first
// root. The append may move nodes in memory, so pointers to nodes taken before this call must not
// be used after it.
TModulePos TModuleTree::EnsureOther() {
  TModulePos p = OtherPos();
  if (p.root >= 0) return p;
  if (roots_.empty()) roots_.push_back({ModuleText(kResModulesRoot), {}});
  roots_[0].children.push_back({ModuleText(kResOtherCategory), {}});
  return {0, int(roots_[0].children.size()) - 1, -1};
}

// The list of names serves as a tally: each file strikes off one entry, and what remains has no
// file. With A and B in the tree and files B and C, B is struck off, C is added and A is removed.
// A module listed twice for one file leaves one entry over, so its first copy goes and the other
// stays.
void TModuleTree::CheckForNewMacros() {
  // Every module of the loaded tree, upper-cased.
  std::vector<std::string> listed;
  for (const TModuleNode& r : roots_)
    for (const TModuleNode& c : r.children)
      for (const TModuleNode& m : c.children) listed.push_back(plat::AnsiUpper(m.text));
  const std::vector<std::string> files = ModuleFiles();
  // Without any module file the tree stays as loaded instead of being emptied, so the user's
  // categories survive a macro folder that cannot be searched.
  if (files.empty()) return;
  for (const std::string& f : files) {
    const std::string up = plat::AnsiUpper(f);
    auto it = std::find(listed.begin(), listed.end(), up);
    if (it != listed.end()) {
      listed.erase(it);
    } else {
      const TModulePos o = EnsureOther();
      Node(o)->children.push_back({up, {}});
    }
  }
  // Modules whose file has gone.
  for (TModuleNode& r : roots_)
    for (TModuleNode& c : r.children)
      for (size_t i = 0; i < c.children.size() && !listed.empty();) {
        auto it = std::find(listed.begin(), listed.end(), plat::AnsiUpper(c.children[i].text));
        if (it != listed.end()) {
          listed.erase(it);
          // The index is not advanced after an erase, because the next module has slid into this
          // place.
          c.children.erase(c.children.begin() + long(i));
        } else {
          ++i;
        }
      }
  Sort();
}

void TModuleTree::LoadFromText(const std::string& text) {
  roots_.clear();
  plat::StringList lines;
  lines.SetText(text);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    size_t depth = 0;
    while (depth < line.size() && line[depth] == '\t') ++depth;
    const std::string t = line.substr(depth);
    // Only a completely empty line is dropped; a line of tabs alone becomes a node with empty
    // text.
    if (t.empty() && depth == line.size() && line.empty()) continue;
    // A node deeper than its parent allows hangs under the last node above it.
    if (depth == 0 || roots_.empty()) {
      roots_.push_back({t, {}});
    } else if (depth == 1 || roots_.back().children.empty()) {
      roots_.back().children.push_back({t, {}});
    } else {
      // This is the deepest level, so a line with three tabs lands here too. A two-tab line
      // directly after a root line has no category to hang under and has become a category itself,
      // by the branch above.
      roots_.back().children.back().children.push_back({t, {}});
    }
  }
}

bool TModuleTree::LoadFromFile(const std::string& fileName) {
  plat::StringList lines;
  // The old tree is cleared only after the file has been read, so a failed load leaves it
  // unchanged.
  if (!lines.LoadFromFile(fileName)) return false;
  LoadFromText(lines.Text());
  return true;
}

std::string TModuleTree::SaveToText() const {
  plat::StringList lines;
  for (const TModuleNode& r : roots_) {
    lines.Add(r.text);
    for (const TModuleNode& c : r.children) {
      lines.Add("\t" + c.text);
      for (const TModuleNode& m : c.children) lines.Add("\t\t" + m.text);
    }
  }
  return lines.Text();
}

bool TModuleTree::SaveToFile(const std::string& fileName) const {
  plat::StringList lines;
  lines.SetText(SaveToText());
  return lines.SaveToFile(fileName);
}

void TModuleTree::Sort() {
  // Wrapping the roots in a temporary node lets SortNode order them as well. selected_ is not
  // adjusted: Create looks it up after sorting, and DeleteCategory clears it.
  TModuleNode top{{}, std::move(roots_)};
  SortNode(top);
  roots_ = std::move(top.children);
}

// The first negative index ends the walk, so {0, 2, -1} gives category 2 of the first root. The
// pointer holds only until the tree changes.
const TModuleNode* TModuleTree::At(const TModulePos& p) const {
  if (p.root < 0 || p.root >= int(roots_.size())) return nullptr;
  const TModuleNode* n = &roots_[size_t(p.root)];
  if (p.category < 0) return n;
  if (p.category >= int(n->children.size())) return nullptr;
  n = &n->children[size_t(p.category)];
  if (p.module < 0) return n;
  if (p.module >= int(n->children.size())) return nullptr;
  return &n->children[size_t(p.module)];
}

TModuleNode* TModuleTree::Node(const TModulePos& p) { return const_cast<TModuleNode*>(At(p)); }

// The text must match exactly, and the first match in tree order wins; FindModule, by contrast,
// ignores case.
TModulePos TModuleTree::OtherPos() const {
  const std::string other = ModuleText(kResOtherCategory);
  for (int r = 0; r < int(roots_.size()); ++r)
    for (int c = 0; c < int(roots_[size_t(r)].children.size()); ++c)
      if (roots_[size_t(r)].children[size_t(c)].text == other) return {r, c, -1};
  return {};
}

TModulePos TModuleTree::FindModule(const std::string& name) const {
  for (int r = 0; r < int(roots_.size()); ++r)
    for (int c = 0; c < int(roots_[size_t(r)].children.size()); ++c) {
      const TModuleNode& cat = roots_[size_t(r)].children[size_t(c)];
      for (int m = 0; m < int(cat.children.size()); ++m)
        if (plat::AnsiSameText(cat.children[size_t(m)].text, name)) return {r, c, m};
    }
  return {};
}

TModulePos TModuleTree::NewCategory() {
  if (roots_.empty()) roots_.push_back({ModuleText(kResModulesRoot), {}});
  roots_[0].children.push_back({ModuleText(kResNewCategory), {}});
  selected_ = {0, int(roots_[0].children.size()) - 1, -1};
  return selected_;
}

bool TModuleTree::CanRename(const TModulePos& p) const {
  const TModuleNode* n = At(p);
  return n && p.Level() == 1 && !(p == OtherPos());
}

// The category keeps its place, as nothing is sorted here, so p stays valid after the call.
bool TModuleTree::Rename(const TModulePos& p, const std::string& text) {
  if (!CanRename(p)) return false;
  const std::string t = Trim(text);
  if (t.empty()) return false;
  Node(p)->text = t;
  return true;
}

bool TModuleTree::DeleteCategory(const TModulePos& p) {
  if (!CanRename(p)) return false;
  // The modules are taken out before the erase destroys their category. EnsureOther has to run
  // after it, because the erase may shift the collecting category, for example from index 1 to 0
  // when category 0 goes.
  std::vector<TModuleNode> modules = std::move(Node(p)->children);
  TModuleNode& root = roots_[size_t(p.root)];
  root.children.erase(root.children.begin() + p.category);
  if (!modules.empty()) {
    TModuleNode* other = Node(EnsureOther());
    for (TModuleNode& m : modules) other->children.push_back({m.text, {}});
  }
  selected_ = {};
  Sort();
  return true;
}

bool TModuleTree::Move(const TModulePos& from, const TModulePos& to) {
  if (to.Level() != 1 || from == to || !At(from) || !At(to) || from.Level() < 1) return false;
  if (from.Level() == 1 && from.root == to.root && from.category == to.category) return false;
  // A copy is needed because the erase below destroys the original node.
  TModuleNode moved = *At(from);
  TModulePos target = to;
  // Take the node out; a category taken out before the target shifts it.
  if (from.Level() == 2) {
    auto& list = Node({from.root, from.category, -1})->children;
    list.erase(list.begin() + from.module);
  } else {
    auto& list = roots_[size_t(from.root)].children;
    list.erase(list.begin() + from.category);
    // Moving category 1 onto category 3 of the same root: once 1 is out, the target sits at index
    // 2.
    if (from.root == to.root && from.category < to.category) --target.category;
  }
  Node(target)->children.push_back(std::move(moved));
  // A category dropped into a category becomes a module level node; its own
  // modules follow it as modules of the target.
  TModuleNode& placed = Node(target)->children.back();
  if (!placed.children.empty()) {
    // The modules are moved to a local list first: the appends below grow the very vector that
    // holds the placed node and may leave that reference dangling.
    std::vector<TModuleNode> inner = std::move(placed.children);
    placed.children.clear();
    for (TModuleNode& m : inner) Node(target)->children.push_back({m.text, {}});
  }
  return true;
}

int TModuleTree::Choose(const TModulePos& p) {
  const TModuleNode* n = At(p);
  // A refused choice leaves result_ as it was.
  if (!n || p.Level() != 2) return 2;
  result_ = macroFolder_ + n->text + ".vxx";
  const std::string ini = IniFileName();
  if (plat::FileExists(ini)) plat::DeleteFile(ini);
  SaveToFile(ini);
  return 1;
}

// A false return can still carry text to show, namely the notice for a module; for a root or a
// category the text is then empty.
bool TModuleTree::Description(const TModulePos& p, std::string& text) const {
  text.clear();
  const TModuleNode* n = At(p);
  if (!n) return false;
  const std::string rtf = macroFolder_ + n->text + ".rtf";
  std::string data;
  if (plat::FileExists(rtf) && plat::ReadWholeFile(rtf, &data)) {
    text = RtfToText(data);
    return true;
  }
  if (p.Level() == 2) {
    std::string f = ModuleText(kResNoDescription);
    const size_t at = f.find("%s");
    if (at != std::string::npos) f.replace(at, 2, n->text);
    text = f;
  }
  return false;
}

// Walks the bytes once, tracking the group depth. "{\rtf1{\fonttbl{\f0 Arial;}}Ahoj\par}" gives
// "Ahoj": the font table is skipped as a group, and the final line break is trimmed at the end.
std::string RtfToText(const std::string& rtf) {
  if (rtf.rfind("{\\rtf", 0) != 0) return rtf;  // not rich text: shown as it stands
  std::string out;
  // Groups whose text is not shown: font and colour tables, styles, pictures, info.
  static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "*"};
  // skipDepth is the depth of the group being skipped, or -1. Groups nested inside it lie deeper,
  // so their closing braces do not end the skipping.
  int depth = 0, skipDepth = -1;
  for (size_t i = 0; i < rtf.size();) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth, ++i;
      continue;
    }
    if (c == '}') {
      // Compared before the depth drops, since the brace still belongs to the group it closes.
      if (depth == skipDepth) skipDepth = -1;
      --depth, ++i;
      continue;
    }
    const bool skipping = skipDepth >= 0;
    if (c == '\\') {
      if (i + 1 >= rtf.size()) break;
      const char d = rtf[i + 1];
      if (d == '\\' || d == '{' || d == '}') {
        if (!skipping) out += d;
        i += 2;
        continue;
      }
      if (d == '\'') {
        // "\'e1" becomes the single byte 225. Digits that are not hexadecimal, or cut off by the
        // end of the data, add nothing.
        if (i + 3 < rtf.size() && !skipping && std::isxdigit(static_cast<unsigned char>(rtf[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(rtf[i + 3])))
          out += char(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 4;
        continue;
      }
      if (d == '*') {
        if (skipDepth < 0) skipDepth = depth;
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
      // The whole word is compared, so "\pard" is not taken for "\par".
      const std::string word = rtf.substr(i + 1, j - i - 1);
      if (j < rtf.size() && (rtf[j] == '-' || std::isdigit(static_cast<unsigned char>(rtf[j])))) {
        ++j;
        while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j]))) ++j;
      }
      // One blank after a control word is its delimiter, not text: "\b Ahoj" shows "Ahoj" without
      // a leading blank.
      if (j < rtf.size() && rtf[j] == ' ') ++j;
      if (word.empty()) {
        j = i + 2;  // another control symbol
      } else if (!skipping) {
        for (const char* s : kSkipped)
          if (word == s) skipDepth = depth;
        // Tested again because the loop above may just have started a skipped group.
        if (skipDepth < 0) {
          if (word == "par" || word == "line") out += "\n";
          else if (word == "tab") out += "\t";
        }
      }
      i = j;
      continue;
    }
    // Line ends in the file itself carry no meaning in rich text; breaks come only from control
    // words.
    if (!skipping && c != '\r' && c != '\n') out += c;
    ++i;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}
