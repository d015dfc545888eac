// The State tab: a pair, its two fields with their units, and the full
// state they give as a table. A wrong input marks its field and names the
// reason; the last good state stays shown, marked as not matching.
#pragma once

#include <QMap>
#include <QWidget>
#include <array>
#include <optional>

#include "settings.hpp"
#include "state_request.hpp"
#include "state_table_model.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vapomatic::workbench {

class TableView;

class StateTab : public QWidget {
  Q_OBJECT

 public:
  explicit StateTab(QWidget* parent = nullptr);

  void SetPresentation(const Presentation& presentation);
  // The pair's fields filled from the stored inputs (texts in the C locale,
  // settings.hpp); the pair chosen.
  void SetInputs(const QString& pair, const QMap<QString, PairInputs>& inputs);
  [[nodiscard]] QString PairName() const;
  [[nodiscard]] QMap<QString, PairInputs> Inputs() const;

  // Puts a state's values of the current pair's quantities into the fields,
  // in their units, and computes it.
  void UseState(const WaterState& state);

  [[nodiscard]] StateTableModel& Model() { return model_; }
  [[nodiscard]] QString StatusText() const;
  [[nodiscard]] QString PhaseText() const;
  // The state as "name<TAB>value<TAB>unit" lines; empty without a state.
  [[nodiscard]] QString StateText() const;

 public slots:
  // Computes the inputs; a state computed is added to the history when
  // record is set.
  void ComputeState(bool record = true);
  void CopyState();

 signals:
  void Computed(const vapomatic::workbench::ComputedState& computed, const QString& pair);
  void StatusMessage(const QString& message);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPair();
  void StoreFields();
  [[nodiscard]] QMap<QString, PairInputs> ShownInputs() const;
  void MarkField(int field, const QString& reason);
  void ClearMarks();
  void InputsEdited();
  [[nodiscard]] const app::InputPairInfo& Pair() const;
  [[nodiscard]] StateRequest Request() const;

  QComboBox* pairBox_ = nullptr;
  std::array<QLabel*, 2> labels_{};
  std::array<QLineEdit*, 2> fields_{};
  std::array<QComboBox*, 2> unitBoxes_{};
  QPushButton* computeButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QLabel* phaseLabel_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  TableView* table_ = nullptr;
  StateTableModel model_;
  Presentation presentation_;
  QMap<QString, PairInputs> inputs_;
  std::optional<StateRequest> shownRequest_;  // what the state shown was computed from
  bool filling_ = false;
};

}  // namespace vapomatic::workbench
