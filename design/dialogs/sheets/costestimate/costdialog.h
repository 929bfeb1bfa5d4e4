#pragma once
// The cost estimate dialog (template 181): one row a cost group (take from
// the plan, mass, unit price, total), the price tables of the price-table
// file with their descriptions, the price choice, the project's sizes and
// the overall total. Storno restores the masses, prices, flags and choice.
#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/sheets/costestimate/costestimate.h"

class CKostenermittlungDlg : public CJoiningDialog {
 public:
  enum { kTemplate = 181, kList = 1325, kDescription = 1510, kTableGroup = 1511, kOverall = 1384,
         kDefaults = 1064 };
  // Row controls of group g (0..6).
  static int CheckId(int g) { return 1502 + g; }
  static int MassId(int g) { return 1342 + g; }
  static int PriceId(int g) { return 1356 + g; }
  static int TotalId(int g) { return 1370 + g; }

  CKostenermittlungDlg(CKostenschaetzung* k, QWidget* parent = nullptr);
  void DoDataExchange(CDataExchange* dx) override;
  void OnTableSelected(int index);
  void OnChoice();
  void OnTakeFromPlan(int g);
  void OnLeaveEdit();
  void accept() override;
  void reject() override;
  // The record OK made (the caller's from then on).
  KostenErgebnis* record = nullptr;

 private:
  void SetTableCaption();
  void ComputeAsShown();
  CKostenschaetzung* k_;
  CKostenschaetzung::Kept kept_;
  bool tablesOpen_ = false;
};

// Runs the dialog modally; tests replace how (set up when called).
extern int (*runCostDialog)(CKostenermittlungDlg* d);
