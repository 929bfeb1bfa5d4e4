// The title block: stored blocks, ini defaults, the project mapping, the
// six layouts (against reviewed images), the export's calls and the dialog
// driven through its controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QKeyEvent>
#include <QTest>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "design/dialogs/sheets/titleblock/fromproject.h"
#include "design/dialogs/sheets/titleblock/titledialog.h"
#include "design/dialogs/sheets/titleblock/titlelayout.h"
#include "libs/designcore/include/designcore.h"
#include "platform/text/codepage.h"
#include "testing/czechtexts.h"
#include "testing/imagecompare.h"
#include "testing/qtapp.h"
#include "testing/tempdir.h"

namespace {

// Tests the title block from its byte format up to the dialog, through both the CSchriftfeld
// object and the C entries. Each test starts with a fresh directory and ini path, which must be
// set before a CSchriftfeld is constructed because the constructor reads its defaults from there.
// Layout tests fill a block with fixed texts, then draw it into an image or export it into a
// Recorder that turns callbacks into strings. Dialog tests replace the runTitleBlockDialog hook
// with a function that operates the controls and returns the dialog's result.
const char kCzech[] = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1" "belsk\xE9 \xF3" "dy";  // CP1250

class TitleBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ini_ = dir_.path() + "/Parvo.ini";
    dc_set_startup(0, ini_.c_str(), nullptr);
  }
  // Binary mode keeps line ends and control bytes as given. The stream is a temporary, so the file
  // is closed at the end of the statement and complete when the next object reads it.
  void WriteIni(const std::string& text) { std::ofstream(ini_, std::ios::binary) << text; }
  // Save takes a buffer of exactly BlockSize() bytes, so the size is asked for first.
  static std::vector<uint8_t> Stored(const CSchriftfeld& s) {
    std::vector<uint8_t> b(size_t(s.BlockSize()));
    EXPECT_EQ(s.Save(b.data(), int32_t(b.size())), 1);
    return b;
  }
  TestTempDir dir_{"titleblock"};
  std::string ini_;
};

// Copied bytewise since the offsets used, such as 42 and 46, are not multiples of four.
void Put32(std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); }

TEST_F(TitleBlock, BlockSizesAndTextParts) {
  CSchriftfeld s;
  // 54 bytes of header, no date part while today's date is used, and one terminator for the empty
  // extra text.
  EXPECT_EQ(s.BlockSize(), 55);  // today's date, empty extra text
  s.type = CSchriftfeld::kVardo;
  s.page[CSchriftfeld::kInternalNumber] = "12";
  s.page[CSchriftfeld::kPlanNumber] = "A";
  s.page[CSchriftfeld::kProjectDesignation] = "";
  const std::vector<uint8_t> b = Stored(s);
  // A Vardo block stores three page texts in place of the extra text: 54 + 3 for "12" + 2 for "A"
  // + 1 for the empty one = 60.
  ASSERT_EQ(b.size(), 60u);
  int32_t textLength;
  std::memcpy(&textLength, &b[46], 4);
  EXPECT_EQ(textLength, 6);
  EXPECT_EQ(0, std::memcmp(&b[54], "12\0A\0\0", 6));
  std::vector<uint8_t> small(59);
  EXPECT_EQ(s.Save(small.data(), 59), 0);  // wrong size: nothing written
  EXPECT_EQ(small, std::vector<uint8_t>(59, 0));
}

TEST_F(TitleBlock, RoundTripIsByteExact) {
  CSchriftfeld s;
  s.type = 2;
  s.useToday = 0;
  s.date = "07.03.2002";
  s.extraText = std::string(kCzech) + "\r\nzweite Zeile";
  s.shadows = 0;
  s.architectField = 1;
  s.useInternalNumber = 0;
  const std::vector<uint8_t> first = Stored(s);
  CSchriftfeld t;
  ASSERT_EQ(t.Load(first.data(), int32_t(first.size())), 1);
  EXPECT_EQ(t.extraText, s.extraText);
  EXPECT_EQ(t.date, "07.03.2002");
  EXPECT_EQ(t.useToday, 0);
  // The test makes no UpdateSize call, so the height has to be right after Load alone.
  EXPECT_EQ(t.height, 176);
  // Saving again and comparing bytes also covers the fields that are not checked by name.
  EXPECT_EQ(Stored(t), first);

  CSchriftfeld v;
  v.type = CSchriftfeld::kVardo;
  v.page[CSchriftfeld::kInternalNumber] = "12";
  v.page[CSchriftfeld::kPlanNumber] = kCzech;
  v.page[CSchriftfeld::kProjectDesignation] = "Dom";
  const std::vector<uint8_t> vb = Stored(v);
  CSchriftfeld w;
  ASSERT_EQ(w.Load(vb.data(), int32_t(vb.size())), 1);
  EXPECT_EQ(w.page[CSchriftfeld::kPlanNumber], kCzech);
  EXPECT_EQ(Stored(w), vb);
}

TEST_F(TitleBlock, HostileBlocksAreRefusedWithoutChange) {
  CSchriftfeld s;
  s.useToday = 0;
  s.date = "01.01.2001";
  s.extraText = "abc";
  // The date length is at 42, the text length at 46. The date fills bytes 54 to 64 and the text 65
  // to 68, each with its terminator, 69 bytes in all. The cases below each damage one of these
  // facts.
  const std::vector<uint8_t> good = Stored(s);  // 54 + 11 + 4
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  std::vector<Case> cases;
  auto with = [&](const char* what, auto change) {
    std::vector<uint8_t> b = good;
    change(b);
    cases.push_back({what, b});
  };
  with("other tag", [](auto& b) { b[3] = 'X'; });
  // -11 + 26 is 15, the same sum as 11 + 4, so a check of the total alone would let this block
  // through.
  with("negative date length", [](auto& b) { Put32(b, 42, -11); Put32(b, 46, 26); });
  with("negative text length", [&](auto& b) { Put32(b, 46, -4); });
  with("lengths not adding up", [](auto& b) { Put32(b, 46, 5); });
  // The two lengths add up to -32 in 32 bits, so the sum must not be trusted before each length is
  // checked.
  with("huge lengths wrapping", [](auto& b) { Put32(b, 42, 0x7FFFFFF0); Put32(b, 46, 0x7FFFFFF0); });
  with("date not terminated", [](auto& b) { b[64] = '1'; });
  with("text not terminated", [](auto& b) { b.back() = 'x'; });
  // 15 + 0 again gives the right total, but a text part of no bytes has no room for its
  // terminator.
  with("empty text part", [](auto& b) { Put32(b, 42, 15); Put32(b, 46, 0); });
  // The type is at offset 10. Type 5 needs three terminated texts, and "abc" is just one.
  with("type 5 with one text", [](auto& b) { Put32(b, 10, 5); });
  // 30 bytes end before the length fields, which therefore must not be read.
  cases.push_back({"cut header", std::vector<uint8_t>(good.begin(), good.begin() + 30)});
  for (const Case& c : cases) {
    CSchriftfeld t;
    t.extraText = "kept";
    // The state before is taken as a stored block, so a refused Load that had changed any stored
    // field would show up in the comparison.
    const std::vector<uint8_t> before = Stored(t);
    EXPECT_EQ(t.Load(c.block.data(), int32_t(c.block.size())), 0) << c.what;
    EXPECT_EQ(Stored(t), before) << c.what;
  }
  // The entry passes the real result on.
  void* handle = nullptr;
  // The handle starts out null: the refused block returns 0 and still leaves an object behind,
  // which the next call then fills.
  EXPECT_EQ(EinlesenSchriftfeld(&handle, cases[0].block.data(), int32_t(cases[0].block.size())), 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(EinlesenSchriftfeld(&handle, good.data(), int32_t(good.size())), 1);
  int32_t h = 0, w = 0, size = 0;
  GroesseSchriftfeld(handle, &h, &w, &size);
  EXPECT_EQ(size, int32_t(good.size()));
  std::vector<uint8_t> out(static_cast<size_t>(size));
  EXPECT_EQ(SpeichereSchriftfeld(handle, out.data(), size - 1), 0);
  EXPECT_EQ(SpeichereSchriftfeld(handle, out.data(), size), 1);
  EXPECT_EQ(out, good);
  VernichteSchriftfeld(&handle);
  EXPECT_EQ(handle, nullptr);
}

TEST_F(TitleBlock, OldTagKeepsSignatureMembersAndNoDateKeepsFixedDate) {
  CSchriftfeld src;
  // Each value is the opposite of what a new object holds, so the checks can tell a member that
  // was read from one that was left alone.
  src.clientField = 0, src.architectField = 1, src.showScale = 0, src.useInternalNumber = 0;
  std::vector<uint8_t> b = Stored(src);
  for (const char* tag : {"SF-V01.00", "SF-V01.01"}) {
    // Ten bytes are the nine characters and the terminator. tag[8] is the last digit: '0' means
    // the four members keep the receiving object's values, '1' means they are taken from the
    // block.
    std::memcpy(b.data(), tag, 10);
    CSchriftfeld t;
    t.useToday = 0;
    t.date = "24.12.1999";
    ASSERT_EQ(t.Load(b.data(), int32_t(b.size())), 1);
    const bool old = tag[8] == '0';
    EXPECT_EQ(t.clientField, old ? 1 : 0) << tag;
    EXPECT_EQ(t.architectField, old ? 0 : 1) << tag;
    EXPECT_EQ(t.showScale, old ? 1 : 0) << tag;
    EXPECT_EQ(t.useInternalNumber, old ? 1 : 0) << tag;
    // The block was saved with today's date and has no date part, so the receiver's fixed date and
    // its useToday survive under both tags.
    EXPECT_EQ(t.date, "24.12.1999");
    EXPECT_EQ(t.useToday, 0);
  }
}

TEST_F(TitleBlock, IniDefaults) {
  // The bytes 2 and 1 together stand for a line break, while a 2 on its own stays in the text.
  // Type 5 is not accepted from the ini and falls back to 0. The literals are split before "b"
  // because it would otherwise be read as another digit of the hex escape.
  struct Case {
    std::string value;
    int32_t type;
    std::string extra;
  } cases[] = {
      {"Zusatztext=a\x02\x01" "b\n", 0, "a\r\nb"},
      {"Zusatztext=a\x02" "b\n", 0, "a\x02" "b"},
      {"Schriftfeldtyp=5\n", 0, ""},
      {"Schriftfeldtyp=3\nZusatztext=" + std::string(kCzech) + "\n", 3, kCzech},
  };
  for (const Case& c : cases) {
    WriteIni("[Rozpiska]\n" + c.value);
    CSchriftfeld s;
    EXPECT_EQ(s.type, c.type) << c.value;
    EXPECT_EQ(s.extraText, c.extra) << c.value;
  }
  // The fixed date is taken over because the use of today's date is switched off in the same
  // section.
  WriteIni("[Rozpiska]\nmit Rahmen=0\naktuelles Datum verwenden=0\nimmerwaehrendes Datum=01.02.2003\nBauherr=Investor\n");
  CSchriftfeld s;
  EXPECT_EQ(s.frame, 0);
  EXPECT_EQ(s.date, "01.02.2003");
  EXPECT_EQ(s.captions[CSchriftfeld::kClient], "Investor");  // under the caption's old key
  // Under its own key the caption wins over the old one.
  WriteIni("[Rozpiska]\nBauherr=Investor\n" + plat::Utf8ToAnsi("Stavebník") + "=Objednatel\n");
  CSchriftfeld own;
  EXPECT_EQ(own.captions[CSchriftfeld::kClient], "Objednatel");
  // A caption without any key in the ini keeps its built-in text.
  EXPECT_EQ(own.captions[CSchriftfeld::kPart], plat::Utf8ToAnsi("Stavební díl"));
}

TEST_F(TitleBlock, FilledFromTheProject) {
  projekt::TProjectRecord r;
  r.client = kCzech, r.clientPhone = "123", r.author = "Ing. Novák", r.editedBy = "JN";
  r.building = "Rodinný dům", r.site1 = "Brno", r.site2 = "Lesná", r.description = "Novostavba";
  SchriftfeldPerson client, architect;
  SchriftfeldProjekt project;
  // The records point into r, which therefore has to live until SetInfo has been called.
  SchriftfeldAusProjekt(r, &client, &architect, &project);
  CSchriftfeld s;
  s.SetInfo(&client, &architect, &project, "plan.vx6", "Přízemí", "1:100");
  // The client is CP1250 and the other texts are UTF-8, and all come back unchanged: SetInfo does
  // no conversion.
  EXPECT_EQ(s.client[0], kCzech);
  EXPECT_EQ(s.client[2], "123");
  EXPECT_EQ(s.architect[0], "Ing. Novák");
  EXPECT_EQ(s.architect[2], "JN");
  EXPECT_EQ(s.project[0], "Rodinný dům");
  EXPECT_EQ(s.project[3], "Brno");
  EXPECT_EQ(s.project[6], "Lesná");
  EXPECT_EQ(s.project[9], "Novostavba");
  // Slot 1 was null in the record, and a null text does not mark its slot as set.
  EXPECT_FALSE(s.project.set[1]);
  EXPECT_EQ(s.scale, "1:100");
  s.SetInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);  // keeps everything
  EXPECT_EQ(s.client[0], kCzech);
}

// ---- layouts ------------------------------------------------------------------

// A filled title block of a type, with fixed texts.
void Fill(CSchriftfeld& s, int type) {
  s.type = type;
  // Must follow the type, since the callers size their images by width and height.
  s.UpdateSize();
  s.useToday = 0;
  s.date = "07.03.2002";
  s.fileName = "dům.vx6";
  s.floorName = "Přízemí";
  s.scale = "1:50";
  s.extraText = "Příliš žluťoučký kůň úpěl ďábelské ódy\r\nDruhá řádka";
  s.clientField = s.architectField = s.architectDotted = 1;
  SchriftfeldPerson c{"Příliš žluťoučký kůň úpěl ďábelské ódy", nullptr, "+420 123 456", nullptr, nullptr, "Brno", nullptr, nullptr, "Česko"};
  SchriftfeldPerson a{"Ing. arch. Dvořák", nullptr, "JN", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  SchriftfeldProjekt p{};
  p.p0 = "Rodinný dům", p.p3 = "Brno", p.p6 = "Lesná", p.p9 = "Novostavba s garáží a zahradou";
  // The three nulls leave the file name, floor name and scale set above as they are.
  s.SetInfo(&c, &a, &p, nullptr, nullptr, nullptr);
  s.page[CSchriftfeld::kHeaderTitle] = "Atelier";
  s.page[CSchriftfeld::kHeaderName] = "Žluťoučký s.r.o.";
  s.page[CSchriftfeld::kHeaderStreet] = "Úzká 5";
  s.page[CSchriftfeld::kHeaderCity] = "Brno";
  s.page[CSchriftfeld::kHeaderPhone] = "541 000 000";
  s.page[CSchriftfeld::kInternalNumber] = "12";
  s.page[CSchriftfeld::kPlanNumber] = "A-3";
  s.page[CSchriftfeld::kProjectDesignation] = "Rodinný dům\r\nPřístavba";
  // The literals are UTF-8; the title block holds CP1250.
  for (auto& t : s.page) t = plat::Utf8ToAnsi(t);
  // Converted after SetInfo, which takes the bytes as they come. Date and scale are plain ASCII
  // and need no conversion.
  for (auto* t : {&s.client, &s.architect, &s.project})
    for (auto& x : t->text) x = plat::Utf8ToAnsi(x);
  for (auto* t : {&s.fileName, &s.floorName, &s.extraText}) *t = plat::Utf8ToAnsi(*t);
}

TEST_F(TitleBlock, EachLayoutMatchesItsReviewedImage) {
  for (int type = 0; type < CSchriftfeld::kTypes; ++type) {
    CSchriftfeld s;
    Fill(s, type);
    // Eight pixels more than the block, with the origin moved by four, leave a margin on each side
    // where drawing past the edge would show up.
    QImage img(s.width + 8, s.height + 8, QImage::Format_RGB32);
    img.fill(QColor(220, 220, 220));
    {
      // The inner scope ends the painter before the image is compared.
      QPainter p(&img);
      p.translate(4, 4);
      void* painter = &p;
      EXPECT_EQ(ZeichneSchriftfeld(&s, painter, 0, 0), 1);
    }
    EXPECT_TRUE(testimage::ImageMatchesReference(
        img, std::string(AD_SOURCE_DIR) + "/design/dialogs/sheets/titleblock/tests/data/titleblock_type" + std::to_string(type) + ".png"))
        << "type " << type;
  }
}

TEST_F(TitleBlock, HighlightAndGreyColours) {
  CSchriftfeld s;
  Fill(s, 1);
  // With both flags set the result is red: the highlight wins over the grey.
  struct Case { int highlighted, greyed; QRgb colour; } cases[] = {
      {0, 0, qRgb(0, 0, 0)}, {0, 1, qRgb(187, 187, 187)}, {1, 1, qRgb(255, 0, 0)}};
  for (const Case& c : cases) {
    QImage img(s.width, s.height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawTitleBlock(s, p, c.highlighted, c.greyed);
    p.end();
    EXPECT_EQ(img.pixel(s.width - 1, s.height - 1), c.colour);  // the shadow
    EXPECT_EQ(img.pixel(0, 50), c.colour);                      // the frame
  }
}

// ---- export -------------------------------------------------------------------

struct Recorder {
  std::vector<std::string> calls;
  static Recorder* Of(void* c) { return static_cast<Recorder*>(c); }
  void Add(const std::string& s) { calls.push_back(s); }
  static std::string P(const SchriftfeldPunkt* a) { return std::to_string(a->x) + "," + std::to_string(a->y); }
  // The lambdas capture nothing so that they convert to plain function pointers; the recorder
  // reaches them through the context argument.
  static SchriftfeldCallbacks Table() {
    SchriftfeldCallbacks t{};
    t.lineStyle = [](void* c, int32_t v) { Of(c)->Add("style " + std::to_string(v)); };
    t.slot1 = [](void* c) { Of(c)->Add("slot1"); };
    t.slot2 = [](void* c, int32_t v) { Of(c)->Add("slot2 " + std::to_string(v)); };
    t.slot3 = [](void* c, int32_t v) { Of(c)->Add("slot3 " + std::to_string(v)); };
    t.fillColour = [](void* c, uint32_t v) { Of(c)->Add("fill " + std::to_string(v)); };
    t.line = [](void* c, const SchriftfeldPunkt* a, const SchriftfeldPunkt* b) { Of(c)->Add("line " + P(a) + " " + P(b)); };
    // Filled and outlined boxes get different words, so counting "box " leaves out the filled
    // ones.
    t.box = [](void* c, const SchriftfeldPunkt* a, const SchriftfeldPunkt* b, int32_t f) {
      Of(c)->Add(std::string(f ? "filled " : "box ") + P(a) + " " + P(b));
    };
    t.text = [](void* c, const SchriftfeldText* x) {
      std::ostringstream o;
      o << "text " << x->x << "," << x->y << " h" << x->height << " w" << x->width << " a" << x->align << " s"
        << x->style << " " << x->face << " [" << x->text << "]";
      Of(c)->Add(o.str());
    };
    t.bitmap = [](void* c, const char* path, const void* bm, const SchriftfeldPunkt* a, const SchriftfeldPunkt* b) {
      Of(c)->Add(std::string("bitmap ") + (path ? "file" : bm ? "built-in" : "none") + " " + P(a) + " " + P(b));
    };
    return t;
  }
  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    // rfind from position 0 can match just at the start, which makes it a prefix test; the bool
    // adds 0 or 1.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(TitleBlock, ExportStartsAndFramesAsTheHostExpects) {
  CSchriftfeld s;
  Fill(s, 0);
  Recorder r;
  const SchriftfeldCallbacks t = Recorder::Table();
  // A null context or table is refused before the first callback, as the empty list of calls
  // proves.
  EXPECT_EQ(ExportiereSchriftfeld(&s, nullptr, &t), 0);
  EXPECT_EQ(ExportiereSchriftfeld(&s, &r, nullptr), 0);
  EXPECT_TRUE(r.calls.empty());
  ASSERT_EQ(ExportiereSchriftfeld(&s, &r, &t), 1);
  // The shadow comes first, as two strips 3 units wide: below the 147 by 86 frame and to its
  // right, each starting 3 units in. The white area (16777215 is 0xFFFFFF) and the frame's outline
  // follow on top, so this order matters.
  const std::vector<std::string> start = {"fill 0", "slot3 7", "slot2 0", "style 0", "filled 3,86 150,89",
                                          "filled 147,3 150,89", "fill 16777215", "filled 0,0 147,86", "slot2 0",
                                          "box 0,0 147,86"};
  ASSERT_GE(r.calls.size(), start.size());
  EXPECT_EQ(std::vector<std::string>(r.calls.begin(), r.calls.begin() + long(start.size())), start);
  EXPECT_EQ(r.Count("text "), 4u);
  EXPECT_EQ(r.Count("bitmap built-in 144,3 184,83"), 0u);
  EXPECT_EQ(r.Count("bitmap built-in 104,3 144,83"), 1u);
  EXPECT_EQ(r.Count("slot1"), 0u);
}

TEST_F(TitleBlock, ExportCallsPerLayout) {
  struct Case {
    int type;
    bool texts;
    // Expected numbers of calls that start with "text ", "line " and "box ". With the texts off,
    // type 0 writes none and type 5 still writes three, while its lines and its box stay the same.
    size_t texts7, lines5, boxes6;
  } cases[] = {
      // Type 1: scale, date (caption and value each), floor, file name, three
      // captions and six values; six lines; frame and the inner box.
      {0, true, 4, 0, 1}, {0, false, 0, 0, 1}, {1, true, 15, 6, 2}, {2, true, 16, 7, 2},
      // Types 3 and 4: three captions, twelve values, three lower captions and
      // values (and the extra text); frame, head, body, lower box(es), logo box.
      {3, true, 21, 0, 5}, {4, true, 22, 0, 6},
      // Type 5: strip 3, header 5, project 3, numbers 4, date and scale 4,
      // floor 1; lines: 2 in the box, 4 of the table, 2 dotted.
      {5, true, 20, 8, 1}, {5, false, 3, 8, 1},
  };
  for (const Case& c : cases) {
    CSchriftfeld s;
    Fill(s, c.type);
    s.texts = c.texts;
    Recorder r;
    const SchriftfeldCallbacks t = Recorder::Table();
    ASSERT_EQ(ExportiereSchriftfeld(&s, &r, &t), 1);
    EXPECT_EQ(r.Count("text "), c.texts7) << "type " << c.type << " texts " << c.texts;
    EXPECT_EQ(r.Count("line "), c.lines5) << "type " << c.type;
    EXPECT_EQ(r.Count("box "), c.boxes6) << "type " << c.type;
    if (c.type == 5) {
      // The dotted signature line as a line between the two line styles.
      const auto at = std::find(r.calls.begin(), r.calls.end(), "style 3");
      // The check comes before the iterator is read. Style 0 has to follow the two lines directly,
      // or whatever is drawn next would be dotted too.
      ASSERT_NE(at, r.calls.end());
      EXPECT_EQ(*(at + 1), "line 92,32 178,32");
      EXPECT_EQ(*(at + 2), "line 1,32 85,32");
      EXPECT_EQ(*(at + 3), "style 0");
    }
  }
}

TEST_F(TitleBlock, ExportTextRecords) {
  CSchriftfeld s;
  Fill(s, 2);
  // Two texts are emptied so that the export has to replace them by a blank.
  s.page[CSchriftfeld::kFloorDesignation] = "";
  s.project.text[3] = "";
  Recorder r;
  const SchriftfeldCallbacks t = Recorder::Table();
  ExportiereSchriftfeld(&s, &r, &t);
  // The extra text is one record with its line break; a missing text is a blank.
  const std::string extra = "text 4,136 h8 w197 a0 s0 Arial [" + s.extraText + "]";
  EXPECT_EQ(std::count(r.calls.begin(), r.calls.end(), extra), 1);
  bool blank = false;
  // A recorded text ends in its brackets, so "[ ]" at the end means a single space. The size test
  // keeps size() - 3 from wrapping on short entries.
  for (const auto& c : r.calls) blank |= c.size() > 3 && c.substr(c.size() - 3) == "[ ]";
  EXPECT_TRUE(blank);
  // A scale too wide for its cell goes alone, centred, without its caption
  // (R = 204, B = 173: the bottom row at 123, cells g = (R - 16) / 3 = 62).
  s.scale = "1:100000000000000000000";
  Recorder wide;
  ExportiereSchriftfeld(&s, &wide, &t);
  // The record starts at x 4 and y 124, one below the row's top at 123, and is centred (a1) where
  // the caption would be left-aligned (a0).
  EXPECT_EQ(wide.Count("text 4,124 h8 w59 a1 s0 Arial [1:100000000000000000000]"), 1u);
  EXPECT_EQ(wide.Count("text 4,124 h8 w62 a0 s0 Arial [M"), 0u);
  // The same pattern is found in the export with the normal scale, so the zero above is no result
  // of a misspelt prefix.
  EXPECT_EQ(r.Count("text 4,124 h8 w62 a0 s0 Arial [M"), 1u);
}

// ---- the dialog -------------------------------------------------------------------

// Types a text as the keyboard would, letter by letter (any letters).
void Type(QWidget* w, const QString& text) {
  for (QChar ch : text) {
    // The key code is 0 and the letter travels in the event's text, which is where the edits take
    // it from. That way letters outside the range of QTest::keyClicks can be typed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &release);
  }
}

void Show(QWidget* d) {
  d->show();
  d->activateWindow();
  // The focus moves between controls only in an active window, and the dialog reacts to a field
  // being left, so the tests wait for activation here.
  EXPECT_TRUE(QTest::qWaitForWindowActive(d));
}

class TitleDialog : public TitleBlock {
 protected:
  // Static, so that the hooks, which are lambdas without a capture, can call it. A missing control
  // is reported with its id.
  template <class T>
  static T* C(CDesignDialog* d, int id) {
    T* w = d->ControlAs<T>(id);
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
};

TEST_F(TitleDialog, StornoRestoresEverything) {
  CSchriftfeld s;
  s.type = CSchriftfeld::kVardo;
  s.UpdateSize();
  s.page[CSchriftfeld::kHeaderName] = "Firma";
  const std::vector<uint8_t> before = Stored(s);
  // Static because the callback below is a plain function pointer and cannot capture a local.
  static SchriftfeldProjekt fetched{};
  fetched.p0 = "Fetched";
  s.editProject = [](SchriftfeldPerson*, SchriftfeldPerson*, SchriftfeldProjekt* p) -> int32_t {
    *p = fetched;
    return 1;
  };
  runTitleBlockDialog = [](CSchriftfeldDlg* d) {
    Show(d);
    // Opens with the Vardo tabs, tab 1 selected and no type in the list.
    EXPECT_TRUE(d->vardoInserted());
    EXPECT_EQ(d->tabs()->bar()->currentIndex(), 1);
    // The list holds types 0 to 4, so a Vardo block has no entry to select.
    EXPECT_EQ(C<QComboBox>(d, 1289)->currentIndex(), -1);
    auto* name = C<QLineEdit>(d->head(), 1664);
    name->setFocus();
    name->selectAll();
    Type(name, QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    // "Č. zakázky:" on "Vardo Ext." renames the label on "Vardo".
    d->tabs()->bar()->setCurrentIndex(2);
    QTest::mouseClick(C<QRadioButton>(d->signature(), 1811), Qt::LeftButton);
    QTest::mouseClick(C<QCheckBox>(d->signature(), 1803), Qt::LeftButton);
    d->tabs()->bar()->setCurrentIndex(1);
    EXPECT_EQ(C<QLabel>(d->head(), 1600)->text(), QString::fromUtf8("Č. zakázky"));
    // The edits are already in the dialog's block while it is open, so the checks after the run
    // show that Storno takes them back.
    EXPECT_EQ(d->block()->page[CSchriftfeld::kHeaderName], plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    EXPECT_EQ(d->block()->clientField, 0);
    d->tabs()->bar()->setCurrentIndex(0);
    QTest::mouseClick(C<QCheckBox>(d, 1294), Qt::LeftButton);
    // Choosing type 2 leaves Vardo altogether, so the type has to be restored as well.
    C<QComboBox>(d, 1289)->setCurrentIndex(2);
    d->OnEditProject();
    EXPECT_EQ(d->block()->project[0], "Fetched");
    QTest::mouseClick(C<QPushButton>(d, 2), Qt::LeftButton);
    return d->result();
  };
  EXPECT_FALSE(RunTitleBlockDialog(&s, nullptr));
  EXPECT_EQ(Stored(s), before);
  EXPECT_EQ(s.clientField, 1);
  EXPECT_EQ(s.useInternalNumber, 1);
  // The header name and the project texts are not part of a Vardo block, so the byte comparison
  // above cannot notice them.
  EXPECT_EQ(s.page[CSchriftfeld::kHeaderName], "Firma");
  EXPECT_FALSE(s.project.set[0]);
}

TEST_F(TitleDialog, OwnPageControls) {
  CSchriftfeld s;
  s.extraText = "";
  runTitleBlockDialog = [](CSchriftfeldDlg* d) {
    Show(d);
    auto* types = C<QComboBox>(d, 1289);
    EXPECT_EQ(types->count(), 5);
    // The extra text's edit is hidden for types 0 and 3 and visible for type 2; type 4, chosen
    // last, takes the typing below.
    EXPECT_FALSE(C<QWidget>(d, 1465)->isVisible());
    types->setCurrentIndex(2);
    EXPECT_TRUE(C<QWidget>(d, 1465)->isVisible());
    types->setCurrentIndex(3);
    EXPECT_FALSE(C<QWidget>(d, 1465)->isVisible());
    types->setCurrentIndex(4);
    // A date other than today's clears "aktuelles Datum verwenden" when left.
    auto* date = C<QLineEdit>(d, 1309);
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, "01.01.2000");
    auto* extra = C<QPlainTextEdit>(d, 1465);
    // Taking the focus here makes the date field be left, which triggers its comparison with
    // today.
    extra->setFocus();
    Type(extra, QString::fromUtf8("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    QTest::keyClick(extra, Qt::Key_Return);
    QTest::keyClicks(extra, "b");
    C<QPushButton>(d, 1)->setFocus();
    EXPECT_FALSE(C<QCheckBox>(d, 1310)->isChecked());
    QTest::mouseClick(C<QCheckBox>(d, 1290), Qt::LeftButton);
    // The preview: one pixel a unit, 3 pixels from the frame's corner (the
    // outer frame's corner, then white inside it).
    const QImage preview = C<QWidget>(d, 1063)->grab().toImage();
    EXPECT_EQ(preview.pixel(3, 3), qRgb(0, 0, 0));
    // The far corner of a 243 by 334 frame that starts at 3: pixel 245, 336.
    EXPECT_EQ(preview.pixel(3 + 243 - 1, 3 + 334 - 1), qRgb(0, 0, 0));
    // With a shadow this pixel, just right of the frame, would be dark; it has to equal the
    // background near the preview's right edge.
    EXPECT_EQ(preview.pixel(3 + 243 + 1, 3 + 10), preview.pixel(300 - 4, 10));  // no shadow now
    // Clicked after the changes, so that the defaults written to the ini hold type 4 and the new
    // extra text.
    QTest::mouseClick(C<QPushButton>(d, 1064), Qt::LeftButton);  // as defaults
    QTest::mouseClick(C<QPushButton>(d, 1), Qt::LeftButton);
    return d->result();
  };
  // Goes in as shown and comes back through the negated hidden flag.
  int32_t shown = 1;
  ASSERT_EQ(DialogSchriftfeld(&s, &shown, nullptr, nullptr), 1);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(s.type, 4);
  EXPECT_EQ(s.date, "01.01.2000");
  EXPECT_EQ(s.useToday, 0);
  EXPECT_EQ(s.shadows, 0);
  EXPECT_EQ(s.extraText, plat::Utf8ToAnsi("Příliš žluťoučký kůň úpěl ďábelské ódy") + "\r\nb");
  // "Jako výchozí" wrote the extra text as one line with 1 and 2 for its break.
  std::ifstream in(ini_, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_NE(all.str().find("\x02\x01" "b"), std::string::npos) << all.str();
  // A new object reads the ini just written, which checks that the coded line break is turned back
  // into "\r\n".
  CSchriftfeld again;
  EXPECT_EQ(again.type, 4);
  EXPECT_EQ(again.extraText, s.extraText);
}

// Every page of the dialog, the Vardo pages among them, shows Czech texts.
TEST_F(TitleDialog, EveryPageShowsCzechTexts) {
  CSchriftfeld s;
  s.type = CSchriftfeld::kVardo;
  s.UpdateSize();
  static QStringList foreign;
  // The list is static for the hook's sake and would keep entries from an earlier run in the same
  // process.
  foreign.clear();
  runTitleBlockDialog = [](CSchriftfeldDlg* d) {
    EXPECT_TRUE(d->vardoInserted());
    foreign = czech_texts::ForeignTexts(d);
    // Ends the run without showing the dialog; 0 counts as not accepted, so RunTitleBlockDialog
    // returns false.
    return 0;
  };
  EXPECT_FALSE(RunTitleBlockDialog(&s, nullptr));
  EXPECT_TRUE(foreign.isEmpty()) << foreign.join("\n").toStdString();
}

}  // namespace
