// The window as it is laid out: every control's name, kind, place, text,
// alignment and state; the focus cycle; and texts that fit their controls.
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTest>

#include "vapomatic/version.hpp"
#include "window_fixture.hpp"

namespace vapomatic::window::test {
namespace {

// The table sizes are all multiples of 15, so the integer divisions in the tests lose nothing: a
// box 1815 twips wide is exactly 121 pixels.
constexpr int kTwipsPerPixel = 15;

// One expected control. className is compared with the name from the widget's meta-object, which
// is that of its actual class including the namespace, so a subclass with its own Q_OBJECT does
// not pass for its base. Positions count from the parent's corner, as QWidget::geometry does, so a
// control moved to another frame needs new numbers as well as a new parent.
struct ControlLayout {
  std::string name;
  const char* className;
  const char* parent;
  int left, top, width, height;  // twips, relative to the parent
  std::string text;
  Qt::Alignment horizontal;  // for labels; 0 where it does not apply
  bool enabled;
};

// Reads the text a user sees, whichever property holds it. None of the five kinds derives from
// another, so the order of the casts does not matter. Picture1 is a label that shows a pixmap, so
// its text is empty; a widget of another kind also gives an empty string.
QString TextOf(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return box->text();
  if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->currentText();
  if (auto* button = qobject_cast<QPushButton*>(widget)) return button->text();
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
  return {};
}

// The ten rows of the output frame, row k at top 240 + 240 k.
std::vector<ControlLayout> OutputRows() {
  struct Row {
    const char* caption;
    const char* unit;
    int unitWidth;
  };
  // The order fixes the control names, since the index is added to the first number of each
  // series. Enthalpy at index 4 is Label12, Text7 and Label22. Moving a row here means expecting
  // the results in other boxes.
  static const std::array<Row, 10> rows = {{
      {"Isobaric Heat Capacity:", "kJ/(kg K)", 735},
      {"Isochoric Heat Capacity:", "kJ/(kg K)", 735},
      {"Density:", "kg/m^3", 735},
      {"Internal Energy:", "kJ/kg", 735},
      {"Enthalpy:", "kJ/kg", 735},
      {"Entropy:", "kJ/(kg K)", 735},
      {"Saturartion Pressure:", "bar", 615},
      {"Thermal Conductivity:", "W/(m K)", 735},
      {"Saturation Temperature:", "K", 735},
      {"Dynamic Viscosity:", "Pa s", 615},
  }};
  std::vector<ControlLayout> layouts;
  for (int k = 0; k < 10; ++k) {
    // Rows are 240 twips apart but the boxes are 285 high, so each box reaches 45 twips, or 3
    // pixels, into the row below. The last one starts at 2400 and ends at 2685, inside the frame's
    // 2775.
    const int top = 240 + 240 * k;
    layouts.push_back({"Label" + std::to_string(8 + k), "QLabel", "Frame1", 120, top, 1815, 255,
                       rows[k].caption, Qt::AlignRight, true});
    // The final false expects a disabled box: results are shown here, not typed. The alignment
    // stays empty because it is only checked for labels.
    layouts.push_back({"Text" + std::to_string(3 + k),
                       "QLineEdit",
                       "Frame1",
                       2040,
                       top,
                       1815,
                       285,
                       "0",
                       {},
                       false});
    layouts.push_back({"Label" + std::to_string(18 + k), "QLabel", "Frame1", 3960, top,
                       rows[k].unitWidth, 255, rows[k].unit, Qt::AlignLeft, true});
  }
  return layouts;
}

// The state of the window before any input: 14 controls listed here and 30 from OutputRows, three
// for each result.
std::vector<ControlLayout> AllControls() {
  std::vector<ControlLayout> layouts = {
      {"Picture1", "vapomatic::window::PictureBox", "Form1", 120, 120, 2295, 855, "",
       Qt::AlignHCenter, true},
      {"Label1", "QLabel", "Form1", 2640, 120, 2175, 255, "Vapomatic", Qt::AlignHCenter, true},
      {"Label2", "QLabel", "Form1", 2520, 360, 2415, 255, "Properties of water and steam",
       Qt::AlignHCenter, true},
      {"Label3", "QLabel", "Form1", 2520, 600, 2535, 255, "IAPWS-IF97 with IAPS-85 transport",
       Qt::AlignHCenter, true},
      {"Label4", "QLabel", "Form1", 2520, 840, 2415, 255,
       "Version " VAPOMATIC_SHORT_VERSION " \u00b7 Vapomatic Labs", Qt::AlignHCenter, true},
      {"Frame2", "QGroupBox", "Form1", 120, 1080, 4815, 1335, "Frame2", {}, true},
      {"Frame1", "QGroupBox", "Form1", 120, 2400, 4815, 2775, "Frame1", {}, true},
      {"Label6", "QLabel", "Frame2", 120, 240, 1455, 255, "Temperature:", Qt::AlignLeft, true},
      {"Text1", "QLineEdit", "Frame2", 1200, 240, 2055, 285, "0", {}, true},
      {"Combo1", "QComboBox", "Frame2", 3360, 240, 1335, 315, "Kelvin", {}, true},
      {"Label7", "QLabel", "Frame2", 120, 480, 1335, 255, "Pressure:", Qt::AlignLeft, true},
      {"Text2", "QLineEdit", "Frame2", 1200, 480, 2055, 285, "0", {}, true},
      {"Combo2", "QComboBox", "Frame2", 3360, 480, 1335, 315, "Bar", {}, true},
      {"Command1",
       "QPushButton",
       "Frame2",
       240,
       840,
       4335,
       375,
       "Pindutin upang makuha ang hinahanap na values!!!",
       {},
       true},
  };
  for (const ControlLayout& row : OutputRows()) layouts.push_back(row);
  return layouts;
}

using LayoutTest = WindowTest;

TEST_F(LayoutTest, EveryControlHasItsNameKindPlaceTextAlignmentAndState) {
  const std::vector<ControlLayout> controls = AllControls();
  // Guards the table itself: 14 + 3 * 10. A control added to or dropped from the lists must change
  // this number too.
  ASSERT_EQ(controls.size(), 44u);
  for (const ControlLayout& expected : controls) {
    SCOPED_TRACE(expected.name);
    QWidget* widget = Control(expected.name.c_str());
    // The lines below dereference the pointer, so a missing control has to end the test here
    // instead of crashing it.
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->metaObject()->className(), expected.className);
    ASSERT_NE(widget->parentWidget(), nullptr);
    EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(expected.parent));
    EXPECT_EQ(widget->geometry(),
              QRect(expected.left / kTwipsPerPixel, expected.top / kTwipsPerPixel,
                    expected.width / kTwipsPerPixel, expected.height / kTwipsPerPixel));
    EXPECT_EQ(TextOf(widget).toStdString(), expected.text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      // The mask drops the vertical part of the alignment, which the table does not state.
      EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask, expected.horizontal);
    }
    EXPECT_EQ(widget->isEnabled(), expected.enabled);
  }
}

// Equal minimum and maximum sizes are what keep the user from resizing the window. In pixels it is
// 337 by 349. CustomizeWindowHint turns off the default title bar hints, so the close button has
// to be asked for by its own flag.
TEST_F(LayoutTest, WindowIsFixedSizedTitledWithIconAndNoMinimiseOrMaximise) {
  EXPECT_EQ(form_.objectName(), QStringLiteral("Form1"));
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Vapomatic!"));
  EXPECT_EQ(form_.size(), QSize(5055 / kTwipsPerPixel, 5235 / kTwipsPerPixel));
  EXPECT_EQ(form_.minimumSize(), form_.size());
  EXPECT_EQ(form_.maximumSize(), form_.size());
  const Qt::WindowFlags flags = form_.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_FALSE(form_.windowIcon().isNull());
  // An icon can be non-null and still have no picture to give, so a pixmap is asked for as well.
  EXPECT_FALSE(form_.windowIcon().pixmap(32, 32).isNull());
}

TEST_F(LayoutTest, LogoIs150By53AndTheCreditsAreFilled) {
  const QPixmap logo = Control<QLabel>("Picture1")->pixmap();
  // The size is taken after dividing by the device pixel ratio, so it also holds on a screen with
  // a scale factor, where the pixmap has more pixels.
  EXPECT_EQ(logo.deviceIndependentSize(), QSizeF(150, 53));
  // A drawn logo, not an empty one: its pixels are not all of one colour.
  const QImage image = logo.toImage();
  // Compares a point near the middle of the left edge with one near the middle of the top edge. In
  // an image of 150 by 53 pixels these are (2, 26) and (75, 2).
  EXPECT_NE(image.pixel(2, image.height() / 2), image.pixel(image.width() / 2, 2));
  for (const char* name : {"Label2", "Label3", "Label4"}) {
    EXPECT_FALSE(Control<QLabel>(name)->text().isEmpty()) << name;
  }
}

TEST_F(LayoutTest, UnitListsAreEditableAndNeverGrow) {
  struct UnitList {
    const char* combo;
    QStringList entries;
  };
  const std::array<UnitList, 2> lists = {{
      {"Combo1", {"Kelvin", "Celsius", "Fahrenheit", "Rankine"}},
      {"Combo2", {"Bar", "atm", "mm Hg", "kPa", "psi", "torrs"}},
  }};
  for (const UnitList& list : lists) {
    SCOPED_TRACE(list.combo);
    auto* combo = Control<QComboBox>(list.combo);
    EXPECT_TRUE(combo->isEditable());
    // An editable combo box by default adds a confirmed text to its list. NoInsert prevents that,
    // and the Enter key below shows that it works.
    EXPECT_EQ(combo->insertPolicy(), QComboBox::NoInsert);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
    // The comparison covers the order and the spelling of the entries, not just which units are
    // there.
    EXPECT_EQ(entries, list.entries);

    // Typing a unit and confirming it with Enter leaves the list as it was.
    combo->lineEdit()->clear();
    // The field was cleared first because key clicks insert into the text already there, which
    // would otherwise still hold the initial unit.
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("furlongs"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), list.entries.size());
    // The unknown unit stays in the field. It is not put back to a listed one, so the calculation
    // can refuse it and quote it.
    EXPECT_EQ(combo->currentText(), QStringLiteral("furlongs"));
  }
}

TEST_F(LayoutTest, OutputBoxesAreGreyedAndNeverTakeTheFocus) {
  for (const char* name : kOutputBoxes) {
    SCOPED_TRACE(name);
    auto* box = Control<QLineEdit>(name);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    const QPalette& palette = box->palette();
    // The greyed look comes from the palette: the background for the disabled state must differ
    // from the one for the active state.
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::Base),
              palette.color(QPalette::Active, QPalette::Base));
  }
}

// The control that holds the focus, where an editable combo box may hand it to
// its own line edit.
QString FocusedControlName() {
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    // Widgets without a name, and those whose names start with "qt_" as Qt's internal ones do, are
    // passed over. When the line edit inside Combo1 has the focus, the climb therefore ends at
    // Combo1.
    if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
      return widget->objectName();
    }
  }
  return QStringLiteral("(none)");
}

TEST_F(LayoutTest, OpensOnPicture1AndTabCyclesThroughTheSixControls) {
  form_.activateWindow();
  // QApplication::focusWidget() is null while no window of the application is active, so both the
  // first check and the key presses need the window to be active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  EXPECT_EQ(FocusedControlName(), QStringLiteral("Picture1"));

  const QStringList cycle = {"Text1", "Text2", "Command1", "Combo1", "Combo2", "Picture1"};
  QStringList visited;
  for (qsizetype i = 0; i < cycle.size(); ++i) {
    // Each Tab goes to whichever widget holds the focus at that moment, as from a real keyboard.
    // The sixth press must come back to Picture1, which shows that the order is closed and that no
    // output box is in it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << FocusedControlName();
  }
  EXPECT_EQ(visited, cycle);
}

// The width a label's text may take: its own, less what a later sibling
// (drawn on top of it) covers on its right.
int VisibleLabelWidth(const QLabel* label) {
  // QRect::right() is the last column inside the rectangle, x + width - 1. Adding 1 gives the
  // first column outside it, which can be compared with a sibling's x.
  int right = label->geometry().right() + 1;
  const QObjectList& siblings = label->parentWidget()->children();
  // Children are kept in stacking order, so only those after the label can cover it.
  for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
    const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
    if (sibling == nullptr || !sibling->geometry().intersects(label->geometry())) continue;
    // Only a sibling that starts further right cuts the text off. Label6 starts at pixel 8 and is
    // 97 wide, so it would end at 105, but Text1 starts at 80: drawn on top, it leaves 72 pixels.
    // The labels of the output rows are 17 pixels high at a distance of 16, so neighbours overlap
    // by one pixel; they share the same x and take no width away.
    if (sibling->x() > label->x()) right = std::min(right, sibling->x());
  }
  const QRect contents = label->contentsRect();
  // The difference between the label's width and its contents rectangle is what its frame and
  // margins use up on both sides, and the text cannot use that either.
  return right - label->x() - (label->width() - contents.width());
}

// The room a line edit gives its text: the style's contents rectangle less the
// text margins and the two pixels QLineEdit keeps on each side. A text that
// fills it exactly would still scroll by the cursor's pixel.
int LineEditTextRoom(const QLineEdit* box) {
  // The option is filled by hand because QLineEdit::initStyleOption is protected and cannot be
  // called from here.
  QStyleOptionFrame option;
  option.initFrom(box);
  option.rect = box->rect();
  // A line edit without a frame has no border to subtract, so the width must be 0 for it; the
  // style's default would make the room look smaller than it is.
  option.lineWidth =
      box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
  const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  const QMargins margins = box->textMargins();
  constexpr int kQLineEditSideMargin = 2;
  constexpr int kCursorPixel = 1;
  // Besides the text margins, 2 * 2 + 1 = 5 pixels are taken off the style's rectangle.
  return contents.width() - margins.left() - margins.right() - 2 * kQLineEditSideMargin -
         kCursorPixel;
}

// Shared by the unit lists and the output boxes. The height check leaves 4 pixels for the borders:
// an output box is 19 pixels high, so its font may be at most 15. The box name in the message is
// needed because callers run this in loops.
void ExpectFits(const QLineEdit* box, const QString& text) {
  const QFontMetrics metrics(box->font());
  EXPECT_LE(metrics.horizontalAdvance(text), LineEditTextRoom(box))
      << box->objectName().toStdString() << ": " << text.toStdString();
  EXPECT_LE(metrics.height(), box->height() - 4) << box->objectName().toStdString();
}

// The fit tests below measure text, so their results hold only for the font in use. QFontInfo
// reports the font that was really matched, while the widget's own font() only says which family
// was asked for; with the font not installed, the two differ.
TEST_F(LayoutTest, ControlsUseTheInstalledDejaVuSans) {
  for (QWidget* widget : form_.findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) continue;
    EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("DejaVu Sans"))
        << widget->objectName().toStdString();
  }
}

TEST_F(LayoutTest, EveryLabelTextFitsWhereItIsSeen) {
  for (QLabel* label : form_.findChildren<QLabel*>()) {
    // Picture1 is found as a label too, but it shows a pixmap and has no text to measure.
    if (label->objectName() == QStringLiteral("Picture1")) continue;
    SCOPED_TRACE(label->objectName().toStdString());
    const QFontMetrics metrics(label->font());
    // The width is the visible one, not the label's own. Label3 has no room to grow: it starts at
    // pixel 168 and is 169 wide, which ends exactly at the window's edge at 337.
    EXPECT_LE(metrics.horizontalAdvance(label->text()), VisibleLabelWidth(label));
    EXPECT_LE(metrics.height(), label->contentsRect().height());
  }
}

TEST_F(LayoutTest, ButtonUnitEntriesAndFrameCaptionsFit) {
  auto* button = Control<QPushButton>("Command1");
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  const QFontMetrics metrics(button->font());
  // The style adds its own margins and border to the bare text size. The result is the size the
  // whole button needs, so it can be compared with the button's 289 by 25 pixels.
  const QSize needed = button->style()->sizeFromContents(
      QStyle::CT_PushButton, &option,
      QSize(metrics.horizontalAdvance(button->text()), metrics.height()), button);
  EXPECT_LE(needed.width(), button->width());
  EXPECT_LE(needed.height(), button->height());

  for (const char* name : {"Combo1", "Combo2"}) {
    auto* combo = Control<QComboBox>(name);
    // Every entry is measured, not just the current one, against the combo box's inner line edit,
    // which is narrower than the box because of the arrow.
    for (int i = 0; i < combo->count(); ++i) ExpectFits(combo->lineEdit(), combo->itemText(i));
  }

  for (const char* name : {"Frame1", "Frame2"}) {
    auto* frame = Control<QGroupBox>(name);
    QStyleOptionGroupBox groupOption;
    groupOption.initFrom(frame);
    groupOption.text = frame->title();
    // The style is told that the group box has both a caption and a frame, as it places the
    // caption in relation to the frame.
    groupOption.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &groupOption,
                                                         QStyle::SC_GroupBoxLabel, frame);
    EXPECT_TRUE(frame->rect().contains(caption)) << name;
  }
}

// The widest texts a result can take: 15 significant digits with a sign and
// a two-digit exponent (entropy just below zero), a three-digit exponent (the
// density at a pressure near zero), or four zeros before the digits, which
// plain notation keeps down to 1e-4. DejaVu's digits are all equally wide.
TEST_F(LayoutTest, WidestResultsFitTheOutputBoxesInEitherDecimalSeparator) {
  // The first three texts are all 21 characters long, but with different mixes of digits, signs
  // and "e", so their widths differ and each has to be measured.
  const QStringList widest = {"-1.23456789012345e-05", "2.16666666666667e-302",
                              "-0.000123456789012345", "-1"};
  for (const char* name : kOutputBoxes) {
    auto* box = Control<QLineEdit>(name);
    // text is a copy on purpose: replace() changes the string in place, and the list must keep its
    // points for the next box. For the same reason the text with the point is measured before the
    // one with the comma.
    for (QString text : widest) {
      ExpectFits(box, text);
      ExpectFits(box, text.replace('.', ','));
    }
  }
}

}  // namespace
}  // namespace vapomatic::window::test
