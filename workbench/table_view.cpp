/*
 * A table view set up for reading and copying: cells are selected singly or in ranges and cannot
 * be edited. The copy key goes to CopySelection, which has SelectionText build the text; other
 * keys keep the base class's handling.
 */
#include "table_view.hpp"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

#include "table_text.hpp"

namespace vapomatic::workbench {

TableView::TableView(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAlternatingRowColors(true);
  setWordWrap(false);
  setTabKeyNavigation(false);  // Tab leaves the table, as in a form
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void TableView::CopySelection() {
  // A view has no model or selection model until one is set.
  if (model() == nullptr || selectionModel() == nullptr) return;
  const QString text = SelectionText(*model(), selectionModel()->selectedIndexes());
  // With nothing selected, the clipboard keeps what it held.
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void TableView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    CopySelection();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace vapomatic::workbench
