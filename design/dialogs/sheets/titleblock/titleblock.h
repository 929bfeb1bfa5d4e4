#pragma once
// CSchriftfeld: the title block of a drawing sheet. Its settings, the host's
// project data it shows, its defaults from the family ini, its stored block
// ("SF-V01.01", read also as "SF-V01.00") and the six layouts it is drawn in.
// Texts are CP1250 bytes.
#include <QImage>

#include <array>
#include <cstdint>
#include <string>

#include "design/dialogs/include/designdlg_sheet.h"

class CSchriftfeld {
 public:
  enum { kTypes = 6, kVardo = 5, kLogos = 8, kPageTexts = 9, kCaptions = 9, kHeaderSize = 54, kMaxDate = 10 };
  // Page texts, in stored order.
  enum PageText { kFloorDesignation, kInternalNumber, kHeaderName, kHeaderCity, kPlanNumber, kHeaderStreet,
                  kHeaderPhone, kHeaderTitle, kProjectDesignation };
  // Captions, in order.
  enum Caption { kArchitect, kClient, kPart, kProject, kFileName, kDate, kScale, kIntNo, kOrderNo };
  // Logos, in order.
  enum Logo { kLogo, kLogo1, kLogo2, kLogo3a, kLogo3b, kLogo4a, kLogo4b, kLogoVardo };

  // Defaults, then the family ini's "Rozpiska" section, today's date and
  // the logos beside the program (Standard/logos).
  CSchriftfeld();

  // The stored block.
  int32_t BlockSize() const;
  // 1 when size is the block size and the block was written; else 0 and
  // nothing is written.
  int32_t Save(uint8_t* buffer, int32_t size) const;
  // 1 when the block was taken; 0 (nothing changed) for another tag, a
  // size that does not match the header, negative lengths or texts that are
  // not terminated inside their part.
  int32_t Load(const uint8_t* block, int32_t size);

  // The host's data; null arguments keep what is held.
  void SetInfo(const SchriftfeldPerson* client, const SchriftfeldPerson* architect,
               const SchriftfeldProjekt* project, const char* fileName, const char* floorName, const char* scale);
  void ReadDefaults();
  void UpdateSize();
  static void SizeOf(int32_t type, int32_t* height, int32_t* width);

  // Display flags.
  int32_t shadows = 1, texts = 1, bitmaps = 1, lines = 1, frame = 1, outlines = 1, hidden = 0;
  std::string date;
  int32_t useToday = 1;
  std::string extraText;
  int32_t type = 0;
  EditProjectDataFn editProject = nullptr;
  std::string floorName = "Aktu\xE1ln\xED podla\x9E\xED";
  std::array<std::string, kPageTexts> page;
  int32_t useCurrentFloor = 1;
  int32_t clientField = 1, clientDotted = 1, clause = 1, architectDotted = 0, architectField = 0, showScale = 1;
  int32_t useInternalNumber = 1;
  std::array<std::string, kCaptions> captions;
  std::string today;
  std::string fileName = "N\xE1zev souboru";
  std::string scale = "1:50";
  int32_t height = 0, width = 0;
  std::array<QImage, kLogos> logos;
  std::array<std::string, kLogos> logoPaths;
  // Owned copies of the host's records: nine / ten texts (a null text is
  // held as "not set").
  struct Texts {
    std::array<std::string, 10> text;
    std::array<bool, 10> set{};
    const std::string& operator[](int i) const { return text[size_t(i)]; }
  };
  Texts client, architect, project;
  int32_t projectNumber1 = 0, projectNumber2 = 0, projectLast = 0;
  std::string clauseText;
  std::string planCaption;

  // The settings a dialog run restores on Storno.
  struct Kept {
    int32_t type, shadows, texts, bitmaps, lines, frame, outlines, hidden, useToday, useCurrentFloor;
    int32_t clientField, clientDotted, clause, architectDotted, architectField, showScale, useInternalNumber;
    std::string date, extraText;
    std::array<std::string, kPageTexts> page;
    Texts client, architect, project;
    int32_t projectNumber1, projectNumber2, projectLast;
  };
  Kept Keep() const;
  void Restore(const Kept& k);
};
