// Attribute values of block references: an ezdxf drawing (tests/data/
// attribs.dxf) whose window reference carries NAZEV and CISLO comes in with
// both as attributes of the placed symbol, goes out in R2000 and R12 with
// them as the reference's attributes (read back with ezdxf), and a tag the
// drawing cannot hold is named in the closing line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "exchange/dxfimport.h"
#include "exchange/importassign.h"
#include "exchange/tests/export_fixture.h"
#include "kernel/database/attributes.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "testing/ezdxf.h"

namespace {

class AttribsRoundTrip : public ExportFixture {
 protected:
  // The placed symbols of the drawing with their string attributes.
  std::vector<std::map<std::string, std::string>> Placed() {
    std::vector<std::map<std::string, std::string>> out;
    TLyrRec l;
    for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && GetLyr(a, l); a = l.next) {
      TEntRec e;
      for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
        if (e.kind != VXEntSym) continue;
        std::map<std::string, std::string> attrs;
        TAtrRec r;
        for (TLglAddr x = e.firstAtr; !IsNil(x) && AtrGet(x, r); x = r.next)
          if (r.kind == kAtrString) attrs[StrStd(r.name)] = StrStd(r.s.str);
        out.push_back(attrs);
      }
    }
    return out;
  }
};

TEST_F(AttribsRoundTrip, ValuesBecomeAttributesOfThePlacedSymbolAndGoBackOut) {
  DxfRegSet("DXFIN_UNIT", "");
  DwgImportFile(std::string(AD_TEST_DATA_DIR) + "/attribs.dxf", false);
  ASSERT_FALSE(DwgImportLastStats().stopped);
  std::vector<std::map<std::string, std::string>> placed = Placed();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]["NAZEV"], plat::Utf8ToOem("Okno ložnice ŘŽČ"));
  EXPECT_EQ(placed[0]["CISLO"], "12");
  EXPECT_EQ(ShellStatus().info.find("; atributy"), std::string::npos) << ShellStatus().info;
  // A tag longer than an attribute name, a value longer than a string
  // attribute and an attribute without a reference: named, each once.
  const std::string file = (dir_ / "lost.dxf").string();
  std::ofstream(file, std::ios::binary)
      << "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
         "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
         "  0\nINSERT\n  8\nOKNA\n  2\nB\n 66\n1\n 10\n0\n 20\n0\n"
         "  0\nATTRIB\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\nA\n  2\nDLOUHY_NAZEV_ATRIBUTU\n 70\n0\n"
         "  0\nATTRIB\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\n" << std::string(100, 'x') << "\n  2\nPOPIS\n 70\n0\n"
         "  0\nATTRIB\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\n1\n  2\nCISLO\n 70\n0\n"
         "  0\nSEQEND\n  0\nLINE\n  8\nOKNA\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
         "  0\nATTRIB\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\n1\n  2\nSIROTEK\n 70\n0\n"
         "  0\nENDSEC\n  0\nEOF\n";
  DwgImportFile(file, false);
  const std::string info = plat::OemToUtf8(ShellStatus().info);
  EXPECT_NE(info.find("; atributy, které výkres nepojme: DLOUHY_NAZEV_ATRIBUTU, POPIS, SIROTEK"), std::string::npos)
      << info;
  placed = Placed();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[1]["CISLO"], "1");
  // A reference on a layer not loaded takes its values along: nothing is
  // named, and the reference before it keeps only its own.
  struct SkipPort : TImportAssignPort {
    bool ShowAssignForm(TImportAssignModel& m) override {
      m.layersOff = {"SKRYTA"};
      m.layersOn = {"OKNA"};
      return ImportAssignConfirm(m);
    }
  } skip;
  SetImportAssignPort(&skip);
  const std::string skipped = (dir_ / "skipped.dxf").string();
  std::ofstream(skipped, std::ios::binary)
      << "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nC\n 10\n0\n 20\n0\n  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
         "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
         "  0\nINSERT\n  8\nOKNA\n  2\nC\n 66\n1\n 10\n0\n 20\n0\n"
         "  0\nATTRIB\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\n7\n  2\nCISLO\n 70\n0\n  0\nSEQEND\n"
         "  0\nINSERT\n  8\nSKRYTA\n  2\nC\n 66\n1\n 10\n0\n 20\n0\n"
         "  0\nATTRIB\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\n8\n  2\nPOPIS\n 70\n0\n  0\nSEQEND\n"
         "  0\nENDSEC\n  0\nEOF\n";
  DwgImportFile(skipped, false);
  SetImportAssignPort(nullptr);
  EXPECT_EQ(ShellStatus().info.find("; atributy"), std::string::npos) << ShellStatus().info;
  placed = Placed();
  ASSERT_EQ(placed.size(), 3u);
  bool found = false;
  for (auto& p : placed)
    if (p.count("CISLO") && p["CISLO"] == "7") {
      found = true;
      EXPECT_EQ(p.count("POPIS"), 0u);
    }
  EXPECT_TRUE(found);
  // Both drawings go out; the window keeps its values.
  for (int16_t version : {2000, 12}) {
    const std::string path = (dir_ / ("attribs_out" + std::to_string(version) + ".dxf")).string();
    DxfOutVersionCode = version;
    TExportArgRec arg{};
    arg.fileName = path;
    arg.version = DxfOutVersionCode;
    ScriptedSession s;
    s.Start(kCmdDxfExport, &arg);
    s.Run();
    ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
    if (!EzdxfPresent()) continue;
    int code = -1;
    ASSERT_TRUE(plat::StartProcess(EzdxfPython(),
                                   {std::string(AD_TEST_DATA_DIR) + "/check_attribs.py", path, "OKNO",
                                    "NAZEV=Okno lo\\u017enice \\u0158\\u017d\\u010c", "CISLO=12"},
                                   "", &code));
    EXPECT_EQ(code, 0) << "version " << version << " (the script printed what it found)";
  }
}

// Attribute definitions in the drawing's own space: a variable one with the
// Czech sentence as its default, one without a default, a constant one and
// a hidden one. The first three become definition texts and go back out as
// definitions; the hidden one is named in the closing line.
TEST_F(AttribsRoundTrip, DefinitionsOutsideBlocksAreKeptAsDefinitionTexts) {
  DxfRegSet("DXFIN_UNIT", "");
  const std::string sentence = "P\\U+0159\\U+00EDli\\U+0161 \\U+017Elu\\U+0165ou\\U+010Dk\\U+00FD "
                               "k\\U+016F\\U+0148 \\U+00FAp\\U+011Bl \\U+010F\\U+00E1belsk\\U+00E9 \\U+00F3dy";
  const std::string file = (dir_ / "definitions.dxf").string();
  std::ofstream(file, std::ios::binary)
      << "  0\nSECTION\n  2\nENTITIES\n"
         "  0\nATTDEF\n  8\nOKNA\n 10\n0\n 20\n0\n 40\n1\n  1\n" << sentence << "\n  3\nPopis okna\n  2\nPOPIS\n 70\n0\n"
         "  0\nATTDEF\n  8\nOKNA\n 10\n0\n 20\n2\n 40\n1\n  1\n\n  3\nCislo\n  2\nCISLO\n 70\n0\n"
         "  0\nATTDEF\n  8\nOKNA\n 10\n0\n 20\n4\n 40\n1\n  1\nK1\n  3\n\n  2\nKONST\n 70\n2\n"
         "  0\nATTDEF\n  8\nOKNA\n 10\n0\n 20\n6\n 40\n1\n  1\nX\n  3\n\n  2\nSKRYTY\n 70\n1\n"
         "  0\nENDSEC\n  0\nEOF\n";
  DwgImportFile(file, false);
  ASSERT_FALSE(DwgImportLastStats().stopped);
  const std::string info = plat::OemToUtf8(ShellStatus().info);
  EXPECT_NE(info.find("; definice atributů, které výkres nepojme: SKRYTY"), std::string::npos) << info;
  // tag -> (text, VX_ATTDEF)
  std::map<std::string, std::pair<std::string, int>> texts;
  TLyrRec l;
  for (TLglAddr a = Dwg()->firstLayer; !IsNil(a) && GetLyr(a, l); a = l.next) {
    TEntRec e;
    for (TLglAddr at = l.firstEnt; !IsNil(at) && EntGet(e, at); at = e.next) {
      if (e.kind != VXEntTxt) continue;
      TAtrRec def, tag;
      ASSERT_TRUE(AtrFind(e.firstAtr, ShortStr<12>("VX_ATTDEF"), def)) << StrStd(e.text.txt);
      ASSERT_TRUE(AtrFind(e.firstAtr, ShortStr<12>("VX_TAG"), tag)) << StrStd(e.text.txt);
      texts[StrStd(tag.s.str)] = {StrStd(e.text.txt), def.ival};
    }
  }
  const std::map<std::string, std::pair<std::string, int>> want = {
      {"POPIS", {plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy"), 1}},
      {"CISLO", {"CISLO", 1}},  // no default: the tag shows
      {"KONST", {"K1", 1}},
  };
  EXPECT_EQ(texts, want);
  // Out in R2000 they are definitions again, defaults as they came in.
  const std::string path = (dir_ / "definitions_out.dxf").string();
  DxfOutVersionCode = 2000;
  TExportArgRec arg{};
  arg.fileName = path;
  arg.version = DxfOutVersionCode;
  ScriptedSession s;
  s.Start(kCmdDxfExport, &arg);
  s.Run();
  ASSERT_TRUE(std::filesystem::exists(path)) << s.Prompt();
  if (!EzdxfPresent()) GTEST_SKIP() << "python3-ezdxf is not installed";
  int code = -1;
  ASSERT_TRUE(plat::StartProcess(EzdxfPython(),
                                 {std::string(AD_TEST_DATA_DIR) + "/check_attdefs.py", path,
                                  "POPIS=P\\u0159\\u00edli\\u0161 \\u017elu\\u0165ou\\u010dk\\u00fd k\\u016f\\u0148 "
                                  "\\u00fap\\u011bl \\u010f\\u00e1belsk\\u00e9 \\u00f3dy",
                                  "CISLO=CISLO", "KONST=K1"},
                                 "", &code));
  EXPECT_EQ(code, 0) << "(the script printed what it found)";
}

}  // namespace
