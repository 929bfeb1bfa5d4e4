#pragma once
// Plot parameter files: text files whose keywords are texts of the message
// file (K0..K19 messages 2220..2239; markers 2294, 2295; section words 2303,
// 2240, 2250), one item per line, read up to 79 characters a line.
//
// Line codes: 0..8 and 10..18 keyword lines K0..K18; 9, 19, 23 the headers of
// sections 1, 2, 3; 25 the header of message 2250; 24 the end header or the
// end of the file; 20 a text line (section 2); 21, 22 the two markers; 27 a
// pen line "n = m" (section 3, 0 < n < 256, 0 <= m < 1000); 26 ignored.

#include <cstddef>
#include <cstdint>
#include <string>

struct PlotParamKeywords {
  std::string k[20];
  std::string scaleTexts, scaleDims, penSection, end, plotFirst;  // 2294, 2295, 2303, 2240, 2250
};
void LoadPlotParamKeywords(PlotParamKeywords& kw);

enum : int16_t {
  kPpSection1 = 9,
  kPpSection2 = 19,
  kPpText = 20,
  kPpScaleTexts = 21,
  kPpScaleDims = 22,
  kPpSection3 = 23,
  kPpEnd = 24,
  kPpPlotFirst = 25,
  kPpIgnored = 26,
  kPpPen = 27,
};

struct PlotParamLine {
  int16_t code = kPpIgnored;
  int16_t kind = 3;  // 0 integer, 1 real, 2 text, 3 none
  int32_t ival = 0;
  float rval = 0;
  std::string text;
  int pen = 0, penValue = 0;
};

// Reads a parameter file line by line.
class PlotParamReader {
 public:
  explicit PlotParamReader(const PlotParamKeywords& kw) : kw_(kw) {}
  bool Open(const std::string& path);
  void Close();
  // Parses the next line; K1, K4, K5 and K6 values go into the drawing's
  // plot values (an index outside its range is refused).
  PlotParamLine Next();
  int section() const { return section_; }

 private:
  PlotParamLine Parse(const std::string& line);
  const PlotParamKeywords& kw_;
  // The file read whole on opening, and the start of its next line.
  std::string text_;
  size_t next_ = 0;
  bool open_ = false;
  int section_ = 0;
};

// Checks the file and takes its plot values into the drawing: false with
// info 2300 (no file, cannot be read) or 2297 (no K2 line before the first
// section).
bool ReadPlotParamFile(const std::string& path, const PlotParamKeywords& kw);

// The number of scales of the kernel's scale table (the upper limit of K1).
void PlotParamSetScaleCount(int count);
