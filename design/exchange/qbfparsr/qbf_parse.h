#pragma once
// The exchange text reader behind the library's entries: a tokenizer over
// the whole file in memory and one reader per section keyword.

#include <cstdint>
#include <string>
#include <vector>

#include "qbfparsr.h"

struct TQbfAttrValue {
  TQbfAttributeRec rec{};
  std::vector<double> reals;
  std::vector<int32_t> ints;
};

struct TQbfRoofPart {
  TQbfRoofSurfaceRec surface{};
  std::vector<TQbfRoofEdgeRec> edges;
  std::vector<TQbfRoofOpeningRec> openings;
  std::vector<std::vector<TQbfRoofEdgeRec>> openingEdges;
};

class TQbfParser {
 public:
  static constexpr size_t kMaxFile = 64u << 20;
  static constexpr size_t kMaxRoofParts = 100000;

  bool Load(const std::string& path);
  void SetText(std::string text);
  bool Read();
  void Close();

  TQbfRecordCallback callbacks[kQbfCbCount] = {};
  int32_t error = kQbfOk;
  std::string message;
  int32_t delivered = 0, skipped = 0;

  // The roof being delivered and the parts fetched last.
  std::vector<TQbfRoofPart> roof;
  int currentSurface = -1, currentOpening = -1;
  // The element being delivered: its attributes and the walk over them.
  std::vector<TQbfAttrValue> attrs;
  bool attrOpen = false;
  int attrNext = 0, attrCurrent = -1;

 private:
  enum class Tok { Str, Num, LBrace, RBrace, Semi, End, Bad };
  struct Token {
    Tok kind = Tok::End;
    std::string text;
  };
  Token Next();
  const Token& Peek();
  bool Fail(int32_t code, const std::string& what);
  bool Expect(Tok kind, const char* what);
  bool ReadStr(unsigned char* dst, size_t cap);
  // The records are packed: values are stored through untyped pointers
  // into fields of any alignment.
  bool ReadInt(void* v);
  bool ReadReal(void* v);
  bool ReadPt3(void* p);
  bool ReadPt2(void* p);
  bool ReadDate(void* d);
  bool ReadRealList(void* out, void* count);
  bool ReadTextList(void* count);
  bool ReadEmptyBlock();
  bool ReadHead(TQbfObjectHead& h);
  bool ReadColumnHead(TQbfColumnHead& c);
  bool ReadAttributes();
  bool Section(const std::string& key, bool& finished);
  bool SkipSection();
  void Deliver(int index, const void* record);
  void FlushRoof();

  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  bool peeked_ = false;
  Token peek_;
  TQbfRoofRec roofRec_{};
  bool roofPending_ = false;
};

TQbfParser& QbfParser();
