// The element dialog: controls by element kind, buttons and their results,
// window placement and help.
#include "elemedit/elemdialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "elemedit/editorlink.h"
#include "elemedit/texts.h"
#include "elemedit/tools.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/inifile.h"
#include "platform/text/numtext.h"
#include "platform/ui/msgbox.h"

namespace elemedit {
namespace {

constexpr int kMsgHelpMissing = 8600, kResHelpFile = 2186;

QString FromAnsi(const std::string& s) { return QString::fromStdString(plat::AnsiToUtf8(s)); }

// A real of the element file, a comma taken as the point; read with a
// point whatever the locale (the editor runs in the user's, where strtod
// read "1.25" as 1).
double Measure(std::string text) {
  for (char& c : text)
    if (c == ',') c = '.';
  return plat::NumOr(text);
}

QFrame* FrameLine(QWidget* parent, const char* id, bool horizontal) {
  auto* f = new QFrame(parent);
  f->setObjectName(id);
  f->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
  f->setFrameShadow(QFrame::Plain);
  f->setLineWidth(1);
  return f;
}

QPushButton* Button(QWidget* parent, const char* id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(id);
  // Enter never ends the dialog.
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

}  // namespace

TKindVariant KindVariant(int16_t kind) {
  switch (kind) {
    case 0: return {2178, false, true, true};
    case 1: return {2179, false, true, true};
    case 2: return {2180, true, false, true};
    default: return {2185, false, false, false};
  }
}

void ReadElementFile(const std::string& path, TElementArgs& args) {
  plat::IniFile ini(path);
  args.name = ini.ReadString("Basics", "Name").substr(0, 128);
  args.typeName = ini.ReadString("Basics", "TypeName").substr(0, 128);
  args.width = Measure(ini.ReadString("Measures", "Width").substr(0, 32));
  args.height = Measure(ini.ReadString("Measures", "Height").substr(0, 32));
  args.thick = Measure(ini.ReadString("Measures", "Thick").substr(0, 32));
}

std::vector<std::string> ReadDetailNames(const std::string& workDir, const std::string& iniName) {
  const std::string cfg = iniName.size() >= 3 ? iniName.substr(0, iniName.size() - 3) + "cfg" : "cfg";
  plat::IniFile ini(workDir + cfg);
  const int count = ini.ReadInteger("DETAILS", "Count", 0);
  std::vector<std::string> names;
  for (int i = 0; i < count && i < 1000; ++i) names.push_back(ini.ReadString("DETAILS", std::to_string(i)).substr(0, 16));
  return names;
}

CDlg_ZiZode::CDlg_ZiZode(const TElementArgs& args) : QDialog(nullptr), args_(args), variant_(KindVariant(args.kind)) {
  setObjectName("2001");
  // No system menu and no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  BuildControls();
  ApplyKind();
  EnableButtons(false);
  PlaceFromIni();
}

CDlg_ZiZode::~CDlg_ZiZode() {
  SavePosition();
  // The tool dialog's cancel call reaches the editor while it still exists.
  toolsArea_.reset();
}

void CDlg_ZiZode::BuildControls() {
  auto* top = new QGridLayout(this);

  // Element description and view choice.
  auto* info = new QHBoxLayout;
  auto* typeLabel = new QLabel(QString::fromUtf8("Základní typ:"), this);
  typeLabel->setObjectName("2104");
  auto* wallLabel = new QLabel(QString::fromUtf8("Typ stěny:"), this);
  wallLabel->setObjectName("2103");
  wallLabel->hide();
  auto* typeName = new QLabel(FromAnsi(args_.typeName), this);
  typeName->setObjectName("2041");
  auto* nameLabel = new QLabel(QString::fromUtf8("Název:"), this);
  auto* name = new QLabel(FromAnsi(args_.name), this);
  name->setObjectName("2042");
  info->addWidget(typeLabel);
  info->addWidget(wallLabel);
  info->addWidget(typeName, 1);
  info->addWidget(nameLabel);
  info->addWidget(name, 2);

  auto* group2116 = new QGroupBox(this);
  group2116->setObjectName("2116");
  auto* viewBox = new QHBoxLayout(group2116);
  viewBox->setContentsMargins(4, 2, 4, 2);
  plan_ = new QRadioButton(QString::fromUtf8("Půdorys"), group2116);
  plan_->setObjectName("2039");
  section_ = new QRadioButton(QString::fromUtf8("Řez"), group2116);
  section_->setObjectName("2040");
  auto* planStatic = new QLabel(QString::fromUtf8("Půdorys"), group2116);
  planStatic->setObjectName("2102");
  planStatic->hide();
  plan_->setChecked(true);
  viewBox->addWidget(plan_);
  viewBox->addWidget(section_);
  viewBox->addWidget(planStatic);
  auto* group2117 = new QGroupBox(this);
  group2117->setObjectName("2117");
  group2117->hide();
  detailCombo_ = new QComboBox(this);
  detailCombo_->setObjectName("2091");
  detailCombo_->setMinimumWidth(140);
  info->addWidget(group2116);
  info->addWidget(group2117);
  info->addWidget(detailCombo_);
  top->addLayout(info, 0, 0, 1, 2);

  // The tools area in the tools group 2115, left of the editor.
  auto* tools = new QWidget(this);
  tools->setObjectName("2115");
  auto* toolsBox = new QVBoxLayout(tools);
  toolsBox->setContentsMargins(0, 0, 0, 0);
  if (variant_.wall)
    toolsArea_ = std::make_unique<CPS_Werkzeug>(this, tools);
  else
    toolsArea_ = std::make_unique<CDlg_WerkzeugRahmen>(this, tools);
  toolsBox->addWidget(toolsArea_->Widget());
  top->addWidget(tools, 1, 0, 2, 1);

  // The editor in its frame of four thin lines.
  auto* frame = new QGridLayout;
  frame->setSpacing(0);
  host_ = new CWnd_Edit2DHost(this);
  frameLines_ = {FrameLine(this, "2092", true), FrameLine(this, "2093", false), FrameLine(this, "2094", true),
                 FrameLine(this, "2095", false)};
  frame->addWidget(frameLines_[0], 0, 0, 1, 3);
  frame->addWidget(frameLines_[1], 1, 0);
  frame->addWidget(host_, 1, 1);
  frame->addWidget(frameLines_[3], 1, 2);
  frame->addWidget(frameLines_[2], 2, 0, 1, 3);
  top->addLayout(frame, 1, 1);

  // The prompt line and the typed input.
  auto* line = new QHBoxLayout;
  help_ = new QLabel(this);
  help_->setObjectName("2043");
  help_->setFrameShape(QFrame::StyledPanel);
  help_->setMinimumHeight(22);
  inputEdit_ = new CEdit_Eingabe(this);
  inputEdit_->hide();
  line->addWidget(help_, 3);
  line->addWidget(inputEdit_, 1);
  top->addLayout(line, 2, 1);

  // Buttons.
  auto* buttons = new QHBoxLayout;
  auto* help = Button(this, "2044", QString::fromUtf8("Nápověda"));
  b2000_ = Button(this, "2000", "<< 3D");
  b2121_ = Button(this, "2121", "DB >>");
  b2122_ = Button(this, "2122", "Storno");
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(b2000_);
  buttons->addWidget(b2121_);
  buttons->addWidget(b2122_);
  top->addLayout(buttons, 3, 0, 1, 2);
  top->setColumnStretch(1, 1);
  top->setRowStretch(1, 1);

  connect(help, &QPushButton::clicked, this, [this] { Help(); });
  connect(b2000_, &QPushButton::clicked, this, [this] { OnButton2000(); });
  connect(b2121_, &QPushButton::clicked, this, [this] { OnAccept(1); });
  connect(b2122_, &QPushButton::clicked, this, [this] {
    host_->HostSaveAndClose(false);
    result = 0;
    EndDialog();
  });
  connect(plan_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnViewChanged(0);
  });
  connect(section_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnViewChanged(1);
  });
  connect(detailCombo_, &QComboBox::activated, this, [this](int i) { OnDetailChanged(i); });
  resize(990, 680);
}

void CDlg_ZiZode::ApplyKind() {
  setWindowTitle(Text(variant_.caption));
  if (variant_.viewChoice) return;
  findChild<QLabel*>("2102")->show();
  plan_->hide();
  section_->hide();
  findChild<QLabel*>("2104")->hide();
  findChild<QLabel*>("2103")->show();
  if (variant_.wall) {
    findChild<QGroupBox*>("2116")->hide();
    findChild<QGroupBox*>("2117")->show();
    b2000_->setText(Text(2181));
    // The static "Půdorys" sits in the group that stays.
    auto* planStatic = findChild<QLabel*>("2102");
    planStatic->setParent(findChild<QGroupBox*>("2117"));
    auto* box = new QHBoxLayout(findChild<QGroupBox*>("2117"));
    box->setContentsMargins(4, 2, 4, 2);
    box->addWidget(planStatic);
    planStatic->show();
  } else {
    b2000_->hide();
  }
}

void CDlg_ZiZode::PlaceFromIni() {
  plat::IniFile ini(args_.progDir + args_.iniName);
  const QPoint at = pos();
  QPoint want(ini.ReadInteger("Position", "Left", at.x()), ini.ReadInteger("Position", "Top", at.y()));
  // A position saved on a screen that is no longer there is moved onto the
  // nearest one, far enough that the caption can be reached.
  QScreen* screen = QGuiApplication::screenAt(want);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    constexpr int kReach = 100;
    const QRect area = screen->availableGeometry();
    want.setX(std::clamp(want.x(), area.left() - width() + kReach, area.right() - kReach));
    want.setY(std::clamp(want.y(), area.top(), area.bottom() - kReach));
  }
  move(want);
}

void CDlg_ZiZode::SavePosition() {
  if (positionSaved_) return;
  positionSaved_ = true;
  plat::IniFile ini(args_.progDir + args_.iniName);
  ini.WriteInteger("Position", "Left", pos().x());
  ini.WriteInteger("Position", "Top", pos().y());
}

void CDlg_ZiZode::SetHelpText(const std::string& ansi) { help_->setText(FromAnsi(ansi)); }
QString CDlg_ZiZode::HelpText() const { return help_->text(); }

void CDlg_ZiZode::ShowInput(const std::string& ansi) {
  inputEdit_->setText(FromAnsi(ansi));
  inputEdit_->show();
  inputEdit_->selectAll();
  inputEdit_->setFocus();
}

void CDlg_ZiZode::HideInput() { inputEdit_->hide(); }

void CDlg_ZiZode::SetUndoState(bool undo, bool redo, const std::string& undoAnsi, const std::string& redoAnsi) {
  undoPossible = undo;
  redoPossible = redo;
  undoText = FromAnsi(undoAnsi);
  redoText = FromAnsi(redoAnsi);
  if (CDlg_Werkzeug* p = toolsArea_ ? toolsArea_->ActivePanel() : nullptr)
    p->SetUndoState(undo, redo, undoText, redoText);
}

void CDlg_ZiZode::SetupDone(int16_t newView, int detail, int32_t tool) {
  if (detail >= 0 && detail < detailCombo_->count()) detailCombo_->setCurrentIndex(detail);
  view = newView;
  {
    const QSignalBlocker a(plan_), b(section_);
    (view == 1 ? section_ : plan_)->setChecked(true);
  }
  if (CDlg_Werkzeug* p = toolsArea_->ActivePanel()) p->SelectTool(variant_.wall ? 0 : tool);
  EnableButtons(true);
}

void CDlg_ZiZode::EnableButtons(bool on) {
  b2000_->setEnabled(on);
  b2121_->setEnabled(on);
  b2122_->setEnabled(on);
}

int CDlg_ZiZode::SelectedDetail() const { return detailCombo_->currentIndex(); }

void CDlg_ZiZode::EndDialog() {
  if (ending_) return;
  ending_ = true;
  SavePosition();
  // The tool dialog cancels its command while the editor still runs.
  if (CDlg_Werkzeug* p = toolsArea_->ActivePanel()) p->DestroyToolDialog();
  done(result);
}

void CDlg_ZiZode::OnAccept(int16_t r) {
  if (host_->HostSaveAndClose(true) != 1) return;
  result = r;
  EndDialog();
}

void CDlg_ZiZode::OnButton2000() {
  if (!variant_.wall) {
    OnAccept(2);
    return;
  }
  const bool show = b2000_->text() == Text(2181);
  b2000_->setText(Text(show ? 2182 : 2181));
  host_->HostPreview(show, 1);
  if (!show) host_->setFocus();
}

void CDlg_ZiZode::OnViewChanged(int16_t v) {
  if (v == view) return;
  view = v;
  host_->HostSwitchView(view, SelectedDetail());
}

void CDlg_ZiZode::OnDetailChanged(int index) {
  if (index < 0) return;
  const bool preview = variant_.wall && b2000_->text() == Text(2182);
  if (preview) host_->HostPreview(false, 0);
  if (CDlg_Werkzeug* p = toolsArea_->ActivePanel()) p->RefreshToolDialog();
  host_->HostSwitchView(view, index);
  if (preview) host_->HostPreview(true, 0);
}

void CDlg_ZiZode::Help() {
  if (args_.kind < 0 || args_.kind > 3) return;
  const int context = args_.kind == 2 ? 64 : args_.kind == 3 ? 68 : 24;
  // The help file's pages: one HTML page per context in a folder named as
  // the help file, beside it.
  std::string folder = plat::Utf8ToAnsi(Text(kResHelpFile).toStdString());
  for (char& c : folder)
    if (c == '\\') c = '/';
  const size_t dot = folder.rfind('.');
  if (dot != std::string::npos) folder.erase(dot);
  const std::string page = args_.progDir + folder + "/" + std::to_string(context) + ".html";
  std::error_code ec;
  if (!std::filesystem::exists(plat::OsPath(page), ec)) {
    Message(TextWith(kMsgHelpMissing, FromAnsi(page)), plat::MB_ICONWARNING);
    return;
  }
  plat::OpenWithProgram(page);
}

void CDlg_ZiZode::keyPressEvent(QKeyEvent* e) {
  // Enter does not end the dialog.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

// Esc does not end the dialog: it goes to the editor.
void CDlg_ZiZode::reject() {
  if (ending_) return;
  host_->SendEsc();
}

void CDlg_ZiZode::closeEvent(QCloseEvent* e) {
  if (!ending_) e->ignore();
}

CEdit_Eingabe::CEdit_Eingabe(CDlg_ZiZode* owner) : QLineEdit(owner), owner_(owner) {
  setObjectName("2090");
  connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
    const qsizetype comma = t.indexOf(',');
    if (comma < 0) return;
    QString fixed = t;
    fixed[comma] = '.';
    setText(fixed);
    setCursorPosition(int(comma + 1));
  });
}

void CEdit_Eingabe::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    hide();
    owner_->Host()->SendTypedText(plat::Utf8ToAnsi(text().toStdString()));
    e->accept();
    return;
  }
  if (e->key() == Qt::Key_Escape) {
    // The field asks for all keys: Esc cancels the typed input in the editor.
    hide();
    owner_->Host()->SetInputMode(0);
    owner_->Host()->SendEsc();
    owner_->Host()->setFocus();
    e->accept();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

}  // namespace elemedit
