// The 3D preview window: camera from the objects' box, four lights, turning
// by saved placements (so turning never accumulates), zoom and pan on the
// world record only, the picture rendered once per change.
#include "design/small/preview/preview.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "platform/sys/files.h"
#include "platform/sys/paths.h"

namespace {
// Shows one object, or a list of placed ones, by rendering into an image buffer and copying that
// buffer to the window, a printer's painter or a bitmap file. Initialize has to run before an
// opening, as it sets the drawing size that the camera and the buffer are made for. Opening then
// fits camera and lights to the bounding box, and AfterOpen makes the buffer. Input changes the
// angles or world_, clears pictureValid_ and asks for a repaint; DrawIt renders again when that
// flag is clear. Rendering overwrites the instances' matrices, so an owner who wants its list back
// as it was calls ResetMatrizen before CloseVisu.
constexpr float kPi = std::numbers::pi_v<float>;
// One key press turns or tilts by 180 / 32 = 5.625 degrees, so 64 presses make a full turn.
constexpr float kStep = kPi / 32;  // 0.09817477 in single precision
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kBar = 16;  // width of a vertical, height of a horizontal scroll bar
const float kStartTurn = kPi / 4, kStartTilt = kPi / 6;

// Blits from the renderer go through the painter.
void PainterBlit(void* device, int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t* pixels, int32_t stride) {
  // The device is the QPainter that DrawIt put into its blit target. It is null when DrawIt gets
  // no painter; the picture is then rendered but copied nowhere.
  auto* p = static_cast<QPainter*>(device);
  if (!p) return;
  // The stride counts pixels and QImage wants bytes, hence the 4. The image borrows the pixels
  // without copying them, so it must not outlive this call.
  QImage img(reinterpret_cast<const uchar*>(pixels), w, h, stride * 4, QImage::Format_RGB32);
  p->drawImage(x, y, img);
}

// Used for the tilt only; the turn may grow without limit.
double ClampPi(double a) { return std::clamp(a, double(-kPi), double(kPi)); }
}  // namespace

// ---- child controls --------------------------------------------------------

CPvButton::CPvButton(const QString& text, int zoomKind, CPreView* view)
    : QPushButton(text, view), zoomKind_(zoomKind), view_(view) {
  // The button never takes the focus, so the numeric pad keys keep going to the view.
  setFocusPolicy(Qt::NoFocus);
}
void CPvButton::mousePressEvent(QMouseEvent* e) {
  QPushButton::mousePressEvent(e);
  view_->OnZoom(zoomKind_);
  // A second press without a release in between would otherwise leave the first timer running with
  // its id lost.
  if (timer_) killTimer(timer_);
  timer_ = startTimer(20);
}
void CPvButton::mouseReleaseEvent(QMouseEvent* e) {
  if (timer_) killTimer(timer_);
  timer_ = 0;
  QPushButton::mouseReleaseEvent(e);
}
void CPvButton::timerEvent(QTimerEvent* e) {
  // The base button class runs timers of its own; their events must reach it.
  if (e->timerId() != timer_) return QPushButton::timerEvent(e);
  view_->OnZoom(zoomKind_);
  view_->setFocus();
}

CPvScrollBar::CPvScrollBar(Qt::Orientation o, CPreView* view) : QScrollBar(o, view), view_(view) {
  setFocusPolicy(Qt::NoFocus);
  // actionTriggered comes after the slider position has moved but before the value follows, so
  // OnAction can still replace the step with the view's own.
  connect(this, &QAbstractSlider::actionTriggered, this, [this](int a) { OnAction(a); });
}
void CPvScrollBar::OnAction(int action) {
  // The slider's actions as scroll codes: line up 0, line down 1, page up 2,
  // page down 3, thumb track 5, top 6, bottom 7.
  unsigned code = 8;
  switch (action) {
    case SliderSingleStepSub: code = 0; break;
    case SliderSingleStepAdd: code = 1; break;
    case SliderPageStepSub: code = 2; break;
    case SliderPageStepAdd: code = 3; break;
    case SliderMove: code = 5; break;
    case SliderToMinimum: code = 6; break;
    case SliderToMaximum: code = 7; break;
    default: return;
  }
  // The wanted position is read before the next line puts the slider back; a thumb drag (code 5)
  // needs it, while the other codes count from the bar's unchanged value.
  unsigned pos = unsigned(sliderPosition());
  setSliderPosition(value());  // the view sets the position itself
  view_->OnPan(orientation() == Qt::Horizontal ? 1 : 0, code, pos);
}

// ---- lifetime ----------------------------------------------------------------

CPreView::CPreView(QWidget* parent) : QWidget(parent) {
  turn_ = double(kStartTurn);
  tilt_ = double(kStartTilt);
  EinheitsMat44(centring_);
  hBar_ = new CPvScrollBar(Qt::Horizontal, this);
  vBar_ = new CPvScrollBar(Qt::Vertical, this);
  buttons_[0] = new CPvButton("+", kZoomIn, this);
  buttons_[1] = new CPvButton("-", kZoomOut, this);
  buttons_[2] = new CPvButton("a", kZoomAll, this);
  hBar_->setObjectName("40001");
  vBar_->setObjectName("40002");
  buttons_[0]->setObjectName("40003");
  buttons_[1]->setObjectName("40004");
  buttons_[2]->setObjectName("40005");
  for (QWidget* w : {static_cast<QWidget*>(hBar_), static_cast<QWidget*>(vBar_), static_cast<QWidget*>(buttons_[0]),
                     static_cast<QWidget*>(buttons_[1]), static_cast<QWidget*>(buttons_[2])})
    w->hide();
  setFocusPolicy(Qt::StrongFocus);
  // With tracking on, moves arrive without a pressed button too, which the cursor shape in
  // mouseMoveEvent depends on.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName("3D náhled");
}

CPreView::~CPreView() {
  CloseVisu();
  // The renderer was given the address of alt_, a member of this view, so the registration must
  // end before the member does.
  if (vfw_) lmDelAltBitBlt();
}

// Lays out the controls for the present widget size and sets the drawing area to what they leave
// free. A widget of 400 by 300 gets a drawing area of 384 by 284, a horizontal bar 368 wide and a
// vertical one 268 high; the "a" button sits in the corner with "+" above it and "-" to its left.
// It must run again after each size change, before the buffer is made anew.
int CPreView::Initialize() {
  const int r = width(), b = height();
  hBar_->setGeometry(0, b - kBar, std::max(0, r - 2 * kBar), kBar);
  vBar_->setGeometry(r - kBar, 0, kBar, std::max(0, b - 2 * kBar));
  buttons_[0]->setGeometry(r - kBar, b - 2 * kBar, kBar, kBar);
  buttons_[1]->setGeometry(r - 2 * kBar, b - kBar, kBar, kBar);
  buttons_[2]->setGeometry(r - kBar, b - kBar, kBar, kBar);
  hBar_->show(), vBar_->show();
  for (auto* btn : buttons_) btn->show();
  area_ = QRect(0, 0, std::max(0, r - kBar), std::max(0, b - kBar));
  // The size is kept twice: world_ serves the camera, and rc_ is what drawingWidth() and
  // drawingHeight() return.
  world_.viewportX = world_.viewportY = 0;
  world_.viewportWidth = area_.width();
  world_.viewportHeight = area_.height();
  rc_.viewport[0] = rc_.viewport[1] = 0;
  rc_.viewport[2] = area_.width();
  rc_.viewport[3] = area_.height();
  return 1;
}

void CPreView::ReSize(int cx, int cy) {
  // The first call only notes the size. Later ones move the right and bottom edges by the
  // difference: from 800 by 600 to 820 by 590 the view becomes 20 wider and 10 lower.
  if (lastW_ || lastH_) {
    QRect g = geometry();
    g.setRight(g.right() + cx - lastW_);
    g.setBottom(g.bottom() + cy - lastH_);
    // Leaving here keeps lastW_ and lastH_ at the last size that was applied, so the next call
    // still measures the full difference.
    if (g.width() < 10 || g.height() < 10) return;
    setGeometry(g);
    Initialize();
    ZoomAll();
  }
  lastW_ = cx, lastH_ = cy;
}

void CPreView::SetTexturePath(const char* folder) { texturePath_ = folder ? folder : ""; }

int CPreView::DefineVFW(int on) {
  // Registers once per view; a call with 0 does not undo it, which is left to the destructor.
  if (on && !vfw_) {
    vfw_ = on;
    alt_ = LmAltBlit{this, nullptr, nullptr, PainterBlit};
    lmDefineAltBitBlt(&alt_);
  }
  return 1;
}

// ---- objects -------------------------------------------------------------------

int CPreView::LoadObject(const char* path) {
  CloseVisu();
  char scratch[512] = {};
  LmoHeader header{};
  lmobjtyp* object = nullptr;
  int32_t extra = 0;
  if (!lmLoadObj(path, scratch, 1, &header, &object, &extra)) return 0;
  int32_t names = 0;
  // The names themselves are not needed here, as OpenVisu reads them again; only whether there are
  // any counts.
  const int textured = lmGetObjTexNames(object, &names, scratch) && names > 0;
  int ok = OpenVisu(object, textured, 1);
  lmDelObj(&object);  // the instance keeps the geometry
  return ok ? 1 : 0;
}

// Frees what each opening makes anew: shape, lights, world and buffer. The instance, the list and
// the textures stay, and CloseVisu deals with them.
void CPreView::FreeRendererObjects() {
  if (shape_) lmDelShape(&shape_);
  for (auto*& l : lights_)
    if (l) lmDeleteLs(&l);
  if (rc_.world) lmDelWorld(&rc_.world);
  if (rc_.buffer) lmDelFZBuffer(&rc_.buffer);
}

void CPreView::StartAngles() {
  turn_ = double(kStartTurn);
  tilt_ = double(kStartTilt);
}

void CPreView::AfterOpen() {
  rc_.mode = 3;
  rc_.polygonLimit = 0;
  // The viewport comes from world_, and the buffer below takes its size from it through
  // drawingWidth() and drawingHeight(), so these lines must come first.
  rc_.viewport[0] = world_.viewportX, rc_.viewport[1] = world_.viewportY;
  rc_.viewport[2] = world_.viewportWidth, rc_.viewport[3] = world_.viewportHeight;
  pictureValid_ = false;
  lmSetClearColor(0.1f, 0.2f, 0.6f);
  lmNewShape(&shape_);
  lmNewFZBuffer(drawingWidth(), drawingHeight(), 2, &rc_.buffer);
  lmFillFZBuffer(rc_.buffer, nullptr);
  full_ = recttyp{0, 0, drawingWidth(), drawingHeight()};
  StartAngles();
  SetzeScrollbarInfo();
}

int CPreView::OpenVisu(lmobjtyp* object, int textured, int vfw) {
  if (!object) return 0;
  // Handles of an earlier opening are freed first, not overwritten.
  FreeRendererObjects();
  float identity[16];
  EinheitsMat44(identity);
  if (textured) {
    int32_t count = 0;
    char names[512] = {};
    lmGetObjTexNames(object, &count, names);
    for (auto*& t : textures_)
      if (t) lmDelTex(&t);
    textures_.assign(size_t(std::max(0, count)), nullptr);
    const char* name = names;
    // The names lie one after another, each ending in a zero; the second condition stops the walk
    // at the end of the array.
    for (int32_t i = 0; i < count && name < names + sizeof names; ++i) {
      std::string path = name;
      // A leading '>' stands for the texture folder: with the folder "/data/tex", ">wood.bmp"
      // becomes "/data/tex/wood.bmp" once the backslashes are turned.
      if (!path.empty() && path[0] == '>') path = texturePath_ + "\\" + path.substr(1);
      std::replace(path.begin(), path.end(), '\\', '/');
      int32_t a, b, c;
      // A texture that cannot be loaded leaves a null in its place, so the later ones keep the
      // index of their name.
      if (!lmLoadTex(path.c_str(), 0, &textures_[size_t(i)], &a, &b, &c)) textures_[size_t(i)] = nullptr;
      name += std::strlen(name) + 1;
    }
  }
  lmMakeIObj(object, 0, textures_.empty() ? nullptr : reinterpret_cast<void* const*>(textures_.data()), 0, 0, 1,
             0, identity, &rc_.instance);
  rc_.world = nullptr;
  rc_.buffer = nullptr;
  if (!rc_.instance) return 0;
  lmMakeIObjList(1, &rc_.instance, &list_);
  listIsOwn_ = true;
  // No placement is saved for a single object; DrawIt then uses the view matrix alone.
  saved_.clear();
  SetBoundingBox();
  SetWorld();
  SetLights();
  DefineVFW(vfw);
  AfterOpen();
  return 1;
}

int CPreView::OpenVisu(lmiobjtyp** list, int vfw) {
  if (!list) return 0;
  FreeRendererObjects();
  list_ = list;
  // The list stays the caller's. The view keeps the pointer, so the list has to live until
  // CloseVisu.
  listIsOwn_ = false;
  saved_.clear();
  // The placements are copied before the first rendering overwrites them. Opening a list again
  // that was viewed and not reset would take the turned matrices for its placements.
  for (lmiobjtyp** it = list; *it; ++it) saved_.emplace_back((*it)->matrix, (*it)->matrix + 16);
  SetBoundingBox();
  SetWorld();
  SetLights();
  DefineVFW(vfw);
  AfterOpen();
  return 1;
}

int CPreView::ChangeVisuObj(lmobjtyp* object, int textured) {
  // Closing first frees an instance and list the view made itself, before the opening overwrites
  // their pointers.
  CloseVisu();
  int ok = OpenVisu(object, textured, 0);
  if (ok) Repaint();
  return ok;
}

int CPreView::ChangeVisuObj(lmiobjtyp** list) {
  CloseVisu();
  int ok = OpenVisu(list, 0);
  if (ok) Repaint();
  return ok;
}

// Gives the instances the placements they had on opening. It has to come before CloseVisu, which
// drops both the list and the saved matrices.
void CPreView::ResetMatrizen() {
  if (!list_) return;
  size_t i = 0;
  for (lmiobjtyp** it = list_; *it && i < saved_.size(); ++it, ++i) lmSetPosOfIObj(*it, 0, 0, saved_[i].data());
}

void CPreView::CloseVisu() {
  FreeRendererObjects();
  saved_.clear();
  // The single-object form's instance and list are the view's own: freed
  // here, or they would outlive every reopening.
  if (listIsOwn_ || ownInstance) {
    char scratch[64];
    // The instance was made with pointers to the textures, so it is deleted before them.
    if (rc_.instance) lmDelIObj(&rc_.instance, scratch);
    if (list_ && listIsOwn_) lmDelIObjList(&list_);
  }
  rc_.instance = nullptr;
  // A caller's list is only forgotten here, not freed.
  list_ = nullptr;
  listIsOwn_ = false;
  for (auto*& t : textures_)
    if (t) lmDelTex(&t);
  textures_.clear();
}

// ---- set-up ----------------------------------------------------------------------

void CPreView::SetBoundingBox() {
  // The box starts inside out, so the first instance's box replaces both ends. Instances without a
  // box are passed over.
  for (int k = 0; k < 3; ++k) bbMin_[k] = 99999.9f, bbMax_[k] = -99999.9f;
  if (!list_) return;
  for (lmiobjtyp** it = list_; *it; ++it) {
    float mn[3], mx[3];
    if (!lmGetIObjBBox(*it, mn, mx)) continue;
    for (int k = 0; k < 3; ++k) {
      if (mn[k] <= bbMin_[k]) bbMin_[k] = mn[k];
      if (mx[k] >= bbMax_[k]) bbMax_[k] = mx[k];
    }
  }
}

// Puts the camera on the negative y axis, looking at the origin with z up, and resets pan and
// zoom. For a box from (0, 0, 0) to (4, 3, 0), d is 5, m is 4 and the eye distance D is 13, with
// the near plane at 8 and the far one at 18.
void CPreView::SetWorld() {
  const float x0 = bbMin_[0], y0 = bbMin_[1], z0 = bbMin_[2], x1 = bbMax_[0], y1 = bbMax_[1], z1 = bbMax_[2];
  const float kx = std::fabs(x0) + std::fabs(x1), ky = std::fabs(y0) + std::fabs(y1), kz = std::fabs(z0) + std::fabs(z1);
  // DrawIt applies this after the placement, so the objects turn about the middle of their common
  // box.
  TransMat44(centring_, -(x0 + x1) / 2, -(y0 + y1) / 2, -(z0 + z1) / 2);
  world_.up[0] = 0, world_.up[1] = 0, world_.up[2] = 1;
  world_.target[0] = world_.target[1] = world_.target[2] = 0;
  panX_ = panY_ = panZ_ = 0;
  const float d = std::sqrt(kx * kx + ky * ky + kz * kz);
  const float m = std::max(kx, ky);
  const float D = 2 * m + d;
  world_.eyeDistance = D;
  // The planes lie d before and behind the target. As d is at least the box's diagonal, the
  // centred box stays between them at any angle.
  world_.nearPlane = D - d;
  world_.farPlane = D + d;
  world_.eye[0] = 0, world_.eye[1] = -D, world_.eye[2] = 0;
  const float a = drawingWidth() > 0 ? float(drawingHeight()) / float(drawingWidth()) : 1.f;
  const float R = std::max({kx, ky, kz});
  float hw, hh;
  // The shorter side of the drawing gets 0.6 times the largest size as its half, and the other
  // follows the aspect ratio, so nothing is stretched. With R = 4 and a drawing of 400 by 200, hh
  // is 2.4 and hw is 4.8.
  if (a > 1) {
    hw = 0.6f * R;
    hh = a * hw;
  } else {
    hh = 0.6f * R;
    hw = a > 0 ? hh / a : hh;
  }
  world_.left = -hw, world_.right = hw, world_.bottom = -hh, world_.top = hh;
  baseHalfW_ = hw, baseHalfH_ = hh;
  // home_ is the unzoomed window the scroll bars measure against; zooming and panning must leave
  // it alone.
  home_ = world_;
  world_.word464 = 1;
  world_.word468 = 0;
  if (rc_.world) lmDelWorld(&rc_.world);
  lmNewWorld(&world_, &rc_.world);
}

void CPreView::SetLights() {
  // The sum of both ends, or the extent when that sum is negative: 0 to 4 gives 4, and -3 to 1
  // gives 4 as well. The signs in the vectors below thus choose the side.
  auto s = [&](int k) { return bbMin_[k] + bbMax_[k] >= 0 ? bbMin_[k] + bbMax_[k] : bbMax_[k] - bbMin_[k]; };
  const float sx = s(0), sy = s(1), sz = s(2);
  if (vfw_) {
    const float amb[3] = {1.6f, 1.6f, 1.6f};
    lmDefineAmbLs(amb);
  }
  const float colour[3] = {1.1f, 1.1f, 1.1f};
  const float vectors[4][3] = {{sx, -sy, sz}, {-sx, -sy, sz}, {0, -sy, 0}, {-sx, -sy, 0}};
  const int kinds[4] = {0, 1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    if (lights_[i]) lmDeleteLs(&lights_[i]);
    lmAddLs(kinds[i], vectors[i], colour, 1, &lights_[i]);
    if (lights_[i]) MakeC1C2(lights_[i], 100);
  }
}

// Sets a straight line c1 * t + c2 that is 1 at t = b and 0.5 at t = 398 * d * d + 0.5. For d =
// 100, b is 180.1, c1 about -1.256e-7 and c2 about 1.0000226.
void CPreView::MakeC1C2(lstyp* light, float d) {
  if (!light) return;
  const float b = 1.8f * d + 0.1f;
  const float c1 = -0.5f / (398 * d * d + 0.5f - b);
  light->c1 = c1;
  light->c2 = 1 - c1 * b;
  light->referenceDistance = d;
}

// ---- matrices ------------------------------------------------------------------------

void CPreView::EinheitsMat44(float m[16]) {
  // Every fifth element, 0, 5, 10 and 15, is on the diagonal.
  for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.f : 0.f;
}
void CPreView::TransMat44(float m[16], float x, float y, float z) {
  EinheitsMat44(m);
  // Vectors are rows multiplied from the left, so the shift belongs in the last row.
  m[12] = x, m[13] = y, m[14] = z;
}
// Axis 1 is x, 2 is y and 3 is z; another number gives the identity. The angle is in radians, and
// a quarter turn about z takes the x axis to the y axis.
void CPreView::GetRotMat(int axis, float angle, float m[16]) {
  EinheitsMat44(m);
  const float s = std::sin(angle), c = std::cos(angle);
  switch (axis) {
    case 1: m[5] = c, m[6] = s, m[9] = -s, m[10] = c; break;
    case 2: m[0] = c, m[2] = -s, m[8] = s, m[10] = c; break;
    case 3: m[0] = c, m[1] = s, m[4] = -s, m[5] = c; break;
    default: break;
  }
}
void CPreView::MulMat44(float dst[16], const float a[16], const float b[16]) {
  float r[16];
  // A matrix whose last element is 0 counts as not set, and the other one is the result.
  if (a[15] == 0) {
    std::memcpy(r, b, sizeof r);
  } else if (b[15] == 0) {
    std::memcpy(r, a, sizeof r);
  } else {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += a[i * 4 + k] * b[k * 4 + j];
        r[i * 4 + j] = sum;
      }
  }
  // The product is built in r, so dst may be the same array as a or b.
  std::memcpy(dst, r, sizeof r);
}
// Turns the rows over: with a height of 200, a rectangle at left 5, top 10, 20 wide and 30 high
// becomes 5, 160, 20, 30, as its lower edge is at 40 from the top.
int CPreView::ConvertRect(int height, const QRect& r, recttyp* out) {
  if (height <= 0 || !out) return 0;
  // QRect's right and bottom are inclusive; the renderer's rectangles are not.
  const int right = r.left() + r.width(), bottom = r.top() + r.height();
  *out = recttyp{r.left(), height - bottom, right - r.left(), bottom - r.top()};
  return 1;
}

// ---- drawing --------------------------------------------------------------------------

void CPreView::DrawIt(QPainter* painter, const recttyp* rect) {
  LmBlitTarget target{PainterBlit, painter};
  // Without a change the buffer still holds the picture, and only the asked rectangle is copied.
  if (pictureValid_ || !list_) {
    lmBitBltDC(&target, 0, 0, 0, rc_.buffer, rect, 0, 0, drawingHeight(), 1);
    return;
  }
  lmClearShape(shape_);
  lmFillFZBuffer(rc_.buffer, &full_);
  float rz[16], rx[16], rot[16], view[16];
  GetRotMat(3, float(turn_), rz);
  GetRotMat(1, float(tilt_), rx);
  // With row vectors the left factor acts first: centre, then turn about the object's own z axis,
  // then tilt about the screen's x axis. Swapping the factors would make the turn axis stay
  // upright on the screen whatever the tilt.
  MulMat44(rot, rz, rx);
  MulMat44(view, centring_, rot);
  size_t i = 0;
  for (lmiobjtyp** it = list_; *it; ++it, ++i) {
    float m[16];
    // Starts from the saved placement, not from the matrix now in the instance, which already
    // holds the last view.
    if (i < saved_.size())
      MulMat44(m, saved_[i].data(), view);
    else
      std::memcpy(m, view, sizeof m);
    lmSetPosOfIObj(*it, 0, 0, m);
  }
  lmDrawIObjList(&rc_, list_, shape_, 0);
  if (rect) lmAddRecToShape(rect, shape_);
  if (painter) {
    painter->save();
    painter->setClipRect(QRect(0, 0, drawingWidth(), drawingHeight()), Qt::IntersectClip);
  }
  lmBitBltDC(&target, 0, 0, 0, rc_.buffer, rect, 0, 0, drawingHeight(), 1);
  if (painter) painter->restore();
  pictureValid_ = true;
}

void CPreView::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // Covers the strips outside the drawing area as well, and the whole widget while nothing is
  // open.
  p.fillRect(rect(), palette().window());
  recttyp r;
  if (ConvertRect(drawingHeight(), e->rect().intersected(QRect(0, 0, drawingWidth(), drawingHeight())), &r))
    DrawIt(&p, &r);
}

void CPreView::Repaint() { update(); }

// ---- camera and view control ---------------------------------------------------------

void CPreView::OnZoom(int kind) {
  if (!list_) return;
  if (kind == kZoomIn) Zoom(0.93f);
  else if (kind == kZoomOut) Zoom(1.07f);
  else if (kind == kZoomAll) ZoomAll();
}

// The factor applies to the present window, so calls multiply: two steps of 0.93 give 0.8649 of
// the width. A smaller window shows the object larger. The eye does not move, and the pan is kept.
void CPreView::Zoom(float factor) {
  // Any limit from SetMaxPolygons ends with the next zoom.
  rc_.polygonLimit = 0;
  lmClearShape(shape_);
  factor = std::clamp(factor, 0.1f, 10.f);
  const float hw = factor * baseHalfW_, hh = factor * baseHalfH_;
  world_.left = -hw, world_.right = hw, world_.bottom = -hh, world_.top = hh;
  baseHalfW_ = hw, baseHalfH_ = hh;
  lmChangeWorld(&world_, rc_.world);
  SetzeScrollbarInfo();
  pictureValid_ = false;
  Repaint();
}

void CPreView::ZoomAll() {
  // Besides the zoom this resets the pan, and StartAngles below resets turn and tilt.
  SetWorld();
  // The buffer is made anew because ReSize comes here after the drawing size has changed.
  if (rc_.buffer) lmDelFZBuffer(&rc_.buffer);
  lmNewFZBuffer(drawingWidth(), drawingHeight(), 2, &rc_.buffer);
  lmFillFZBuffer(rc_.buffer, nullptr);
  full_ = recttyp{0, 0, drawingWidth(), drawingHeight()};
  StartAngles();
  SetzeScrollbarInfo();
  pictureValid_ = false;
  Repaint();
}

// Takes degrees and adds them to the angles, which are in radians; unlike the mouse and the keys
// it does not limit the tilt.
void CPreView::Rotiere(float dTurn, float dTilt) {
  turn_ += double(dTurn) * double(kPi) / 180;
  tilt_ += double(dTilt) * double(kPi) / 180;
  pictureValid_ = false;
  Repaint();
}

void CPreView::Pan() {
  lmChangeWorld(&world_, rc_.world);
  pictureValid_ = false;
  Repaint();
}

// Moves the bar by a scroll code and returns the new pan in world units. With end 200, page 100, a
// window of 2.4 and a home window of 4.8, position 50 gives (150 / 200 - 0.5) * 4.8 - 1.2 = 0, the
// middle, and position 49 gives -0.024.
float CPreView::ScrollbarToWorld(CPvScrollBar* bar, unsigned code, unsigned pos, float extent, float homeExtent) {
  const int maximum = bar->end, page = bar->pageStep();
  int p = bar->value();
  switch (code) {
    case 0: if (p > 0) --p; break;
    case 1: if (p < maximum) ++p; break;
    case 2: p = std::max(0, p - page); break;
    case 3: p = std::min(maximum, p + page); break;
    case 4: case 5: p = int(pos); break;
    case 6: p = 0; break;
    case 7: p = maximum; break;
    default: break;
  }
  // The bar's end is the full drawing size, so the last valid position is one page before it.
  p = std::clamp(p, 0, std::max(0, maximum - page));  // the thumb stays inside
  const float out = maximum > 0 ? (float(p + page) / float(maximum) - 0.5f) * homeExtent - extent * 0.5f : 0.f;
  bar->blockSignals(true);
  bar->setValue(p);
  bar->blockSignals(false);
  return out;
}

void CPreView::OnPan(int horizontal, unsigned code, unsigned pos) {
  if (horizontal) {
    const float x = ScrollbarToWorld(hBar_, code, pos, world_.right - world_.left, home_.right - home_.left);
    panX_ = x;
    world_.eye[0] = x, world_.eye[1] = -world_.eyeDistance, world_.eye[2] = panZ_;
    world_.target[0] = x, world_.target[1] = panY_, world_.target[2] = panZ_;
  } else {
    const float v = ScrollbarToWorld(vBar_, code, pos, world_.top - world_.bottom, home_.top - home_.bottom);
    // Bar positions grow downwards while z points up, hence the minus.
    panZ_ = -v;
    // Eye and target shift together, so the view direction stays the same and the picture only
    // slides.
    world_.eye[0] = panX_, world_.eye[1] = -world_.eyeDistance, world_.eye[2] = -v;
    world_.target[0] = panX_, world_.target[1] = panY_, world_.target[2] = -v;
  }
  Pan();
}

void CPreView::SetzeScrollbarInfo() {
  auto set = [](CPvScrollBar* bar, int W, float ext, float homeExt, float pan) {
    const float he = homeExt != 0 ? homeExt : 1.f;
    // The thumb covers the share of the home window now visible: with W = 200, a window of 2.4
    // against 4.8 gives a page of 100, and pan 0 puts it at 50. At home size or larger the page
    // fills the bar and nothing can be scrolled.
    int page = int(float(W) * ext / he);
    int pos = int(float(W) * ((pan + ext / 2) / he + 0.5f) - float(page));
    page = std::clamp(page, 0, std::max(0, W));
    // Signals are held back while range and value change, so listeners do not take the update for
    // a user's scroll.
    bar->blockSignals(true);
    bar->end = W;
    bar->setRange(0, std::max(0, W - page));
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(1);
    bar->setValue(std::clamp(pos, 0, std::max(0, W - page)));
    bar->blockSignals(false);
  };
  set(hBar_, drawingWidth(), world_.right - world_.left, home_.right - home_.left, panX_);
  set(vBar_, drawingHeight(), world_.top - world_.bottom, home_.top - home_.bottom, panZ_);
}

int CPreView::SetWireMode(int on) {
  rc_.mode = on ? 0 : 3;
  pictureValid_ = false;
  Repaint();
  return on;
}

void CPreView::SetMaxPolygons(long n) {
  // A long may be wider than the renderer's 32-bit field, so large values are cut to its maximum;
  // negative ones become 0, the value AfterOpen sets.
  rc_.polygonLimit = n < 0 ? 0 : int32_t(std::min<long>(n, INT32_MAX));
  pictureValid_ = false;
  Repaint();
}

void CPreView::SwitchLightOnOff(int index) {
  if (index < 0 || index > 3 || !lights_[index]) return;  // four lights, no more
  // The values are copied out first, since deleting the light ends the record they are in.
  const lstyp copy = *lights_[index];
  lmDeleteLs(&lights_[index]);
  lmAddLs(copy.kind, copy.vector, copy.color, copy.value, &lights_[index]);
  if (lights_[index]) {
    // The new light needs its falloff values set again, and its state is the opposite of the
    // copied one.
    MakeC1C2(lights_[index], 100);
    lights_[index]->on = !copy.on;
  }
  pictureValid_ = false;
  Repaint();
}

void CPreView::ReDraw(int full) {
  // With 0 the buffer is declared current and merely copied again; any other value forces a
  // rendering.
  pictureValid_ = !full;
  Repaint();
}

// Takes radians, the tilt first. It neither limits them nor repaints, so the caller follows it
// with ReDraw(1) to see the change.
void CPreView::SetzePhiPsi(float phi, float psi) {
  tilt_ = phi;
  turn_ = psi;
}

// ---- output ---------------------------------------------------------------------------

int CPreView::OnPrint(QPainter* painter) {
  recttyp r;
  if (ConvertRect(drawingHeight(), QRect(0, 0, drawingWidth(), drawingHeight()), &r)) DrawIt(painter, &r);
  return 1;
}

int CPreView::SaveAsBmp(const std::string& path, int, int, int kind) {
  lmcluttyp* palette = nullptr;
  int32_t a = 0, b = 0;
  if (!lmMakeOptimalCLUT(rc_.buffer, &palette, &a, &b)) return 0;
  // Room for a 40-byte bitmap info header and a palette of 256 entries of 4 bytes.
  std::vector<uint8_t> info(40 + 4 * 256);
  void* bits = nullptr;
  if (!lmMakeWin16DIB(rc_.buffer, kind ? 3 : 1, a, b, info.data(), &bits)) {
    lmDelOptimalCLUT(palette, &b);
    return 0;
  }
  auto u32 = [&](size_t at) { uint32_t v; std::memcpy(&v, &info[at], 4); return v; };
  // In that header the width is at byte 4, the height at 8, the bits per pixel at 14 and the
  // number of colours used at 32.
  const int32_t width = int32_t(u32(4)), height = int32_t(u32(8));
  const uint16_t bitCount = uint16_t(info[14] | (info[15] << 8));
  uint32_t colours = u32(32);
  // Zero colours used means the full palette of that depth, 256 for 8 bits; 24-bit pictures have
  // none.
  if (colours == 0 && bitCount != 24) colours = 1u << bitCount;
  // Bitmap rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, rounded up to 128, so 16
  // bytes.
  const uint32_t rowBytes = ((uint32_t(width) * bitCount + 31) / 32 * 32) / 8;
  // The height is negative when the rows run from the top, so its absolute value counts.
  const uint32_t imageBytes = rowBytes * uint32_t(std::abs(height));
  int result = 0;
  if (FILE* f = plat::OpenFileStream(path, "wb")) {
    uint8_t fh[14] = {'B', 'M'};
    // Pixels start after the 14-byte file header, the 40-byte info header and the palette: at 1078
    // for 256 colours.
    const uint32_t offset = 54 + 4 * colours, size = offset + imageBytes;
    std::memcpy(fh + 2, &size, 4);
    std::memcpy(fh + 10, &offset, 4);
    bool ok = std::fwrite(fh, 1, 14, f) == 14 && std::fwrite(info.data(), 1, 40 + 4 * colours, f) == 40 + 4 * colours &&
              std::fwrite(bits, 1, imageBytes, f) == imageBytes;
    // Buffered data may fail to reach the disk only on closing, so that result counts too. The
    // close stands first so that it also happens after a failed write.
    ok = std::fclose(f) == 0 && ok;
    // A file cut short is not reported as saved.
    if (!ok) plat::DeleteFile(path);
    result = ok ? 1 : 0;
  }
  lmDelOptimalCLUT(palette, &b);
  ReDraw(1);
  return result;
}

// ---- mouse and keys --------------------------------------------------------------------

void CPreView::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    dragX_ = p.x(), dragY_ = p.y();
    // A drag is measured from the angles and the point where it began, so rounding does not add up
    // over the moves.
    savedTilt_ = tilt_, savedTurn_ = turn_;
    leftDrag_ = true;
  } else if (e->button() == Qt::RightButton) {
    rightX_ = p.x(), rightY_ = p.y();
    rightDrag_ = true;
  }
  QWidget::mousePressEvent(e);
}

void CPreView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (leftDrag_) {
    const double h = std::max(1, drawingHeight()), w = std::max(1, drawingWidth());
    // The full height or width of the drawing is one full turn: 50 pixels down in a drawing 200
    // high tilt by 90 degrees.
    tilt_ = ClampPi(savedTilt_ + (p.y() - dragY_) * double(kTwoPi) / h);
    turn_ = savedTurn_ + (p.x() - dragX_) * double(kTwoPi) / w;
    pictureValid_ = false;
    Repaint();
  } else if (rightDrag_) {
    const int dy = rightY_ - p.y();
    // Unlike the left drag, this one measures from the last event, and each move zooms by a fixed
    // factor however far it went.
    rightX_ = p.x(), rightY_ = p.y();
    Zoom(dy < 0 ? 0.83f : 1.17f);
  }
  cursorInside_ = area_.contains(p.x() + 18, p.y() + 16);
  setCursor(cursorInside_ ? Qt::SizeAllCursor : Qt::ArrowCursor);
  QWidget::mouseMoveEvent(e);
}

void CPreView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) leftDrag_ = false;
  if (e->button() == Qt::RightButton) rightDrag_ = false;
  QWidget::mouseReleaseEvent(e);
}

void CPreView::OnKeyDown(unsigned key) {
  // Any key ends a running zoom first, so at most one timer is alive.
  if (keyTimerHandle_) killTimer(keyTimerHandle_);
  keyTimerHandle_ = 0;
  keyTimer_ = 0;
  switch (key) {
    case 0x62: tilt_ = ClampPi(tilt_ - double(kStep)); break;
    case 0x68: tilt_ = ClampPi(tilt_ + double(kStep)); break;
    case 0x64: turn_ += double(kStep); break;
    case 0x66: turn_ -= double(kStep); break;
    // keyTimer_ tells timerEvent which way to zoom. The return skips the redraw below, as Zoom has
    // already asked for one.
    case 0x6B: OnZoom(kZoomIn), keyTimer_ = 2, keyTimerHandle_ = startTimer(20); return;
    case 0x6D: OnZoom(kZoomOut), keyTimer_ = 3, keyTimerHandle_ = startTimer(20); return;
    default: return;
  }
  pictureValid_ = false;
  Repaint();
}

void CPreView::OnKeyUp() {
  if (keyTimerHandle_) killTimer(keyTimerHandle_);
  keyTimerHandle_ = 0;
  keyTimer_ = 0;
}

namespace {
// The numeric pad's keys as Windows virtual keys (0 for others). Without
// Num Lock the pad's 2, 4, 6, 8 arrive as arrows.
unsigned PadKey(const QKeyEvent* e) {
  // Keys outside the pad give 0, and keyPressEvent then passes them on to QWidget.
  if (!(e->modifiers() & Qt::KeypadModifier)) return 0;
  switch (e->key()) {
    case Qt::Key_2: case Qt::Key_Down: return 0x62;
    case Qt::Key_4: case Qt::Key_Left: return 0x64;
    case Qt::Key_6: case Qt::Key_Right: return 0x66;
    case Qt::Key_8: case Qt::Key_Up: return 0x68;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Minus: return 0x6D;
    default: return 0;
  }
}
}  // namespace

void CPreView::keyPressEvent(QKeyEvent* e) {
  const unsigned key = PadKey(e);
  // Each repeat would zoom once more and restart the 20 ms timer.
  if (e->isAutoRepeat() && (key == 0x6B || key == 0x6D)) return;  // the timer repeats
  OnKeyDown(key);
  if (!key) QWidget::keyPressEvent(e);
}

void CPreView::keyReleaseEvent(QKeyEvent* e) {
  // A held key also sends repeated release events; acting on them would stop the zoom while the
  // key is still down.
  if (!e->isAutoRepeat()) OnKeyUp();
  QWidget::keyReleaseEvent(e);
}

void CPreView::timerEvent(QTimerEvent* e) {
  if (e->timerId() != keyTimerHandle_) return QWidget::timerEvent(e);
  if (keyTimer_ == 2) OnZoom(kZoomIn);
  else if (keyTimer_ == 3) OnZoom(kZoomOut);
}
