/*
 * Turns cells of a Qt item model into tab-separated lines under a header line. SelectionText and
 * TableText differ only in the row and column sets they gather; Rows writes the text for both,
 * passing each header and cell through Cell first.
 */
#include "table_text.hpp"

#include <QSet>
#include <algorithm>
#include <set>

namespace vapomatic::workbench {
namespace {

// A tab or a line break inside a cell would shift the spreadsheet's cells.
QString Cell(const QVariant& value) {
  QString text = value.toString();
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return text;
}

// The sets are ordered and hold no duplicates, so output follows model order whatever the order of
// selection. A null chosen takes every cell. With (0,1) and (2,0) chosen, both columns get a
// header, row 0 gives an empty cell then its value, and row 2 its value then an empty cell.
QString Rows(const QAbstractItemModel& model, const std::set<int>& rows,
             const std::set<int>& columns, const QSet<QPair<int, int>>* chosen) {
  QStringList header;
  for (const int column : columns) {
    header << Cell(model.headerData(column, Qt::Horizontal, Qt::DisplayRole));
  }
  QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
  for (const int row : rows) {
    QStringList cells;
    for (const int column : columns) {
      const bool take = chosen == nullptr || chosen->contains({row, column});
      cells << (take ? Cell(model.index(row, column).data(Qt::DisplayRole)) : QString());
    }
    text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
  }
  return text;
}

}  // namespace

QString SelectionText(const QAbstractItemModel& model, const QModelIndexList& selected) {
  // Without this, an empty selection would still yield a lone line break from the header, not an
  // empty string.
  if (selected.isEmpty()) return {};
  std::set<int> rows;
  std::set<int> columns;
  QSet<QPair<int, int>> chosen;
  for (const QModelIndex& index : selected) {
    rows.insert(index.row());
    columns.insert(index.column());
    chosen.insert({index.row(), index.column()});
  }
  return Rows(model, rows, columns, &chosen);
}

QString TableText(const QAbstractItemModel& model) {
  std::set<int> rows;
  std::set<int> columns;
  for (int row = 0; row < model.rowCount(); ++row) rows.insert(row);
  for (int column = 0; column < model.columnCount(); ++column) columns.insert(column);
  return Rows(model, rows, columns, nullptr);
}

}  // namespace vapomatic::workbench
