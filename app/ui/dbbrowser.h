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

#include "app/ui/qxform.h"
#include "kernel/base/shortstr.h"

class QLabel;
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
  // Inserts a copy of the current record with a first field of its own;
  // false (message 3014) when that key exists.
  bool InsertCopy(const std::string& key);

  QTableWidget* DBGrid = nullptr;
  QLabel* Status = nullptr;
  QToolButton *TBBOpen = nullptr, *TBBInsert = nullptr, *TBBDelete = nullptr;
  static std::function<bool(const QString&)>& Confirm();
  static std::function<std::string(const std::string& folder)>& ChooseTable();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Fill();
  int RowOfRecord(int recNo) const;
  std::vector<int> order_;  // grid row -> record number
  std::string search_;
  bool typed_ = false;
  QTimer timer_;
};

// The plain front function (short strings in OEM as the kernel holds them).
int16_t BrowseTableRecord(PStr table, int tableCap, int16_t& keyCode, uint8_t& flag, int valueCap, PStr value,
                          int16_t& recNo);
// Installs it as the element data dialog's table browser.
void DbBrowserInstall(bool on);
