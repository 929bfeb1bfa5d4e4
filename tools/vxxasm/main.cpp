// vxxasm: assembles macro sources into program files.
//
//   vxxasm -o PROGRAM.vxx [-d DESCRIPTION.rtf] SOURCE
//       the program (and its description for the module selection);
//   vxxasm -t MODULE.INI SOURCE...
//       the module tree of the given macros, each named by its source's file
//       name without extension, upper-cased.
//
// Errors go to the error output as "file:line: message"; the exit code is 1
// and no output file is written (or left half-written) then.
#include <cctype>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "libs/vxformat/progfile.h"
#include "platform/text/stringlist.h"
#include "tools/vxxasm/vxxasm.h"

namespace {

// Writes the file whole beside its place, then moves it there.
bool WriteFile(const std::string& path, const std::string& bytes) {
  if (!plat::WriteFileAtomicNative(path, bytes)) {
    std::cerr << path << ": cannot be written\n";
    return false;
  }
  return true;
}

std::string ModuleName(const std::string& source) {
  std::string n = std::filesystem::path(source).stem().string();
  for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
  return n;
}

int Usage() {
  std::cerr << "usage: vxxasm -o PROGRAM.vxx [-d DESCRIPTION.rtf] SOURCE\n"
               "       vxxasm -t MODULE.INI SOURCE...\n";
  return 2;
}

bool Report(const TVxxAssembly& a) {
  for (const TVxxAsmError& e : a.errors) std::cerr << e.Text() << "\n";
  return a.Ok();
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, rtf, tree;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "-o" || a == "-d" || a == "-t") && i + 1 < argc) (a == "-o" ? out : a == "-d" ? rtf : tree) = argv[++i];
    else if (!a.empty() && a[0] == '-') return Usage();
    else sources.push_back(a);
  }
  if (!tree.empty()) {
    if (!out.empty() || !rtf.empty() || sources.empty()) return Usage();
    std::vector<std::pair<std::string, TVxxModuleInfo>> macros;
    bool ok = true;
    for (const std::string& s : sources) {
      const TVxxAssembly a = VxxAssembleFile(s);
      ok = Report(a) && ok;
      macros.emplace_back(ModuleName(s), a.module);
    }
    return ok && WriteFile(tree, VxxModuleTree(macros)) ? 0 : 1;
  }
  if (out.empty() || sources.size() != 1) return Usage();
  const TVxxAssembly a = VxxAssembleFile(sources[0]);
  if (!Report(a)) return 1;
  if (!WriteFile(out, ProgramFileFromImage(a.image))) return 1;
  if (!rtf.empty() && !WriteFile(rtf, VxxDescriptionRtf(a.module))) return 1;
  return 0;
}
