#pragma once
// CMassSkizze: the dimension sketch of an owner dialog. A picture with one
// letter per dimension field at the place of the dimension: the focused
// field's letter red, usable fields blue, the others grey; a click puts the
// focus into the nearest usable field, a double click opens the small
// parameter dialog (CParameterDlg) for it at its letter. The sketch draws
// into the picture control's image (a QLabel showing it).
#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "design/dialogs/base/designdialog.h"

class QLabel;
class QLineEdit;

class CMassSkizze : public CDesignDialog {
 public:
  enum Kind { kNone = 0, kFloat = 1, kDouble = 2 };
  // The bitmap: designdlg/sketch<id>.png beside the library (white
  // when there is none), stretched over the picture.
  CMassSkizze(int templateId, CDesignDialog* owner, QLabel* picture, int32_t bitmapId);
  ~CMassSkizze() override;

  void SetFieldCount(int n);
  void SetField(int index, int x, int y, QLineEdit* edit, QLabel* caption, QLabel* symbol, QLabel* unit,
                QWidget* group);
  void SetSketchSize(int width, int height);
  void SetFloatValue(int editId, float* value);
  void SetDoubleValue(int editId, double* value);
  void SetFloatValueAt(int index, float* value);
  void SetDoubleValueAt(int index, double* value);
  void SetTitle(const QString& t) { title_ = t; }
  int GetTitle(QString* t) const { *t = title_; return 1; }

  void DrawSketch();
  void DrawAllValues();
  void DrawFieldSymbol(QWidget* edit, QColor colour);
  void OnEditSetFocus(QWidget* focused);
  int OnLButtonDown(int x, int y);
  int OnLButtonDblClk(int x, int y);
  int HitTest(QPoint ownerPoint) const;
  int IsInSketch(QPoint screen) const;
  int GetFieldScreenPos(int index, QPoint* out) const;

  QLineEdit* GetEdit(int i) const { return Valid(i) ? fields_[size_t(i - 1)].edit : nullptr; }
  QLabel* GetSymbolLabel(int i) const { return Valid(i) ? fields_[size_t(i - 1)].symbol : nullptr; }
  QLabel* GetCaptionLabel(int i) const { return Valid(i) ? fields_[size_t(i - 1)].caption : nullptr; }
  QLabel* GetUnitLabel(int i) const { return Valid(i) ? fields_[size_t(i - 1)].unit : nullptr; }
  QWidget* GetGroupLabel(int i) const { return Valid(i) ? fields_[size_t(i - 1)].group : nullptr; }
  void* GetValuePtr(int i) const { return Valid(i) ? fields_[size_t(i - 1)].value : nullptr; }
  int GetValueKind(int i) const { return Valid(i) && fields_[size_t(i - 1)].value ? fields_[size_t(i - 1)].kind : kNone; }
  CDesignDialog* owner() const { return owner_; }
  const QImage& canvas() const { return canvas_; }
  // The pixel where field i's letter stands in the picture.
  QPoint DrawPoint(int i) const;

  // The parameter dialog runs modally; tests replace how (the dialog is
  // set up when the function is called; its result is taken as the run's).
  static int (*runParameterDialog)(QDialog* d);

 private:
  struct Field {
    int x = 0, y = 0;
    QLineEdit* edit = nullptr;
    QLabel* symbol = nullptr;
    QLabel* caption = nullptr;
    QLabel* unit = nullptr;
    QWidget* group = nullptr;
    int kind = kNone;
    void* value = nullptr;
  };
  bool Valid(int i) const { return i >= 1 && size_t(i) <= fields_.size(); }
  void Show();
  static bool Usable(const QWidget* w);

  CDesignDialog* owner_;
  QLabel* picture_;
  QImage bitmap_, canvas_;
  float scaleX_ = 1, scaleY_ = 1;
  QString title_;
  std::vector<Field> fields_;
};

// The small input dialog of one sketch field (template 213 "Parameter").
class CParameterDlg : public CDesignDialog {
 public:
  CParameterDlg(CDesignDialog* owner, int field, CMassSkizze* sketch);
  void DoDataExchange(CDataExchange* dx) override;
  void accept() override;
  double value = 0.0;

 private:
  int field_;
  CMassSkizze* sketch_;
};
