#pragma once
// The font selection frame of the text style form, the text style bar and
// the text search form: an owner-drawn combo box CB_Face of font names, each
// drawn behind the picture of its kind (FaceImage: TrueType, other Windows
// font, vector font). An item's value is its picture index and its font
// kind: 0 TrueType, 1 other Windows font, 2 vector font; its text is the
// font name without the kind letter.

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "app/ui/forms/qxform.h"

class TFontCombo : public QWidget {
 public:
  explicit TFontCombo(QWidget* parent = nullptr);

  // The vector ("S") fonts and the usable TrueType ("T") fonts of a font
  // list, in list order; other Windows fonts are not offered.
  void FillList(const std::vector<std::string>& list);
  // Whether the TrueType output can select the face at the drawing's text
  // size and has a glyph for "a" (symbol fonts have none).
  static bool TrueTypeUsable(const std::string& face);
  // The selected item as a prefixed name (empty when none is selected).
  std::string SelectedFace() const;
  int SelectedKind() const;  // the item's number; -1 when none is selected

  TQxComboBox* CB_Face;
  QList<QPixmap> FaceImage;
  // The selection changed by the user or by the program.
  std::function<void()> OnFaceChange;
};

// The item index of a prefixed name in the combo box (see FaceItemIndex).
int FaceComboIndex(const std::string& prefixedName, const TQxComboBox& combo, bool& notFound);
// Converts between the kernel's ANSI texts and the controls' texts.
QString AnsiQ(const std::string& s);
std::string QAnsi(const QString& s);
