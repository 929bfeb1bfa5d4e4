#pragma once
// Dialog 219: a stair from the stair maker's catalogue (kinds 16 and 17).
// The user picks a plan shape, a handrail type with its bar, post and bolt
// kinds, the walking direction, a post at the end, and a texture for each
// part (dragged from the part's list onto the preview); level and height
// are typed, going, rise and step measure only shown.
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "design/dialogs/base/designdialog.h"
#include "design/dialogs/frame/massunit.h"
#include "design/dialogs/stairs/catalogue.h"
#include "design/dialogs/stairs/treppendlg.h"

class QListWidget;
class QFrame;

class CKenngottTreppenDlg : public CDesignDialog {
 public:
  enum {
    kTemplate = 219, kShape = 1731, kChoose = 1007, kLeft = 1061, kRight = 1062, kLevel = 1013, kHeight = 1014,
    kGoing = 1052, kRise = 1015, kStep = 1016, kStahltex = 1003, kChopin = 1028, kMozart = 1029,
    kStuttgart = 1732, kBars = 1033, kPosts = 1034, kEndPost = 1044, kBolts = 1036, kDisplay2D = 1551,
    kRestore = 1026, kPreview = 1050, kListMode = 1055, kStepList = 1069, kPartList = 1059, kStandard = 1064,
    kService = 1733
  };
  // The texture part buttons by slot 0 to 5.
  static constexpr int kPartButtons[6] = {1063, 1065, 1066, 1056, 1057, 1058};

  CKenngottTreppenDlg(QWidget* parent, int32_t unit, TreppenInfo* info, CTreppeCB* cb, TREPPE* stair);
  ~CKenngottTreppenDlg() override;

  // The answer to a height outside the maker's limits: 0 abort, 1 retry,
  // 2 ignore. Tests replace the box.
  using AskProc = int (*)(QWidget* owner, const QString& caption, const QString& text);
  static AskProc askProc;

  // The catalogue file (platform path) of the stair's catalogue line.
  std::string CataloguePath() const;
  const KenngottKatalog& catalogue() const { return k_; }

  // The user's actions, as the controls call them.
  bool ChooseShape(const std::string& name);  // false: not in the list or no model file
  void ChooseShapeFromList();                  // dialog 220
  void SetHandrailRow(int row);
  void KindChanged(int table);  // 0 bars, 1 posts, 2 bolts
  void SelectPart(int button);
  void HeightLeft();
  void Recalculate();
  void RestoreOriginals();
  void SaveAsDefault();
  // A texture of the visible list let go at a point of the dialog: taken
  // for the current part when the point lies in the preview.
  bool DropTexture(int index, const QPoint& at);
  void ToggleListMode();

  // The state a test can read.
  int row() const { return row_; }
  int part() const { return partButton_; }
  std::string shapeName() const { return shape_; }
  std::string Choice(int slot) const;
  QListWidget* visibleList() const;
  int iconLoads() const { return loads_; }  // bitmaps decoded so far

  void DoDataExchange(CDataExchange* dx) override;
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  struct Opening {
    int direction, row, endPost;
    float height, level;
    std::string shape, names[3], slot0, rowSlots[5];
  };
  void Build();
  void Init();
  void ApplyShapeRule();
  void FillKinds();
  void FillTextureList();
  void ShowValues();
  void AlignTextures();
  bool SetTexture(int slot, const std::string& entry);
  void TakeNames();
  void CopyKindNames();
  void FromRecord(const TreppenInfo& i);
  int SlotOf(int button) const;
  // The table, row and column of a slot's list.
  std::tuple<int, int, int> Cell(int slot) const;
  char* Field(int offset) const;
  int32_t& IntField(int offset) const;

  int32_t unit_;
  TreppenInfo* info_;
  CTreppeCB* cb_;
  TREPPE* stair_;
  CMassEinheit mass_;
  CPreView* ownPreview_ = nullptr;
  KenngottKatalog k_;
  bool loaded_ = false, initialised_ = false, edited_ = false, closing_ = false, listStyle_ = true;
  std::string shape_;
  int row_ = 1, partButton_ = 1063, direction_ = kLeft;
  int32_t endPost_ = 0;
  std::array<std::array<std::string, 3>, 4> names_;  // chosen bar, post, bolt per row
  std::array<std::array<int, 3>, 4> indices_{};
  std::string slot0_;
  std::array<std::array<std::string, 5>, 4> slots_;  // slots 1 to 5 per row
  float level_ = 0, height_ = 0, going_ = 0, rise_ = 0, step_ = 0, minH_ = 260, maxH_ = 280;
  Opening opening_{};
  // Scaled images per part and kind (table, row, column): made once per opening.
  struct Icons {
    std::vector<QPixmap> large, small;
    std::vector<QString> labels;
  };
  std::map<std::tuple<int, int, int>, Icons> icons_;
  int loads_ = 0;
};

// The dialog of the maker's hotline ("Servis...", template 228).
void ShowKenngottService(QWidget* parent);
