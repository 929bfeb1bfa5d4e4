#pragma once
// The eight dormer dialogs (templates 173 to 180). One design, driven by
// the kind's row (dormerrules.h): a working copy of the host's dormer is
// edited, every accepted change goes to the host (SetHandle), changes are
// checked by the roof library (bGaubenFehler) and taken back with its
// message when refused, and the values can be stored as the kind's
// defaults. Controls carry their ids as object names.
#include <QString>

#include <map>
#include <memory>

#include "design/dialogs/dormers/dormerrules.h"
#include "design/dialogs/frame/joinpages.h"
#include "design/dialogs/frame/massunit.h"
#include "design/dialogs/include/gaubecb.h"

class CMassSkizze;

class CGaubenDlg : public CJoiningDialog {
 public:
  enum Mode { kPlain, kChecked, kRestore };
  enum Applied { kNotExchanged, kApplied, kRefused };
  // rule: the kind's row; record: the working copy (not owned).
  CGaubenDlg(const dormerdlg::KindRule& rule, QWidget* parent, int unit, GAUBE* record, CGaubeCB* controller,
             int32_t unused, int32_t noWindows, void* connection);
  ~CGaubenDlg() override;

  void DoDataExchange(CDataExchange* dx) override;
  int exec() override;
  // The set-up without the modal run.
  void Start();
  Applied ApplyChanges(Mode mode);
  // A field left (or a sketch value taken): the change checked, refused
  // ones shown and taken back.
  void FieldExit();
  // Button 1064: the record as last applied becomes the kind's defaults;
  // false (after a message) when they could not all be stored.
  bool StoreDefaults();
  void accept() override;  // OK
  void reject() override;  // Storno

  const dormerdlg::KindRule& rule() const { return rule_; }
  GAUBE* record() const { return record_; }
  dormerdlg::Members members;
  bool changed = false, closing = false;
  // The last refusal of the roof library (CP1250 as it gave them).
  const char* refusalCaption() const { return caption_; }
  const char* refusalText() const { return text_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void Build();
  void ShowValues();
  void RedrawLetters();
  void EnableWindowFields();
  void Convert(bool toDisplay);
  bool CheckDormer();
  std::vector<int> WindowFieldIds() const;

  const dormerdlg::KindRule& rule_;
  CMassEinheit unitConv_;
  int unit_;
  GAUBE* record_;
  CGaubeCB* controller_;
  int32_t unused_, noWindows_;
  GAUBE backup_{};
  char caption_[512] = {}, text_[512] = {};
  std::unique_ptr<CMassSkizze> section_, view_;
  QWidget* preview_ = nullptr;
  std::vector<int> ownPage_, column_;
  std::map<int, class QLabel*> letters_;
  bool started_ = false, ended_ = false;
};

// The dialog of each kind, by its class name.
#define DORMER_DIALOG(Name, Kind, Template)                                                              \
  class Name : public CGaubenDlg {                                                                       \
   public:                                                                                              \
    enum { kTemplate = Template };                                                                       \
    Name(QWidget* parent, int unit, GAUBE* record, CGaubeCB* controller, int32_t unused, int32_t noWindows, \
         void* connection)                                                                              \
        : CGaubenDlg(*dormerdlg::KindRuleFor(Kind), parent, unit, record, controller, unused, noWindows,  \
                     connection) {}                                                                     \
  };
DORMER_DIALOG(CSchleppgaubeDlg, 1, 173)
DORMER_DIALOG(CStehendeGaubeDlg, 2, 175)
DORMER_DIALOG(CDreieckgaubeDlg, 3, 177)
DORMER_DIALOG(CTrapezgaubeDlg, 4, 174)
DORMER_DIALOG(CWalmdachgaubeDlg, 5, 176)
DORMER_DIALOG(CRundgaubeDlg, 6, 178)
DORMER_DIALOG(CFledermausgaubeDlg, 7, 179)
DORMER_DIALOG(CDachterrasseDlg, 8, 180)
#undef DORMER_DIALOG

// The dialog of the record's kind (null for a kind outside 1 to 8).
std::unique_ptr<CGaubenDlg> MakeDormerDialog(QWidget* parent, int unit, GAUBE* record, CGaubeCB* controller,
                                             int32_t unused, int32_t noWindows, void* connection);
