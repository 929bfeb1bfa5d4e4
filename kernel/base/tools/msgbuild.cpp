// msgbuild -o <message file> <fragment.tsv>...
// Builds the program's message file from the message fragments.
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/base/tools/msgbuild.h"
#include "platform/text/stringlist.h"

// Gathers the messages of all fragments in one list and turns them into the message file. An
// unreadable or faulty fragment does not stop the loop, so one run reports the errors of every
// input. The file is built and written only when there are none; the exit code is 2 for a missing
// output name and 1 for other failures.
int main(int argc, char** argv) {
  std::string outName;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A final "-o" without a name counts as an input.
    if (a == "-o" && i + 1 < argc)
      outName = argv[++i];
    else
      inputs.push_back(a);
  }
  if (outName.empty()) {
    std::fprintf(stderr, "usage: msgbuild -o <message file> <fragment.tsv>...\n");
    return 2;
  }
  std::vector<msgbuild::Message> messages;
  std::vector<std::string> errors;
  for (const std::string& name : inputs) {
    std::string content;
    if (!plat::ReadWholeFile(name, &content)) {
      errors.push_back(name + ": cannot be read");
      continue;
    }
    msgbuild::ParseFragment(content, name, messages, errors);
  }
  std::string file;
  if (errors.empty()) msgbuild::BuildMessageFile(messages, file, errors);
  if (!errors.empty()) {
    for (const std::string& e : errors) std::fprintf(stderr, "msgbuild: %s\n", e.c_str());
    std::fprintf(stderr, "msgbuild: %s not written\n", outName.c_str());
    return 1;
  }
  if (!plat::WriteFileAtomic(outName, file)) {
    std::fprintf(stderr, "msgbuild: %s cannot be written\n", outName.c_str());
    return 1;
  }
  return 0;
}
