// The History tab: every state computed, in the columns ticked in the list
// beside it; rows removed, the table copied, saved and opened as CSV.
#pragma once

#include <QWidget>

#include "history_model.hpp"

class QListWidget;
class QPushButton;

namespace vapomatic::workbench {

class TableView;

class HistoryTab : public QWidget {
  Q_OBJECT

 public:
  explicit HistoryTab(QWidget* parent = nullptr);

  [[nodiscard]] HistoryModel& Model() { return model_; }
  [[nodiscard]] TableView& Table() const { return *table_; }
  void SetPresentation(const Presentation& presentation);
  void SetColumns(const QStringList& names);

 public slots:
  void RemoveSelected();
  void CopyAll();
  void SaveAs();
  void OpenFile();

 signals:
  void StatusMessage(const QString& message);
  void ColumnsChanged();
  // A row's state asked for in the State tab (a double click).
  void StateChosen(const vapomatic::WaterState& state);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowColumnChecks();

  HistoryModel model_;
  TableView* table_ = nullptr;
  QListWidget* columnList_ = nullptr;
  QPushButton* removeButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* openButton_ = nullptr;
  bool filling_ = false;
};

}  // namespace vapomatic::workbench
