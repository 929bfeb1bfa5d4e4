// The title block's layouts (one function per family of types), the screen
// drawing over a painter and the export through the host's callbacks.
// Coordinates: drawing units, origin top-left, y downward; W x H the block,
// R = W - 3 and B = H - 3 the box, the rest the shadow.
#include "design/dialogs/sheets/titleblock/titlelayout.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "design/dialogs/sheets/sheetcontrols.h"
#include "libs/designcore/include/designcore.h"

namespace {


// Turns one CSchriftfeld into calls on a TitleSink, so the same measuring and placing serves the
// painter and the host's callbacks. Run picks the function for the type, and that function works
// downward from the top, asking Tw for text widths where a position or alignment depends on them.
// The current font is shared state: Font changes it, and Tw and Text use whatever was set last, so
// a width must be measured after the Font call that its text is drawn with.
class Layout {
 public:
  // B and R are computed from H and W, so the members must stay declared in the order W, H, R, B.
  Layout(const CSchriftfeld& s, TitleSink& k, bool exporting)
      : s_(s), k_(k), exp_(exporting), W(s.width), H(s.height), R(W - 3), B(H - 3) {}

  // The shadow goes out first in the export because it is filled with the colour
  // CallbackSink::Start sets, which Frame later changes to white. On screen the order does not
  // matter for colour, and the shadow follows the block. An unknown type returns 1 with nothing
  // drawn on screen, while an export has by then sent its shadow.
  int32_t Run() {
    if (exp_) Shadow();
    int32_t result = 1;
    switch (s_.type) {
      case 0: result = Type0(); break;
      case 1: case 2: Type12(); break;
      case 3: case 4: Type34(); break;
      case 5: Type5(); break;
      default: return 1;
    }
    if (!exp_) Shadow();
    return result;
  }

 private:
  const CSchriftfeld& s_;
  TitleSink& k_;
  bool exp_;
  int32_t W, H, R, B;
  QFont font_ = TitleFont(14, 500, false);
  int32_t fontHeight_ = 14;

  // The height is kept beside the font because types 3 to 5 derive their row spacing from it.
  void Font(int32_t h, int32_t weight = 500, bool underline = false) {
    font_ = TitleFont(h, weight, underline);
    fontHeight_ = h;
  }
  // Measures in the current font, so the result changes with each call of Font.
  int32_t Tw(const std::string& t) const { return TitleTextWidth(font_, t); }
  std::string Colon(int caption) const { return s_.captions[size_t(caption)] + ":"; }
  // The export sends a single blank in place of an empty text; the screen gets the text unchanged.
  static std::string OrBlank(const std::string& t) { return t.empty() ? " " : t; }

  void Shadow() {
    if (!s_.shadows) return;
    // Two strips 3 units wide, one along the bottom and one along the right side, both inset by 3
    // at their start. For the Vardo type the right strip begins at 53, because its frame starts at
    // 50 below the signature strip.
    k_.Shadow({3, B, W, H}, {R, s_.type == CSchriftfeld::kVardo ? 53 : 3, W, H});
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (s_.lines) k_.Line(x1, y1, x2, y2);
  }
  // A text cell with the export's record (x, y, height, width, alignment).
  void Text(TitleRect r, TitleCell::Format f, const std::string& t, int32_t ex, int32_t ey, int32_t eh,
            int32_t ew, int32_t align, int32_t style = 0) {
    // The record's position and size are given separately from the cell, since they differ from it
    // by a few units in nearly every call.
    k_.Text(TitleCell{r, f, exp_ ? OrBlank(t) : t, font_, ex, ey, eh, ew, align, style});
  }
  // Rt when the text fits the cell, else L.
  TitleCell::Format Fit(const std::string& t, int32_t cellWidth) const {
    // A text too wide for its cell is set left, so that the clipping on screen cuts off its end
    // and not its beginning.
    return Tw(t) <= cellWidth ? TitleCell::kRight : TitleCell::kLeft;
  }
  // The index selects both the picture and its path, so logos and logoPaths must be kept in step.
  void Logo(int index, const TitleRect& target) {
    const QImage& logo = s_.logos[size_t(index)];
    if (s_.bitmaps && !logo.isNull()) k_.Logo(logo, &s_.logoPaths[size_t(index)], target);
  }

  // Four rows of equal height at the left and a picture of 40 x 80 at the right bottom corner. No
  // Font call is made, so the rows use the initial font of height 14. With B = 90 each row is (90
  // - 10) / 4 = 20 high and the tops are 5, 25, 45 and 65.
  int32_t Type0() {
    if (s_.frame) k_.Frame({0, 0, R, B});
    const bool own = !s_.logos[CSchriftfeld::kLogo].isNull();
    const QImage& logo = own ? s_.logos[CSchriftfeld::kLogo] : TitleBuiltInLogo();
    if (logo.isNull()) return 0;
    if (s_.texts) {
      const int32_t b = (B - 10) / 4, width = R - 50;
      const std::string* rows[4] = {&s_.fileName, &s_.floorName, &s_.date, &s_.scale};
      for (int i = 0; i < 4; ++i) {
        const int32_t top = 5 + i * b;
        const bool fits = Tw(*rows[i]) <= width;
        // In the export a fitting text is set right in a width reduced by 13, and a text that is
        // too wide gets the full width set left.
        Text({5, top, R - 45, top + b}, Fit(*rows[i], width), *rows[i], 5, top + 3, 12, fits ? width - 13 : width,
             fits ? 2 : 0);
      }
    }
    // A null path tells the sink that the picture is the built-in one, which has no file to name.
    if (s_.bitmaps)
      k_.Logo(logo, own ? &s_.logoPaths[CSchriftfeld::kLogo] : nullptr, {R - 43, B - 83, R - 3, B - 3});
    // Repeats the outline without filling it; a second Frame would paint the texts and the picture
    // white. CallbackSink does not override Border, so the export gets nothing here.
    if (s_.frame) k_.Border({0, 0, R, B});
    return 1;
  }

  // A bottom cell of types 1 and 2: caption and value, or the value alone.
  void CaptionValue(int32_t x, int32_t g, int32_t top, const std::string& caption, const std::string& value) {
    // Both texts share one cell, one set left and one right, which works only while their widths
    // together fit into g. With g = 60, a caption of 25 and a value of 30 appear together; with a
    // value of 40 the caption is dropped and the value is centred alone.
    if (g >= Tw(caption) + Tw(value)) {
      Text({x, top, x + g, top + 10}, TitleCell::kLeft, caption, x, top + 1, 8, g, 0);
      Text({x, top, x + g, top + 10}, TitleCell::kRight, value, x, top + 1, 8, g - 8, 2);
    } else {
      Text({x, top, x + g, top + 10}, TitleCell::kCentre, value, x, top + 1, 8, g - 3, 1);
    }
  }

  void Type12() {
    const bool two = s_.type == 2;
    // Distance of the row of bottom cells from B. Type 2 needs 50 to leave room below it for the
    // extra text.
    const int32_t k = two ? 50 : 12;
    if (s_.frame) k_.Frame({0, 0, R, B});
    if (s_.outlines) k_.Box({2, 43, R - 2, B - 2});
    Logo(two ? CSchriftfeld::kLogo2 : CSchriftfeld::kLogo1, {2, 2, 202, 42});
    Font(8);
    // Three cells of width g with a dividing line between neighbours. With R = 202, g is 62: the
    // cells start at 4, 70 and 136 and the dividers stand at 68 and 134.
    const int32_t y = B - k, g = (R - 16) / 3;
    Line(2, y, R - 3, y);
    if (s_.texts) CaptionValue(4, g, y, Colon(CSchriftfeld::kScale), s_.scale);
    Line(g + 6, y, g + 6, y + 9);
    if (s_.texts) CaptionValue(g + 8, g, y, Colon(CSchriftfeld::kDate), s_.date);
    Line(2 * g + 10, y, 2 * g + 10, y + 9);
    if (s_.texts) {
      const bool fits = Tw(s_.floorName) <= g;
      Text({2 * g + 12, y, 3 * g + 14, y + 10}, fits ? TitleCell::kCentre : TitleCell::kLeft, s_.floorName,
           2 * g + 12, y + 1, 8, fits ? g - 3 : g, fits ? 1 : 0);
    }
    Line(2, y - 10, R - 3, y - 10);
    if (s_.texts) {
      const std::string file = s_.captions[CSchriftfeld::kFileName] + ": " + s_.fileName;
      Text({4, y - 10, R - 4, y}, TitleCell::kLeft, file, 4, y - 9, 8, R - 8, 0);
    }
    // Height of each of the three blocks between the logo and the file name row. A block holds two
    // rows of 10 and its dividing line stands e below its top, so e must be at least 20 for the
    // rows to stay clear of it. That takes B of 127 or more for type 1 and 165 or more for type 2.
    const int32_t e = two ? (B - 44 - 61) / 3 : (B - 44 - 23) / 3;
    const std::string caps[3] = {Colon(CSchriftfeld::kProject), Colon(CSchriftfeld::kClient),
                                 Colon(CSchriftfeld::kArchitect)};
    const int32_t tops[3] = {44, 45 + e, 46 + 2 * e};
    if (s_.texts) Text({4, 44, R - 3, 54}, TitleCell::kLeft, caps[0], 4, 45, 8, R - 7, 0);
    Line(2, 44 + e, R - 3, 44 + e);
    if (s_.texts) Text({4, tops[1], R - 3, tops[1] + 10}, TitleCell::kLeft, caps[1], 4, tops[1] + 1, 8, R - 7, 0);
    Line(2, 45 + 2 * e, R - 3, 45 + 2 * e);
    if (s_.texts) Text({4, tops[2], R - 3, tops[2] + 10}, TitleCell::kLeft, caps[2], 4, tops[2] + 1, 8, R - 7, 0);
    if (s_.texts) {
      // The widest caption sets one common left edge for the values of all three blocks.
      int32_t m = 0;
      for (const std::string& c : caps) m = std::max(m, Tw(c));
      const int32_t x = 4 + m + 3;
      const CSchriftfeld::Texts* who[3] = {&s_.project, &s_.client, &s_.architect};
      // Indices of the two texts shown per block; the project takes its second line from a
      // different index than the other two.
      const int first[3] = {0, 0, 0}, second[3] = {3, 2, 2};
      for (int i = 0; i < 3; ++i) {
        const int32_t t = tops[i];
        Text({x, t, R - 3, t + 10}, TitleCell::kLeft, (*who[i])[first[i]], x, t + 1, 8, R - 3 - x, 0);
        Text({x, t + 10, R - 3, t + 20}, TitleCell::kLeft, (*who[i])[second[i]], x, t + 11, 8, R - 3 - x, 0);
      }
    }
    if (two) {
      Line(2, B - 40, R - 3, B - 40);
      // The extra text belongs to type 2 alone and fills the 36 units under the last line.
      if (s_.texts) Text({4, B - 38, R - 3, B - 2}, TitleCell::kMultiLine, s_.extraText, 4, B - 37, 8, R - 7, 0);
    }
  }

  void Type34() {
    const bool four = s_.type == 4;
    if (s_.frame) k_.Frame({0, 0, R, B});
    // The second logo stands upright in type 4 (42 x 84) and lies flat in type 3 (84 x 42). It is
    // placed from the bottom right corner while the boxes beside it have fixed heights, so their
    // edges line up at B = 292 for type 3 and B = 334 for type 4: 334 - 86 = 248, the top of the
    // neighbouring box.
    const TitleRect logoBox = four ? TitleRect{R - 44, B - 86, R - 2, B - 2} : TitleRect{R - 86, B - 44, R - 2, B - 2};
    if (s_.outlines) {
      k_.Box({2, 2, R - 2, 63});
      k_.Box({2, 65, R - 2, 246});
      if (four) {
        k_.Box({2, 248, R - 46, 289});
        k_.Box({2, 291, R - 46, 332});
      } else {
        k_.Box({2, 248, R - 88, 290});
      }
      k_.Box(logoBox);
    }
    Logo(four ? CSchriftfeld::kLogo4a : CSchriftfeld::kLogo3a, {3, 3, R - 3, 62});
    // One unit inside the box on each side, so the picture does not cover the outline.
    Logo(four ? CSchriftfeld::kLogo4b : CSchriftfeld::kLogo3b,
         {logoBox.l + 1, logoBox.t + 1, logoBox.r - 1, logoBox.b - 1});
    if (!s_.texts) return;
    const bool underline = !four;
    Font(11, 500, underline);
    // h stays 11 for the rest of the function, also for the lower rows set in height 9, whose
    // spacing is therefore 12.
    const int32_t h = fontHeight_, a = h + 1;
    const std::string caps[3] = {Colon(CSchriftfeld::kProject), Colon(CSchriftfeld::kClient),
                                 Colon(CSchriftfeld::kArchitect)};
    // Each block takes 5 * h + 1 units: three rows of h and a last one of 2 * h + 1. With h = 11
    // the tops are 68, 126 and 184, and the blocks end at 124, 182 and 240, inside the box that
    // ends at 246.
    const int32_t tops[3] = {68, 82 + 4 * h, 96 + 8 * h};
    int32_t m = 0;
    for (int i = 0; i < 3; ++i) {
      const int32_t w = Tw(caps[i]);
      m = std::max(m, w);
      Text({4, tops[i], 5 + w, tops[i] + a}, TitleCell::kLeft, caps[i], 4, tops[i] + 5, 10, w + 1, 0);
    }
    Font(11, 400, false);
    const CSchriftfeld::Texts* who[3] = {&s_.project, &s_.client, &s_.architect};
    // The first row of indices is for the project, the second for client and architect.
    const int rows[2][4] = {{0, 3, 6, 9}, {0, 2, 5, 8}};
    // The exported text starts 5 units further right than the drawn one, and its width is
    // shortened to match.
    const int32_t x = m + 6, ex = m + 11;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j) {
        const int32_t t = tops[i] + j * h;
        const bool last = j == 3;
        // The fourth text may wrap and has room for two rows; the other three are single lines cut
        // at the cell's edge.
        Text({x, t, R - 4, t + (last ? 2 * h + 1 : a)}, last ? TitleCell::kWrap : TitleCell::kLeft,
             (*who[i])[rows[i == 0 ? 0 : 1][j]], ex, t + 5, 10, R - 4 - ex, 0);
      }
    Font(9, 500, underline);
    const int32_t y0 = four ? B - 84 : B - 42;
    const std::string lower[3] = {Colon(CSchriftfeld::kPart), Colon(CSchriftfeld::kScale), Colon(CSchriftfeld::kDate)};
    int32_t m2 = 0;
    for (int i = 0; i < 3; ++i) {
      const int32_t t = y0 + i * (h + 1), w = Tw(lower[i]);
      m2 = std::max(m2, w);
      Text({4, t, 5 + w, t + h + 1}, TitleCell::kLeft, lower[i], 4, t + 3, 8, w + 1, 0, 8);
    }
    Font(9, 400, false);
    const std::string* values[3] = {&s_.floorName, &s_.scale, &s_.date};
    // The right edge of the values keeps them out of the second logo's box, which is wider in type
    // 3.
    const int32_t right = four ? R - 50 : R - 90, less = four ? 18 : 15;
    for (int i = 0; i < 3; ++i) {
      const int32_t t = y0 + i * (h + 1), vx = m2 + 6, w = right - vx;
      const bool fits = Tw(*values[i]) <= w;
      Text({vx, t, right, t + h + 1}, fits ? TitleCell::kRight : TitleCell::kLeft, *values[i], vx, t + 3, 8,
           fits ? w - less : w, fits ? 2 : 0);
    }
    if (four)
      Text({4, B - 41, R - 50, B + 3 * h - 38}, TitleCell::kMultiLine, s_.extraText, 4, B - 38, 8, R - 54, 0);
  }

  // The strip down to 50 lies above the frame and holds the signature fields; everything under it
  // belongs to the framed block. The header rows sit beside the logo down to 111, and the rows
  // below that are placed from P, which moves down when the project designation has a second line.
  void Type5() {
    // The signature strip: always drawn.
    Font(9);
    const int32_t s = fontHeight_;
    if (s_.clientField)
      Text({1, 1, R - 1, 1 + s}, TitleCell::kLeft, Colon(CSchriftfeld::kClient), 1, 6, 8, R - 2, 0);
    if (s_.architectField)
      Text({R / 2 + 3, 1, R - 1, 1 + s}, TitleCell::kLeft, Colon(CSchriftfeld::kArchitect), R / 2 + 3, 6, 8,
           R - 1 - (R / 2 + 3), 0);
    // More dots than a half strip is expected to need; on screen the cell clips the surplus.
    const std::string dots(97, '.');
    const bool anyDotted = s_.architectDotted || s_.clientDotted;
    // The style is set back to 0 after the dotted lines, since the rules of the block below go
    // through the same line callback.
    if (anyDotted) k_.LineStyle(3);
    if (s_.architectDotted)
      k_.Dotted(R / 2 + 3, R - 1, TitleCell{{R / 2 + 3, 21, R - 1, 2 * s + 22}, TitleCell::kLeft, dots, font_, 0, 0, 0, 0, 0, 0});
    if (s_.clientDotted)
      k_.Dotted(1, R / 2 - 4, TitleCell{{1, 21, R / 2 - 1, 2 * s + 22}, TitleCell::kLeft, dots, font_, 0, 0, 0, 0, 0, 0});
    if (anyDotted) k_.LineStyle(0);
    if (s_.clause) Text({1, 47 - s, R - 1, 47}, TitleCell::kLeft, s_.clauseText, 1, 44 - s, 8, R - 2, 0);

    if (s_.frame) k_.Frame({0, 50, R, B});
    Logo(CSchriftfeld::kLogoVardo, {R - 41, 51, R - 1, 111});
    Line(1, 111, R - 1, 111);
    Line(R - 41, 51, R - 41, 111);

    // Five header rows share 50 units. With a font height of 9 the gap d is (50 - 45) / 4 = 1, so
    // the rows start at 54, 64, 74, 84 and 94.
    const int32_t s2 = fontHeight_, d = (50 - 5 * s2) / 4;
    auto row = [&](int32_t x, int32_t top, int32_t right, const std::string& t) {
      Text({x, top, right, top + s2}, TitleCell::kLeft, t, x, top + 1, 8, right - x, 0);
    };
    const auto& page = s_.page;
    if (s_.texts) {
      const std::string title = page[CSchriftfeld::kHeaderTitle].empty() ? std::string(6, ' ')
                                                                         : page[CSchriftfeld::kHeaderTitle];
      row(5, 54, R - 42, title);
      int32_t top = 54 + s2;
      for (int i : {CSchriftfeld::kHeaderName, CSchriftfeld::kHeaderStreet, CSchriftfeld::kHeaderCity,
                    CSchriftfeld::kHeaderPhone}) {
        top += d;
        row(5, top, R - 46, page[size_t(i)]);
        top += s2;
      }
    }
    // The project rows (placed also when texts are off, for the lines below).
    const std::string projectCaption = std::string(LoadStringID(62041)) + ":";
    const std::string& designation = page[CSchriftfeld::kProjectDesignation];
    const int32_t vx = 5 + Tw(projectCaption) + 3;
    int32_t P = 113 + s2;
    const size_t lf = designation.find('\n');
    std::string first = designation, second;
    // Splits at the first line break and drops a carriage return before it: "Haus\r\nNord" gives
    // "Haus" and "Nord". The test lf > 0 keeps a designation that begins with a break from being
    // read in front of its first character.
    if (lf != std::string::npos) {
      first = designation.substr(0, lf > 0 && designation[lf - 1] == '\r' ? lf - 1 : lf);
      second = designation.substr(lf + 1);
    }
    if (s_.texts) {
      row(5, 113, R - 2, projectCaption);
      row(vx, 113, R - 2, first);
    }
    if (lf != std::string::npos) {
      if (s_.texts) row(vx, P + d, R - 2, second);
      // P is the bottom of the last project row: 122 for one line and 132 for two, at font height
      // 9. Every line and row below is placed from it, so it must be moved even when texts are
      // off.
      P += d + s2;
    }
    const int32_t mid = (R - 2) / 2;
    // With P = 122 the rules lie at 124, 137 and 150, and the two rows of numbers and dates stand
    // between them at 126 and 139.
    Line(1, P + 2, R - 1, P + 2);
    Line(1, P + s2 + 6, R - 1, P + s2 + 6);
    Line(1, P + 2 * s2 + 10, R - 1, P + 2 * s2 + 10);
    Line(mid, P + 3, mid, P + 2 * s2 + 9);
    if (!s_.texts) return;
    const std::string number = s_.useInternalNumber ? Colon(CSchriftfeld::kIntNo) : Colon(CSchriftfeld::kOrderNo);
    int32_t top = P + 4;
    row(5, top, mid - 1, number);
    row(5 + Tw(number) + 3, top, mid - 1, page[CSchriftfeld::kInternalNumber]);
    const std::string plan = s_.planCaption + ":";
    row(mid + 3, top, R - 2, plan);
    row(mid + 3 + Tw(plan) + 3, top, R - 2, page[CSchriftfeld::kPlanNumber]);
    top += s2 + 4;
    const std::string dateCaption = Colon(CSchriftfeld::kDate), scaleCaption = Colon(CSchriftfeld::kScale);
    row(5, top, mid - 1, dateCaption);
    row(5 + Tw(dateCaption) + 3, top, mid - 1, s_.date);
    row(mid + 3, top, R - 2, scaleCaption);
    // Switching the scale off hides the value; its caption stays.
    if (s_.showScale) row(mid + 3 + Tw(scaleCaption) + 3, top, R - 2, s_.scale);
    const int32_t floorTop = top + s2 + 4;
    // This font is set last because the row helper and Tw above rely on height 9.
    Font(13, 900);
    const std::string& floor = s_.useCurrentFloor ? s_.floorName : page[CSchriftfeld::kFloorDesignation];
    Text({5, floorTop, R - 3, floorTop + 13}, TitleCell::kLeft, floor, 5, floorTop, 14, R - 8, 0);
  }
};

// ---- the screen -------------------------------------------------------------

class PainterSink : public TitleSink {
 public:
  PainterSink(QPainter& p, QColor c) : p_(p), c_(c) {}
  void Frame(const TitleRect& r) override { Box(r); }
  // Fills before outlining, so a box must be drawn before its contents. The export's Box is an
  // outline only.
  void Box(const TitleRect& r) override {
    p_.fillRect(QRect(r.l, r.t, r.r - r.l, r.b - r.t), Qt::white);
    Outline(r);
  }
  void Border(const TitleRect& r) override { Outline(r); }
  void Shadow(const TitleRect& a, const TitleRect& b) override {
    p_.fillRect(QRect(a.l, a.t, a.r - a.l, a.b - a.t), c_);
    p_.fillRect(QRect(b.l, b.t, b.r - b.l, b.b - b.t), c_);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    p_.setPen(QPen(c_, 1));
    p_.drawLine(x1, y1, x2, y2);
  }
  void Dotted(int32_t, int32_t, const TitleCell& dots) override { Text(dots); }
  void Text(const TitleCell& c) override {
    // Indexed by TitleCell::Format, so the entries must follow the order of that enum.
    static const int flags[] = {
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
        Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs};
    const QRect r(c.cell.l, c.cell.t, c.cell.r - c.cell.l, c.cell.b - c.cell.t);
    // A wide caption can push a value's left edge past the right one; such a cell is skipped.
    if (r.width() <= 0 || r.height() <= 0) return;
    p_.save();
    // The clip is what cuts long texts and the row of dots at the cell's edge; the restore below
    // removes it again for the next call.
    p_.setClipRect(r);
    p_.setFont(c.font);
    p_.setPen(c_);
    QString text = AnsiText(c.text);
    if (c.format == TitleCell::kMultiLine) text.remove(QChar('\r'));
    p_.drawText(r, flags[c.format], text);
    p_.restore();
  }
  void Logo(const QImage& image, const std::string*, const TitleRect& r) override {
    // The picture is stretched to the target, whatever its own proportions.
    p_.drawImage(QRect(r.l, r.t, r.r - r.l, r.b - r.t), image);
  }

 private:
  void Outline(const TitleRect& r) {
    p_.setPen(QPen(c_, 1));
    p_.setBrush(Qt::NoBrush);
    // A pen of width 1 paints one unit beyond the given size, hence the - 1: a rectangle from 0 to
    // 100 covers the columns 0 to 99.
    p_.drawRect(QRect(r.l, r.t, r.r - r.l - 1, r.b - r.t - 1));
  }
  QPainter& p_;
  QColor c_;
};

// ---- the export -------------------------------------------------------------

class CallbackSink : public TitleSink {
 public:
  // Holds the table by reference, so the table must outlive the sink.
  CallbackSink(void* context, const SchriftfeldCallbacks& t) : c_(context), t_(t) {}
  void Frame(const TitleRect& r) override {
    // From here on the fill colour is white, which is why filled shadows have to be sent before
    // the frame.
    Call(t_.fillColour, uint32_t(0xFFFFFF));
    BoxCall(r, 1);
    Call(t_.slot2, 0);
    BoxCall(r, 0);
  }
  void Box(const TitleRect& r) override { BoxCall(r, 0); }
  void Shadow(const TitleRect& a, const TitleRect& b) override {
    BoxCall(a, 1);
    BoxCall(b, 1);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    const SchriftfeldPunkt a{x1, y1}, b{x2, y2};
    if (t_.line) t_.line(c_, &a, &b);
  }
  // Exported as a line at height 32, in the style set just before through LineStyle; the cell of
  // dots is for the screen.
  void Dotted(int32_t x1, int32_t x2, const TitleCell&) override { Line(x1, 32, x2, 32); }
  void LineStyle(int32_t style) override { Call(t_.lineStyle, style); }
  void Text(const TitleCell& c) override {
    if (!t_.text) return;
    // The record points into the cell and into face_, so its strings are valid for the duration of
    // the call.
    const SchriftfeldText rec{c.x, c.y, c.height, c.width, 0, face_.c_str(), c.align, c.text.c_str(), c.style};
    t_.text(c_, &rec);
  }
  void Logo(const QImage& image, const std::string* path, const TitleRect& r) override {
    const SchriftfeldPunkt a{r.l, r.t}, b{r.r, r.b};
    // The host receives either a path or an image, with the other pointer null.
    if (t_.bitmap) t_.bitmap(c_, path ? path->c_str() : nullptr, path ? nullptr : &image, &a, &b);
  }
  // Gives the host's drawing state known values before the first primitive; the shadow depends on
  // the fill colour set here.
  void Start() {
    Call(t_.fillColour, uint32_t(0));
    Call(t_.slot3, 7);
    Call(t_.slot2, 0);
    Call(t_.lineStyle, 0);
  }

 private:
  template <class F, class V>
  void Call(F f, V v) {
    // Entries of the table may be null; such a callback is left out and the export goes on.
    if (f) f(c_, v);
  }
  void BoxCall(const TitleRect& r, int32_t filled) {
    const SchriftfeldPunkt a{r.l, r.t}, b{r.r, r.b};
    if (t_.box) t_.box(c_, &a, &b, filled);
  }
  void* c_;
  const SchriftfeldCallbacks& t_;
  std::string face_ = LoadStringID(62003);
};

}  // namespace

// Converts the cell height to a pixel size: 14 / 1.117 = 12.5 gives 13, and 9 / 1.117 = 8.06 gives
// 8. The lower bound of 1 is there because Qt does not accept a pixel size of 0 or less.
QFont TitleFont(int32_t height, int32_t weight, bool underline) {
  QFont f(AnsiText(LoadStringID(62003)));
  f.setStyleHint(QFont::SansSerif);
  // The height is the font's cell (ascent and descent); Liberation Sans and
  // its metric twins have a cell of 1.117 em.
  f.setPixelSize(std::max(1, int(std::lround(height / 1.117))));
  // Weights are reduced to three steps: 900 becomes Black, 500 Medium and 400 Normal.
  f.setWeight(QFont::Weight(weight > 600 ? QFont::Black : weight > 450 ? QFont::Medium : QFont::Normal));
  f.setUnderline(underline);
  return f;
}

int32_t TitleTextWidth(const QFont& font, const std::string& text) {
  return QFontMetrics(font).horizontalAdvance(AnsiText(text));
}

// Painted once on first use and then shared. Its size of 40 x 80 equals the target in Type0, so it
// is drawn there without scaling.
const QImage& TitleBuiltInLogo() {
  static const QImage logo = [] {
    QImage img(40, 80, QImage::Format_RGB32);
    img.fill(QColor(230, 236, 244));
    QPainter p(&img);
    p.setPen(QColor(40, 70, 120));
    p.setBrush(QColor(70, 110, 160));
    const QPoint roof[3] = {QPoint(4, 36), QPoint(20, 14), QPoint(36, 36)};
    p.drawPolygon(roof, 3);
    p.fillRect(QRect(9, 36, 22, 26), QColor(70, 110, 160));
    p.fillRect(QRect(17, 48, 7, 14), QColor(230, 236, 244));
    return img;
  }();
  return logo;
}

int32_t LayoutTitleBlock(const CSchriftfeld& s, TitleSink& sink, bool exporting) {
  return Layout(s, sink, exporting).Run();
}

int32_t DrawTitleBlock(const CSchriftfeld& s, QPainter& painter, bool highlighted, bool greyed) {
  // Highlighting takes precedence over greying.
  const QColor c = highlighted ? QColor(255, 0, 0) : greyed ? QColor(187, 187, 187) : QColor(0, 0, 0);
  painter.save();
  // Without antialiasing the lines of width 1 fill whole pixels, which the - 1 in Outline counts
  // on.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBackground(Qt::white);
  painter.setBackgroundMode(Qt::OpaqueMode);
  PainterSink sink(painter, c);
  const int32_t r = LayoutTitleBlock(s, sink, false);
  painter.restore();
  return r;
}

int32_t ExportTitleBlock(const CSchriftfeld& s, void* context, const SchriftfeldCallbacks* table) {
  // The result 1 means that the export ran; what the layout returns is not passed on.
  if (!context || !table) return 0;
  CallbackSink sink(context, *table);
  sink.Start();
  LayoutTitleBlock(s, sink, true);
  return 1;
}
