// Every state computed, one row each, in the columns the user chose; saved
// as and opened from CSV in the batch tool's format: a header of output
// names with their units in brackets ("T [K],p [bar],phase,..."), numbers in
// the shortest form that reads back to the same double, in the C locale.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <vapomatic/state.hpp>
#include <vector>

#include "app/state_outputs.hpp"
#include "state_table_model.hpp"

namespace vapomatic::workbench {

struct HistoryEntry {
  WaterState state;
  QString pair;  // the pair it was computed from; "" for a state read from a file
};

// What opening a file gave: the rows added, and a "line N: reason" for each
// line that gave none (or one message for a file that cannot be read at all).
struct OpenReport {
  int added = 0;
  QStringList problems;
};

class HistoryModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit HistoryModel(QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

  void Append(const WaterState& state, const QString& pair);
  // Rows by index; indexes out of range are ignored.
  void RemoveRows(QList<int> rows);
  void Clear();
  [[nodiscard]] const std::vector<HistoryEntry>& Entries() const { return entries_; }

  // Output names; unknown names are left out, and no columns at all keeps
  // the columns as they were. Returns whether they changed.
  bool SetColumns(const QStringList& names);
  [[nodiscard]] QStringList Columns() const;
  void SetPresentation(const Presentation& presentation);

  // The whole history as the batch tool writes it, in the units chosen.
  [[nodiscard]] QByteArray Csv() const;
  // The rows of a batch tool CSV (its states rebuilt from the columns it
  // holds, in the units its header names) appended; a file with ";"
  // between its fields has decimal commas, as the batch tool writes them.
  OpenReport AppendCsv(const QByteArray& bytes);

  // Write and read a file; false with the reason in error.
  bool Save(const QString& path, QString* error) const;
  OpenReport Open(const QString& path);

 private:
  std::vector<HistoryEntry> entries_;
  std::vector<const app::StateOutput*> columns_;
  Presentation presentation_;
};

}  // namespace vapomatic::workbench
