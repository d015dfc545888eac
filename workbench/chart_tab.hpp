// The Chart tab: the T-s, h-s, p-h and p-T diagrams with the history and the
// current state marked. The wheel zooms about the cursor, a drag zooms to
// its box, a double click gives the whole diagram back; the readout shows
// T, p, h, s and x at the cursor, and a click puts that state into the
// State tab's inputs.
#pragma once

#include <QTimer>
#include <QWidget>
#include <optional>

#include "chart_controller.hpp"
#include "state_table_model.hpp"

class QComboBox;
class QLabel;
class QPushButton;
class QRubberBand;

namespace vapomatic::workbench {

class ChartView : public QWidget {
  Q_OBJECT

 public:
  explicit ChartView(ChartController& controller, QWidget* parent = nullptr);
  [[nodiscard]] QSize sizeHint() const override { return {640, 480}; }
  [[nodiscard]] QRectF Target() const { return {rect()}; }

 signals:
  void Hovered(const QPointF& pixel);
  void Clicked(const QPointF& pixel);
  void ViewChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ChartController& controller_;
  QRubberBand* band_ = nullptr;
  std::optional<QPoint> pressed_;
  QTimer clickTimer_;  // a click counts once no double click follows
  QPointF clickedAt_;
};

class ChartTab : public QWidget {
  Q_OBJECT

 public:
  explicit ChartTab(QWidget* parent = nullptr);

  [[nodiscard]] ChartController& Controller() { return controller_; }
  [[nodiscard]] ChartView& View() const { return *view_; }
  void SetPresentation(const Presentation& presentation);
  void SetStates(const std::vector<WaterState>& history, const std::optional<WaterState>& current);
  [[nodiscard]] QString ReadoutText() const;
  // The readout for a pixel of the chart, as the cursor there shows it.
  void ShowReadout(const QPointF& pixel);

 signals:
  void StateChosen(const vapomatic::WaterState& state);

 private:
  ChartController controller_;
  QComboBox* diagramBox_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  QLabel* readout_ = nullptr;
  ChartView* view_ = nullptr;
  Presentation presentation_;
};

}  // namespace vapomatic::workbench
