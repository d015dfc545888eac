/*
 * Turns wheel, mouse and key input on the chart into calls on a ChartController, then repaints.
 * The tab owns the controller and the view works on it by reference, so both see the same diagram
 * and zoom. The view only reports pixels, through Hovered and Clicked; the tab turns them into
 * states for the readout and for StateChosen. Painting, zooming and state lookup take the same
 * Target(), which keeps pixels and drawing in step.
 */
#include "chart_tab.hpp"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app/state_outputs.hpp"

namespace vapomatic::workbench {
namespace {

// The length is passed because a string_view need not end in a null character.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// One wheel notch (120 eighths of a degree) zooms by 0.8.
constexpr double kZoomPerNotch = 0.8;

}  // namespace

ChartView::ChartView(ChartController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setObjectName(QStringLiteral("chart"));
  // Without tracking, Qt sends moves only while a button is down, and the readout would not follow
  // a free cursor.
  setMouseTracking(true);
  // Lets the view take the keyboard focus by click as well as by Tab, which keyPressEvent needs.
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(320, 240);
  band_ = new QRubberBand(QRubberBand::Rectangle, this);
  clickTimer_.setSingleShot(true);
  // The wait is the system's double-click time, so by the time the timer fires a second click can
  // no longer make a double click of the first.
  clickTimer_.setInterval(QApplication::doubleClickInterval());
  connect(&clickTimer_, &QTimer::timeout, this, [this] { emit Clicked(clickedAt_); });
}

void ChartView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  controller_.Paint(painter, Target());
}

void ChartView::wheelEvent(QWheelEvent* event) {
  // Notches may be fractions: a delta of 60 is half a notch and zooms by about 0.89, two notches
  // give 0.64, and one notch back gives 1.25.
  const double notches = event->angleDelta().y() / 120.0;
  // A purely horizontal scroll has no y part and leaves the view alone.
  if (notches == 0.0) return;
  controller_.ZoomAbout(event->position(), std::pow(kZoomPerNotch, notches), Target());
  update();
  emit ViewChanged();
  event->accept();
}

void ChartView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A set pressed_ means a left-button drag is under way; the move and release handlers depend on
  // it.
  pressed_ = event->position().toPoint();
  band_->setGeometry(QRect(*pressed_, QSize()));
  band_->show();
}

void ChartView::mouseMoveEvent(QMouseEvent* event) {
  // Normalized because a drag up or to the left gives a rectangle of negative size.
  if (pressed_) band_->setGeometry(QRect(*pressed_, event->position().toPoint()).normalized());
  emit Hovered(event->position());
}

void ChartView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return;
  const QRect dragged = QRect(*pressed_, event->position().toPoint()).normalized();
  pressed_.reset();
  band_->hide();
  // ZoomTo decides between drag and click: it returns false for a band under 4 pixels in width or
  // height within the plot, and the release then counts as a click.
  if (controller_.ZoomTo(QRectF(dragged), Target())) {
    update();
    emit ViewChanged();
    return;
  }
  // The timer's signal carries no position, so the pixel is kept until it fires.
  clickedAt_ = event->position();
  clickTimer_.start();
}

// Qt sends press, release, double click, release. The first release has started the click timer,
// which is stopped here so that no click is reported; with pressed_ empty, the last release
// returns at once.
void ChartView::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
  clickTimer_.stop();
  pressed_.reset();
  band_->hide();
  controller_.ResetZoom();
  update();
  emit ViewChanged();
}

// The keyboard's way to the same: + and - zoom about the centre, the arrow
// keys move the view by a tenth, 0 (or Home) shows the whole diagram.
void ChartView::keyPressEvent(QKeyEvent* event) {
  const QRectF target = Target();
  const QPointF centre = controller_.PlotIn(target).center();
  switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards + is Shift with =, so the plain key works as well.
    case Qt::Key_Equal:
      controller_.ZoomAbout(centre, kZoomPerNotch, target);
      break;
    case Qt::Key_Minus:
      // The reciprocal, 1.25, makes one minus undo one plus.
      controller_.ZoomAbout(centre, 1.0 / kZoomPerNotch, target);
      break;
    case Qt::Key_Left:
      controller_.Pan(-0.1, 0.0, target);
      break;
    case Qt::Key_Right:
      controller_.Pan(0.1, 0.0, target);
      break;
    case Qt::Key_Up:
      controller_.Pan(0.0, 0.1, target);
      break;
    case Qt::Key_Down:
      controller_.Pan(0.0, -0.1, target);
      break;
    case Qt::Key_0:
    case Qt::Key_Home:
      controller_.ResetZoom();
      break;
    default:
      // Keys not handled here go to the base class, so that parent widgets can still use them, and
      // the return skips the repaint and ViewChanged.
      QWidget::keyPressEvent(event);
      return;
  }
  update();
  emit ViewChanged();
  event->accept();
}

ChartTab::ChartTab(QWidget* parent) : QWidget(parent) {
  auto* diagramLabel = new QLabel(tr("Dia&gram:"), this);
  diagramBox_ = new QComboBox(this);
  diagramBox_->setObjectName(QStringLiteral("diagram"));
  for (const drawing::Diagram& diagram : drawing::Diagrams()) {
    // The kind travels as item data and is read back from there, so the order of the box's entries
    // carries no meaning.
    diagramBox_->addItem(FromView(diagram.title), static_cast<int>(diagram.kind));
  }
  // The buddy makes the label's shortcut, Alt+G, move the focus to the box.
  diagramLabel->setBuddy(diagramBox_);
  resetButton_ = new QPushButton(tr("&Whole diagram"), this);
  resetButton_->setObjectName(QStringLiteral("resetZoom"));
  resetButton_->setToolTip(tr("Zoom out to the whole diagram (or double-click the chart)"));
  readout_ = new QLabel(this);
  readout_->setObjectName(QStringLiteral("readout"));
  readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* hint = new QLabel(
      tr("Wheel or + and \u2212: zoom \u00B7 drag: zoom to the box \u00B7 arrows: move \u00B7 "
         "double-click or 0: whole diagram \u00B7 click: that state into the inputs"),
      this);
  hint->setWordWrap(true);
  QPalette muted = hint->palette();
  muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
  hint->setPalette(muted);

  view_ = new ChartView(controller_, this);

  auto* top = new QHBoxLayout;
  top->addWidget(diagramLabel);
  top->addWidget(diagramBox_);
  top->addWidget(resetButton_);
  top->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(readout_);
  // The stretch factor gives the spare height to the chart; the readout and hint keep their own.
  layout->addWidget(view_, 1);
  layout->addWidget(hint);

  connect(diagramBox_, &QComboBox::currentIndexChanged, this, [this] {
    controller_.SetDiagram(static_cast<drawing::DiagramKind>(diagramBox_->currentData().toInt()));
    view_->update();
  });
  connect(resetButton_, &QPushButton::clicked, this, [this] {
    controller_.ResetZoom();
    view_->update();
  });
  connect(view_, &ChartView::Hovered, this, &ChartTab::ShowReadout);
  connect(view_, &ChartView::Clicked, this, [this](const QPointF& pixel) {
    const StateResult state = controller_.StateAtPixel(pixel, view_->Target());
    // A click where the diagram has no state is dropped without a signal.
    if (state) emit StateChosen(*state);
  });
  setTabOrder(diagramBox_, resetButton_);
  setTabOrder(resetButton_, view_);
  readout_->setText(tr("Move the cursor over the diagram for the state there."));
}

void ChartTab::SetPresentation(const Presentation& presentation) {
  presentation_ = presentation;
  // The axes take their units from the controller, while the readout formats from presentation_,
  // so both are set here.
  controller_.SetUnits(
      library::ChoiceOf([&](library::UnitKind kind) { return presentation.units.UnitOf(kind); }));
  view_->update();
}

void ChartTab::SetStates(const std::vector<WaterState>& history,
                         const std::optional<WaterState>& current) {
  controller_.SetStates(history, current);
  view_->update();
}

QString ChartTab::ReadoutText() const { return readout_->text(); }

// Shows one of three texts: the prompt when the pixel is outside the plot, the library's reason
// when no state lies there, or the values at that point.
void ChartTab::ShowReadout(const QPointF& pixel) {
  if (!controller_.PlotIn(view_->Target()).contains(pixel)) {
    readout_->setText(tr("Move the cursor over the diagram for the state there."));
    return;
  }
  const StateResult state = controller_.StateAtPixel(pixel, view_->Target());
  if (!state) {
    readout_->setText(tr("No state here: %1").arg(FromView(state.error().message())));
    return;
  }
  QStringList parts;
  for (const char* name : {"T", "p", "enthalpy", "entropy", "quality"}) {
    // The result is dereferenced at once, so each name in the list must be one that
    // FindStateOutput knows.
    const app::StateOutput& output = *app::FindStateOutput(name);
    const QString symbol = output.name == "enthalpy"  ? QStringLiteral("h")
                           : output.name == "entropy" ? QStringLiteral("s")
                           : output.name == "quality" ? QStringLiteral("x")
                                                      : FromView(output.name);
    const QString unit = UnitText(output, presentation_.units);
    // The three values go in by a single arg call, so a percent sign in one of them is not taken
    // for a placeholder. An output without a unit gets no trailing space.
    parts << QStringLiteral("%1 = %2%3")
                 .arg(symbol, OutputText(*state, output, presentation_),
                      unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
  }
  readout_->setText(parts.join(QStringLiteral("   ")));
}

}  // namespace vapomatic::workbench
