// The saturation table, as a printed steam table has it: by temperature or
// by pressure, each row the saturated liquid (′) and vapour (″) at one
// value: T, p, v′, v″, u′, u″, h′, h″ − h′, h″, s′, s″ − s′, s″, and if asked
// every other property of both phases. Units and digits re-show the rows.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QLocale>
#include <QString>
#include <vapomatic/state.hpp>
#include <variant>
#include <vector>

#include "app/state_outputs.hpp"
#include "state_table_model.hpp"

namespace vapomatic::workbench {

enum class SaturationBy { Temperature, Pressure };

struct SaturationRow {
  SaturationBy by;
  double value;  // the temperature in K or the pressure in bar
  StateResult liquid;
  StateResult vapour;
};

// The most rows one table holds.
inline constexpr std::size_t kMaximumSaturationRows = 100000;

// The values from, from + step, ... up to to (to itself when it falls on a
// step), or those of a list separated by blanks or semicolons; read in the
// locale and in unit (a unit of temperature or pressure), returned in K or
// bar. Or the reason they cannot be.
struct SaturationValuesRequest {
  SaturationBy by = SaturationBy::Temperature;
  bool asList = false;
  QString from, to, step, list;
  std::string unit;
};
[[nodiscard]] std::variant<std::vector<double>, QString> SaturationValues(
    const SaturationValuesRequest& request, const QLocale& locale);

// The rows for those values.
[[nodiscard]] std::vector<SaturationRow> SaturationRows(SaturationBy by,
                                                        const std::vector<double>& values);

class SaturationModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum class Part { Liquid, Vapour, Difference, Line };
  struct Column {
    const app::StateOutput* output;
    Part part;
    QString label;    // "v′", "h″ − h′"
    QString csvName;  // "v'", "h''-h'"
  };

  explicit SaturationModel(QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;

  void SetRows(std::vector<SaturationRow> rows);
  void SetEveryProperty(bool every);
  void SetPresentation(const Presentation& presentation);

  [[nodiscard]] const std::vector<SaturationRow>& Rows() const { return rows_; }
  [[nodiscard]] const std::vector<Column>& Columns() const { return columns_; }
  // The value of a cell in the library's unit; empty where there is none.
  [[nodiscard]] std::optional<double> Value(int row, int column) const;

  // The table as the batch tool writes its files: shortest numbers, C locale.
  [[nodiscard]] QByteArray Csv() const;

 private:
  std::vector<SaturationRow> rows_;
  std::vector<Column> columns_;
  bool every_ = false;
  Presentation presentation_;
};

}  // namespace vapomatic::workbench
