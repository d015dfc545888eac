#include "form1.hpp"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyleFactory>

#include "app/outputs.hpp"
#include "app/units.hpp"
#include "artwork.hpp"
#include "picture_box.hpp"
#include "vapomatic/version.hpp"

namespace vapomatic::window {

namespace {

// The layout is drawn up in twips; at 96 dpi a pixel is 15 twips, and Qt's
// device-independent pixels are 96 dpi pixels.
constexpr int kTwipsPerPixel = 15;

QRect FromTwips(int left, int top, int width, int height) {
  return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
          height / kTwipsPerPixel};
}

// DejaVu Sans is on every machine the setup scripts prepare. At 9 pixels the
// longest caption ("Saturation Temperature:") fits its 121-pixel label. Hinting
// that moves glyphs sideways would widen texts unpredictably, so only the
// vertical direction is hinted.
QFont WindowFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(9);
  font.setHintingPreference(QFont::PreferVerticalHinting);
  return font;
}

// Number boxes hold up to 21 characters ("-1.23456789012345e-05",
// "2.16666666666667e-302"); DejaVu's wide digits need a little less room
// between letters to fit them inside the 121-pixel boxes.
QFont NumberBoxFont() {
  QFont font = WindowFont();
  font.setLetterSpacing(QFont::AbsoluteSpacing, -0.25);
  return font;
}

QFont TitleFont() {
  QFont font = WindowFont();
  font.setPixelSize(14);
  font.setBold(true);
  return font;
}

QLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                 Qt::Alignment horizontal) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(geometry);
  label->setAlignment(horizontal | Qt::AlignVCenter);
  return label;
}

QLineEdit* AddTextBox(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* box = new QLineEdit(QStringLiteral("0"), parent);
  box->setObjectName(name);
  box->setGeometry(geometry);
  box->setFont(NumberBoxFont());
  return box;
}

// Output boxes show results only: disabled, so that they never take the focus
// or an edit, with the greyed look of a disabled box kept dark enough to read.
void MakeOutputOnly(QLineEdit* box) {
  box->setReadOnly(true);
  box->setEnabled(false);
  box->setFocusPolicy(Qt::NoFocus);
  QPalette palette = box->palette();
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x3c, 0x3c, 0x3c));
  palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xe6, 0xe6, 0xe6));
  box->setPalette(palette);
}

template <std::size_t N>
QComboBox* AddUnitCombo(QWidget* parent, const QString& name,
                        const std::array<std::string_view, N>& units, const QRect& geometry) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setEditable(true);
  // A unit typed by the user is used for this request only, never listed.
  combo->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string_view unit : units) {
    combo->addItem(QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size())));
  }
  combo->setCurrentIndex(0);
  combo->setGeometry(geometry);
  return combo;
}

// The width of each unit label; captions and units come from the shared list
// of outputs, in its order.
constexpr std::array<int, app::kOutputCount> kUnitWidthTwips = {735, 735, 735, 735, 735,
                                                                735, 615, 735, 735, 615};

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString Numbered(const char* kind, std::size_t number) {
  return QString::fromLatin1(kind) + QString::number(number);
}

}  // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Vapomatic!"));
  setWindowIcon(DrawWindowIcon());
  setFont(WindowFont());
  setFixedSize(FromTwips(0, 0, 5055, 5235).size());

  BuildHeader();
  BuildInputFrame();
  BuildOutputFrame();
  SetTabOrder();
  picture1_->setFocus();
}

void Form1::BuildHeader() {
  picture1_ = new PictureBox(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->setGeometry(FromTwips(120, 120, 2295, 855));
  picture1_->setPixmap(DrawLogo(devicePixelRatioF()));

  QLabel* title = AddLabel(this, QStringLiteral("Label1"), QStringLiteral("Vapomatic"),
                           FromTwips(2640, 120, 2175, 255), Qt::AlignHCenter);
  title->setFont(TitleFont());
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, QColor(0x0b, 0x3d, 0x6e));
  title->setPalette(palette);

  AddLabel(this, QStringLiteral("Label2"), QStringLiteral("Properties of water and steam"),
           FromTwips(2520, 360, 2415, 255), Qt::AlignHCenter);
  AddLabel(this, QStringLiteral("Label3"), QStringLiteral("IAPWS-IF97 with IAPS-85 transport"),
           FromTwips(2520, 600, 2535, 255), Qt::AlignHCenter);
  AddLabel(this, QStringLiteral("Label4"),
           QStringLiteral("Version " VAPOMATIC_SHORT_VERSION " \u00b7 Vapomatic Labs"),
           FromTwips(2520, 840, 2415, 255), Qt::AlignHCenter);
}

void Form1::BuildInputFrame() {
  auto* frame = new QGroupBox(QStringLiteral("Frame2"), this);
  frame->setObjectName(QStringLiteral("Frame2"));
  frame->setGeometry(FromTwips(120, 1080, 4815, 1335));

  AddLabel(frame, QStringLiteral("Label6"), QStringLiteral("Temperature:"),
           FromTwips(120, 240, 1455, 255), Qt::AlignLeft);
  text1_ = AddTextBox(frame, QStringLiteral("Text1"), FromTwips(1200, 240, 2055, 285));
  combo1_ = AddUnitCombo(frame, QStringLiteral("Combo1"), units::TemperatureUnits,
                         FromTwips(3360, 240, 1335, 315));
  AddLabel(frame, QStringLiteral("Label7"), QStringLiteral("Pressure:"),
           FromTwips(120, 480, 1335, 255), Qt::AlignLeft);
  text2_ = AddTextBox(frame, QStringLiteral("Text2"), FromTwips(1200, 480, 2055, 285));
  combo2_ = AddUnitCombo(frame, QStringLiteral("Combo2"), units::PressureUnits,
                         FromTwips(3360, 480, 1335, 315));

  command1_ =
      new QPushButton(QStringLiteral("Pindutin upang makuha ang hinahanap na values!!!"), frame);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setGeometry(FromTwips(240, 840, 4335, 375));
  command1_->setAutoDefault(false);
  connect(command1_, &QPushButton::clicked, this, &Form1::Command1Click);
}

void Form1::BuildOutputFrame() {
  auto* frame = new QGroupBox(QStringLiteral("Frame1"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  frame->setGeometry(FromTwips(120, 2400, 4815, 2775));

  for (std::size_t k = 0; k < app::kOutputCount; ++k) {
    const app::Output& row = app::kOutputs[k];
    const int top = 240 + 240 * static_cast<int>(k);
    AddLabel(frame, Numbered("Label", 8 + k), Latin1(row.caption), FromTwips(120, top, 1815, 255),
             Qt::AlignRight);
    outputs_[k] = AddTextBox(frame, Numbered("Text", 3 + k), FromTwips(2040, top, 1815, 285));
    MakeOutputOnly(outputs_[k]);
    AddLabel(frame, Numbered("Label", 18 + k), Latin1(row.unit),
             FromTwips(3960, top, kUnitWidthTwips[k], 255), Qt::AlignLeft);
  }
}

// Labels, frames and the disabled output boxes take no focus, so these six
// make up the whole cycle of the Tab key.
void Form1::SetTabOrder() {
  QWidget::setTabOrder(picture1_, text1_);
  QWidget::setTabOrder(text1_, text2_);
  QWidget::setTabOrder(text2_, command1_);
  QWidget::setTabOrder(command1_, combo1_);
  QWidget::setTabOrder(combo1_, combo2_);
}

void Form1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The show event reaches the window before it is mapped: the place where
  // the window is centred before the user first sees it.
  if (!loaded_ && !event->spontaneous()) {
    loaded_ = true;
    Form1Load();
  }
}

bool Form1::event(QEvent* event) {
  // A window manager puts its frame around the window only once it is mapped;
  // if that changes the outer size the window was centred with, centre again.
  if (event->type() == QEvent::WindowActivate && loaded_ && !frameChecked_) {
    frameChecked_ = true;
    if (frameGeometry().size() != centredOuterSize_) CentreOnScreen();
  }
  return QWidget::event(event);
}

void Form1::Form1Load() { CentreOnScreen(); }

// Integer division of the screen's and the window's outer sizes, as the
// window has always been placed; the window's size stays as it is.
void Form1::CentreOnScreen() {
  const QRect screenArea = screen()->geometry();
  centredOuterSize_ = frameGeometry().size();
  const int left = screenArea.width() / 2 - centredOuterSize_.width() / 2;
  const int top = screenArea.height() / 2 - centredOuterSize_.height() / 2;
  move(screenArea.topLeft() + QPoint(left, top));
}

void Form1::Command1Click() {
  const StateReading reading = ReadStatePoint({text1_->text(), combo1_->currentText()},
                                              {text2_->text(), combo2_->currentText()}, QLocale());
  if (const auto* error = std::get_if<InputError>(&reading)) {
    ReportInputError(*error);
    return;
  }
  ShowProperties(std::get<StatePoint>(reading));
}

// Each box gets its result before the next function runs, so the boxes fill
// in the engine's calling order.
void Form1::ShowProperties(const StatePoint& state) {
  const QLocale locale;
  for (std::size_t k = 0; k < app::kOutputCount; ++k) {
    const double value = app::kOutputs[k].function(state.temperature, state.pressure);
    outputs_[k]->setText(FormatNumber(value, locale));
  }
}

// The message is window-modal but shown without a local event loop: the click
// returns at once and the user's next step is to close the message.
void Form1::ReportInputError(const InputError& error) {
  // An unknown unit sends the user back to the unit's box, with its text
  // selected so that typing replaces it.
  QComboBox* unitBox = error.field == InputField::kPressure ? combo2_ : combo1_;
  QLineEdit* numberBox = error.field == InputField::kPressure ? text2_ : text1_;
  wrongField_ = error.unknownUnit ? unitBox->lineEdit() : numberBox;
  ReturnToWrongField();
  if (inputMessage_ == nullptr) {
    inputMessage_ =
        new QMessageBox(QMessageBox::Warning, windowTitle(), QString(), QMessageBox::Ok, this);
    inputMessage_->setObjectName(QStringLiteral("InputMessage"));
    inputMessage_->setTextFormat(Qt::PlainText);
    connect(inputMessage_, &QMessageBox::finished, this, &Form1::ReturnToWrongField);
  }
  inputMessage_->setText(InputErrorText(error));
  inputMessage_->setInformativeText(InputErrorAdvice(error, QLocale()));
  inputMessage_->open();
}

void Form1::ReturnToWrongField() {
  if (wrongField_ == nullptr) return;
  wrongField_->setFocus(Qt::OtherFocusReason);
  wrongField_->selectAll();
}

// Takes the application to show that it must exist before its settings are made.
void PrepareApplication(QApplication& /*application*/) {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setApplicationName(QStringLiteral("Vapomatic"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vapomatic"));
  QApplication::setWindowIcon(DrawWindowIcon());
}

}  // namespace vapomatic::window
