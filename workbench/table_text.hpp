// A table's cells as tab-separated text for a spreadsheet: the selected
// cells with their column headers, or the whole table.
#pragma once

#include <QAbstractItemModel>
#include <QModelIndexList>
#include <QString>

namespace vapomatic::workbench {

// The header line of the columns that hold a selected cell, then one line
// per row that holds one; a cell not selected in such a row is empty.
[[nodiscard]] QString SelectionText(const QAbstractItemModel& model,
                                    const QModelIndexList& selected);

// Every row and column, with the header line.
[[nodiscard]] QString TableText(const QAbstractItemModel& model);

}  // namespace vapomatic::workbench
