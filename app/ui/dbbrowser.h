#pragma once
// The component table browser: one table of the component database in a
// grid, searched by typing (a prefix of the selected column, case ignored,
// kept one to two timer intervals after the last key), sorted by a click on
// a column title, with records inserted (as a copy of the current one),
// edited and deleted, and the record the user chose handed back.
//
// BrowseTableRecord is the plain front function; it is what the element
// data dialog's database links and the database menus call. Key code 13
// and flag 0 when a record was chosen (value := its first field, record
// number := its number), 27 and 1 otherwise. After the user switched tables
// with the Open button, the table reference names the new table.

#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/forms/qxform.h"
#include "kernel/base/shortstr.h"

class QFrame;
class QLabel;
class QTabWidget;
class QLineEdit;
class QMouseEvent;
class QTableWidget;
class QToolButton;

class TFDBBrowser : public TQxForm {
 public:
  explicit TFDBBrowser(QWidget* parent = nullptr);
  ~TFDBBrowser() override;

  // Opens a table of a folder; false (with the status text) when it cannot.
  bool OpenTable(const std::string& folder, const std::string& name);
  bool GotoRecord(int recNo);
  // The first record whose first field equals text, case ignored.
  bool LocateFirstField(const std::string& text);
  std::string FirstFieldText() const;
  int RecNo() const;
  std::string TableName() const;
  std::string Directory() const;

  // Incremental search in the selected column; a timer tick ends it.
  void TypeSearch(char c);
  void TimerTick();
  const std::string& SearchText() const { return search_; }
  // Sorts by a column; false when it cannot be sorted.
  bool SortBy(int column);
  bool DeleteCurrent();
  // Ctrl+D: the records marked deleted show too, after the live ones;
  // Ctrl+P: they are dropped from the file.
  bool ShowDeletedRecords();
  bool PackTable();
  // Insert: the edit page opens on a copy of the current record's fields,
  // written as a new record by PostEdit. InsertCopy does it in one go with a
  // first field of its own; false (message 3014) when that key exists.
  bool InsertCurrent();
  bool InsertCopy(const std::string& key);

  // The edit page: one edit per field of the current record. EditCurrent
  // opens it; PostEdit writes it back (false, the page kept open, when the
  // key is another record's or the write failed); CancelEdit leaves it.
  bool EditCurrent();
  bool PostEdit();
  void CancelEdit();
  bool Editing() const;
  QLineEdit* FieldEdit(int field) const;

  // The state of the table's data, named in the status bar's middle panel;
  // Insert, Edit and Delete work only while browsing, Open also while no
  // table is open.
  enum : int { kStateInactive = 0, kStateBrowse, kStateEdit, kStateInsert, kStateSearch, kStateCalc };
  int DataState() const;
  static QString StateName(int state);

  // Modes: colour tables preview a record's colour beside a pen's, picture
  // tables the picture their record names; plain shows neither.
  enum : int { kModeColour = 0, kModePicture = 1, kModePlain = 2 };
  void SetMode(int mode);
  int Mode() const { return mode_; }
  // Colour mode: the pen compared (-1 none, at most 225) and whether the
  // components are reals from 0 to 1 (value kind 2) or integers to 255.
  void SetColourPen(int penIndex, int valueKind);
  void SetPictureField(const std::string& field) { pictureField_ = field; }
  const std::string& ShownPicture() const { return lastPicture_; }
  void ShowPreview(bool force = false);

  QTableWidget* DBGrid = nullptr;
  QTabWidget* NB = nullptr;
  // The status bar: messages and hints, the state's name, the record count.
  QLabel *Status = nullptr, *StatePanel = nullptr, *CountPanel = nullptr;
  QToolButton *TBBOpen = nullptr, *TBBInsert = nullptr, *TBBEdit = nullptr, *TBBDelete = nullptr;
  QFrame *Shape1 = nullptr, *Shape2 = nullptr;
  QLabel *LVelmarFarbe = nullptr, *LFarbName = nullptr, *LPenFarbe = nullptr, *LColumn = nullptr;
  QWidget* PPofPanel = nullptr;
  QLabel *IPof = nullptr, *LMaterial = nullptr, *LFileSize = nullptr, *LFileDate = nullptr, *LFileTime = nullptr;
  static std::function<bool(const QString&)>& Confirm();
  static std::function<std::string(const std::string& folder)>& ChooseTable();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // The long hint of the control under the pointer in the status bar.
  bool event(QEvent* e) override;
  // On the edit page a comma typed on the keypad's decimal key is a point.
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void StateChanged();
  bool OpenEditPage(bool insert);
  void Fill();
  // The grid again from the table, sorted by the column.
  void Refill(int column);
  void BuildEditPage();
  void ShowColourPreview(bool force);
  void ShowPicturePreview();
  int RowOfRecord(int recNo) const;
  std::vector<QLineEdit*> edits_;
  int mode_ = kModePlain, penIndex_ = -1, valueKind_ = 0, editRec_ = 0;
  bool inserting_ = false;
  std::string pictureField_, lastPicture_;
  std::vector<int> order_;  // grid row -> record number
  std::string search_;
  bool typed_ = false;
  QTimer timer_;
};

// The row editor of the component tables: the fields of one row (the row
// whose first field holds the key) as a form, with the caller's value at
// the top under the input line's prompt. OK (Enter, the middle button)
// writes the changed fields back, a missing row is added; Storno (Esc, the
// right button) writes nothing.
class TFDBRowEdit : public TQxForm {
 public:
  explicit TFDBRowEdit(QWidget* parent = nullptr);
  // Opens the table (a platform path) at the row of the key; false (with
  // a message box) when the table cannot be opened.
  bool Open(const std::string& table, int16_t key, int16_t form, const std::string& value);
  // Writes the fields back; false (with a message box) when they cannot be.
  bool Store();
  std::string Value() const;

  QLineEdit* ValueEdit = nullptr;
  std::vector<QLineEdit*> FieldEdits;
  QLabel* ValueLabel = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;

 private:
  void Finish(bool ok);
  class QFormLayout* fields_ = nullptr;
  std::vector<std::string> names_, stored_;
  int recNo_ = 0;
  std::string key_;
};

// The row editor as the kernel asks for it (ComponentRowEdit): 13 when the
// user confirmed, 27 otherwise.
int16_t ComponentRowEditDialog(const std::string& table, int16_t key, int16_t form, std::string& text);

// The plain front function (short strings in OEM as the kernel holds them).
int16_t BrowseTableRecord(PStr table, int tableCap, int16_t& keyCode, uint8_t& flag, int valueCap, PStr value,
                          int16_t& recNo);
// The picture and colour front functions: the same course in picture mode
// (the record's field `pictureField` must name a picture for a preview)
// and in colour mode (the record's colour beside pen `penIndex`'s).
int16_t BrowsePictureTable(PStr table, int tableCap, PCStr pictureField, int16_t& keyCode, uint8_t& flag,
                           int valueCap, PStr value, int16_t& recNo);
int16_t BrowseColourTable(PStr table, int tableCap, int16_t penIndex, int16_t valueKind, int16_t& keyCode,
                          uint8_t& flag, int valueCap, PStr value, int16_t& recNo);
// Installs it as the element data dialog's table browser, and the row
// editor as the component tables' one.
void DbBrowserInstall(bool on);
