#pragma once
// vxxasm: the macro assembler. It turns a readable source text into the
// memory image of a compiled macro program (libs/vxformat/progfile.h) that
// the macro machine loads.
//
// The source, one statement a line (UTF-8; ";" starts a comment):
//
//   name:                     a label (the address of what follows)
//   .entry name               the first instruction (default: "main", else 12)
//   .stack expr               the stack base (default: behind the image)
//   .equ NAME expr            a constant, defined before it is used
//   .include "file"           another source, relative to this one
//   .lines on|off             "line" instructions with the source line number
//                             before every instruction (run errors name it)
//   .byte / .int / .long / .real / .addr  e1, e2, ...   data (1, 2, 4, 4, 4 bytes)
//   .zeros n                  n zero bytes
//   .str "text"[, capacity]   a string variable: length byte, the text in the
//                             macro code page, zeros up to the capacity (255)
//   .module "category"        the module tree category of the macro
//   .describe "text"          a paragraph of the macro's description
//
//   mnemonic operand, ...     an instruction (see the table in vxxasm.cpp);
//   a n / b n / c n           built-in n of table A, B or C;
//   op n                      a direct built-in opcode (78..230 outside the
//                             instruction set).
//
// Expressions: decimal or 0x hexadecimal numbers, 'c' characters, constants,
// labels (4-byte operands and data only, forward references allowed), each
// optionally followed by + or - and a number. Reals are written as decimals.
// Strings take \" \\ \n \r \t and \xHH (a raw byte).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TVxxAsmError {
  std::string file;
  int line = 0;
  std::string message;
  // "file:line: message"
  std::string Text() const;
};

// What the module tree shows of a macro (UTF-8).
struct TVxxModuleInfo {
  std::string category;
  std::vector<std::string> description;
};

struct TVxxAssembly {
  std::vector<uint8_t> image;  // machine memory from address 0, header filled in
  std::map<std::string, int32_t> labels;
  TVxxModuleInfo module;
  std::vector<TVxxAsmError> errors;
  bool Ok() const { return errors.empty(); }
};

// Reads an included file; false when it cannot be read.
using TVxxReadFile = std::function<bool(const std::string& path, std::string& text)>;

// Assembles source text; fileName names it in errors and anchors includes.
TVxxAssembly VxxAssemble(const std::string& source, const std::string& fileName, const TVxxReadFile& read = {});
// Assembles a source file.
TVxxAssembly VxxAssembleFile(const std::string& path);

// The description as a rich-text file (ANSI code page, non-ASCII letters as
// \'hh escapes), as the module selection shows it.
std::string VxxDescriptionRtf(const TVxxModuleInfo& info);
// The module tree file ("MODULE.INI", ANSI): the root "Moduly", the
// category "Ostatní" and every category named by the macros, each with its
// macros (name without extension), sorted.
std::string VxxModuleTree(const std::vector<std::pair<std::string, TVxxModuleInfo>>& macros);
