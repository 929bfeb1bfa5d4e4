// The macro's dialog forms over Qt (see macroforms.h).
#include "app/ui/macroforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <map>

#include "app/ui/forms/qxform.h"
#include "platform/text/codepage.h"

namespace {

// Builds a macro's dialog out of Qt widgets, one call for each object, and reports the user's
// actions back to the macro. The objects_ table ties it together: an object's index there is the
// number the macro uses as parent, for reading and setting text, and in events. A form has to be
// added first, then the controls that name it, or pages and tabs inside it, as parent. Events go
// through Send and are dropped until ShowDialogForm has stored a callback. File dialogs are the
// exception: they run at once and take no number.
constexpr int kTextMax = 255;

// Both directions cut on the OEM side, here before the conversion and in QOem after it, so the
// limit of 255 counts OEM bytes and not UTF-8 bytes.
QString OemQ(const std::string& s) { return QString::fromStdString(plat::OemToUtf8(s.substr(0, kTextMax))); }
std::string QOem(const QString& s) { return plat::Utf8ToOem(s.toStdString()).substr(0, kTextMax); }

// Options: blank-separated key=value pairs, each with exactly one "=" and
// text on both sides, both lower-cased.
std::map<std::string, std::string> Options(const std::string& text) {
  // "ModalResult=mrOk x= a=b=c" yields the single entry modalresult -> mrok. A value cannot
  // contain a blank, since the text is split there first, and the last of several equal keys wins.
  std::map<std::string, std::string> out;
  for (const QString& pair : OemQ(text).split(' ', Qt::SkipEmptyParts)) {
    if (pair.count('=') != 1) continue;
    const qsizetype eq = pair.indexOf('=');
    if (eq == 0 || eq == pair.size() - 1) continue;
    out[QOem(pair.left(eq).toLower())] = QOem(pair.mid(eq + 1).toLower());
  }
  return out;
}

bool IsContainer(int32_t kind) { return kind == kMdForm || kind == kMdPages || kind == kMdTab; }

// Calls back when an edit field that the user changed loses the focus.
class TEditLeft : public QObject {
 public:
  // The edit field is the filter's parent, so both are freed together and nobody else has to own
  // the filter.
  TEditLeft(QLineEdit* edit, std::function<void()> left) : QObject(edit), edit_(edit), left_(std::move(left)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    // The modified flag is not cleared here, so after one edit each further loss of focus reports
    // again, until setText resets the flag.
    if (e->type() == QEvent::FocusOut && edit_->isModified()) left_();
    return false;
  }

 private:
  QLineEdit* edit_;
  std::function<void()> left_;
};

// Becomes null by itself when the main form is destroyed; Create then returns null and does not
// use a dead owner.
QPointer<QWidget> g_mainForm;

}  // namespace

std::unique_ptr<TVisualVXal> TVisualVXal::Create(QWidget* owner) {
  if (!owner) return nullptr;
  return std::unique_ptr<TVisualVXal>(new TVisualVXal(owner));
}

// Numbers 0 and 1 are taken from the start and have no widget, so the first object a macro adds
// gets number 2.
TVisualVXal::TVisualVXal(QWidget* owner) : owner_(owner), objects_(2) {
  objects_[1].kind = 1;
}

TVisualVXal::~TVisualVXal() {
  // The callback goes first, so that nothing happening while the forms are deleted can call into
  // the macro. A form already freed by its owner has a null pointer here, and deleting null does
  // nothing.
  callback_ = nullptr;
  for (auto& f : forms_) delete f.data();
}

// Null for a number out of range, for an entry without a widget, and for a widget that has since
// been destroyed.
QWidget* TVisualVXal::Control(int32_t n) const {
  return n >= 0 && n < int32_t(objects_.size()) ? objects_[size_t(n)].control.data() : nullptr;
}

void TVisualVXal::Send(int32_t object, int32_t value, int32_t code) {
  if (callback_) callback_(object, value, code, 0);
}

// Decides the nesting: pages go on a form, tabs on pages, other controls on any container. The
// pointer tests also refuse a parent whose widget is gone. A file dialog takes 0 or a label or
// edit field, which then receives the chosen name.
bool TVisualVXal::ValidParent(int32_t kind, int32_t parent) const {
  if (parent < 0 || parent >= int32_t(objects_.size())) return false;
  const TObjectType& p = objects_[size_t(parent)];
  switch (kind) {
    case kMdForm: return true;
    case kMdPages: return p.kind == kMdForm && p.container;
    case kMdTab: return p.kind == kMdPages && p.container;
    case kMdOpenFile:
    case kMdSaveFile: return parent == 0 || ((p.kind == kMdLabel || p.kind == kMdEdit) && p.control);
    default: return IsContainer(p.kind) && p.container;
  }
}

QWidget* TVisualVXal::Place(int32_t parent) const {
  QWidget* c = objects_[size_t(parent)].container;
  return c ? c : form_.data();
}

// Checks kind and parent, creates the widget, then enters it in the table. The answer is the new
// object's number, or -1 when nothing was created; file dialogs answer with their parent's number.
int32_t TVisualVXal::AddDialogObject(int32_t kind, int32_t parent, std::string& s1, std::string& s2, int32_t left,
                                     int32_t top, int32_t width, int32_t height, const std::string& s3,
                                     const std::string& s4) {
  static const int32_t kKinds[] = {kMdForm, kMdPages, kMdTab,      kMdLabel,    kMdEdit, kMdButton,
                                   kMdCheck, kMdPicture, kMdOpenFile, kMdSaveFile, kMdList, kMdCombo};
  if (std::find(std::begin(kKinds), std::end(kKinds), kind) == std::end(kKinds)) return -1;
  if (!ValidParent(kind, parent)) return -1;
  if (kind == kMdOpenFile || kind == kMdSaveFile) return AddFileDialog(kind, parent, s1, s3, s4);
  if (kind != kMdForm && !Place(parent)) return -1;

  // The signal handlers below capture this number, so it must equal the index that push_back gives
  // the object at the end. Nothing may be added to the table in between.
  const int32_t n = int32_t(objects_.size());
  TObjectType o;
  o.kind = kind;
  QWidget* on = kind == kMdForm ? nullptr : Place(parent);
  QWidget* w = nullptr;
  switch (kind) {
    case kMdForm: {
      auto* f = new QDialog(owner_, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
      f->setModal(false);
      f->setWindowTitle(OemQ(s1));
      f->setFixedSize(std::max(width, 1), std::max(height, 1));
      // A negative left or top centres the form on the screen. A 400 x 300 form on the 1024 x 768
      // fallback has its centre at (511, 383) and so moves to (311, 233).
      if (left < 0 || top < 0) {
        const QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
        const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        f->move(r.center() - QPoint(f->width() / 2, f->height() / 2));
      } else {
        f->move(left, top);
      }
      QObject::connect(f, &QDialog::finished, f, [this] {
        // The result is taken and reset before the event is sent, so a callback that shows the
        // form again starts from 0. Closing by the title bar reports 0, as no button has set a
        // result.
        const int32_t r = closeResult_;
        closeResult_ = 0;
        Send(0, r, kMdEvClose);
      });
      forms_.push_back(f);
      // The newest form is the one ShowDialogForm shows.
      form_ = f;
      o.container = f;
      w = f;
      break;
    }
    case kMdPages: {
      auto* p = new QTabWidget(on);
      p->tabBar()->setMouseTracking(true);
      if (width < 0 || height < 0) p->setGeometry(on->rect());
      else p->setGeometry(left, top, width, height);
      o.container = p;
      w = p;
      break;
    }
    case kMdTab: {
      // The cast relies on ValidParent, which lets a tab through only when its parent is a page
      // control. The tab sheet needs no parent of its own, because addTab hands it to the page
      // control.
      auto* pages = static_cast<QTabWidget*>(objects_[size_t(parent)].container.data());
      auto* t = new QWidget;
      pages->addTab(t, OemQ(s1));
      o.container = t;
      w = t;
      break;
    }
    case kMdLabel: {
      auto* l = new QLabel(OemQ(s1), on);
      l->setGeometry(left, top, width, height);
      w = l;
      break;
    }
    case kMdEdit: {
      auto* e = new QLineEdit(OemQ(s1), on);
      e->setGeometry(left, top, width, height);
      e->installEventFilter(new TEditLeft(e, [this, n] { Send(n, kMdEdit, kMdEvEditLeft); }));
      w = e;
      break;
    }
    case kMdButton: {
      auto* b = new QPushButton(OemQ(s1), on);
      b->setGeometry(left, top, width, height);
      const auto opts = Options(s3);
      auto mr = opts.find("modalresult");
      if (mr != opts.end()) {
        // mrOk closes with 1, mrCancel with 2, any other value with 0. Such a button sends no
        // click event, only the form's close event. A click event comes from buttons without
        // options.
        const int32_t result = mr->second == "mrok" ? 1 : mr->second == "mrcancel" ? 2 : 0;
        QObject::connect(b, &QPushButton::clicked, b, [this, result] {
          closeResult_ = result;
          if (form_) form_->close();
        });
      } else if (opts.empty()) {
        QObject::connect(b, &QPushButton::clicked, b, [this, n] { Send(n, kMdButton, kMdEvClick); });
      }
      // Buttons in a QDialog are auto-default, so Enter in an edit field would otherwise press one
      // of them.
      b->setAutoDefault(false);
      w = b;
      break;
    }
    case kMdCheck: {
      auto* c = new QCheckBox(OemQ(s1), on);
      const auto opts = Options(s3);
      auto ch = opts.find("checked");
      if (ch != opts.end()) c->setChecked(ch->second == "true");
      // The height passed in is not used for check boxes, nor for combo boxes below; the widget's
      // own size hint decides.
      c->setGeometry(left, top, width, c->sizeHint().height());
      // clicked comes from the user only, so a check mark set through SetDialogText sends no
      // event.
      QObject::connect(c, &QCheckBox::clicked, c, [this, n] { Send(n, kMdCheck, kMdEvClick); });
      w = c;
      break;
    }
    case kMdPicture: {
      auto* p = new QLabel(on);
      p->setAttribute(Qt::WA_TranslucentBackground);
      const QPixmap pic(QString::fromStdString(plat::OemToUtf8(s1)));
      // Two negative sizes stretch the picture over the whole parent, one negative size keeps the
      // picture's own width and height, and two given sizes scale it to them.
      if (width < 0 && height < 0) {
        p->setGeometry(on->rect());
        p->setScaledContents(true);
      } else if (width < 0 || height < 0) {
        p->setGeometry(left, top, pic.width(), pic.height());
      } else {
        p->setGeometry(left, top, width, height);
        p->setScaledContents(true);
      }
      p->setPixmap(pic);
      w = p;
      break;
    }
    case kMdList: {
      auto* l = new QListWidget(on);
      l->setGeometry(left, top, width, height);
      w = l;
      break;
    }
    case kMdCombo: {
      auto* c = new QComboBox(on);
      c->setEditable(true);
      c->setEditText(OemQ(s3));
      c->setGeometry(left, top, width, c->sizeHint().height());
      QObject::connect(c, &QComboBox::activated, c, [this, n] { Send(n, kMdCombo, kMdEvClick); });
      w = c;
      break;
    }
  }
  if (!w) return -1;
  if (!s2.empty() && kind != kMdForm && kind != kMdPages) w->setToolTip(OemQ(s2));
  w->setProperty("tag", n);
  // Qt keeps a child hidden when it is added to a window already on screen, so each control is
  // shown here. A form waits for ShowDialogForm.
  if (kind != kMdForm) w->show();
  o.control = w;
  objects_.push_back(o);
  return n;
}

int32_t TVisualVXal::AddFileDialog(int32_t kind, int32_t parent, const std::string& title, const std::string& s3,
                                   const std::string& s4) {
  std::unique_ptr<TQxOpenDialog> d(kind == kMdOpenFile ? new TQxOpenDialog(owner_) : new TQxSaveDialog(owner_));
  // The macro gets the name as an OEM text.
  d->SetNameCodePage(plat::OemCodePage());
  d->setWindowTitle(OemQ(title));
  // The second option text is applied after the first, so its file name or filter wins when both
  // give one.
  for (const std::string* opts : {&s3, &s4}) {
    const auto o = Options(*opts);
    if (auto f = o.find("filename"); f != o.end()) d->selectFile(QString::fromStdString(plat::OemToUtf8(f->second)));
    if (auto f = o.find("filter"); f != o.end()) d->setNameFilter(OemQ(f->second));
  }
  // exec waits for the user. Cancelling gives -1 and keeps the file name of the previous dialog.
  if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return -1;
  fileName_ = QOem(d->selectedFiles().first());
  if (parent == 0) return 0;
  SetDialogText(parent, fileName_);
  return parent;
}

std::string TVisualVXal::GetDialogText(int32_t n) {
  // 0 and -1 stand for stored texts, not widgets, so they are answered before the table is
  // consulted. 0 gives the name chosen last in a file dialog.
  if (n == 0) return fileName_;
  if (n == -1) return second_;
  QWidget* w = Control(n);
  if (!w) return "";
  switch (objects_[size_t(n)].kind) {
    case kMdEdit: return QOem(static_cast<QLineEdit*>(w)->text());
    case kMdCombo: return QOem(static_cast<QComboBox*>(w)->currentText());
    case kMdCheck: return static_cast<QCheckBox*>(w)->isChecked() ? "1" : "0";
    default: return "";
  }
}

bool TVisualVXal::SetDialogText(int32_t n, const std::string& text) {
  QWidget* w = Control(n);
  if (!w) return false;
  const QString t = OemQ(text);
  switch (objects_[size_t(n)].kind) {
    case kMdEdit: static_cast<QLineEdit*>(w)->setText(t); return true;
    case kMdLabel: static_cast<QLabel*>(w)->setText(t); return true;
    case kMdCheck: {
      bool ok = false;
      const int v = t.trimmed().toInt(&ok);
      if (!ok) return false;
      // "1" sets the mark and "0" clears it. Another number such as "5" is accepted but changes
      // nothing, while text that is not a number gives false.
      if (v == 1 || v == 0) static_cast<QCheckBox*>(w)->setChecked(v == 1);
      return true;
    }
    // Lists and combo boxes add the text as a new item, whereas edit fields and labels replace
    // theirs.
    case kMdList: static_cast<QListWidget*>(w)->addItem(t); return true;
    case kMdCombo: {
      // The first item would become the current text: the text shown stays.
      auto* c = static_cast<QComboBox*>(w);
      const QString shown = c->currentText();
      c->addItem(t);
      c->setEditText(shown);
      return true;
    }
    default: return false;
  }
}

bool TVisualVXal::ShowDialogForm(TMacroDialogEvent callback) {
  if (!callback || !form_) return false;
  // Stored before the form appears, so that no event of the visible form is lost. The call returns
  // at once and the macro hears of the rest through the callback.
  callback_ = callback;
  form_->show();
  form_->raise();
  form_->activateWindow();
  return true;
}

void InstallMacroDialogs(QWidget* mainForm) {
  g_mainForm = mainForm;
  // The maker reads g_mainForm each time a macro asks for a dialog, so a later call with another
  // main form takes effect for new instances.
  MacroDialogHooks().create = []() -> std::unique_ptr<IMacroDialog> { return TVisualVXal::Create(g_mainForm); };
}
