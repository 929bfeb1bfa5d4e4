// The bytes of every plotter language for fixed sequences of moves, pens and
// texts: one table per driver family.

#include <string>
#include <vector>

#include "drivers/plotdrv/tests/support.h"

using plottest::B;
using plottest::Session;
using plottest::Show;

namespace {

// One command of a script and the answer it must give.
//   I: Init (a, b paper; c speed; d copies; e setting flag)
//   M: Move to (a, b)   U: PenUp   D: PenDown   P: NewPen c   C: Close
//   X: command code c without arguments
struct Op {
  // Decides which of the fields below count; the others keep their zeros.
  char op;
  int32_t a = 0, b = 0;
  // c has three uses: the speed for I, the pen for P and the command code for X.
  int16_t c = 0, d = 0, e = 0;
  // Compared in full, together with its length. A string made from a plain literal ends at its
  // first zero byte, so answers that contain zeros have to be built with B().
  std::string want;
};

struct Script {
  // Also becomes the name of the test, so it must be unique and hold only letters, digits or
  // underscores.
  const char* title;
  const char* driver;
  std::vector<Op> ops;
};

// The serial HP-GL drivers send this block ahead of IN; at Init. Rikadenki puts its PZ, CY or CLR
// commands before it, and HPGLS_W leaves it out.
const std::string D = "\x1b.I256;;17:\x1b.N;19:\x1b.M;;;13;10;0:\r\n";

// The definitions shared by PS and EPS; the short names in the expected answers are the ones
// defined here. PS follows them at once with its start values, while EPS puts its header comments
// before them and newpath with %%EndProlog after them.
std::string PsProlog() {
  return "/m {moveto} def\r\n/l {lineto} def\r\n/s {stroke} def\r\n/n {newpath} def\r\n"
         "/w {setlinewidth} def\r\n/ml {setmiterlimit} def\r\n/j {setlinejoin} def\r\n"
         "/c {setlinecap} def\r\n/rgb {setrgbcolor} def\r\n";
}

// What the HP-GL/2 drivers send for pen 1. The pen number comes three times: after SP, behind the
// width and ahead of the colour. The encoded driver has to leave its PE7 mode first, so there the
// text stands between ";" and a new "PE7".
const std::string kP1 = "SP1PW 0.35,001PC001,255,000,000LA1,1,2,4,3,99";
// The 6 before W is the number of data bytes that follow it, so the two must be changed together.
// It is built with B() because two of those bytes are zero. HPRTL sends the block once, ahead of
// the first pen or the first move, whichever comes first, and even when that pen is not in the
// table.
const std::string kColourBlock = B({0x1b, '%', '1', 'A', 0x1b, '*', 'v', '6', 'W', 0, 0, 255, 8,
                                     8, 8, 0x1b, '%', '1', 'B'});

std::vector<Script> Scripts() {
  // Coordinates differ by family. Drivers with a centred origin subtract half the paper in whole
  // numbers: 100 - 8400 = -8300, and 16801 still gives 8400. Benson sends steps while the pen is
  // down: from (100, 50) to (40, 80) is -60 30. HPRTL mirrors both axes on landscape paper, 16800
  // - 100 = 16700 and 11880 - 200 = 11680, and swaps them on portrait paper, where (100, 200)
  // gives 16800 - 200 = 16600 and 100.
  return {
      // ---- PostScript ----
      {"PsQuarterTurn",
       "PS",
       {{'I', 16800, 11880, 0, 0, 0, PsProlog() + "n\r\n0.3937 w\r\n1 c\r\n1 j\r\n1 ml\r\n"},
        {'P', 0, 0, 1, 0, 0, "0.70 w\r\n1.0 0.0 0.0 rgb\r\n1 c\r\n1 j\r\n10 ml\r\n"},
        {'M', 100, 200, 0, 0, 0, "24.00 2004.00 m\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 300, 400, 0, 0, 0, "48.00 1980.00 l\r\n"},
        {'U', 0, 0, 0, 0, 0, "s\r\n"},
        {'P', 0, 0, 300, 0, 0, ""},
        {'X', 0, 0, kPlotStartFilling, 0, 0, "n\r\n"},
        {'M', 0, 0, 0, 0, 0, "0.0 2016.00 m\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 600, 600, 0, 0, 0, "72.00 1944.00 l\r\n"},
        {'U', 0, 0, 0, 0, 0, ""},
        {'X', 0, 0, kPlotEndFilling, 0, 0, "closepath\r\neofill\r\n"},
        {'C', 0, 0, 0, 0, 0, "s\r\nshowpage\r\n"}}},
      // A colour pass that starts where the last one stroked: the stroke
      // took the current point, so the first line moves to the pen first.
      {"PsNextPassStartsAtThePen",
       "PS",
       {{'I', 1200, 1000, 0, 0, 0, PsProlog() + "n\r\n0.3937 w\r\n1 c\r\n1 j\r\n1 ml\r\n"},
        {'M', 600, 0, 0, 0, 0, "0.0 72.00 m\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 600, 600, 0, 0, 0, "72.00 72.00 l\r\n"},
        {'U', 0, 0, 0, 0, 0, "s\r\n"},
        {'P', 0, 0, 2, 0, 0, "0.05 w\r\n0.0 0.5 1.0 rgb\r\n0 c\r\n2 j\r\n 4 ml\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 0, 600, 0, 0, 0, "72.00 72.00 m\r\n72.00 144.00 l\r\n"},
        {'M', 0, 0, 0, 0, 0, "0.0 144.00 l\r\n"},
        {'U', 0, 0, 0, 0, 0, "s\r\n"},
        {'C', 0, 0, 0, 0, 0, "s\r\nshowpage\r\n"}}},
      {"EpsNextPassStartsAtThePen",
       "EPS",
       {{'I', 1200, 1000, 0, 0, 0,
         "%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: (atend)\r\n%%EndComments\r\n" + PsProlog() +
             "newpath\r\n%%EndProlog\r\n"},
        {'M', 600, 0, 0, 0, 0, "72.00 0.0 m\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 600, 600, 0, 0, 0, "72.00 72.00 l\r\n"},
        {'U', 0, 0, 0, 0, 0, "s\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 0, 600, 0, 0, 0, "72.00 72.00 m\r\n0.0 72.00 l\r\n"},
        {'C', 0, 0, 0, 0, 0, "s\r\n%%Trailer\r\n%%BoundingBox: 0.0 0.0 72.00 72.00\r\n"}}},
      {"PsSmallPaper",
       "PS",
       {{'I', 1200, 1000, 0, 0, 0, PsProlog() + "n\r\n0.3937 w\r\n1 c\r\n1 j\r\n1 ml\r\n"},
        {'M', 600, 0, 0, 0, 0, "0.0 72.00 m\r\n"},
        {'M', 1205, 0, 0, 0, 0, "0.0 -0.60 m\r\n"},
        {'C', 0, 0, 0, 0, 0, "s\r\nshowpage\r\n"}}},
      {"EpsBoundingBox",
       "EPS",
       {{'I', 16800, 11880, 0, 0, 0,
         "%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: (atend)\r\n%%EndComments\r\n" + PsProlog() +
             "newpath\r\n%%EndProlog\r\n"},
        {'M', 600, 0, 0, 0, 0, "72.00 0.0 m\r\n"},
        {'M', -5, 9000, 0, 0, 0, "-0.60 1080.00 m\r\n"},
        {'M', 600, 600, 0, 0, 0, "72.00 72.00 m\r\n"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, "n\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        // The newpath took the current point: the line starts at the pen.
        {'M', 1200, 1800, 0, 0, 0, "72.00 72.00 m\r\n144.00 216.00 l\r\n"},
        {'U', 0, 0, 0, 0, 0, ""},
        {'X', 0, 0, kPlotStartHole, 0, 0, ""},
        {'X', 0, 0, kPlotEndHole, 0, 0, ""},
        {'X', 0, 0, kPlotEndFilling, 0, 0, "closepath\r\nfill\r\n"},
        {'P', 0, 0, 2, 0, 0, "0.05 w\r\n0.0 0.5 1.0 rgb\r\n0 c\r\n2 j\r\n 4 ml\r\n"},
        {'C', 0, 0, 0, 0, 0, "s\r\n%%Trailer\r\n%%BoundingBox: 72.00 72.00 144.00 216.00\r\n"}}},
      {"EpsNeverDrawn",
       "EPS",
       {{'I', 100, 100, 0, 0, 0, "%!PS-Adobe-2.0 EPSF-1.2\r\n%%BoundingBox: (atend)\r\n"
                                "%%EndComments\r\n" + PsProlog() + "newpath\r\n%%EndProlog\r\n"},
        {'M', 600, 0, 0, 0, 0, "72.00 0.0 m\r\n"},
        {'C', 0, 0, 0, 0, 0, "s\r\n%%Trailer\r\n%%BoundingBox: 0.0 0.0 0.0 0.0\r\n"}}},

      // ---- Benson ----
      {"Benson0", "BENSON0",
       {{'I', 1000, 1000, 0, 0, 0, " NP0\r\n"},
        {'M', 100, 50, 0, 0, 0, " PL100 50 0\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 40, 80, 0, 0, 0, " PL-60 30 1\r\n"},
        {'U', 0, 0, 0, 0, 0, ""},
        {'M', 40, 80, 0, 0, 0, " PL0 0 0\r\n"},
        {'P', 0, 0, 12, 0, 0, " NP12\r\n"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, " MC1016 0\r\n"}}},
      {"Benson1", "BENSON1",
       {{'I', 1000, 1000, 0, 0, 0, ""},
        {'M', 0, 0, 0, 0, 0, "MV0 0\r\n"},
        {'M', 100, 50, 0, 0, 0, "MV100 50\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 40, 80, 0, 0, 0, "DR-60 30\r\n"},
        {'P', 0, 0, 3, 0, 0, "NP3\r\n"},
        {'C', 0, 0, 0, 0, 0, "MC1016 0\r\n"}}},
      {"Benson2", "BENSON2",
       {{'I', 1000, 1000, 0, 0, 0, ""},
        {'M', 100, 50, 0, 0, 0, "MV100 50\r\n"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 40, 80, 0, 0, 0, "DR-60 30\r\n"},
        {'C', 0, 0, 0, 0, 0, "MA0 0\r\n"}}},
      {"Benson3", "BENSON3",
       {{'I', 1000, 1000, 0, 0, 0, "MA0 0\r\n"},
        {'P', 0, 0, 12, 0, 0, "NP12\r\n"},
        {'C', 0, 0, 0, 0, 0, "MA0 0\r\n"}}},
      {"Benson4", "BENSON4",
       {{'I', 1000, 1000, 0, 0, 0, "MA0 0\r\n"},
        {'M', -7, 9, 0, 0, 0, "MV-7 9\r\n"},
        {'C', 0, 0, 0, 0, 0, "MC1000 0\r\n"}}},

      // ---- Houston Instruments and Enter ----
      {"HoustonMulti", "HIMULTI",
       {{'I', 1000, 1000, 0, 0, 0, ";:\r\nH A EC1 \r\n"},
        {'I', 1000, 1000, 5, 0, 0, ";:\r\nH A EC1 \r\nV5 "},
        {'P', 0, 0, 7, 0, 0, "P7 "},
        {'P', 0, 0, 8, 0, 0, "P1+ "},
        {'P', 0, 0, 0, 0, 0, "P0 "},
        {'P', 0, 0, 20, 0, 0, "P13+ "},
        {'M', -20, 35, 0, 0, 0, "-20,35 "},
        {'D', 0, 0, 0, 0, 0, "D "},
        {'U', 0, 0, 0, 0, 0, "U "},
        {'X', 0, 0, kPlotEndFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, "1875,0 \r\n"}}},
      {"HoustonSingle", "HISINGLE",
       {{'I', 1000, 1000, 0, 0, 0, ";:\r\nH A EC1 \r\n"},
        {'P', 0, 0, 3, 0, 0, ""},
        {'M', 5, 6, 0, 0, 0, "5,6 "},
        {'C', 0, 0, 0, 0, 0, "1875,0 \r\n"}}},
      {"Enter", "ENTER",
       {{'I', 10000, 8000, 0, 0, 0, D + "IN;\r\n"},
        {'M', 5000, 4000, 0, 0, 0, "PA0,0;\r\n"},
        {'D', 0, 0, 0, 0, 0, "PD;\r\n"},
        {'U', 0, 0, 0, 0, 0, "PU;\r\n"},
        {'P', 0, 0, 4, 0, 0, "SP4;\r\n"},
        {'C', 0, 0, 0, 0, 0, "PA-5000,-4000;\r\n"},
        {'I', 10001, 8001, 12, 0, 0, D + "IN;\r\nVS12;\r\n"},
        {'M', 5000, 4000, 0, 0, 0, "PA0,0;\r\n"}}},

      // ---- HP-GL serial plotters ----
      {"HpglLarge", "HPGLL",
       {{'I', 16800, 11880, 0, 0, 0, D + "IN;\r\n"},
        {'P', 0, 0, 2, 0, 0, "SP2;"},
        {'M', 100, 200, 0, 0, 0, "PA-8300,-5740;"},
        {'D', 0, 0, 0, 0, 0, "PD;"},
        {'M', 300, 400, 0, 0, 0, "PA-8100,-5540;"},
        {'U', 0, 0, 0, 0, 0, "PU;"},
        {'P', 0, 0, 300, 0, 0, "SP300;"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, "PA-8400,-5940;"},
        {'I', 16801, 11881, 20, 0, 0, D + "IN;\r\nVS20;"},
        {'M', 0, 0, 0, 0, 0, "PA-8400,-5940;"}}},
      {"Protrace", "PROTRACE",
       {{'I', 16800, 11880, 0, 0, 0, D + "IN;\r\n"},
        {'M', 100, 200, 0, 0, 0, "PA-8300,-5740;"},
        {'C', 0, 0, 0, 0, 0, "PA-8400,-5940;"}}},
      {"HpglLargeXonXoff", "HPGLL_X",
       {{'I', 16800, 11880, 0, 0, 0, D + "\x1b.P1:\r\nIN;\r\n"},
        {'C', 0, 0, 0, 0, 0, "PA-8400,-5940;PG;"}}},
      {"HpglRoll", "HPGLROLL",
       {{'I', 16800, 11880, 0, 0, 0, D + "IN;\r\n"},
        {'M', 8400, 5940, 0, 0, 0, "PA0,0;"},
        {'C', 0, 0, 0, 0, 0, "PA-8400,-5940;PG;"}}},
      {"Mutoh", "MUTOH",
       {{'I', 16800, 11880, 10, 0, 0, D + "IN;\r\nPS16800,11880;VS10;"},
        {'C', 0, 0, 0, 0, 0, "PA-8400,-5940;PG;"}}},
      {"HpglSmall", "HPGLS",
       {{'I', 16800, 11880, 0, 0, 0, D + "IN;\r\n"},
        {'M', 100, 200, 0, 0, 0, "PA100,200;"},
        {'C', 0, 0, 0, 0, 0, "PA0,0;"}}},
      {"HpglSmallF", "HPGLS_F",
       {{'I', 16800, 11880, 0, 0, 0, D + "IN;\r\n"}, {'C', 0, 0, 0, 0, 0, "PA0,0;PG;"}}},
      {"HpglSmallW", "HPGLS_W",
       {{'I', 16800, 11880, 0, 0, 0, ""},
        {'I', 16800, 11880, 30, 0, 0, "VS30;"},
        {'M', 1, 2, 0, 0, 0, "PA1,2;"},
        {'C', 0, 0, 0, 0, 0, "PA0,0;"}}},
      {"RikadenkiA0Flag", "RIKADENK",
       {{'I', 16800, 11880, 0, 1, 1, "PZ015;" + D + "IN;"},
        {'M', 100, 200, 0, 0, 0, "PA-8300,-5740;"},
        {'P', 0, 0, 2, 0, 0, "SP2;"},
        {'C', 0, 0, 0, 0, 0, "PA-8400,-5940;"}}},
      {"RikadenkiA4Copies", "RIKADENK",
       {{'I', 4680, 3300, 0, 3, 0, "PZ4;CY2;" + D + "IN;"},
        {'I', 4752, 3360, 0, 1, 0, "PZ3;" + D + "IN;"},
        {'I', 19000, 13000, 9, 0, 0, "CLR;PZ0;" + D + "IN;VS9;"}}},

      // ---- HP-GL page printers ----
      {"LaserJet3", "HPGLIII",
       {{'I', 16800, 11880, 0, 0, 0, "\x1b&l27A\x1b%0B\r\nIN;\r\nSP1;\r\nRO90;\r\n"},
        {'P', 0, 0, 1, 0, 0, "SP1;\r\nPW 0.35;\r\nPC001,255,000,000;\r\nLA1,1,2,4,3,99;\r\n"},
        {'P', 0, 0, 2, 0, 0, "SP2;\r\nPW 0.50;\r\nPC002,000,128,255;\r\nLA1,2,2,1,3, 4;\r\n"},
        {'P', 0, 0, 7, 0, 0, "SP7;\r\nPW 1.00;\r\nPC  7,010,020,030;\r\nLA1,0,2,0,3, 0;\r\n"},
        {'P', 0, 0, 3, 0, 0, ""},
        {'P', 0, 0, 257, 0, 0, ""},
        {'M', 100, 200, 0, 0, 0, "PA100,200;\r\n"},
        {'D', 0, 0, 0, 0, 0, "PD;\r\n"},
        {'U', 0, 0, 0, 0, 0, "PU;\r\n"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, "SP0;\r\nPA0,0;\r\n\x1b%0A\x1b" "E"},
        {'I', 16801, 11880, 0, 0, 0, "\x1b%0B\r\nIN;\r\nSP1;\r\nRO90;\r\n"}}},
      {"LaserJet4", "HPGLIV",
       {{'I', 16801, 11880, 3, 0, 0, "\x1b&0O\x1b%0B\r\nIN;\r\nRO90;\r\nSP1;\r\nVS3;\r\n"},
        {'M', 100, 200, 0, 0, 0, "PA-380,-40;\r\n"},
        {'C', 0, 0, 0, 0, 0, "SP0;\r\nPA0,0;\r\n\x1b%0A\x1b" "E"},
        {'P', 0, 0, 1, 0, 0, ""}}},
      {"Pagemarq", "COMPAQPM",
       {{'I', 16800, 11880, 4, 0, 0,
         "\x1b&l27A\x1b&l1O\x1b%0B" + D + "IN;\r\nSP1;\r\nVS4;\r\n"},
        {'P', 0, 0, 1, 0, 0, "SP1;\r\nPW 0.35;\r\nPC001,255,000,000;\r\nLA1,1,2,4,3,99;\r\n"}}},

      // ---- Numonics ----
      {"Numonics", "NUMON",
       {{'I', 1000, 1000, 0, 0, 0, ""},
        {'M', 100, 200, 0, 0, 0, "M100,200\x03"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', -5, 7, 0, 0, 0, "D-5,7\x03"},
        {'U', 0, 0, 0, 0, 0, ""},
        {'P', 0, 0, 300, 0, 0, "J300\x03"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, "H"}}},
      {"NumonicsOnePen", "NUM1PEN",
       {{'P', 0, 0, 300, 0, 0, "J300\x03"}, {'C', 0, 0, 0, 0, 0, "H"}}},

      // ---- HP-GL/2 ----
      {"Hpgl2Plain", "HPGL2F",
       {{'I', 16800, 11880, 0, 2, 0, "\x1b%-1BBPINPS16800,11880"},
        {'P', 0, 0, 3, 0, 0, "SP3"},
        {'M', 100, 200, 0, 0, 0, "PA100,200"},
        {'D', 0, 0, 0, 0, 0, "PD"},
        {'U', 0, 0, 0, 0, 0, "PU"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, "PUSP0PG;RP1;"},
        {'I', 16800, 11880, 6, 1, 0, "\x1b%-1BBPINPS16800,11880VS6"},
        {'C', 0, 0, 0, 0, 0, "PUSP0PG;"}}},
      {"Hpgl2Filled", "HPGL2D",
       {{'I', 16800, 11880, 7, 0, 0,
         "\x1b%-1BBPINPS16800,11880NP256SP1LA1,4,2,4,3,99VS7"},
        {'P', 0, 0, 1, 0, 0, kP1},
        {'P', 0, 0, 5, 0, 0, ""},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'M', 0, 0, 0, 0, 0, "PA0,0PM0"},
        {'D', 0, 0, 0, 0, 0, "PD"},
        {'M', 1000, 0, 0, 0, 0, "PA1000,0"},
        {'X', 0, 0, kPlotStartHole, 0, 0, "PM1"},
        {'M', 500, 500, 0, 0, 0, "PA500,500"},
        {'X', 0, 0, kPlotEndHole, 0, 0, ""},
        {'X', 0, 0, kPlotEndFilling, 0, 0, "PM2FP"},
        {'X', 0, 0, kPlotEndFilling, 0, 0, ""},
        {'X', 0, 0, kPlotStartHole, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, "PUSP0PG;"}}},
      {"Hpgl2Encoded", "HPGL2E",
       {{'I', 16800, 11880, 0, 3, 0,
         "\x1b%-1BBPINPS16800,11880NP256SP1LA1,4,2,4,3,99PE7"},
        {'M', 100, 200, 0, 0, 0, "<GeOk"},
        {'D', 0, 0, 0, 0, 0, ""},
        {'M', 116, 199, 0, 0, 0, "?`b"},
        {'M', 116, 199, 0, 0, 0, "__"},
        {'P', 0, 0, 5, 0, 0, ":i"},
        {'P', 0, 0, 1, 0, 0, ";" + kP1 + "PE7"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'C', 0, 0, 0, 0, 0, ";PUSP0PG;RP2;"}}},
      {"RtlLandscape", "HPRTL",
       {{'I', 16800, 11880, 0, 0, 0,
         "\x1b" "E\x1b%0BBP5,1PS11880,16800NP256SP1LA1,4,2,4,3,99TR0"},
        {'P', 0, 0, 1, 0, 0, kColourBlock + kP1},
        {'P', 0, 0, 1, 0, 0, kP1},
        {'M', 100, 200, 0, 0, 0, "PA16700,11680"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, ""},
        {'M', 100, 200, 0, 0, 0, "PA16700,11680PM0"},
        {'X', 0, 0, kPlotEndFilling, 0, 0, "PM2FP"},
        {'C', 0, 0, 0, 0, 0, "PUSP0PG;"}}},
      {"RtlPortrait", "HPRTL",
       {{'I', 11880, 16800, 0, 0, 0,
         "\x1b" "E\x1b%0BBP5,1PS16800,11880NP256SP1LA1,4,2,4,3,99TR0"},
        {'P', 0, 0, 5, 0, 0, kColourBlock},
        {'M', 100, 200, 0, 0, 0, "PA16600,100"}}},
      {"RtlMoveFirst", "HPRTL",
       {{'I', 11880, 16800, 0, 0, 0,
         "\x1b" "E\x1b%0BBP5,1PS16800,11880NP256SP1LA1,4,2,4,3,99TR0"},
        {'M', 100, 200, 0, 0, 0, kColourBlock + "PA16600,100"},
        {'P', 0, 0, 5, 0, 0, ""}}},

      // ---- Windows plotter bridge (trace texts) ----
      {"WindowsBridge", "WDRIVER",
       {{'I', 16800, 11880, 0, 0, 0, "Init"},
        {'M', 100, 200, 0, 0, 0, "Move 0,100,0,200,0,0,0, 0.35"},
        {'P', 0, 0, 1, 0, 0, "NewPen 1,255,0,0, 0.35"},
        {'D', 0, 0, 0, 0, 0, "PenDown"},
        {'M', 300, 400, 0, 0, 0, "Move 100,300,200,400,255,0,0, 0.35"},
        {'U', 0, 0, 0, 0, 0, "PenUp"},
        {'P', 0, 0, 5, 0, 0, "NewPen 5,0,0,0 0.25"},
        {'M', 0, 0, 0, 0, 0, "Move 300,0,400,0,0,0,0,"},
        {'X', 0, 0, kPlotStartFilling, 0, 0, "StartFilling"},
        {'X', 0, 0, kPlotStartHole, 0, 0, "StartHole"},
        {'X', 0, 0, kPlotEndHole, 0, 0, "EndHole"},
        {'X', 0, 0, kPlotEndFilling, 0, 0, "EndFilling"},
        {'X', 0, 0, 11, 0, 0, "ERROR"},
        {'X', 0, 0, -1, 0, 0, "ERROR"},
        {'C', 0, 0, 0, 0, 0, "Close"}}},
  };
}

// Runs one script per test. The pen files are only read, so the whole suite shares one folder that
// is made before the first test and removed after the last.
class Languages : public ::testing::TestWithParam<Script> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new plottest::TempDir;
    // The pen table handed to the drivers by path. ps.pen and eps.pen go into the same folder
    // because the PostScript drivers look for their own file beside it.
    dir_->write("temp.pen", plottest::kTempPen);
    // Only pens 1 and 2 exist, which is why a script that asks for pen 300 expects an empty
    // answer. The values are passed on as they stand, down to the blank in " 4 ml". The width is
    // converted: 0.25 comes out as 0.70 and 0.02 as 0.05, which fits millimetres turned into
    // points (0.25 * 72 / 25.4 = 0.7087) with the further digits cut and not rounded.
    dir_->write("ps.pen",
                "001  0.25 1.0 0.0 0.0 1 1 10\r\n"
                "002  0.02 0.0 0.5 1.0 0 2  4\r\n");
    // Differs from the caller's pen table, where a last line without its line feed is not counted.
    dir_->write("eps.pen", "002  0.02 0.0 0.5 1.0 0 2  4");  // no line feed: still read
  }
  static void TearDownTestSuite() {
    delete dir_;
    // Leaves no dangling pointer behind when the tests are repeated in one run and the folder is
    // made anew.
    dir_ = nullptr;
  }
  static plottest::TempDir* dir_;
};
// A static member that is not inline needs this one definition outside the class.
plottest::TempDir* Languages::dir_ = nullptr;

TEST_P(Languages, AnswersMatchTheLanguage) {
  const Script& sc = GetParam();
  Session s(sc.driver, dir_->file("temp.pen"));
  // Counted from 1 and printed with the op letter, so that a failure leads straight to the row in
  // the script.
  int step = 0;
  for (const Op& op : sc.ops) {
    ++step;
    std::string got;
    // The letter must be one of those listed above Op; any other makes no call and leaves got
    // empty.
    switch (op.op) {
      case 'I': got = s.init(op.a, op.b, op.c, op.d, op.e); break;
      case 'M': got = s.move(op.a, op.b); break;
      case 'U': got = s.up(); break;
      case 'D': got = s.down(); break;
      case 'P': got = s.pen(op.c); break;
      case 'C': got = s.close(); break;
      case 'X': got = s.call(op.c); break;
    }
    // Both sides go through Show, so that control bytes can be read in a failure message. The loop
    // goes on after a mismatch, and the steps behind it may then fail only because the state has
    // already gone astray.
    EXPECT_EQ(Show(got), Show(op.want)) << sc.driver << " step " << step << " (" << op.op << ")";
    // Checks the count in the record itself, which is what a caller relies on to know how many
    // bytes to send. For steps that expect no text it must be 0.
    EXPECT_EQ(static_cast<size_t>(s.rec.s.i[0]), op.want.size())
        << sc.driver << " step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Plotdrv, Languages, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<Script>& i) {
                           // The framework wants a std::string here, while title is a plain
                           // character pointer.
                           return std::string(i.param.title);
                         });

// What Init reports back in s.i[16].
TEST(PlotdrvInit, ReportedValue) {
  struct Case {
    const char* driver;
    int16_t want;
  };
  // 77 is the value planted below, so for HPGLL and BENSON0 it means that Init leaves the field
  // alone.
  const Case cases[] = {{"PS", 16},     {"EPS", 16},    {"WDRIVER", 16}, {"RIKADENK", 8},
                        {"HPGL2D", 24}, {"HPGL2E", 8},  {"HPGL2F", 8},   {"HPRTL", 28},
                        {"VERSATEC", 8}, {"HPGLL", 77}, {"BENSON0", 77}};
  for (const Case& c : cases) {
    Session s(c.driver);
    // Set before Init, because a driver that reports something overwrites it and one that does not
    // must keep it.
    s.rec.s.i[16] = 77;
    s.init(1000, 1000);
    EXPECT_EQ(s.rec.s.i[16], c.want) << c.driver;
  }
}

// The pen look that the Windows bridge leaves in the record after a Move.
TEST(PlotdrvWindowsBridge, PenLookInRecord) {
  plottest::TempDir dir;
  // write returns the path of the new file, which goes straight to the driver as its pen file.
  Session s("WDRIVER", dir.write("temp.pen", plottest::kTempPen));
  s.init(16800, 11880);
  // Moves before any pen is chosen, so the look must be the default: black with a width of 0.25.
  s.move(100, 200);
  float w = 0;
  // The width lies as the bits of a float in a 32-bit integer field. Copying the bytes reads it
  // without breaking the aliasing rules, which a pointer cast would do.
  std::memcpy(&w, &s.rec.s.l[6], sizeof w);
  EXPECT_EQ(s.rec.s.i[3], 0);
  EXPECT_EQ(s.rec.s.i[4], 0);
  EXPECT_EQ(s.rec.s.i[5], 0);
  EXPECT_FLOAT_EQ(w, 0.25f);
  // The bridge notes the code of the last command in s.i[17]. This is needed because the call
  // itself sets the code field to 0.
  EXPECT_EQ(s.rec.s.i[17], kPlotMove);
  // Pen 2 has the colour 0, 128, 255 and the width 0.5. The record is read again only after
  // another move, since that is the call whose result is being checked.
  s.pen(2);
  s.move(0, 0);
  std::memcpy(&w, &s.rec.s.l[6], sizeof w);
  EXPECT_EQ(s.rec.s.i[3], 0);
  EXPECT_EQ(s.rec.s.i[4], 128);
  EXPECT_EQ(s.rec.s.i[5], 255);
  EXPECT_FLOAT_EQ(w, 0.5f);
  // As with the other drivers, describing must leave s.i[0] alone, but here it still has to put
  // its code into s.i[17].
  s.rec.s.i[0] = 1234;
  EXPECT_EQ(s.describe(), "Windows Plotter Driver");
  EXPECT_EQ(s.rec.s.i[17], kPlotDescribeDevice);
  EXPECT_EQ(s.rec.s.i[0], 1234);
  // Even a code without a meaning, answered with "ERROR", is noted in s.i[17].
  s.call(11);
  EXPECT_EQ(s.rec.s.i[17], 11);
}

// Versatec: byte-coded preamble, line records, widths and trailer.
TEST(PlotdrvVersatec, Stream) {
  plottest::TempDir dir;
  // One width per line: pen 1 is 3, pen 2 is 5 and pen 3 is 12.
  dir.write("versatec.pen", "3\n5\n12\n");
  Session s("VERSATEC", dir.file("temp.pen"));

  // This run of bytes opens both the preamble and the trailer, so it is built once. The last byte
  // counts down from 0xFF to 0xFB over the five rounds, and the closing piece stops before the two
  // bytes that would follow.
  std::string k;
  for (int g = 0; g < 5; ++g)
    k += B({0x18, 0x01, 0, 0, 0x18, 0x02, 0, 0, 0x18, 0x02, 0xFF, 0xFF - g});
  k += B({0x18, 0x01, 0, 0, 0x18, 0x02, 0, 0, 0x18, 0x02});
  // The paper size passed to init is in here, high byte first: 8000 is 0x1F40 and 6000 is 0x1770.
  std::string preamble =
      k + B({0xF2, 0x04, 0x00, 0x01, 0x37, 0x34, 0x33, 0x36, 0x00, 0x00,  //
             0xF5, 0x04, 0xDD, 0xDD, 0xFF, 0xFE, 0x00, 0x00, 0xDD, 0xDD,  //
             0xF6, 0x05, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0,              //
             0xF8, 0x01, 0, 0, 0x20, 0x00, 0x23, 0x00,                    //
             0x53, 0x08, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x40, 0, 0, 0x17, 0x70,
             0x43, 0x01, 0, 0, 0x31, 0x03, 0, 0, 0, 0, 0, 0, 0x31, 0x03, 0x00, 0x01, 0xFF,
             0xFF, 0xFF, 0x00, 0x50, 0x01, 0, 0, 0x41, 0x01, 0, 1, 0x40, 0x01, 0, 1, 0x45,
             0x01, 0, 3, 0x44, 0x01, 0, 2});
  // Checks the expected bytes themselves, so that a slip in typing the table is not taken for a
  // fault of the driver.
  ASSERT_EQ(preamble.size(), 168u);
  EXPECT_EQ(plottest::Hex(s.init(8000, 6000, 0, 2)), plottest::Hex(preamble));

  EXPECT_EQ(s.move(100, 200), "");      // pen up: nothing, but the point moves
  EXPECT_EQ(s.down(), "");
  // A handle of 0 means that there is no answer at all, not just an empty one.
  EXPECT_EQ(s.rec.text, 0u);
  // The line starts at (100, 200), the point noted while the pen was up. The record holds that
  // start and then the step of 200 each way, not the end point. 200 does not fit a signed byte, so
  // the steps take two bytes each: 0x00C8.
  EXPECT_EQ(plottest::Hex(s.move(300, 400)),
            plottest::Hex(B({0x64, 0x04, 0x00, 0x64, 0x00, 0xC8, 0x00, 0xC8, 0x00, 0xC8})));
  // The last two bytes carry the width from versatec.pen: 12 for pen 3, and 3 for pen 1 below.
  EXPECT_EQ(plottest::Hex(s.pen(3)), plottest::Hex(B({0x40, 0x01, 0x00, 0x0C})));
  EXPECT_EQ(plottest::Hex(s.pen(1)), plottest::Hex(B({0x40, 0x01, 0x00, 0x03})));
  // The file has three lines, so pen 4 has no width, and neither has pen 0: both give an empty
  // answer.
  EXPECT_EQ(s.pen(4), "");
  EXPECT_EQ(s.pen(0), "");
  std::string trailer = B({0xF7, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0, 0}) +
                        k + B({0xF3, 0x01, 0x00, 0x02});
  EXPECT_EQ(plottest::Hex(s.close()), plottest::Hex(trailer));
}

// Each record takes the smallest form that holds its values. In the first byte, 1 and 2 stand for
// a four-byte start x and y (otherwise two bytes); 4 makes both steps two bytes and 8 makes them
// four (otherwise one). The second byte counts the 16-bit words that follow: 0x61 has 4 + 2 bytes
// of start and 1 + 1 of step, which is 8 bytes or 4 words.
TEST(PlotdrvVersatec, LineRecordSizes) {
  struct Case {
    int32_t x0, y0, x1, y1;
    std::string want;
  };
  // The first case steps by 40000, more than 32767, so both steps take four bytes although the
  // other is just 5. In the second the steps are 10 and 5 - 105 = -100, so -105 goes out as the
  // single byte 0x97. The last case steps by 13 and -124, with a start that fits two bytes.
  const Case cases[] = {
      {0, 0, 40000, 5, B({0x68, 0x06, 0, 0, 0, 0, 0, 0, 0x9C, 0x40, 0, 0, 0, 5})},
      {40000, 5, 40010, -100, B({0x61, 0x04, 0, 0, 0x9C, 0x40, 0, 5, 0x0A, 0x97})},
      {40010, 100000, 5, 5,
       B({0x6B, 0x08, 0, 0, 0x9C, 0x4A, 0, 0x01, 0x86, 0xA0, 0xFF, 0xFF, 0x63, 0xBB, 0xFF, 0xFE,
          0x79, 0x65})},
      {-3, 4, 10, -120, B({0x60, 0x03, 0xFF, 0xFD, 0x00, 0x04, 0x0D, 0x84})},
  };
  for (const Case& c : cases) {
    Session s("VERSATE2");
    s.init(1000, 1000);
    // Done with the pen still up, so it only sets the start of the line that is drawn next.
    s.move(c.x0, c.y0);
    s.down();
    EXPECT_EQ(plottest::Hex(s.move(c.x1, c.y1)), plottest::Hex(c.want))
        << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
  }
}

// A stroke whose step does not fit 32 bits goes out as several records
// that join up and end where the stroke ends.
TEST(PlotdrvVersatec, StepBeyond32BitsIsSplit) {
  Session s("VERSATE4");
  s.init(1000, 1000);
  // From INT32_MIN to INT32_MAX the step is 4294967295, while a signed 32-bit field ends at
  // 2147483647.
  s.move(INT32_MIN, 7);
  s.down();
  std::string r = s.move(INT32_MAX, 7);
  size_t at = 0;
  // Reads one signed number, high byte first, and moves on in the answer. From half the range
  // upwards the value is negative: one byte 0x97 is 151, not below 128, and so becomes 151 - 256 =
  // -105. It works in 64 bits so that a four-byte value fits before the sign is settled.
  auto get = [&](int size) {
    int64_t v = 0;
    for (int k = 0; k < size; ++k) v = (v << 8) | uint8_t(r[at++]);
    int64_t top = int64_t(1) << (8 * size - 1);
    return v >= top ? v - 2 * top : v;
  };
  // The end of the previous record, at first the start of the stroke. 64 bits, so that adding a
  // wrong step cannot overflow here.
  int64_t x = INT32_MIN, y = 7;
  int records = 0;
  while (at < r.size()) {
    uint8_t op = uint8_t(r[at]);
    // Skips the first byte, just read, and the word count, which is not needed here because the
    // sizes follow from the bits of the first byte.
    at += 2;
    int ss = op & 8 ? 4 : op & 4 ? 2 : 1;
    // The order matters, because each get() moves the position on: start x, start y, then the step
    // in x and in y. The initialisers of one declaration run from left to right.
    int64_t x0 = get(op & 1 ? 4 : 2), y0 = get(op & 2 ? 4 : 2);
    // A record has to begin exactly where the one before ended, otherwise the stroke would have a
    // gap or an overlap.
    EXPECT_EQ(x0, x);
    EXPECT_EQ(y0, y);
    x = x0 + get(ss);
    y = y0 + get(ss);
    ++records;
  }
  // Only the splitting is asked for, not how the driver shares out the distance. The two checks
  // below make sure that the pieces add up to the whole stroke.
  EXPECT_GE(records, 2);
  EXPECT_EQ(x, INT32_MAX);
  EXPECT_EQ(y, 7);
}

}  // namespace
