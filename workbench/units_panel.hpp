// The units and digits every tab shows its values in: a unit system, a unit
// per quantity that holds over the system's, and the significant digits.
#pragma once

#include <QGroupBox>
#include <vector>

#include "unit_selection.hpp"

class QComboBox;
class QPushButton;
class QSpinBox;

namespace vapomatic::workbench {

class UnitsPanel : public QGroupBox {
  Q_OBJECT

 public:
  explicit UnitsPanel(QWidget* parent = nullptr);

  [[nodiscard]] const UnitSelection& Units() const { return units_; }
  [[nodiscard]] int Digits() const;
  void Set(const UnitSelection& units, int digits);

  [[nodiscard]] QWidget* FirstControl() const;
  [[nodiscard]] QWidget* LastControl() const;

 signals:
  void Changed();

 private:
  void ShowUnits();

  QComboBox* systemBox_ = nullptr;
  QSpinBox* digitsBox_ = nullptr;
  std::vector<QComboBox*> kindBoxes_;
  QPushButton* resetButton_ = nullptr;
  UnitSelection units_;
  bool filling_ = false;
};

}  // namespace vapomatic::workbench
