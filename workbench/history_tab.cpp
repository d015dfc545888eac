/*
 * Shows the history as a table and carries the user's actions to the model behind it, which the
 * tab owns. Ticks and table columns are kept equal in both directions: a changed tick sends the
 * whole set of ticked names to the model, and after columns are set from outside or refused the
 * ticks are written again from what the model holds. filling_ marks that second direction so that
 * it does not set off the first. Removing, copying, saving and opening act on the model and then
 * report through StatusMessage, while a cancelled file dialog ends without a word.
 */
#include "history_tab.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "table_text.hpp"
#include "table_view.hpp"

namespace vapomatic::workbench {

// The ticks are set last: an item shows no check box until it has been given a check state, and
// ShowColumnChecks gives it one from the model's columns.
HistoryTab::HistoryTab(QWidget* parent) : QWidget(parent) {
  table_ = new TableView(this);
  table_->setObjectName(QStringLiteral("historyTable"));
  table_->setModel(&model_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);

  removeButton_ = new QPushButton(tr("&Remove rows"), this);
  removeButton_->setToolTip(tr("Remove the selected rows (Delete)"));
  copyButton_ = new QPushButton(tr("Copy &all"), this);
  copyButton_->setToolTip(tr("Copy the whole table, tab-separated, for a spreadsheet"));
  saveButton_ = new QPushButton(tr("Sa&ve CSV\u2026"), this);
  saveButton_->setToolTip(tr("Save as CSV in the batch tool's format"));
  openButton_ = new QPushButton(tr("&Open CSV\u2026"), this);
  openButton_->setToolTip(tr("Add the states of a batch tool CSV"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {removeButton_, copyButton_, saveButton_, openButton_}) {
    buttons->addWidget(button);
  }
  buttons->addStretch(1);

  auto* columnsLabel = new QLabel(tr("Colu&mns:"), this);
  columnList_ = new QListWidget(this);
  columnList_->setObjectName(QStringLiteral("historyColumns"));
  columnsLabel->setBuddy(columnList_);
  for (const app::StateOutput& output : app::kStateOutputs) {
    auto* item = new QListWidgetItem(OutputLabel(output), columnList_);
    // The name is the key the model knows a column by, while the label is only for reading. The
    // length is passed because a string_view need not end in a zero byte.
    item->setData(Qt::UserRole, QString::fromUtf8(output.name.data(),
                                                  static_cast<qsizetype>(output.name.size())));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  }
  // Measured from the items, so the list has to be filled first.
  columnList_->setMaximumWidth(columnList_->sizeHintForColumn(0) + 48);
  auto* side = new QVBoxLayout;
  side->addWidget(columnsLabel);
  side->addWidget(columnList_, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(buttons);
  left->addWidget(table_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(side);

  connect(removeButton_, &QPushButton::clicked, this, &HistoryTab::RemoveSelected);
  connect(copyButton_, &QPushButton::clicked, this, &HistoryTab::CopyAll);
  connect(saveButton_, &QPushButton::clicked, this, &HistoryTab::SaveAs);
  connect(openButton_, &QPushButton::clicked, this, &HistoryTab::OpenFile);
  // Names are gathered in list order, so a column ticked late still takes its place among the
  // outputs and does not go to the end.
  connect(columnList_, &QListWidget::itemChanged, this, [this] {
    if (filling_) return;
    QStringList names;
    for (int i = 0; i < columnList_->count(); ++i) {
      if (columnList_->item(i)->checkState() == Qt::Checked) {
        names << columnList_->item(i)->data(Qt::UserRole).toString();
      }
    }
    if (!model_.SetColumns(names)) ShowColumnChecks();  // the last column stays
    emit ColumnsChanged();
  });
  connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // The view shows model_ directly, so a view row is also an index into Entries(). A sorting or
    // filtering proxy in between would need its rows mapped back first.
    if (index.isValid())
      emit StateChosen(model_.Entries()[static_cast<std::size_t>(index.row())].state);
  });

  setTabOrder(removeButton_, copyButton_);
  setTabOrder(copyButton_, saveButton_);
  setTabOrder(saveButton_, openButton_);
  setTabOrder(openButton_, table_);
  setTabOrder(table_, columnList_);
  ShowColumnChecks();
}

void HistoryTab::SetPresentation(const Presentation& presentation) {
  model_.SetPresentation(presentation);
}

// The ticks are read back from the model, not taken from names, because the model drops unknown
// names and keeps its old columns when none are left.
void HistoryTab::SetColumns(const QStringList& names) {
  model_.SetColumns(names);
  ShowColumnChecks();
}

// The ticks and the table's columns, both in the order of the outputs.
void HistoryTab::ShowColumnChecks() {
  // setCheckState emits itemChanged at once. Without the flag the first item changed would send a
  // half-written set of ticks to the model and lose columns.
  filling_ = true;
  const QStringList columns = model_.Columns();
  for (int i = 0; i < columnList_->count(); ++i) {
    QListWidgetItem* item = columnList_->item(i);
    item->setCheckState(columns.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked
                                                                              : Qt::Unchecked);
  }
  filling_ = false;
}

// The selection holds one index for each cell, so two rows of five columns give ten entries. The
// set brings the count in the message back to two.
void HistoryTab::RemoveSelected() {
  QList<int> rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) rows << index.row();
  if (rows.isEmpty()) return;
  model_.RemoveRows(rows);
  emit StatusMessage(tr("Removed %n row(s)", nullptr,
                        static_cast<int>(QSet<int>(rows.begin(), rows.end()).size())));
}

void HistoryTab::CopyAll() {
  QApplication::clipboard()->setText(TableText(model_));
  emit StatusMessage(tr("Copied %n row(s)", nullptr, model_.rowCount()));
}

void HistoryTab::SaveAs() {
  const QString path =
      QFileDialog::getSaveFileName(this, tr("Save the history"), QStringLiteral("history.csv"),
                                   tr("CSV files (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  QString error;
  if (!model_.Save(path, &error)) {
    // Both texts go into one arg call, so a "%2" within the path is not taken for the place of the
    // error.
    QMessageBox::warning(this, tr("Save the history"),
                         tr("%1 could not be written: %2").arg(path, error));
    return;
  }
  emit StatusMessage(tr("Saved %n row(s) to %1", nullptr, model_.rowCount()).arg(path));
}

// Lines that gave no state do not undo the others: the warning comes first, then the status
// message with the number of rows that were added, which may be zero.
void HistoryTab::OpenFile() {
  const QString path = QFileDialog::getOpenFileName(this, tr("Open a CSV"), QString(),
                                                    tr("CSV files (*.csv);;All files (*)"));
  if (path.isEmpty()) return;
  const OpenReport report = model_.Open(path);
  if (!report.problems.isEmpty()) {
    // Keeps the message box to a readable height: of 35 problems the first 20 are listed, followed
    // by "15 more".
    QStringList shown = report.problems.mid(0, 20);
    if (report.problems.size() > 20)
      shown << tr("\u2026 and %1 more").arg(report.problems.size() - 20);
    QMessageBox::warning(this, tr("Open a CSV"),
                         tr("%1 row(s) added from %2; these lines gave none:\n%3")
                             .arg(report.added)
                             .arg(path, shown.join(QLatin1Char('\n'))));
  }
  emit StatusMessage(tr("Added %n row(s) from %1", nullptr, report.added).arg(path));
}

// A key the table does not handle passes up to this tab. The focus test keeps Delete pressed in
// the column list from removing rows.
void HistoryTab::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && table_->hasFocus()) {
    RemoveSelected();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vapomatic::workbench
