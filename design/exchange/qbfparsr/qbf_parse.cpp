// The exchange text reader: tokens, sections, roofs and attributes.
#include "qbf_parse.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sys/files.h"
#include "platform/text/codepage.h"
#include "platform/text/numtext.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Writes a length byte and then the bytes, with no terminator, so dst needs cap + 1 bytes and cap
// may be at most 255. ReadStr rejects longer texts before calling, so the cut at cap shortens
// nothing there.
void PutShort(unsigned char* dst, size_t cap, const std::string& s) {
  const size_t n = s.size() < cap ? s.size() : cap;
  dst[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(dst + 1, s.data(), n);
}

std::string Upper(std::string s) {
  for (char& c : s)
    c = char(plat::CharUpper(plat::kAsciiCase, uint8_t(c)));
  return s;
}

}  // namespace

// The parser is built on the first call and shared by the whole process, so the QBF_ entries that
// a callback calls reach the very state Read is working on.
TQbfParser& QbfParser() {
  static TQbfParser p;
  return p;
}

bool TQbfParser::Load(const std::string& path) {
  // Drops the text, roof and attributes of an earlier file first, so a failed load leaves no old
  // content to read.
  Close();
  std::FILE* in = plat::OpenFileStreamNative(path, "rb");
  if (!in) return Fail(kQbfNoFile, "soubor nelze otevřít: " + path);
  const long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
  std::string text;
  // The size is checked before the buffer is allocated. The limit is inclusive: 67,108,864 bytes
  // pass, one more doesn't.
  bool read = size >= 0 && size_t(size) <= kMaxFile;
  if (read) {
    text.assign(size_t(size), '\0');
    read = std::fseek(in, 0, SEEK_SET) == 0 && (size == 0 || std::fread(text.data(), 1, size_t(size), in) == size_t(size));
  }
  std::fclose(in);
  // An oversized file also leaves read false, so this test must come before the general read
  // error.
  if (size >= 0 && size_t(size) > kMaxFile) return Fail(kQbfTooLarge, "soubor je větší než 64 MiB: " + path);
  if (!read) return Fail(kQbfNoFile, "soubor nelze číst: " + path);
  SetText(std::move(text));
  return true;
}

void TQbfParser::SetText(std::string text) {
  text_ = std::move(text);
  pos_ = 0;
  line_ = 1;
  peeked_ = false;
  error = kQbfOk;
  message.clear();
  delivered = skipped = 0;
}

// Leaves error, message and counts readable after closing, and the callbacks registered for the
// next file.
void TQbfParser::Close() {
  text_.clear();
  pos_ = 0;
  peeked_ = false;
  roof.clear();
  attrs.clear();
  attrOpen = false;
  roofPending_ = false;
}

bool TQbfParser::Fail(int32_t code, const std::string& what) {
  // The first error is kept. When Next has already reported an unfinished text, the caller's later
  // complaint about a missing token doesn't replace it. The result is false throughout, so callers
  // can return it directly.
  if (error == kQbfOk) {
    error = code;
    message = "řádek " + std::to_string(line_) + ": " + what;
  }
  return false;
}

TQbfParser::Token TQbfParser::Next() {
  if (peeked_) {
    peeked_ = false;
    return peek_;
  }
  Token t;
  while (pos_ < text_.size() && IsSpace(text_[pos_])) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  // A default Token is of kind End, so repeated calls at the end of the text keep giving End.
  if (pos_ >= text_.size()) return t;
  const char c = text_[pos_];
  if (c == '{' || c == '}' || c == ';') {
    ++pos_;
    t.kind = c == '{' ? Tok::LBrace : (c == '}' ? Tok::RBrace : Tok::Semi);
    return t;
  }
  if (c == '\'') {
    ++pos_;
    t.kind = Tok::Str;
    for (;;) {
      if (pos_ >= text_.size()) {
        t.kind = Tok::End;  // cut short inside a text
        Fail(kQbfCutShort, "text bez konce");
        return t;
      }
      const char d = text_[pos_++];
      if (d == '\'') {
        // A doubled quote inside a text stands for one quote: 'a''b' gives a'b. A single one ends
        // the text.
        if (pos_ < text_.size() && text_[pos_] == '\'') {
          t.text.push_back('\'');
          ++pos_;
          continue;
        }
        break;
      }
      // Texts may span lines; counting them here keeps later error messages on the right line.
      if (d == '\n') ++line_;
      t.text.push_back(d);
      // The limit counts bytes, not letters, and matches what a single length byte can hold.
      if (t.text.size() > 255) {
        t.kind = Tok::Bad;
        Fail(kQbfTooLong, "text delší než 255 znaků");
        return t;
      }
    }
    return t;
  }
  // Anything that isn't a space, brace, semicolon or quote starts a Num token, so a bare word such
  // as abc lands here too. Its form is checked later, when ReadInt or ReadReal converts it.
  t.kind = Tok::Num;
  while (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != '{' && text_[pos_] != '}' &&
         text_[pos_] != ';' && text_[pos_] != '\'') {
    t.text.push_back(text_[pos_++]);
    if (t.text.size() > 400) {
      t.kind = Tok::Bad;
      Fail(kQbfBadNumber, "číslo delší než 400 znaků");
      return t;
    }
  }
  return t;
}

// Looking ahead parks the token in peek_, and the following Next hands it out. A later Peek can
// overwrite the referenced token, so callers shouldn't hold on to it.
const TQbfParser::Token& TQbfParser::Peek() {
  if (!peeked_) {
    peek_ = Next();
    peeked_ = true;
  }
  return peek_;
}

bool TQbfParser::Expect(Tok kind, const char* what) {
  const Token t = Next();
  if (t.kind == kind) return true;
  if (t.kind == Tok::End) return Fail(kQbfCutShort, std::string("soubor končí, čeká se ") + what);
  return Fail(kQbfSyntax, std::string("čeká se ") + what);
}

bool TQbfParser::ReadStr(unsigned char* dst, size_t cap) {
  const Token t = Next();
  if (t.kind != Tok::Str) {
    if (t.kind == Tok::End) return Fail(kQbfCutShort, "soubor končí, čeká se text");
    return Fail(kQbfSyntax, "čeká se text");
  }
  if (t.text.size() > cap) return Fail(kQbfTooLong, "text delší než " + std::to_string(cap) + " znaků");
  PutShort(dst, cap, t.text);
  return true;
}

bool TQbfParser::ReadInt(void* out) {
  const Token t = Next();
  if (t.kind != Tok::Num) {
    if (t.kind == Tok::End) return Fail(kQbfCutShort, "soubor končí, čeká se celé číslo");
    return Fail(kQbfSyntax, "čeká se celé číslo");
  }
  errno = 0;
  char* end = nullptr;
  const long long x = std::strtoll(t.text.c_str(), &end, 10);
  // strtoll works in a 64-bit range, so the 32-bit limits are checked here: 99999999999 converts
  // without errno and is still refused. The test of *end catches leftovers such as the x in 1x.
  if (errno || !end || *end || t.text.empty() || x < INT32_MIN || x > INT32_MAX)
    return Fail(kQbfBadNumber, "celé číslo nelze přečíst: " + t.text);
  const int32_t v = int32_t(x);
  std::memcpy(out, &v, sizeof v);
  return true;
}

bool TQbfParser::ReadReal(void* out) {
  const Token t = Next();
  if (t.kind != Tok::Num) {
    if (t.kind == Tok::End) return Fail(kQbfCutShort, "soubor končí, čeká se číslo");
    return Fail(kQbfSyntax, "čeká se číslo");
  }
  char* end = nullptr;
  const double v = plat::NumStrtod(t.text.c_str(), &end);
  if (!end || *end || t.text.empty()) return Fail(kQbfBadNumber, "číslo nelze přečíst: " + t.text);
  std::memcpy(out, &v, sizeof v);
  return true;
}

bool TQbfParser::ReadPt3(void* p) {
  auto* b = static_cast<unsigned char*>(p);
  // Coordinates are doubles 8 bytes apart, so the three values go to offsets 0, 8 and 16. The &&
  // chain stops at the first bad one.
  return ReadReal(b) && ReadReal(b + 8) && ReadReal(b + 16);
}
bool TQbfParser::ReadPt2(void* p) {
  auto* b = static_cast<unsigned char*>(p);
  return ReadReal(b) && ReadReal(b + 8);
}

bool TQbfParser::ReadDate(void* d) {
  auto* b = static_cast<unsigned char*>(d);
  return Expect(Tok::LBrace, "{") && ReadInt(b) && ReadInt(b + 4) && ReadInt(b + 8) && Expect(Tok::RBrace, "}");
}

bool TQbfParser::ReadRealList(void* out, void* countOut) {
  int32_t count = 0;
  // The count goes out as zero first and again after each stored value, so it matches the values
  // present even if the list fails midway.
  std::memcpy(countOut, &count, sizeof count);
  if (!Expect(Tok::LBrace, "{")) return false;
  auto* b = static_cast<unsigned char*>(out);
  while (Peek().kind == Tok::Num) {
    // Tested before the write, so one value too many fails without touching memory behind the
    // array.
    if (count >= kQbfMaxValues) return Fail(kQbfTooLong, "seznam delší než 200 hodnot");
    if (!ReadReal(b + size_t(count) * sizeof(double))) return false;
    ++count;
    std::memcpy(countOut, &count, sizeof count);
  }
  return Expect(Tok::RBrace, "}");
}

bool TQbfParser::ReadTextList(void* countOut) {
  int32_t count = 0;
  std::memcpy(countOut, &count, sizeof count);
  if (!Expect(Tok::LBrace, "{")) return false;
  unsigned char scratch[256];
  while (Peek().kind == Tok::Str) {
    // The names are read into scratch and dropped; the caller gets their number alone. The 256
    // bytes hold the length byte and 255 characters.
    if (!ReadStr(scratch, 255)) return false;
    if (++count > int32_t(kMaxRoofParts)) return Fail(kQbfTooMany, "seznam je příliš dlouhý");
    std::memcpy(countOut, &count, sizeof count);
  }
  return Expect(Tok::RBrace, "}");
}

bool TQbfParser::ReadEmptyBlock() { return Expect(Tok::LBrace, "{") && Expect(Tok::RBrace, "}"); }

bool TQbfParser::ReadHead(TQbfObjectHead& h) {
  return ReadInt(&h.FloorNo) && ReadInt(&h.GroupNo) && ReadStr(h.Name, 255);
}

bool TQbfParser::ReadColumnHead(TQbfColumnHead& c) {
  return ReadHead(c.Head) && ReadInt(&c.ColumnNo) && ReadPt3(&c.BasePoint) && ReadPt3(&c.TopPoint);
}

// Attribute lines up to the closing "}": name, kind, count, the values of
// the real and integer kinds, unit, text.
bool TQbfParser::ReadAttributes() {
  attrs.clear();
  while (Peek().kind == Tok::Str) {
    if (attrs.size() >= kMaxRoofParts) return Fail(kQbfTooMany, "příliš mnoho atributů");
    TQbfAttrValue a;
    if (!ReadStr(a.rec.AttrName, 255) || !ReadStr(a.rec.AttrKind, 4) || !ReadInt(&a.rec.AttrCount)) return false;
    const std::string kind = Upper(std::string(reinterpret_cast<const char*>(a.rec.AttrKind + 1), a.rec.AttrKind[0]));
    const bool reals = kind == "R" || kind == "RA", ints = kind == "I" || kind == "IA";
    if ((reals || ints) && (a.rec.AttrCount < 0 || a.rec.AttrCount > kQbfMaxValues))
      return Fail(kQbfTooLong, "atribut s více než 200 hodnotami");
    for (int32_t i = 0; (reals || ints) && i < a.rec.AttrCount; ++i) {
      if (reals) {
        double v;
        if (!ReadReal(&v)) return false;
        a.reals.push_back(v);
      } else {
        int32_t v;
        if (!ReadInt(&v)) return false;
        a.ints.push_back(v);
      }
    }
    if (!ReadStr(a.rec.AttrUnit, 7) || !ReadStr(a.rec.AttrText, 255)) return false;
    // Stored after its text has been read, so attrs holds complete attributes.
    attrs.push_back(std::move(a));
  }
  return Expect(Tok::RBrace, "}");
}

// Passes a result slot that starts at zero and isn't looked at afterwards. A section whose
// callback is null has been parsed in full by now and just counts as skipped.
void TQbfParser::Deliver(int index, const void* record) {
  int32_t result = 0;
  if (callbacks[index]) {
    callbacks[index](record, &result);
    ++delivered;
  } else {
    ++skipped;
  }
}

void TQbfParser::FlushRoof() {
  if (!roofPending_) return;
  roofPending_ = false;
  // Resetting the selection makes the callback fetch a surface before it asks for edges or
  // openings. The parts are cleared once it returns, so they have to be fetched during the
  // callback.
  currentSurface = currentOpening = -1;
  Deliver(kQbfCbRoof, &roofRec_);
  roof.clear();
}

bool TQbfParser::SkipSection() {
  for (size_t guard = 0; guard < kMaxFile; ++guard) {
    const Token t = Next();
    // A semicolon inside a quoted text is part of a Str token and doesn't end the section here.
    if (t.kind == Tok::Semi) return true;
    if (t.kind == Tok::End) return Fail(kQbfCutShort, "soubor končí uvnitř oddílu");
    if (t.kind == Tok::Bad) return false;
  }
  return Fail(kQbfSyntax, "oddíl bez konce");
}

// Reads one section after its keyword. Branches that deliver a record do so after the closing
// semicolon, so a callback doesn't get a half-read one. False means that an error has been
// recorded.
bool TQbfParser::Section(const std::string& key, bool& finished) {
  finished = false;
  const bool roofPart = key == "ROOF_SURFACE" || key == "ROOF_OPENING" || key == "ROOF_EDGE";
  // A roof and its parts are separate sections, so its end shows by the next section of another
  // kind. The waiting roof is delivered before that section is read, which keeps the callbacks in
  // file order.
  if (!roofPart) FlushRoof();
  if (key == "QBF_END") {
    finished = true;
    return Expect(Tok::Semi, ";");
  }
  if (key == "QBF_START") {
    TQbfHeaderRec r{};
    unsigned char l[256], a[256], t[256];
    if (!ReadStr(r.ProgramName, 255) || !Expect(Tok::LBrace, "{") || !ReadStr(l, 255) || !ReadStr(a, 255) ||
        !ReadStr(t, 255) || !Expect(Tok::RBrace, "}") || !Expect(Tok::Semi, ";"))
      return false;
    // Gives the position of a unit name in the list, from 1, or 0 if it isn't there: mm is 1, rad
    // is 3, F is 2. The comparison is case-sensitive.
    auto pick = [](const unsigned char* s, std::initializer_list<const char*> names) {
      const std::string v(reinterpret_cast<const char*>(s + 1), s[0]);
      int32_t i = 1;
      for (const char* n : names) {
        if (v == n) return i;
        ++i;
      }
      return int32_t(0);
    };
    r.LengthUnit = pick(l, {"mm", "cm", "m", "inch"});
    r.AngleUnit = pick(a, {"deg", "grad", "rad"});
    r.TemperatureUnit = pick(t, {"C", "F"});
    Deliver(kQbfCbHeader, &r);
    return true;
  }
  if (key == "PROJECT") {
    auto* r = new TQbfProjectRec{};
    bool ok = ReadStr(r->ProjectName, 255) && ReadStr(r->ProjectNumber, 255);
    // Once ok is false, the && keeps the remaining reads from consuming tokens, and control still
    // reaches the delete.
    for (auto& info : r->Info) ok = ok && ReadStr(info, 255);
    ok = ok && ReadDate(&r->Date1) && ReadDate(&r->Date2) && ReadStr(r->Author, 255) && ReadEmptyBlock() &&
         Expect(Tok::Semi, ";");
    if (ok) Deliver(kQbfCbProject, r);
    delete r;
    return ok;
  }
  if (key == "FLOOR") {
    TQbfFloorRec r{};
    if (!ReadInt(&r.FloorNo) || !ReadReal(&r.Elevation) || !ReadReal(&r.Height) || !ReadPt3(&r.Origin) ||
        !ReadInt(&r.FloorValue) || !ReadStr(r.Name, 255) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCbFloor, &r);
    return true;
  }
  if (key == "WALL_DEFINITION") {
    TQbfWallRec r{};
    if (!ReadHead(r.Head) || !ReadInt(&r.WallNo) || !ReadPt3(&r.StartPoint) || !ReadPt3(&r.EndPoint) ||
        !ReadReal(&r.Thickness) || !ReadReal(&r.Height) || !ReadInt(&r.WallKind) || !ReadReal(&r.AxisOffset) ||
        !ReadInt(&r.RoofLink) || !ReadInt(&r.OpeningCount) || !ReadInt(&r.MaterialCode) || !ReadInt(&r.ThicknessCode) ||
        !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCbWall, &r);
    return true;
  }
  if (key == "BUILDING_ELEMENT") {
    auto* r = new TQbfElementRec{};
    bool ok = ReadHead(r->Head) && ReadInt(&r->ElementNo) && ReadInt(&r->ElementKind) && ReadStr(r->Name2, 255) &&
              ReadInt(&r->WallNo) && ReadPt3(&r->Position) && ReadPt3(&r->Position2) &&
              ReadRealList(&r->Values1, &r->Values1Count) && ReadInt(&r->Values2Kind) &&
              ReadRealList(&r->Values2, &r->Values2Count) && ReadInt(&r->Values3Kind) &&
              ReadRealList(&r->Values3, &r->Values3Count);
    attrs.clear();
    // The attribute block is optional. A brace after the three value lists opens it, and
    // ReadAttributes consumes the closing one.
    if (ok && Peek().kind == Tok::LBrace) {
      Next();
      r->AttrFlag = 1;
      ok = ReadAttributes();
    }
    ok = ok && Expect(Tok::Semi, ";");
    if (ok) {
      // The walk starts closed, so the callback has to call QBF_AttributeOpen first. The list is
      // emptied after the callback returns.
      attrOpen = false;
      attrNext = 0;
      attrCurrent = -1;
      Deliver(kQbfCbElement, r);
    }
    attrs.clear();
    delete r;
    return ok;
  }
  if (key == "2D_LINES") {
    TQbf2DLineRec r{};
    if (!ReadInt(&r.LayerNo) || !ReadStr(r.Name, 255) || !ReadInt(&r.LineValue1) || !ReadInt(&r.LineValue2) ||
        !ReadInt(&r.LineValue3) || !ReadPt2(&r.StartPoint) || !ReadPt2(&r.EndPoint) || !ReadEmptyBlock() ||
        !ReadInt(&r.LineValue4) || !ReadInt(&r.LineValue5) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCb2DLine, &r);
    return true;
  }
  if (key == "2D_TEXT") {
    TQbf2DTextRec r{};
    if (!ReadInt(&r.LayerNo) || !ReadStr(r.Name, 255) || !ReadInt(&r.TextValue1) || !ReadInt(&r.TextValue2) ||
        !ReadInt(&r.TextValue3) || !ReadStr(r.Text, 255) || !ReadPt2(&r.Point1) || !ReadPt2(&r.Point2) ||
        !ReadReal(&r.TextReal1) || !ReadReal(&r.TextReal2) || !ReadReal(&r.TextReal3) || !ReadInt(&r.TextValue4) ||
        !ReadInt(&r.TextValue5) || !ReadInt(&r.TextValue6) || !ReadInt(&r.TextValue7) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCb2DText, &r);
    return true;
  }
  if (key == "ROOF") {
    roofRec_ = TQbfRoofRec{};
    roof.clear();
    // SurfaceCount is the number of names listed here, not a count of the ROOF_SURFACE sections
    // that follow.
    if (!ReadHead(roofRec_.Head) || !ReadTextList(&roofRec_.SurfaceCount) || !ReadEmptyBlock() ||
        !Expect(Tok::Semi, ";"))
      return false;
    // Set after the semicolon, so a broken ROOF section leaves no roof waiting.
    roofPending_ = true;
    return true;
  }
  if (roofPart) {
    if (!roofPending_) {
      ++skipped;  // a part without its roof
      return SkipSection();
    }
    size_t parts = roof.size();
    for (const TQbfRoofPart& p : roof) parts += p.edges.size() + p.openings.size();
    if (parts >= kMaxRoofParts) return Fail(kQbfTooMany, "střecha má příliš mnoho částí");
    if (key == "ROOF_SURFACE") {
      TQbfRoofPart part;
      TQbfRoofSurfaceRec& r = part.surface;
      int32_t edges = 0, openings = 0;
      if (!ReadHead(r.Head) || !ReadInt(&r.SurfaceKind) || !ReadReal(&r.SurfaceReal) || !ReadReal(&r.Height) ||
          !ReadTextList(&edges) || !ReadTextList(&openings) || !ReadInt(&r.SurfaceValue1) ||
          !ReadInt(&r.SurfaceValue2) || !ReadInt(&r.SurfaceValue3) || !Expect(Tok::Semi, ";"))
        return false;
      r.EdgeCount = edges;
      r.OpeningCount = openings;
      // Openings and edges that follow attach to this surface, because they go to roof.back().
      roof.push_back(std::move(part));
      return true;
    }
    if (roof.empty()) {
      ++skipped;  // an opening or edge before any surface
      return SkipSection();
    }
    TQbfRoofPart& last = roof.back();
    if (key == "ROOF_OPENING") {
      TQbfRoofOpeningRec r{};
      int32_t edges = 0;
      if (!ReadHead(r.Head) || !ReadInt(&r.OpeningKind) || !ReadReal(&r.Height) || !ReadTextList(&edges) ||
          !Expect(Tok::Semi, ";"))
        return false;
      r.EdgeCount = edges;
      last.openings.push_back(r);
      // Adds an empty edge list at the same index as the new opening, for the edges that follow
      // it.
      last.openingEdges.emplace_back();
      return true;
    }
    TQbfRoofEdgeRec r{};
    if (!ReadHead(r.Head) || !ReadPt3(&r.StartPoint) || !ReadPt3(&r.EndPoint) || !ReadInt(&r.EdgeKind) ||
        !ReadReal(&r.EdgeAngle) || !ReadInt(&r.EdgeValue) || !Expect(Tok::Semi, ";"))
      return false;
    // Position in the file decides the owner: edges before a surface's first opening belong to the
    // surface, later ones to the newest opening. With S2, E21, O1, OE1 the surface gets E21 and O1
    // gets OE1.
    if (last.openings.empty()) last.edges.push_back(r);
    else last.openingEdges.back().push_back(r);
    return true;
  }
  if (key == "COLUMN_SQUARE") {
    TQbfColumnSquareRec r{};
    if (!ReadColumnHead(r.Col) || !ReadReal(&r.ColumnReal1) || !ReadReal(&r.ColumnReal2) ||
        !ReadReal(&r.ColumnReal3) || !ReadInt(&r.ColumnValue1) || !ReadInt(&r.ColumnValue2) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCbColumnSquare, &r);
    return true;
  }
  if (key == "COLUMN_CIRCLE") {
    TQbfColumnCircleRec r{};
    if (!ReadColumnHead(r.Col) || !ReadReal(&r.ColumnReal1) || !ReadReal(&r.Radius) || !ReadInt(&r.MaterialCode) ||
        !ReadInt(&r.ColumnValue1) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCbColumnCircle, &r);
    return true;
  }
  if (key == "COLUMN_ARC") {
    TQbfColumnArcRec r{};
    if (!ReadColumnHead(r.Col) || !ReadReal(&r.ColumnReal1) || !ReadReal(&r.ColumnReal2) ||
        !ReadReal(&r.ColumnReal3) || !ReadReal(&r.ColumnReal4) || !ReadInt(&r.ColumnValue1) ||
        !ReadInt(&r.ColumnValue2) || !ReadInt(&r.ColumnValue3) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCbColumnArc, &r);
    return true;
  }
  if (key == "COLUMN_POLYGON") {
    TQbfColumnPolygonRec r{};
    // CoordCount counts single numbers, not points, because ReadRealList counts each value.
    if (!ReadColumnHead(r.Col) || !ReadRealList(&r.Coords, &r.CoordCount) || !ReadReal(&r.ColumnReal1) ||
        !ReadInt(&r.MaterialCode) || !ReadInt(&r.ColumnValue1) || !ReadInt(&r.ColumnValue2) || !Expect(Tok::Semi, ";"))
      return false;
    Deliver(kQbfCbColumnPolygon, &r);
    return true;
  }
  // 2D polygons have no callback; unknown keywords are skipped.
  ++skipped;
  return SkipSection();
}

bool TQbfParser::Read() {
  // A failed Load or an earlier failed Read leaves error set and stops the call here; SetText
  // clears it.
  if (error != kQbfOk) return false;
  delivered = skipped = 0;
  for (;;) {
    const Token t = Next();
    if (t.kind == Tok::End) {
      // The sections of the waiting roof were read in full, so it's delivered even though the file
      // is then reported as cut short. If Next has recorded an unfinished text, that error stays.
      FlushRoof();
      return error == kQbfOk ? Fail(kQbfCutShort, "soubor končí bez 'QBF_END'") : false;
    }
    if (t.kind != Tok::Str) {
      FlushRoof();
      return Fail(t.kind == Tok::Bad ? error : kQbfSyntax, "čeká se klíčové slovo oddílu");
    }
    bool finished = false;
    if (!Section(t.text, finished)) {
      // A roof cut off by the error is not delivered by halves.
      if (roofPending_) ++skipped;
      // However many parts it had, the dropped roof counts as one skipped section.
      roofPending_ = false;
      roof.clear();
      return false;
    }
    // Whatever follows QBF_END is left unread.
    if (finished) return true;
  }
}
