#pragma once
// The actions that keep the entries of an element data record consistent
// when the user presses a key in a field of the element data dialog, leaves
// a field, or picks a catalogue value. The field kind (the entry's input
// kind) chooses the action:
//   1 database link value: Backspace chooses a value, Delete or F1 clears it;
//   2, 3 an expression in entry 12 (18) shown in entries 14 and 16 (20 and
//     23): F1 clears, F2 writes the template, leaving expands;
//   4, 5 as 2 and 3, but a valid expression leaves the display empty;
//   6 the sum entry 14 = entry 10 + entry 12;
//   7 entry 8 follows half the width typed into the entry.
// Action codes: 8 Backspace, 315 F1, 316 F2, 339 Delete, 0 leaving a field.
//
// Entry 5 belongs to link 2, entry 32 to link 3, every other entry to link 1.
// Catalogue values come from the link's record through the data queries,
// which compare the link's key with the stored key texts and never build a
// query text of it.

#include <cstdint>

#include "shell/elemdata.h"
#include "kernel/base/shortstr.h"

constexpr int16_t kActLeave = 0, kActChoose = 8, kActClear = 315, kActTemplate = 316, kActDelete = 339;
constexpr int16_t kMsgValueCleared = 3110, kMsgExprFailed = 6198, kMsgTemplateArea = 5959,
                  kMsgTemplatePerimeter = 5960, kMsgNoCatalogue = 3117;

// The catalogue of building elements and its table browser. Both are
// optional: without them a link value cannot be chosen, and the dialog
// says the catalogue is not available.
struct TElemCatalogue {
  // Offers the catalogue of the element kind, starting at key (in/out):
  // 1 a record was chosen, -1 no catalogue for the kind, else nothing.
  int16_t (*choose)(PCStr kindName, PStr key, int cap) = nullptr;
  // The component-table browser on the table path, starting at key
  // (in/out); fileName gets the chosen table's file name, closeKey the key
  // that closed it (13 Enter). 0 when it ran.
  int16_t (*browse)(PCStr tablePath, PStr key, int keyCap, int32_t options, PStr fileName, int nameCap,
                    int16_t& closeKey) = nullptr;
  // The same browser with the record: table (in/out), positioned at record
  // recNo (in/out) or, with 0, at value (in/out); keyCode 13 and flag 0
  // when a record was chosen, 27 and 1 otherwise.
  int16_t (*browseRecord)(PStr table, int tableCap, int16_t& keyCode, uint8_t& flag, int valueCap, PStr value,
                          int16_t& recNo) = nullptr;
  // The same in picture mode (the record's field `pictureField` names the
  // picture previewed) and in colour mode (the record's colour beside pen
  // `penIndex`'s, -1 none; value kind 2: components are reals 0 to 1).
  int16_t (*browsePicture)(PStr table, int tableCap, PCStr pictureField, int16_t& keyCode, uint8_t& flag,
                           int valueCap, PStr value, int16_t& recNo) = nullptr;
  int16_t (*browseColour)(PStr table, int tableCap, int16_t penIndex, int16_t valueKind, int16_t& keyCode,
                          uint8_t& flag, int valueCap, PStr value, int16_t& recNo) = nullptr;
};
TElemCatalogue& ElemCatalogue();
// False while no catalogue and no browser is installed.
bool ElemCatalogueAvailable();

// ElemDataLinkChoose results.
enum : int16_t { kLinkUnchanged = 0, kLinkChosen = 1, kLinkNoCatalogue = -1 };

// The link of an entry (1..3).
int ElemEntryLink(int entry);
// Field kind 1: 8 chooses a value, 315 and 339 clear it; false when the
// key does nothing there.
bool ElemDataKeyAction(TElemData& rec, int entry, int16_t action);
// The action of the entry's field kind; false when nothing ran.
bool ElemDataFieldAction(TElemData& rec, int entry, int16_t action);
// Only for dBase links: the catalogue, else the table browser.
int16_t ElemDataLinkChoose(TElemData& rec, int entry);
void ElemDataLinkClear(TElemData& rec, int entry);
void ElemDataLinkRecompute(TElemData& rec, int link);
