// vxxasm, the macro assembler: a source text turned into the memory image
// of a compiled macro program.
#include "tools/vxxasm/vxxasm.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "libs/vxformat/progfile.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

constexpr int32_t kMemSize = kProgPageData * 1024;  // the machine's whole memory

// Operand kinds: w int16, u uint16, l int32 (labels allowed), b byte, r real,
// n an optional int16 that defaults to 0.
struct TMnemonic {
  const char* name;
  uint8_t opcode;
  const char* operands;
};

// The instruction set, one mnemonic per opcode.
constexpr TMnemonic kMnemonics[] = {
    // Integer, real and byte arithmetic.
    {"addi", 0, ""}, {"subi", 1, ""}, {"muli", 2, ""}, {"divi", 3, ""}, {"modi", 4, ""}, {"negi", 5, ""},
    {"absi", 6, ""}, {"addf", 14, ""}, {"subf", 15, ""}, {"mulf", 16, ""}, {"divf", 17, ""}, {"modf", 18, ""},
    {"negf", 19, ""}, {"absf", 20, ""}, {"addb", 21, ""}, {"subb", 22, ""}, {"mulb", 23, ""}, {"divb", 24, ""},
    {"modb", 25, ""}, {"negb", 26, ""},
    // Comparisons and logic.
    {"gti", 28, ""}, {"lti", 29, ""}, {"gei", 30, ""}, {"lei", 31, ""}, {"gtf", 36, ""}, {"ltf", 37, ""},
    {"gef", 38, ""}, {"lef", 39, ""}, {"gtb", 40, ""}, {"ltb", 41, ""}, {"geb", 42, ""}, {"leb", 43, ""},
    {"eq", 46, "w"}, {"ne", 47, "w"}, {"not", 48, ""}, {"mini", 71, ""}, {"minf", 179, ""}, {"maxf", 180, ""},
    // Control flow and procedures.
    {"jz", 49, "l"}, {"jskip", 50, "l"}, {"jnz", 51, "l"}, {"jmp", 52, "l"}, {"jind", 53, ""}, {"halt", 66, ""},
    {"call", 67, "lw"}, {"ret", 68, "u"}, {"retf", 69, "wu"}, {"stop", 70, ""}, {"line", 77, "wn"},
    // Loads, stores and addresses.
    {"sysget", 44, "uw"}, {"sysput", 45, "uw"}, {"loadi", 54, "w"}, {"load", 55, "wl"}, {"storei", 56, "w"},
    {"store", 57, "wl"}, {"loadl", 58, "www"}, {"storel", 59, "www"}, {"pushi", 60, "w"}, {"pushf", 61, "r"},
    {"pusha", 62, "l"}, {"pushb", 63, "b"}, {"pushl", 64, "l"}, {"offset", 65, "w"}, {"move", 72, ""},
    {"dup", 73, "w"}, {"adjust", 74, "w"}, {"index", 75, "ww"}, {"addrl", 76, "ww"},
    // Conversions and functions.
    {"sin", 83, ""}, {"cos", 84, ""}, {"atan", 85, ""}, {"round", 86, ""}, {"trunc", 87, ""}, {"itof", 88, ""},
    {"btoi", 117, ""}, {"itob", 118, ""}, {"rad", 120, ""}, {"deg", 121, ""},
    // Built-ins of the three tables.
    {"a", 222, "b"}, {"b", 223, "b"}, {"c", 224, "b"},
};

// The match is exact. Statement passes the word in lower case, so the names in the table must be
// lower case too.
const TMnemonic* FindMnemonic(const std::string& name) {
  for (const TMnemonic& m : kMnemonics)
    if (name == m.name) return &m;
  return nullptr;
}
// The "op" statement asks this to refuse opcodes that the table already names, since it would
// write them without their operands.
bool OpcodeHasMnemonic(int op) {
  return std::any_of(std::begin(kMnemonics), std::end(kMnemonics), [op](const TMnemonic& m) { return m.opcode == op; });
}

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// A parse failure: the message of the error.
struct TFail {
  // Thrown anywhere while a line is parsed and caught in Source, which records it with file and
  // line and goes on to the next line. One run can so report errors from several lines.
  std::string message;
};

// An expression: a number, or a label plus an addend.
struct TValue {
  // Holds the addend when label is set. It has 64 bits so that both -1 and 0xFFFFFFFF fit before
  // the range checks narrow it.
  int64_t number = 0;
  std::string label;  // empty for a plain number
};

// Four bytes of the image that wait for a label's address. File and line are kept because the
// label is looked up in Finish, long after the statement was read.
struct TFixup {
  int32_t at;
  std::string label;
  int64_t addend;
  std::string file;
  int line;
};

// Assembles in one pass: Source appends the bytes of each statement to the image, and Long leaves
// zeros and a fixup wherever a label is used. Finish then patches the fixups, so a label may be
// used before it is defined. Call Source first and Finish once, because Finish moves the result
// out.
class Assembler {
 public:
  // The header's room is reserved first, so that the image size is the address of the next byte
  // from the first statement on. Finish fills in the entry and the stack base.
  explicit Assembler(const TVxxReadFile& read) : read_(read) { out_.image.assign(size_t(kProgHeaderSize), 0); }

  void Source(const std::string& text, const std::string& file) {
    // The set holds the files being read at this moment, not all files ever read. Including a file
    // twice in a row is therefore allowed, while a file that reaches itself through others is
    // stopped here instead of recursing without end.
    if (!including_.insert(file).second) {
      Error(file, 0, "the file includes itself");
      return;
    }
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
      ++line;
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      file_ = file, line_ = line;
      try {
        Statement(raw);
      } catch (const TFail& f) {
        Error(file, line, f.message);
      }
    }
    including_.erase(file);
  }

  TVxxAssembly Finish() {
    // All labels are known by now. An operand "tab+4" with tab at 300 gets 304 written over its
    // four zero bytes. An undefined label is reported at the line that used it, and the other
    // fixups are still patched.
    for (const TFixup& f : fixups_) {
      auto it = out_.labels.find(f.label);
      if (it == out_.labels.end()) {
        Error(f.file, f.line, "\"" + f.label + "\" is not defined");
        continue;
      }
      Put32(f.at, int32_t(it->second + f.addend));
    }
    // The entry is the label named by .entry, else the label "main", else the first byte after the
    // header. A .entry label that does not exist is an error and does not fall back to "main".
    int32_t entry = kProgHeaderSize;
    if (!entryLabel_.empty()) {
      auto it = out_.labels.find(entryLabel_);
      if (it == out_.labels.end()) Error(entryFile_, entryLine_, "the entry \"" + entryLabel_ + "\" is not defined");
      else entry = it->second;
    } else if (auto it = out_.labels.find("main"); it != out_.labels.end()) {
      entry = it->second;
    }
    const int32_t size = int32_t(out_.image.size());
    // Without .stack the base lies 16 bytes past the image, so 1000 bytes give 1016. The base may
    // equal the image size but must stay below kMemSize. An image of kMemSize - 16 bytes or more
    // therefore fails with the default.
    const int32_t stack = stackBase_ >= 0 ? stackBase_ : size + 16;
    if (size > kMemSize) Error(file_, 0, "the program takes " + std::to_string(size) + " bytes, more than the machine's memory");
    else if (stack < size || stack >= kMemSize) Error(file_, 0, "the stack base lies inside the program or past the memory");
    Put32(kProgHeaderEntry, entry);
    Put32(kProgHeaderStackBase, stack);
    return std::move(out_);
  }

 private:
  // ---- Statements ----------------------------------------------------------------

  void Statement(std::string s) {
    // Comments go first, so that a colon or comma behind the semicolon cannot be taken for a label
    // or an operand.
    s = Trim(StripComment(s));
    // Labels in front of the statement.
    while (true) {
      size_t n = 0;
      // A leading dot marks a directive, so no label can begin with one. Several labels may
      // precede one statement: "a: b: halt" gives both the same address. The colon must follow the
      // name directly.
      if (s.empty() || !IsNameStart(s[0]) || s[0] == '.') break;
      while (n < s.size() && IsNameChar(s[n])) ++n;
      if (n >= s.size() || s[n] != ':') break;
      DefineLabel(s.substr(0, n));
      s = Trim(s.substr(n + 1));
    }
    if (s.empty()) return;
    size_t n = 0;
    while (n < s.size() && !std::isspace(static_cast<unsigned char>(s[n]))) ++n;
    // Mnemonics and directives ignore case. Labels and constants are looked up as written, so
    // "Loop" and "loop" are two names.
    const std::string word = Lower(s.substr(0, n));
    const std::vector<std::string> args = SplitOperands(Trim(s.substr(n)));
    if (word[0] == '.') Directive(word, args);
    else Instruction(word, args);
  }

  static std::string StripComment(const std::string& s) {
    bool quoted = false, charLit = false;
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      // The character after a backslash is skipped inside quotes, so that an escaped quote does
      // not end the string and expose a semicolon in the text as a comment.
      if ((quoted || charLit) && c == '\\') {
        ++i;
        continue;
      }
      if (c == '"' && !charLit) quoted = !quoted;
      else if (c == '\'' && !quoted) charLit = !charLit;
      else if (c == ';' && !quoted && !charLit) return s.substr(0, i);
    }
    return s;
  }

  static std::vector<std::string> SplitOperands(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    std::string cur;
    bool quoted = false, charLit = false;
    for (size_t i = 0; i < s.size(); ++i) {
      const char c = s[i];
      if ((quoted || charLit) && c == '\\' && i + 1 < s.size()) {
        // The escape is copied whole and resolved later by Unescape. Taking both characters
        // together keeps an escaped quote from switching the quoted state.
        cur += c;
        cur += s[++i];
        continue;
      }
      if (c == '"' && !charLit) quoted = !quoted;
      if (c == '\'' && !quoted) charLit = !charLit;
      if (c == ',' && !quoted && !charLit) {
        out.push_back(Trim(cur));
        cur.clear();
      } else {
        cur += c;
      }
    }
    // An open character literal passes here and is reported by Expression, which looks for its
    // closing quote.
    if (quoted) throw TFail{"a string is not closed"};
    out.push_back(Trim(cur));
    for (const std::string& o : out)
      if (o.empty()) throw TFail{"an operand is missing"};
    return out;
  }

  void DefineLabel(const std::string& name) {
    // Labels and constants share one set of names. Expression looks among the constants first, so
    // a label of the same name could not be reached.
    if (constants_.count(name)) throw TFail{"\"" + name + "\" is already a constant"};
    if (!out_.labels.emplace(name, Here()).second) throw TFail{"the label \"" + name + "\" is defined twice"};
  }

  void Directive(const std::string& word, const std::vector<std::string>& args) {
    auto count = [&](size_t lo, size_t hi) {
      if (args.size() < lo || args.size() > hi)
        throw TFail{word + " takes " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                    " operand" + (hi == 1 ? "" : "s")};
    };
    if (word == ".entry") {
      count(1, 1);
      entryLabel_ = args[0], entryFile_ = file_, entryLine_ = line_;
    } else if (word == ".stack") {
      count(1, 1);
      // Only the memory limits are checked here. Whether the base lies clear of the program is
      // decided in Finish, when the image size is known.
      stackBase_ = int32_t(Number(args[0], 0, kMemSize - 1));
    } else if (word == ".equ") {
      // ".equ NAME value" (the name and value separated by blanks or a comma).
      std::vector<std::string> parts = args;
      // Separated by blanks, name and value arrive as one operand. The first blank divides them,
      // so "SIZE 4 + 2" gives SIZE the value 6.
      if (parts.size() == 1) {
        const size_t sp = parts[0].find_first_of(" \t");
        if (sp == std::string::npos) throw TFail{".equ takes a name and a value"};
        parts = {Trim(parts[0].substr(0, sp)), Trim(parts[0].substr(sp))};
      }
      if (parts.size() != 2 || parts[0].empty() || !IsNameStart(parts[0][0]))
        throw TFail{".equ takes a name and a value"};
      if (constants_.count(parts[0]) || out_.labels.count(parts[0]))
        throw TFail{"\"" + parts[0] + "\" is defined twice"};
      // The value is computed at once, so constants used in it must already be defined. A name
      // used ahead of its .equ is taken for a label, and where a label is allowed Finish then
      // reports it as undefined.
      constants_[parts[0]] = Number(parts[1], INT32_MIN, UINT32_MAX);
    } else if (word == ".include") {
      count(1, 1);
      Include(String(args[0], false));
    } else if (word == ".lines") {
      count(1, 1);
      const std::string v = Lower(args[0]);
      if (v != "on" && v != "off") throw TFail{".lines takes on or off"};
      // Applies from the next instruction on and carries into and out of included files, since the
      // whole run shares the switch.
      autoLines_ = v == "on";
    } else if (word == ".byte" || word == ".int" || word == ".long" || word == ".addr" || word == ".real") {
      if (args.empty()) throw TFail{word + " takes at least one value"};
      for (const std::string& a : args) {
        // The ranges cover signed and unsigned writing alike: -1 and 255 store the same byte, and
        // for .int -1 and 65535 store the same two.
        if (word == ".byte") Byte(uint8_t(Number(a, -128, 255)));
        else if (word == ".int") I16(int(Number(a, -32768, 65535)));
        else if (word == ".real") Real(a);
        else Long(a);
      }
    } else if (word == ".zeros") {
      count(1, 1);
      const int64_t n = Number(args[0], 0, kMemSize);
      out_.image.insert(out_.image.end(), size_t(n), 0);
    } else if (word == ".str") {
      count(1, 2);
      // The text is converted before it is measured, so the capacity counts bytes of the macro
      // code page and not of UTF-8.
      const std::string text = String(args[0], true);
      const int64_t cap = args.size() > 1 ? Number(args[1], 1, 255) : 255;
      if (int64_t(text.size()) > cap)
        throw TFail{"the text has " + std::to_string(text.size()) + " characters, more than the capacity " +
                    std::to_string(cap)};
      // A length byte, the text, then zeros up to the capacity: .str "ab", 5 writes 02 61 62 00 00
      // 00. Without a capacity the string takes 256 bytes. The length must fit its single byte,
      // hence the limit of 255.
      Byte(uint8_t(text.size()));
      for (unsigned char c : text) Byte(c);
      out_.image.insert(out_.image.end(), size_t(cap - int64_t(text.size())), 0);
    } else if (word == ".module") {
      count(1, 1);
      // A later .module replaces the category, while each .describe adds one more paragraph.
      out_.module.category = String(args[0], false);
    } else if (word == ".describe") {
      count(1, 1);
      out_.module.description.push_back(String(args[0], false));
    } else {
      throw TFail{"unknown directive " + word};
    }
  }

  void Include(const std::string& name) {
    namespace fs = std::filesystem;
    // The name is relative to the folder of the including file. Normalising makes "sub/../a" and
    // "a" the same entry in including_, which the check against recursion compares as text.
    const std::string path = (fs::path(file_).parent_path() / fs::path(name)).lexically_normal().string();
    std::string text;
    if (!read_ || !read_(path, text)) throw TFail{"cannot read the included file \"" + name + "\""};
    const std::string file = file_;
    const int line = line_;
    Source(text, path);
    // Source has left the included file's name and line here. They are put back so that an
    // .include on the last line does not make Finish report its errors under the included file.
    file_ = file, line_ = line;
  }

  void Instruction(const std::string& word, const std::vector<std::string>& args) {
    if (word == "op") {
      if (args.size() != 1) throw TFail{"op takes one opcode"};
      const int64_t op = Number(args[0], 0, 255);
      // Writes a bare opcode for what the table does not name. "op 66" is refused, for example,
      // because that is halt.
      if (op > 230 || op == 229) throw TFail{"opcode " + std::to_string(op) + " has no meaning"};
      if (OpcodeHasMnemonic(int(op)))
        throw TFail{"opcode " + std::to_string(op) + " is an instruction; write its mnemonic"};
      Lines();
      Byte(uint8_t(op));
      return;
    }
    const TMnemonic* m = FindMnemonic(word);
    if (!m) throw TFail{"unknown instruction \"" + word + "\""};
    const std::string kinds = m->operands;
    // An optional operand stands last in its kinds, so its position equals the number of required
    // ones. For "wn" one operand is required and two are allowed; a missing one is assembled as 0.
    const size_t required = kinds.find('n') == std::string::npos ? kinds.size() : kinds.find('n');
    if (args.size() < required || args.size() > kinds.size())
      throw TFail{word + " takes " + std::to_string(required) + " operand" + (required == 1 ? "" : "s") +
                  (kinds.size() > required ? " or " + std::to_string(kinds.size()) : "") + ", not " +
                  std::to_string(args.size())};
    // Comes after the check of the operand count, so that a statement with the wrong number of
    // operands leaves no bytes behind.
    Lines();
    Byte(m->opcode);
    for (size_t i = 0; i < kinds.size(); ++i) {
      const std::string a = i < args.size() ? args[i] : "0";
      switch (kinds[i]) {
        case 'w':
        case 'n': I16(int(Number(a, -32768, 32767))); break;
        case 'u': I16(int(Number(a, 0, 65535))); break;
        case 'l': Long(a); break;
        case 'r': Real(a); break;
        case 'b': {
          // Opcodes from 222 on take an unsigned table number with a limit of their own. The other
          // byte operand, that of pushb, may also be written as negative, down to -128.
          const int64_t hi = m->opcode == 223 ? 253 : m->opcode == 224 ? 254 : 255;
          const int64_t v = Number(a, m->opcode >= 222 ? 0 : -128, hi);
          Byte(uint8_t(v));
          break;
        }
      }
    }
  }

  void Lines() {
    if (!autoLines_) return;
    // The bytes of "line" with the source line and 0, five in all, ahead of the instruction.
    // Labels of the statement are already defined by then, so a jump to them runs the line record
    // too. Data directives get none.
    Byte(77);
    I16(line_);
    I16(0);
  }

  // ---- Values ----------------------------------------------------------------------

  TValue Expression(const std::string& text) const {
    // The form is an optional sign, a first term, then any number of added or subtracted terms.
    // Only the first term may be a label: "tab+SIZE-1" gives the label tab and the number SIZE -
    // 1.
    std::string s = Trim(text);
    if (s.empty()) throw TFail{"an operand is missing"};
    TValue v;
    size_t pos = 0;
    bool negative = false;
    // The sign belongs to the first term alone, so "-2+5" is 3.
    if (s[0] == '-' || s[0] == '+') {
      negative = s[0] == '-';
      pos = 1;
    }
    if (pos < s.size() && s[pos] == '\'') {
      const std::string lit = s.substr(pos);
      const size_t close = lit.find('\'', 1);
      if (close == std::string::npos) throw TFail{"a character is not closed"};
      const std::string c = Unescape(lit.substr(1, close - 1));
      // The value is the character's code in the macro code page, as it would be inside a .str. An
      // empty literal and one of two characters both fail the size check.
      const std::string b = Encode(c);
      if (b.size() != 1) throw TFail{"a character literal holds one character"};
      v.number = static_cast<unsigned char>(b[0]);
      pos += close + 1;
    } else if (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
      // Letters are taken along for hexadecimal digits. A stray one, as in "12ab", is then refused
      // by ParseInteger.
      size_t n = pos;
      while (n < s.size() && std::isalnum(static_cast<unsigned char>(s[n]))) ++n;
      v.number = ParseInteger(s.substr(pos, n - pos));
      pos = n;
    } else if (pos < s.size() && IsNameStart(s[pos])) {
      size_t n = pos;
      while (n < s.size() && IsNameChar(s[n])) ++n;
      const std::string name = s.substr(pos, n - pos);
      pos = n;
      // An unknown name is no error yet. Long keeps it as a label for Finish, while Number and
      // Real refuse it.
      if (auto it = constants_.find(name); it != constants_.end()) v.number = it->second;
      else v.label = name;
    } else {
      throw TFail{"\"" + s + "\" is not a value"};
    }
    if (negative) {
      // A fixup can only add to an address, so there is no way to store a negated label.
      if (!v.label.empty()) throw TFail{"a label cannot be negated"};
      v.number = -v.number;
    }
    std::string rest = Trim(s.substr(pos));
    while (!rest.empty()) {
      if (rest[0] != '+' && rest[0] != '-') throw TFail{"\"" + s + "\" is not a value"};
      const bool minus = rest[0] == '-';
      rest = Trim(rest.substr(1));
      size_t n = 0;
      while (n < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[n])) || rest[n] == '_')) ++n;
      const std::string term = rest.substr(0, n);
      int64_t t;
      // A second label is refused here, because a fixup has room for one.
      if (!term.empty() && std::isdigit(static_cast<unsigned char>(term[0]))) t = ParseInteger(term);
      else if (auto it = constants_.find(term); it != constants_.end()) t = it->second;
      else throw TFail{"\"" + s + "\" adds something that is not a number or constant"};
      v.number += minus ? -t : t;
      rest = Trim(rest.substr(n));
    }
    return v;
  }

  static int64_t ParseInteger(const std::string& t) {
    errno = 0;
    char* end = nullptr;
    // The base is fixed at 10 or 16, so a leading zero does not mean octal: "010" is ten. A bare
    // "0x" is read as decimal and fails at the x.
    const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    const long long v = std::strtoll(t.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    // errno catches values beyond 64 bits, *end catches characters left over.
    if (errno || !end || *end || t.empty()) throw TFail{"\"" + t + "\" is not a number"};
    return v;
  }

  // A number in lo..hi (labels are refused here).
  int64_t Number(const std::string& text, int64_t lo, int64_t hi) const {
    const TValue v = Expression(text);
    if (!v.label.empty()) throw TFail{"\"" + v.label + "\" is not a constant"};
    if (v.number < lo || v.number > hi)
      throw TFail{std::to_string(v.number) + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi)};
    return v.number;
  }

  // A 4-byte value: a number, or a label patched at the end.
  void Long(const std::string& text) {
    const TValue v = Expression(text);
    if (!v.label.empty()) {
      // The place is noted before the zeros are written, so it points at the first of the four
      // bytes that Finish overwrites.
      fixups_.push_back({Here(), v.label, v.number, file_, line_});
      I32(0);
      return;
    }
    // Signed and unsigned values are both accepted; -1 and 0xFFFFFFFF store the same four bytes.
    if (v.number < INT32_MIN || v.number > int64_t(UINT32_MAX))
      throw TFail{std::to_string(v.number) + " does not fit in 4 bytes"};
    I32(int32_t(uint32_t(v.number)));
  }

  void Real(const std::string& text) {
    const std::string t = Trim(text);
    // Cleared first because the conversion reports overflow through errno and does not reset it on
    // success.
    errno = 0;
    char* end = nullptr;
    // The source's reals have a point whatever the locale the assembler runs in.
    const float f = float(plat::NumStrtod(t.c_str(), &end));
    // Text that is no complete real is tried as an expression, so a constant SIZE of 4 gives 4.0.
    // A number too large for a float, such as 1e99, also comes here and is refused because it is
    // no integer either.
    if (t.empty() || errno || !end || *end || !std::isfinite(f)) {
      // A constant may stand for a whole number.
      const TValue v = Expression(t);
      if (!v.label.empty()) throw TFail{"\"" + t + "\" is not a real number"};
      RealBits(float(v.number));
      return;
    }
    RealBits(f);
  }
  void RealBits(float f) {
    uint32_t b;
    // The bit pattern is stored, not a converted number: 1.0 becomes 00 00 80 3F in the image.
    std::memcpy(&b, &f, 4);
    I32(int32_t(b));
  }

  // A quoted string: its escapes resolved, converted to the macro code page
  // (OEM) when `macroText`, else kept as UTF-8.
  std::string String(const std::string& text, bool macroText) const {
    const std::string t = Trim(text);
    // The length is tested first, so that a single quote character cannot count as both the
    // opening and the closing one.
    if (t.size() < 2 || t.front() != '"' || t.back() != '"') throw TFail{"a quoted string is expected"};
    const std::string s = Unescape(t.substr(1, t.size() - 2));
    return macroText ? Encode(s) : s;
  }

  // Escapes resolved; raw bytes (\xHH) are marked with a 0x01 prefix so that
  // the code-page conversion keeps them as they stand.
  static std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '\\') {
        out += s[i];
        continue;
      }
      if (++i >= s.size()) throw TFail{"a string ends in a lone backslash"};
      switch (s[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case 'x': {
          if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
              !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
            throw TFail{"\\x takes two hexadecimal digits"};
          // For \x41 the result holds the bytes 01 41. Encode drops the mark and copies the byte
          // behind it.
          out += '\x01';
          out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
          i += 2;
          break;
        }
        default: throw TFail{std::string("unknown escape \\") + s[i]};
      }
    }
    return out;
  }

  // UTF-8 (with raw-byte marks) to the macro code page; a character the code
  // page lacks is an error.
  static std::string Encode(const std::string& s) {
    std::string out, run;
    // Ordinary text is gathered and converted in one piece, since a UTF-8 character can span
    // several bytes. A raw byte forces a flush first, which keeps the order: "a\xFFb" becomes a,
    // FF, b.
    auto flush = [&] {
      if (run.empty()) return;
      bool lossy = false;
      const std::string b = plat::Utf8ToOem(run, &lossy);
      if (lossy) throw TFail{"\"" + run + "\" holds a character the macro code page lacks"};
      out += b;
      run.clear();
    };
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\x01' && i + 1 < s.size()) {
        flush();
        out += s[++i];
      } else {
        run += s[i];
      }
    }
    flush();
    return out;
  }

  // ---- Bytes -------------------------------------------------------------------------

  int32_t Here() const { return int32_t(out_.image.size()); }
  void Byte(uint8_t b) { out_.image.push_back(b); }
  void I16(int v) {
    // Low byte first, as in I32 and Put32: 300 is stored as 2C 01.
    Byte(uint8_t(v & 0xFF));
    Byte(uint8_t((v >> 8) & 0xFF));
  }
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i) Byte(uint8_t(uint32_t(v) >> (8 * i)));
  }
  void Put32(int32_t at, int32_t v) {
    // Overwrites in place and does not grow the image, so all four bytes must already exist.
    // Long's zeros and the header reserved by the constructor see to that.
    for (int i = 0; i < 4; ++i) out_.image[size_t(at + i)] = uint8_t(uint32_t(v) >> (8 * i));
  }

  void Error(const std::string& file, int line, const std::string& message) {
    out_.errors.push_back({file, line, message});
  }

  TVxxReadFile read_;
  TVxxAssembly out_;
  std::map<std::string, int64_t> constants_;
  std::vector<TFixup> fixups_;
  std::set<std::string> including_;
  std::string file_, entryLabel_, entryFile_;
  int line_ = 0, entryLine_ = 0;
  // -1 means that no .stack was given; the directive itself accepts no negative value.
  int32_t stackBase_ = -1;
  bool autoLines_ = false;
};

bool ReadFileText(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  text = s.str();
  // An empty file counts as read and gives an empty text. Only a file that does not open or a
  // failing read returns false.
  return !f.bad();
}

// UTF-8 to the ANSI code page for the module selection's files.
std::string Ansi(const std::string& utf8) { return plat::Utf8ToAnsi(utf8); }

}  // namespace

std::string TVxxAsmError::Text() const { return file + ":" + std::to_string(line) + ": " + message; }

TVxxAssembly VxxAssemble(const std::string& source, const std::string& fileName, const TVxxReadFile& read) {
  // Without a reader of the caller's own, included files come from disk. fileName serves both the
  // messages and as the starting point for relative includes, so it should carry the source's
  // folder.
  Assembler a(read ? read : TVxxReadFile(ReadFileText));
  a.Source(source, fileName);
  return a.Finish();
}

TVxxAssembly VxxAssembleFile(const std::string& path) {
  std::string text;
  if (!ReadFileText(path, text)) {
    TVxxAssembly out;
    out.errors.push_back({path, 0, "cannot read the source"});
    return out;
  }
  return VxxAssemble(text, path);
}

std::string VxxDescriptionRtf(const TVxxModuleInfo& info) {
  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(plat::AnsiCodePage()) +
                    "\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\n";
  bool first = true;
  for (const std::string& para : info.description) {
    if (!first) out += "\\par\n";
    first = false;
    // Converted first, because the header names the ANSI code page and the escapes below work on
    // its bytes. A brace becomes \{ and the byte E1 becomes \'e1, so the output holds no byte
    // above 7F from the text.
    for (unsigned char c : Ansi(para)) {
      if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += char(c);
      } else if (c >= 0x80) {
        static const char* hex = "0123456789abcdef";
        out += "\\'";
        out += hex[c >> 4];
        out += hex[c & 15];
      } else {
        out += char(c);
      }
    }
  }
  return out + "\\par\n}\n";
}

std::string VxxModuleTree(const std::vector<std::pair<std::string, TVxxModuleInfo>>& macros) {
  const std::string other = "Ostatní";
  // The category for macros without one is entered beforehand, so it appears in the tree even when
  // it stays empty.
  std::map<std::string, std::vector<std::string>> categories{{Ansi(other), {}}};
  for (const auto& [name, info] : macros)
    categories[Ansi(info.category.empty() ? other : info.category)].push_back(Ansi(name));
  std::string out = Ansi("Moduly") + "\r\n";
  for (auto& [category, names] : categories) {
    // Categories and names are ordered by the bytes of the ANSI code page, not by the rules of a
    // language. Two macros of the same name both stay in the list.
    std::sort(names.begin(), names.end());
    out += "\t" + category + "\r\n";
    for (const std::string& n : names) out += "\t\t" + n + "\r\n";
  }
  return out;
}
