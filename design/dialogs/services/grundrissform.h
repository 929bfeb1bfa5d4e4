#pragma once
// The stair plan chooser (template 220): a tree of the stair maker's
// standard ground plans by group and stair shape, the chosen plan's name
// and area, and a preview of its outline read from the plan's DXF file in
// the plans folder below the program ("Standard/kenngott/Dxf", each part
// found whatever its case).
#include <QDialog>

#include <cstdint>
#include <string>

class CKonturVorschau;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The stair maker's plan list as the chooser reads it: per entry its group
// (0 to 3), shape (0 to 5), display name, plan name (the outline's file
// name without extension) and area text. Absent entries: -1 and empty texts.
class PlanCatalogue {
 public:
  virtual ~PlanCatalogue() = default;
  virtual int32_t Count() const = 0;
  virtual int32_t Group(int32_t i) const = 0;
  virtual int32_t Shape(int32_t i) const = 0;
  virtual std::string DisplayName(int32_t i) const = 0;
  virtual std::string PlanName(int32_t i) const = 0;
  virtual std::string Area(int32_t i) const = 0;
  // The first entry whose plan name equals name ignoring case, or -1.
  virtual int32_t FindPlan(const std::string& name) const = 0;
};

// Any list with the stair maker's accessors (Category, Kind, Label, Name,
// Info, Find and its filled count) seen as a plan catalogue.
template <class List>
class PlanCatalogueOf : public PlanCatalogue {
 public:
  explicit PlanCatalogueOf(const List& list) : list_(list) {}
  int32_t Count() const override { return list_.Filled(); }
  int32_t Group(int32_t i) const override { return list_.Category(i); }
  int32_t Shape(int32_t i) const override { return list_.Kind(i); }
  std::string DisplayName(int32_t i) const override { return list_.Label(i); }
  std::string PlanName(int32_t i) const override { return list_.Name(i); }
  std::string Area(int32_t i) const override { return list_.Info(i); }
  int32_t FindPlan(const std::string& name) const override { return list_.Find(name); }

 private:
  const List& list_;
};

// 1 when the file opens for reading (closed again at once), else 0.
int FileExists(const char* path);

// Texts of the tree levels ("Noname" outside their range).
const char* PlanGroupText(int32_t group);
const char* PlanShapeText(int32_t shape);

class CGrundrissformDlg : public QDialog {
 public:
  enum { kTemplate = 220, kTree = 1023, kName = 1025, kArea = 1732, kPreview = 1221, kMaxName = 40 };
  CGrundrissformDlg(QWidget* parent, const PlanCatalogue& list);
  ~CGrundrissformDlg() override;

  // The plan in use before the run, the chosen one after OK (UTF-8).
  std::string planName;

  int exec() override;
  // The set-up (false when the preview could not be made).
  bool Start();
  // The outline of planName into the preview: 1 when shown; 0 (after a
  // message when the file is missing) with the previous outline kept.
  int LoadPlanOutline();
  // The plan's file: the program's folder, then the plans folder and the
  // plan name with ".dxf", each part matched ignoring case.
  std::string PlanPath(const std::string& plan) const;
  // The program's folder (tests set another; empty: the running program's).
  static std::string programFolder;

  QTreeWidget* tree() const { return tree_; }
  CKonturVorschau* preview() const { return preview_; }
  QLineEdit* nameEdit() const { return name_; }
  QLabel* areaLabel() const { return area_; }
  void accept() override;

 private:
  void FillPlanTree();
  void Selected(QTreeWidgetItem* item);
  void Show(int32_t entry);

  const PlanCatalogue& list_;
  QTreeWidget* tree_ = nullptr;
  QLineEdit* name_ = nullptr;
  QLabel* area_ = nullptr;
  CKonturVorschau* preview_ = nullptr;
  bool started_ = false;
};
