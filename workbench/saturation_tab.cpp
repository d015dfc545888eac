/*
 * Takes the user's request for a saturation table and shows, copies or saves the result. The
 * widgets themselves hold the request: SetRequest fills them and Request reads them back, with the
 * texts as typed. ComputeTable sends that request through SaturationValues and SaturationRows into
 * the model behind the table view. CopyAll and SaveAs read the model and not the fields, so they
 * deliver the last table computed, even if the fields have changed since.
 */
#include "saturation_tab.hpp"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "library.hpp"
#include "table_text.hpp"
#include "table_view.hpp"

namespace vapomatic::workbench {
namespace {

QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives the kind of unit that the values are typed in; the unit box is filled from it.
library::UnitKind KindOfLine(bool byPressure) {
  return *library::KindOf(*app::FindStateOutput(byPressure ? "p" : "T"));
}

}  // namespace

SaturationTab::SaturationTab(QWidget* parent) : QWidget(parent) {
  byTemperature_ = new QRadioButton(tr("by &temperature"), this);
  byPressure_ = new QRadioButton(tr("by &pressure"), this);
  // Radio buttons under one parent exclude each other by default. The two groups split the four
  // buttons into two independent choices; without them, choosing the range would clear the choice
  // of temperature or pressure.
  auto* by = new QButtonGroup(this);
  by->addButton(byTemperature_);
  by->addButton(byPressure_);
  byTemperature_->setChecked(true);
  range_ = new QRadioButton(tr("&range"), this);
  list_ = new QRadioButton(tr("&list"), this);
  auto* mode = new QButtonGroup(this);
  mode->addButton(range_);
  mode->addButton(list_);
  range_->setChecked(true);

  from_ = new QLineEdit(this);
  from_->setObjectName(QStringLiteral("from"));
  to_ = new QLineEdit(this);
  to_->setObjectName(QStringLiteral("to"));
  step_ = new QLineEdit(this);
  step_->setObjectName(QStringLiteral("step"));
  listText_ = new QLineEdit(this);
  listText_->setObjectName(QStringLiteral("list"));
  listText_->setPlaceholderText(tr("values separated by blanks or semicolons"));
  unit_ = new QComboBox(this);
  unit_->setObjectName(QStringLiteral("unit"));
  every_ = new QCheckBox(tr("&with every other property of both phases"), this);
  computeButton_ = new QPushButton(tr("&Compute table"), this);
  copyButton_ = new QPushButton(tr("Copy &all"), this);
  saveButton_ = new QPushButton(tr("Sa&ve CSV\u2026"), this);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);

  auto* fromLabel = new QLabel(tr("Fro&m:"), this);
  fromLabel->setBuddy(from_);
  auto* toLabel = new QLabel(tr("T&o:"), this);
  toLabel->setBuddy(to_);
  auto* stepLabel = new QLabel(tr("&Step:"), this);
  stepLabel->setBuddy(step_);
  auto* unitLabel = new QLabel(tr("U&nit of the values:"), this);
  unitLabel->setBuddy(unit_);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Table:"), this), 0, 0);
  grid->addWidget(byTemperature_, 0, 1);
  grid->addWidget(byPressure_, 0, 2);
  grid->addWidget(unitLabel, 0, 3);
  grid->addWidget(unit_, 0, 4);
  grid->addWidget(new QLabel(tr("Values:"), this), 1, 0);
  grid->addWidget(range_, 1, 1);
  grid->addWidget(list_, 1, 2);
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(fromLabel);
  rangeRow->addWidget(from_);
  rangeRow->addWidget(toLabel);
  rangeRow->addWidget(to_);
  rangeRow->addWidget(stepLabel);
  rangeRow->addWidget(step_);
  grid->addLayout(rangeRow, 2, 1, 1, 4);
  grid->addWidget(listText_, 3, 1, 1, 4);
  grid->addWidget(every_, 4, 1, 1, 4);
  grid->setColumnStretch(5, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(computeButton_);
  buttons->addWidget(copyButton_);
  buttons->addWidget(saveButton_);
  buttons->addStretch(1);

  table_ = new TableView(this);
  table_->setObjectName(QStringLiteral("saturationTable"));
  // The view does not take ownership; the model is a member of the tab.
  table_->setModel(&model_);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  layout->addWidget(table_, 1);

  // The two buttons exclude each other, so one signal covers a switch in either direction. The old
  // unit does not fit the new quantity, and the empty text asks for the presentation's unit
  // instead.
  connect(byPressure_, &QRadioButton::toggled, this, [this] { ShowUnits(QString()); });
  connect(list_, &QRadioButton::toggled, this, &SaturationTab::ShowMode);
  // Takes effect on the table already shown, without computing it again.
  connect(every_, &QCheckBox::toggled, this,
          [this](bool every) { model_.SetEveryProperty(every); });
  connect(computeButton_, &QPushButton::clicked, this, &SaturationTab::ComputeTable);
  connect(copyButton_, &QPushButton::clicked, this, &SaturationTab::CopyAll);
  connect(saveButton_, &QPushButton::clicked, this, &SaturationTab::SaveAs);

  // Each call places its second widget after its first, so the chain has to be built in this
  // order.
  setTabOrder(byTemperature_, byPressure_);
  setTabOrder(byPressure_, unit_);
  setTabOrder(unit_, range_);
  setTabOrder(range_, list_);
  setTabOrder(list_, from_);
  setTabOrder(from_, to_);
  setTabOrder(to_, step_);
  setTabOrder(step_, listText_);
  setTabOrder(listText_, every_);
  setTabOrder(every_, computeButton_);
  setTabOrder(computeButton_, copyButton_);
  setTabOrder(copyButton_, saveButton_);
  setTabOrder(saveButton_, table_);

  // Fills the fields with the default request, once all the widgets it touches exist.
  SetRequest(SaturationRequestSettings{});
}

// Refills the box for the current quantity, showing the unit's symbol and keeping its name as item
// data. An empty unit stands for the one the presentation uses.
void SaturationTab::ShowUnits(const QString& unit) {
  const library::UnitKind kind = KindOfLine(byPressure_->isChecked());
  unit_->clear();
  for (const std::string_view name : library::UnitNames(kind)) {
    unit_->addItem(FromView(library::UnitSymbol(kind, name)), FromView(name));
  }
  const QString chosen = unit.isEmpty() ? FromView(presentation_.units.UnitOf(kind)) : unit;
  // findData gives -1 for a unit that is not in the box, such as one of the other quantity; the
  // first entry is then chosen.
  unit_->setCurrentIndex(std::max(0, unit_->findData(chosen)));
}

// The fields of the other mode are disabled but keep their texts, so switching back brings them up
// again.
void SaturationTab::ShowMode() {
  const bool list = list_->isChecked();
  for (QLineEdit* field : {from_, to_, step_}) field->setEnabled(!list);
  listText_->setEnabled(list);
}

// Changes how the rows are shown, but neither the typed texts nor the unit box. The stored copy
// supplies the locale for the next ComputeTable and the default unit for ShowUnits.
void SaturationTab::SetPresentation(const Presentation& presentation) {
  presentation_ = presentation;
  model_.SetPresentation(presentation);
}

// The quantity must be set before the unit, because switching it refills the unit box and would
// discard the unit requested. No table is computed here.
void SaturationTab::SetRequest(const SaturationRequestSettings& request) {
  (request.byPressure ? byPressure_ : byTemperature_)->setChecked(true);
  (request.asList ? list_ : range_)->setChecked(true);
  from_->setText(request.from);
  to_->setText(request.to);
  step_->setText(request.step);
  listText_->setText(request.list);
  every_->setChecked(request.everyProperty);
  // The toggled signals fire only on a change, so a request equal to what the widgets show would
  // trigger nothing. These direct calls bring columns, units and enabled fields into line in
  // either case.
  model_.SetEveryProperty(request.everyProperty);
  ShowUnits(request.unit);
  ShowMode();
}

// The texts are returned unchecked, so unfinished input is kept too. The unit is the name held as
// item data, not the symbol on display.
SaturationRequestSettings SaturationTab::Request() const {
  SaturationRequestSettings request;
  request.byPressure = byPressure_->isChecked();
  request.asList = list_->isChecked();
  request.from = from_->text();
  request.to = to_->text();
  request.step = step_->text();
  request.list = listText_->text();
  request.unit = unit_->currentData().toString();
  request.everyProperty = every_->isChecked();
  return request;
}

QString SaturationTab::StatusText() const { return status_->text(); }

// Reads the fields afresh on each call and replaces the rows only when the whole request is valid.
void SaturationTab::ComputeTable() {
  const SaturationRequestSettings settings = Request();
  SaturationValuesRequest request;
  request.by = settings.byPressure ? SaturationBy::Pressure : SaturationBy::Temperature;
  request.asList = settings.asList;
  request.from = settings.from;
  request.to = settings.to;
  request.step = settings.step;
  request.list = settings.list;
  request.unit = settings.unit.toStdString();
  const auto values = SaturationValues(request, presentation_.locale);
  // On a problem the previous table stays, and the reason goes both to the label and to whoever
  // listens to the signal.
  if (const auto* problem = std::get_if<QString>(&values)) {
    status_->setText(*problem);
    emit StatusMessage(*problem);
    return;
  }
  model_.SetRows(SaturationRows(request.by, std::get<std::vector<double>>(values)));
  int outside = 0;
  // A row counts once even if both its states are missing. With one such row among three, the text
  // reports 3 rows, 1 of them outside.
  for (const SaturationRow& row : model_.Rows()) outside += (!row.liquid || !row.vapour) ? 1 : 0;
  status_->setText(outside == 0 ? tr("%n row(s)", nullptr, model_.rowCount())
                                : tr("%n row(s); %1 outside the saturation line (\u2014, the "
                                     "reason in the tooltip)",
                                     nullptr, model_.rowCount())
                                      .arg(outside));
}

// Takes the whole model, whatever is selected in the view.
void SaturationTab::CopyAll() { QApplication::clipboard()->setText(TableText(model_)); }

void SaturationTab::SaveAs() {
  const QString path = QFileDialog::getSaveFileName(this, tr("Save the saturation table"),
                                                    QStringLiteral("saturation.csv"),
                                                    tr("CSV files (*.csv);;All files (*)"));
  // An empty path means that the dialog was cancelled.
  if (path.isEmpty()) return;
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves an existing file as it was.
  QSaveFile file(path);
  const QByteArray bytes = model_.Csv();
  // The checks run in order and stop at the first failure. A short write counts as one, and commit
  // reports errors that appear only at the end.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    QMessageBox::warning(this, tr("Save the saturation table"),
                         tr("%1 could not be written: %2").arg(path, file.errorString()));
    return;
  }
  emit StatusMessage(tr("Saved %1").arg(path));
}

// Gets the keys that the focused child did not handle. Return or Enter then computes the table as
// the button does; other keys go on to the base class.
void SaturationTab::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ComputeTable();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vapomatic::workbench
