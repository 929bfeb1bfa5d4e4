// The macro's dialog forms offscreen: object numbers from 2, the parent
// rules, options read lower-cased, texts in the OEM code page both ways,
// and the events the callback gets (form closed, edit left, clicks).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <vector>

#include "app/ui/macroforms.h"
#include "app/ui/tests/qt_app.h"
#include "platform/text/codepage.h"

namespace {

// One recorded callback call. The defaulted comparison lets a test compare whole vectors, so a
// missing, extra or reordered event fails.
struct Ev {
  int32_t object, value, code;
  bool operator==(const Ev&) const = default;
};
// Global because the callback is a plain function pointer and cannot capture the fixture; SetUp
// empties it so that no test sees the events of another.
std::vector<Ev> g_events;
// Drops the callback's fourth argument, so no test here checks it.
void Record(int32_t o, int32_t v, int32_t c, uint8_t) { g_events.push_back({o, v, c}); }

class MacroFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: Qt needs its application object before the first widget is created.
    TestQtApp();
    g_events.clear();
    owner_ = std::make_unique<QWidget>();
    d_ = TVisualVXal::Create(owner_.get());
    ASSERT_NE(d_, nullptr);
  }
  // Returns the new object's number, or -1 when it is refused. s2 stands last because these tests
  // leave it empty. s3 carries a check box's or button's options, but a combo box's starting text.
  int32_t Add(int32_t kind, int32_t parent, std::string s1 = "", std::string s3 = "", int32_t w = 100,
              int32_t h = 20, std::string s2 = "") {
    return d_->AddDialogObject(kind, parent, s1, s2, 10, 10, w, h, s3, "");
  }
  // The dialogs hold a raw pointer to the owner, so they go first; the member order below gives
  // the same sequence on destruction.
  void TearDown() override { d_.reset(); }
  std::unique_ptr<QWidget> owner_;
  std::unique_ptr<TVisualVXal> d_;
};

TEST_F(MacroFormsTest, ObjectsAreNumberedFromTwoAndMustMeetTheirParentRule) {
  const int32_t form = Add(kMdForm, 0, "Okno", "", 300, 200);
  EXPECT_EQ(form, 2);
  EXPECT_EQ(d_->Form()->windowTitle(), "Okno");
  EXPECT_EQ(d_->Form()->size(), QSize(300, 200));
  const int32_t label = Add(kMdLabel, form, "Popis");
  EXPECT_EQ(label, 3);
  EXPECT_EQ(d_->Control(label)->property("tag").toInt(), 3);
  struct Case {
    int32_t kind, parent;
  };
  const Case refused[] = {
      {kMdPages, label},    // a page control only on a form
      {kMdTab, form},       // a tab sheet only on a page control
      {kMdEdit, label},     // a control only on a container
      {kMdEdit, 99},        // no such object
      {kMdEdit, -1},
      {kMdOpenFile, form},  // a file dialog's target: 0, a label or an edit field
      {123, form},          // no such kind
  };
  // The list added next gets 4, right after the label's 3, so a refused call uses up no number.
  for (const Case& c : refused) EXPECT_EQ(Add(c.kind, c.parent), -1) << c.kind << " on " << c.parent;
  const int32_t list = Add(kMdList, form);
  EXPECT_EQ(list, 4);  // nothing was left behind by the refusals
  EXPECT_EQ(Add(kMdOpenFile, list), -1);  // before any dialog opens

  std::string none1, none2;
  // Called directly because Add fixes the position at 10,10; width and height of -1 ask for the
  // parent's whole area.
  const int32_t pages = d_->AddDialogObject(kMdPages, form, none1, none2, 0, 0, -1, -1, "", "");
  ASSERT_EQ(pages, 5);
  EXPECT_EQ(d_->Control(pages)->geometry(), d_->Form()->rect());  // fills the form
  const int32_t tab = Add(kMdTab, pages, "Strana");
  EXPECT_EQ(static_cast<QTabWidget*>(d_->Control(pages))->tabText(0), "Strana");
  const int32_t onTab = Add(kMdEdit, tab, "x");
  EXPECT_EQ(d_->Control(onTab)->parentWidget(), d_->Control(tab));
}

TEST_F(MacroFormsTest, TextsTravelInTheOemCodePage) {
  const std::string czech = plat::Utf8ToOem("Příliš žluťoučký kůň úpěl ďábelské ódy");
  const int32_t form = Add(kMdForm, 0, czech, "", 300, 200);
  EXPECT_EQ(d_->Form()->windowTitle().toStdString(), "Příliš žluťoučký kůň úpěl ďábelské ódy");
  const int32_t edit = Add(kMdEdit, form, "");
  const int32_t label = Add(kMdLabel, form, "");
  const int32_t combo = Add(kMdCombo, form, "", plat::Utf8ToOem("první"));
  const int32_t list = Add(kMdList, form);
  const int32_t button = Add(kMdButton, form, "OK");
  // Setting a text means different things: an edit field or label shows it, while a combo box or
  // list gains an item.
  for (int32_t n : {edit, label, combo, list}) EXPECT_TRUE(d_->SetDialogText(n, czech)) << n;
  EXPECT_FALSE(d_->SetDialogText(button, czech));
  EXPECT_FALSE(d_->SetDialogText(77, czech));
  EXPECT_EQ(d_->GetDialogText(edit), czech);
  EXPECT_EQ(static_cast<QLabel*>(d_->Control(label))->text().toStdString(), plat::OemToUtf8(czech));
  EXPECT_EQ(d_->GetDialogText(combo), plat::Utf8ToOem("první"));  // added as an item, the text stays
  EXPECT_EQ(static_cast<QComboBox*>(d_->Control(combo))->count(), 1);
  // The combo box's count of 1 above also shows that its starting text is not itself an item.
  EXPECT_EQ(static_cast<QListWidget*>(d_->Control(list))->count(), 1);
  // A label shows its text but reads back empty, as do a list and numbers that name no control.
  EXPECT_EQ(d_->GetDialogText(label), "");
  EXPECT_EQ(d_->GetDialogText(list), "");
  EXPECT_EQ(d_->GetDialogText(0), "");
  EXPECT_EQ(d_->GetDialogText(-1), "");
  EXPECT_EQ(d_->GetDialogText(-5), "");
  EXPECT_EQ(d_->GetDialogText(edit).size(), czech.size());
  // Plain ASCII, one byte per character, so the 300 characters come back as exactly 255.
  d_->SetDialogText(edit, std::string(300, 'a'));
  EXPECT_EQ(d_->GetDialogText(edit).size(), 255u);
}

TEST_F(MacroFormsTest, CheckBoxesReadTheirOptionsLowerCasedAndGiveOneOrZero) {
  const int32_t form = Add(kMdForm, 0, "", "", 300, 200);
  struct Case {
    const char* options;
    const char* text;
  };
  // The option's name and value ignore case, and a blank ends the value: in the last row x=y does
  // not spoil True. Anything other than true leaves the box off.
  const Case cases[] = {{"checked=TRUE", "1"},   {"checked=true", "1"}, {"checked=no", "0"},
                        {"checked==true", "0"}, {"checked=", "0"},     {"CHECKED=True x=y", "1"}};
  for (const Case& c : cases) {
    const int32_t n = Add(kMdCheck, form, "Volba", c.options);
    EXPECT_EQ(d_->GetDialogText(n), c.text) << c.options;
  }
  const int32_t n = Add(kMdCheck, form, "Volba");
  EXPECT_TRUE(d_->SetDialogText(n, "1"));
  EXPECT_EQ(d_->GetDialogText(n), "1");
  // Tried while the box is on, so a refused text wrongly taken as "0" would show in the next read.
  EXPECT_FALSE(d_->SetDialogText(n, "ano"));
  EXPECT_EQ(d_->GetDialogText(n), "1");
  EXPECT_TRUE(d_->SetDialogText(n, "0"));
  EXPECT_EQ(d_->GetDialogText(n), "0");
}

TEST_F(MacroFormsTest, EventsReachTheCallbackOnceTheFormIsShown) {
  EXPECT_FALSE(d_->ShowDialogForm(&Record));  // no form yet
  const int32_t form = Add(kMdForm, 0, "Okno", "", 300, 200);
  const int32_t edit = Add(kMdEdit, form, "");
  const int32_t check = Add(kMdCheck, form, "Volba");
  const int32_t plain = Add(kMdButton, form, "Přidat");
  // Has options but no modal result: its click reports nothing, unlike the button above with no
  // options at all.
  const int32_t idle = Add(kMdButton, form, "Nic", "tag=1");
  const int32_t ok = Add(kMdButton, form, "OK", "ModalResult=mrOK");
  const int32_t cancel = Add(kMdButton, form, "Zpět", "modalresult=mrcancel");
  EXPECT_FALSE(d_->ShowDialogForm(nullptr));
  ASSERT_TRUE(d_->ShowDialogForm(&Record));
  EXPECT_TRUE(d_->Form()->isVisible());

  auto* e = static_cast<QLineEdit*>(d_->Control(edit));
  // Sent by hand, so the test does not depend on the platform really moving the focus; sendEvent
  // delivers at once, and the event can stay on the stack.
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(e, &out);  // not changed: nothing
  e->setText("abc");
  // Must follow setText, which clears the modified mark; the other way round no edit event would
  // come.
  e->setModified(true);
  QApplication::sendEvent(e, &out);
  QApplication::sendEvent(e, &out);  // the mark stays: again
  static_cast<QCheckBox*>(d_->Control(check))->click();
  static_cast<QPushButton*>(d_->Control(plain))->click();
  static_cast<QPushButton*>(d_->Control(idle))->click();
  // Numbers run from the form's 2: edit 3, check 4, plain 5, idle 6. The four events therefore
  // come from 3, 3, 4 and 5, and none from 6.
  EXPECT_EQ(g_events, (std::vector<Ev>{{edit, 300, kMdEvEditLeft},
                                       {edit, 300, kMdEvEditLeft},
                                       {check, 410, kMdEvClick},
                                       {plain, 400, kMdEvClick}}));
  g_events.clear();
  static_cast<QPushButton*>(d_->Control(ok))->click();
  EXPECT_FALSE(d_->Form()->isVisible());  // hidden, not freed
  // A closing button gives just one event, from object 0 with the result as value (1 for mrOK),
  // and no click of its own.
  EXPECT_EQ(g_events, (std::vector<Ev>{{0, 1, kMdEvClose}}));
  // The macro can still read the controls after the close; the "1" below comes from the click on
  // the box earlier.
  EXPECT_EQ(d_->GetDialogText(edit), "abc");
  EXPECT_EQ(d_->GetDialogText(check), "1");

  g_events.clear();
  // The same form can be shown again. The events are not cleared between the two showings, so the
  // final comparison also proves that each close is reported once, in order.
  d_->ShowDialogForm(&Record);
  static_cast<QPushButton*>(d_->Control(cancel))->click();
  d_->ShowDialogForm(&Record);
  d_->Form()->close();  // the system menu's close: result 0
  EXPECT_EQ(g_events, (std::vector<Ev>{{0, 2, kMdEvClose}, {0, 0, kMdEvClose}}));
}

}  // namespace
