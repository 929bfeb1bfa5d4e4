#pragma once
// CPreView: the 3D preview window. Shows one object, or a list of placed
// objects, shaded or as wires through designvis's renderer; the user turns
// and tilts it with the left mouse button or the numeric pad, zooms with the
// right button, the "+", "-" and "a" buttons or the numeric pad's + and -,
// and pans with the two scroll bars. The picture is kept in the renderer's
// image buffer and rendered anew only after a change.
#include <QPushButton>
#include <QScrollBar>
#include <QWidget>

#include <string>
#include <vector>

#include "libs/designvis/include/designvis.h"

class QPainter;
class CPreView;

enum EZoomType { kZoomIn = 1, kZoomOut = 2, kZoomAll = 3 };

// A zoom button: zooms once when pressed and every 20 ms while held.
class CPvButton : public QPushButton {
 public:
  CPvButton(const QString& text, int zoomKind, CPreView* view);
  int zoomKind() const { return zoomKind_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  int zoomKind_;
  CPreView* view_;
  int timer_ = 0;
};

// A scroll bar that pans the view (reports its scroll codes to the view).
class CPvScrollBar : public QScrollBar {
 public:
  CPvScrollBar(Qt::Orientation o, CPreView* view);
  // The range's end as the view measures it (the drawing width or height).
  int end = 0;

 private:
  void OnAction(int action);
  CPreView* view_;
};

class CPreView : public QWidget {
 public:
  explicit CPreView(QWidget* parent = nullptr);
  ~CPreView() override;

  // Lifetime and layout.
  int Initialize();
  void ReSize(int cx, int cy);
  void SetTexturePath(const char* folder);
  const char* GetTexturePath() const { return texturePath_.c_str(); }
  int DefineVFW(int on);

  // Objects.
  int LoadObject(const char* path);
  int OpenVisu(lmobjtyp* object, int textured, int vfw);
  int OpenVisu(lmiobjtyp** list, int vfw);
  int ChangeVisuObj(lmobjtyp* object, int textured);
  int ChangeVisuObj(lmiobjtyp** list);
  void ResetMatrizen();
  void CloseVisu();

  // Set-up steps.
  void SetBoundingBox();
  void SetWorld();
  void SetLights();
  static void MakeC1C2(lstyp* light, float distance);

  // Matrices: sixteen floats row by row, row vectors on the left.
  static void EinheitsMat44(float m[16]);
  static void TransMat44(float m[16], float x, float y, float z);
  static void GetRotMat(int axis, float angle, float m[16]);
  static void MulMat44(float dst[16], const float a[16], const float b[16]);
  // A rectangle of the drawing area (rows from the top) as the renderer's
  // rectangle (rows from the bottom); 0 when height <= 0.
  static int ConvertRect(int height, const QRect& r, recttyp* out);

  // Drawing: renders when the picture is not valid, then copies it.
  void DrawIt(QPainter* painter, const recttyp* rect);

  // Camera and view control.
  void OnZoom(int kind);
  void Zoom(float factor);
  void ZoomAll();
  void Rotiere(float dTurn, float dTilt);
  void Pan();
  void OnPan(int horizontal, unsigned code, unsigned pos);
  float ScrollbarToWorld(CPvScrollBar* bar, unsigned code, unsigned pos, float extent, float homeExtent);
  void SetzeScrollbarInfo();
  int SetWireMode(int on);
  void SetMaxPolygons(long n);
  void SwitchLightOnOff(int index);
  void ReDraw(int full);
  void SetzePhiPsi(float phi, float psi);

  // Output: the picture into a painter (a printer's), and as a bitmap file.
  int OnPrint(QPainter* painter);
  int SaveAsBmp(const std::string& path, int, int, int kind);

  // The window's key handling by Windows virtual-key code (numeric pad 2, 8,
  // 4, 6 tilt and turn, + and - zoom and repeat while held).
  void OnKeyDown(unsigned key);
  void OnKeyUp();

  // State, for the owner and tests.
  double turn() const { return turn_; }
  double tilt() const { return tilt_; }
  const LmWorld& world() const { return world_; }
  const LmWorld& homeWorld() const { return home_; }
  const LmRenderContext& renderContext() const { return rc_; }
  int drawingWidth() const { return rc_.viewport[2]; }
  int drawingHeight() const { return rc_.viewport[3]; }
  bool pictureValid() const { return pictureValid_; }
  lmfzbuftyp* imageBuffer() const { return rc_.buffer; }
  lmiobjtyp** instanceList() const { return list_; }
  lstyp* light(int i) const { return lights_[i]; }
  CPvScrollBar* horizontalBar() const { return hBar_; }
  CPvScrollBar* verticalBar() const { return vBar_; }
  float baseHalfWidth() const { return baseHalfW_; }
  float baseHalfHeight() const { return baseHalfH_; }
  const float* bboxMin() const { return bbMin_; }
  const float* bboxMax() const { return bbMax_; }
  int ownInstance = 0;  // set by an owner: CloseVisu frees a single instance's list too

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  void Repaint();
  void FreeRendererObjects();
  void AfterOpen();
  void StartAngles();

  lmiobjtyp** list_ = nullptr;
  bool listIsOwn_ = false;  // made by the single-object form
  int lastW_ = 0, lastH_ = 0;
  int dragX_ = 0, dragY_ = 0, rightX_ = 0, rightY_ = 0;
  bool leftDrag_ = false, rightDrag_ = false;
  CPvScrollBar* hBar_;
  CPvScrollBar* vBar_;
  CPvButton* buttons_[3];
  bool pictureValid_ = true;
  LmRenderContext rc_{};
  LmWorld world_{};
  LmWorld home_{};
  lstyp* lights_[4] = {};
  lmshapetyp* shape_ = nullptr;
  std::vector<lmtextyp*> textures_;
  int vfw_ = 0;
  LmAltBlit alt_{};
  recttyp full_{};
  float panX_ = 0, panY_ = 0, panZ_ = 0;
  float centring_[16];
  std::vector<std::vector<float>> saved_;
  float bbMin_[3] = {}, bbMax_[3] = {};
  float baseHalfW_ = 0, baseHalfH_ = 0;
  int keyTimer_ = 0;  // 2 zoom in, 3 zoom out
  int keyTimerHandle_ = 0;
  double turn_, tilt_, savedTilt_ = 0, savedTurn_ = 0;
  bool cursorInside_ = false;
  QRect area_;
  int wireToggle_ = 0;
  std::string texturePath_;
};
