// A table view whose Ctrl+C copies the selection with its column headers.
#pragma once

#include <QTableView>

namespace vapomatic::workbench {

class TableView : public QTableView {
  Q_OBJECT

 public:
  explicit TableView(QWidget* parent = nullptr);
  // The selection as SelectionText has it, put on the clipboard.
  void CopySelection();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace vapomatic::workbench
