#pragma once
// The font sample the assignment forms draw when a font has no preview
// picture: "ABCDEF", "abcdef" and "123456" in the described face, 30 pixels
// high, centred in the box.

#include <QWidget>

class QLabel;

#include <string>

// A font description split into its face and cut: "Italic" / "Kursiv" set
// italic, "Fett" / "Bold" bold, "Light" / "Medium" are dropped (each removed
// once where found); trailing blanks go.
struct TFontSampleFace {
  std::string face;
  bool bold = false, italic = false;
};
TFontSampleFace FontSampleParse(const std::string& description);

// Draws the sample of a description (ANSI) into the painter's client area.
void DrawFontSample(const std::string& description, QPainter& painter, const QRect& client);

// A paint box that shows the sample of its description.
class TFontSampleBox : public QWidget {
 public:
  explicit TFontSampleBox(QWidget* parent = nullptr) : QWidget(parent) {}
  void SetDescription(const std::string& description);
  const std::string& Description() const { return description_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string description_;
};

// The preview picture of a line type, hatch or font the assignment forms
// show: path entry 23 + the trimmed name + ".BMP".
QString AssignPreviewFile(const QString& name);
// Shows the picture of a name in pic when it exists (cleared otherwise).
void ShowPreviewPicture(QLabel* pic, const QString& name);
// A font's preview: its picture when there is one (the sample box hidden),
// else the sample of the face drawn in the box.
void ShowFontPreview(QLabel* pic, TFontSampleBox* box, const QString& face);
