// The macro assembler: sources assembled to the same bytes as the programs
// the tests lay out by hand, assembled programs run by the machine, the
// errors a bad source gets (with its file and line), and the description
// and module tree files of the module selection.
#include <filesystem>
#include <fstream>
#include <map>

#include "libs/vxformat/progfile.h"
#include "macro/tests/macro_fixture.h"
#include "macro/select/moduletree.h"
#include "macro/tests/pickdirmacro.h"
#include "platform/text/codepage.h"
#include "testing/tempdir.h"
#include "tools/vxxasm/vxxasm.h"

namespace {

// Assembles sources held in strings and checks the result in three ways: the image against one
// laid out by hand, the effect of running it, or the text of the errors. Assemble serves included
// files from a map, while RunSource writes the image to a program file, loads and runs it, and
// keeps the label addresses so that a test can find its data afterwards. Further tests read
// sources from disk and build the description and module tree. This sentence, with its many
// accented letters, goes through both the macro and the ANSI code page.
constexpr const char* kCzech = "Příliš žluťoučký kůň úpěl ďábelské ódy";

// Errors in the main source carry the name prog.vxs. A path that is not in the map makes the
// reader return false, which is how a missing include is simulated.
TVxxAssembly Assemble(const std::string& source, const std::map<std::string, std::string>& files = {}) {
  return VxxAssemble(source, "prog.vxs", [&](const std::string& path, std::string& text) {
    auto it = files.find(path);
    if (it == files.end()) return false;
    text = it->second;
    return true;
  });
}

// Each error ends with a newline, so tests can compare the whole text exactly, including the
// number and order of the errors.
std::string Errors(const TVxxAssembly& a) {
  std::string out;
  for (const TVxxAsmError& e : a.errors) out += e.Text() + "\n";
  return out;
}

TEST(VxxAsm, TheFolderChoiceMacroAssemblesToTheBytesTheTestsLayOut) {
  const TVxxAssembly a = Assemble(R"(
        jmp main
folder: .str "/tmp/start"
fname:  .str "/tmp/out.txt"
file:   .zeros 144
main:   pushi 0                 ; the folder with its two words
        pushi 255
        pusha folder
        b 64                    ; the folder choice on the keys
        pusha file
        pushi 255
        pushi 0
        pusha fname
        pushb 1
        op 151                  ; the file opened for writing
        adjust -2
        pusha file
        pushi 255
        pushi 0
        pusha folder
        op 160                  ; the folder written as a line
        adjust -2
        pusha file
        op 152
        adjust -2
        halt
)");
  ASSERT_TRUE(a.Ok()) << Errors(a);
  // The whole image is compared, so the header words and the data between the jump and main must
  // agree as well as the code.
  EXPECT_EQ(a.image, PickDirMacro("/tmp/start", "/tmp/out.txt").Image());
}

TEST(VxxAsm, OperandsDataAndHeaderAsTheInstructionSetEncodesThem) {
  // Covers constants and expressions (LIMIT-38 is 2), a label with an offset (v+2 is 14), and
  // operands of different widths. The hand-made image names its entry "main" because VmAsm takes
  // the entry from that label, where the source says .entry start.
  const TVxxAssembly a = Assemble(R"(
.equ LIMIT 40
.stack 20000
.entry start
v:      .int -2, 0x1234
        .long v+2
        .real 1.5
        .byte 'a', 255
start:  call sub, 1
        loadl 2, 0, -12
        line 9
        index 6, LIMIT-38
        c 254
sub:    ret 4
)");
  ASSERT_TRUE(a.Ok()) << Errors(a);
  VmAsm m;
  m.Label("v").I16(-2).I16(0x1234).I32(14).Real(1.5f).Byte('a').Byte(255);
  m.Label("main").Op(67).Ref("sub").I16(1).Op(58).I16(2).I16(0).I16(-12).Op(77).I16(9).I16(0);
  m.Op(75).I16(6).I16(2).C(254).Label("sub").Op(68).I16(4);
  EXPECT_EQ(a.image, m.Image(20000));
  // The header takes 12 bytes and the data 4 + 4 + 4 + 2, so start lies at 26.
  EXPECT_EQ(a.labels.at("start"), 26);
}

TEST(VxxAsm, AutomaticLineNumbersNameTheSourceLineOfARunError) {
  const TVxxAssembly a = Assemble(".lines on\nmain:\n  pushf 1\n  pushf 0\n  divf\n  halt\n");
  ASSERT_TRUE(a.Ok()) << Errors(a);
  VmAsm m;
  m.Line(3).PushReal(1).Line(4).PushReal(0).Line(5).Op(17).Line(6).Halt();
  EXPECT_EQ(a.image, m.Image());
}

// ---- Assembled programs run -----------------------------------------------------

class VxxAsmRunTest : public MacroTest {
 protected:
  // A failed ASSERT leaves only this function, not the calling test.
  void RunSource(const std::string& source) {
    const TVxxAssembly a = Assemble(source);
    ASSERT_TRUE(a.Ok()) << Errors(a);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(ProgramPath(), std::ios::binary | std::ios::trunc) << ProgramFileFromImage(a.image);
    ASSERT_EQ(MacroLoadChecked(Str255(ProgramPath())), MacroLoadResult::Ok);
    EXPECT_EQ(Run(), 0);
    labels_ = a.labels;
  }
  std::map<std::string, int32_t> labels_;
};

TEST_F(VxxAsmRunTest, ArithmeticAsTheMachineComputesIt) {
  struct Case {
    const char* code;
    int16_t result;
  };
  // Integers wrap: 40000 - 65536 = -25536 in a word, 300 - 256 = 44 in a byte. Division cuts
  // towards zero, and the remainder takes the sign of the dividend. The real remainder divides the
  // top value by the one below it: 7.5 mod 3.0 is 1.5, times 10 is 15; the other order would give
  // 30.
  const Case cases[] = {
      {"pushi 30000\npushi 10000\naddi", -25536},
      {"pushi -7\npushi 2\ndivi", -3},
      {"pushi 7\npushi -2\nmodi", 1},
      {"pushf 3.0\npushf 7.5\nmodf\npushf 10\nmulf\nround", 15},
      {"pushb 200\npushb 100\naddb\nbtoi", 44},
      {"pushi 5\npushi 9\nmini", 5},
  };
  for (const Case& c : cases) {
    RunSource(std::string("main:\n") + c.code + "\nhalt\n");
    EXPECT_EQ(TopInt(), c.result) << c.code;
    EXPECT_TRUE(errors_.errors.empty()) << c.code;
    // Closed before the next case writes its own program to the same path.
    MacroClose();
  }
}

TEST_F(VxxAsmRunTest, ALoopCallsAProcedureAndKeepsItsCountInAVariable) {
  // The count is duplicated before it is stored, so one copy stays on the stack through the call
  // for the comparison with 10. The comparison and the jump use it up, which leaves depth 0 after
  // the tenth round, when total is 1 + 2 + ... + 10.
  RunSource(R"(
        jmp main
count:  .int 0
total:  .int 0
add:    load 2, total           ; total := total + count
        load 2, count
        addi
        store 2, total
        ret 0
main:   load 2, count
        pushi 1
        addi
        dup 2
        store 2, count
        call add, 0
        pushi 10
        lti
        jnz main
        halt
)");
  EXPECT_EQ(Depth(), 0);
  ASSERT_TRUE(MacroClose());  // the changed pages go back into the file
  // The word is stored low byte first. The explicit length 2 keeps the zero byte, at which a plain
  // literal would end.
  EXPECT_EQ(ProgramFileBytes(ProgramPath(), labels_.at("total"), 2), std::string("\x37\x00", 2));  // 55
}

TEST_F(VxxAsmRunTest, CzechTextReachesMachineMemoryInTheMacroCodePage) {
  RunSource(std::string("        jmp main\ntext: .str \"") + kCzech + "\", 60\nmain: halt\n");
  const std::string oem = plat::Utf8ToOem(kCzech);
  const std::string bytes = ProgramFileBytes(ProgramPath(), labels_.at("text"), 1 + int(oem.size()));
  // The length byte counts characters of the code page, one byte each, and not the longer UTF-8
  // text of the source.
  EXPECT_EQ(uint8_t(bytes[0]), oem.size());
  EXPECT_EQ(plat::OemToUtf8(bytes.substr(1)), kCzech);
}

// ---- Bad sources ------------------------------------------------------------------

TEST(VxxAsm, BadSourcesAreRefusedWithTheirFileAndLine) {
  struct Case {
    const char* source;
    const char* error;
  };
  // Ranges follow the operand: a word is signed, so 40000 is refused, and b stops at 253 although
  // c accepts 254 above. A label is an address and not a constant, so pushi x fails even though x
  // is defined.
  const Case cases[] = {
      {"main:\n  jump main\n", "prog.vxs:2: unknown instruction \"jump\""},
      {"  pushi\n", "prog.vxs:1: pushi takes 1 operand, not 0"},
      {"\n\n  pushi 40000\n", "prog.vxs:3: 40000 is out of range -32768..32767"},
      {"  jmp nowhere\n", "prog.vxs:1: \"nowhere\" is not defined"},
      {"x: halt\nx: halt\n", "prog.vxs:2: the label \"x\" is defined twice"},
      {"  pushi x\nx: halt\n", "prog.vxs:1: \"x\" is not a constant"},
      {"  b 254\n", "prog.vxs:1: 254 is out of range 0..253"},
      {"  op 60\n", "prog.vxs:1: opcode 60 is an instruction; write its mnemonic"},
      {"  op 229\n", "prog.vxs:1: opcode 229 has no meaning"},
      {"  .str \"abc\n", "prog.vxs:1: a string is not closed"},
      {"  .str \"abcd\", 3\n", "prog.vxs:1: the text has 4 characters, more than the capacity 3"},
      {"  .str \"€\"\n", "prog.vxs:1: \"€\" holds a character the macro code page lacks"},
      {"  .frob 1\n", "prog.vxs:1: unknown directive .frob"},
      {"  .include \"missing.vxi\"\n", "prog.vxs:1: cannot read the included file \"missing.vxi\""},
      {"  load 2,\n", "prog.vxs:1: an operand is missing"},
      {".entry start\nhalt\n", "prog.vxs:1: the entry \"start\" is not defined"},
      {".stack 12\nhalt\n", "the stack base lies inside the program or past the memory"},
      {"  pushf abc\n", "prog.vxs:1: \"abc\" is not a real number"},
  };
  for (const Case& c : cases) {
    const TVxxAssembly a = Assemble(c.source);
    ASSERT_FALSE(a.Ok()) << c.source;
    // A search instead of an exact comparison, so a source may report more than the error named
    // here.
    EXPECT_NE(Errors(a).find(c.error), std::string::npos) << c.source << " gave " << Errors(a);
  }
}

TEST(VxxAsm, AnIncludedFileIsNamedInItsErrorsAndItsLabelsAreShared) {
  const std::map<std::string, std::string> files = {
      {"common.vxi", ".equ SEVEN 7\nseven: pushi SEVEN\n  ret 0\n"},
      {"bad.vxi", "\n  pushi nine\n"},
  };
  const TVxxAssembly good = Assemble("  jmp main\n.include \"common.vxi\"\nmain: call seven, 0\n  halt\n", files);
  ASSERT_TRUE(good.Ok()) << Errors(good);
  // The jump takes 5 bytes, an opcode and a 4-byte address, so the included code begins at 12 + 5
  // = 17.
  EXPECT_EQ(good.labels.at("seven"), 17);
  const TVxxAssembly bad = Assemble("halt\n.include \"bad.vxi\"\n  pushi nine\n", files);
  EXPECT_EQ(Errors(bad), "bad.vxi:2: \"nine\" is not a constant\nprog.vxs:3: \"nine\" is not a constant\n");
  // The map holds prog.vxs under its own name, so the include could be read and is refused for the
  // repeated name alone.
  const TVxxAssembly loop = Assemble(".include \"prog.vxs\"\n", {{"prog.vxs", "halt\n"}});
  EXPECT_NE(Errors(loop).find("includes itself"), std::string::npos);
}

TEST(VxxAsm, SourceFilesWithCzechNamesAreReadAndIncluded) {
  TestTempDir dir("vxxasm");
  // The include names only the file, which lies in the same folder as the source that includes it.
  const std::string main = dir.dir() + "Příliš žluťoučký kůň.vxs", part = dir.dir() + "úpěl ďábelské ódy.vxi";
  std::ofstream(main) << ".include \"úpěl ďábelské ódy.vxi\"\nmain: call ody, 0\n  halt\n";
  std::ofstream(part) << "ody: ret 0\n";
  const TVxxAssembly a = VxxAssembleFile(main);
  ASSERT_TRUE(a.Ok()) << Errors(a);
  // The include directive emits nothing itself, so the first included instruction comes directly
  // behind the header.
  EXPECT_EQ(a.labels.at("ody"), kProgHeaderSize);
  const TVxxAssembly missing = VxxAssembleFile(dir.dir() + "chybí.vxs");
  EXPECT_EQ(Errors(missing), dir.dir() + "chybí.vxs:0: cannot read the source\n");
}

// ---- The module selection's files --------------------------------------------------

TEST(VxxAsm, DescriptionAndModuleTreeInTheAnsiCodePage) {
  // After C++ and assembler escapes the second description is {a\b}. Braces and the backslash are
  // control characters in RTF, so they come back intact only if the writer escapes them. The two
  // .describe lines become two lines of text.
  const TVxxAssembly a = Assemble(std::string(".module \"Střechy\"\n.describe \"") + kCzech + "\"\n.describe \"{a\\\\b}\"\nhalt\n");
  ASSERT_TRUE(a.Ok()) << Errors(a);
  EXPECT_EQ(a.module.category, "Střechy");
  const std::string rtf = VxxDescriptionRtf(a.module);
  EXPECT_EQ(rtf.find_first_of("\x80\xFF"), std::string::npos);  // letters as escapes
  EXPECT_EQ(plat::AnsiToUtf8(RtfToText(rtf)), std::string(kCzech) + "\n{a\\b}");
  // ZED has no category and lands under "Ostatní". KRB comes before STRECHA although it was given
  // last, so the order of the input does not decide. The depth of a node is its number of tabs.
  const std::string tree = VxxModuleTree({{"STRECHA", a.module}, {"ZED", {}}, {"KRB", a.module}});
  EXPECT_EQ(plat::AnsiToUtf8(tree), "Moduly\r\n\tOstatní\r\n\t\tZED\r\n\tStřechy\r\n\t\tKRB\r\n\t\tSTRECHA\r\n");
}

}  // namespace
