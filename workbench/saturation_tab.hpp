// The Saturation tab: a steam table by temperature or by pressure, over a
// range with a step or over a list of values; copied or saved as CSV.
#pragma once

#include <QWidget>

#include "saturation_model.hpp"
#include "settings.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vapomatic::workbench {

class TableView;

class SaturationTab : public QWidget {
  Q_OBJECT

 public:
  explicit SaturationTab(QWidget* parent = nullptr);

  [[nodiscard]] SaturationModel& Model() { return model_; }
  void SetPresentation(const Presentation& presentation);
  void SetRequest(const SaturationRequestSettings& request);
  [[nodiscard]] SaturationRequestSettings Request() const;
  [[nodiscard]] QString StatusText() const;

 public slots:
  void ComputeTable();
  void CopyAll();
  void SaveAs();

 signals:
  void StatusMessage(const QString& message);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowUnits(const QString& unit);
  void ShowMode();

  SaturationModel model_;
  QRadioButton* byTemperature_ = nullptr;
  QRadioButton* byPressure_ = nullptr;
  QRadioButton* range_ = nullptr;
  QRadioButton* list_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QLineEdit* step_ = nullptr;
  QLineEdit* listText_ = nullptr;
  QComboBox* unit_ = nullptr;
  QCheckBox* every_ = nullptr;
  QPushButton* computeButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QLabel* status_ = nullptr;
  TableView* table_ = nullptr;
  Presentation presentation_;
};

}  // namespace vapomatic::workbench
