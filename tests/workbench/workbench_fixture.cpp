/*
 * Works a real MainWindow through its widgets, found by object name, so tests go the way a user's
 * input goes. SetUp builds a temporary directory, a settings store in it and a window on that
 * store, each needing the one before. A test then chooses a pair, types the fields and presses
 * Enter, and reads the cells back from the state table's model.
 */
#include "workbench_fixture.hpp"

#include <QTest>

namespace vapomatic::workbench::test {

void WorkbenchTest::SetUp() {
  directory_ = std::make_unique<QTemporaryDir>();
  ASSERT_TRUE(directory_->isValid());
  store_ = std::make_unique<QSettings>(SettingsPath(), QSettings::IniFormat);
  window_ = std::make_unique<MainWindow>(*store_);
}

void WorkbenchTest::TearDown() {
  // The reverse of SetUp's order: the window was built on the store, and the store may still write
  // its file into the directory when it is destroyed.
  window_.reset();
  store_.reset();
  directory_.reset();
}

void WorkbenchTest::Reopen() {
  window_->close();
  // The window goes before the store it was given is replaced; the directory stays, so the new
  // store finds the same file.
  window_.reset();
  store_ = std::make_unique<QSettings>(SettingsPath(), QSettings::IniFormat);
  window_ = std::make_unique<MainWindow>(*store_);
}

void WorkbenchTest::ChoosePair(const std::string& name) {
  auto* box = Control<QComboBox>(&State(), "pair");
  const int index = box->findData(QString::fromStdString(name));
  ASSERT_GE(index, 0) << "no pair " << name;
  box->setCurrentIndex(index);
}

void WorkbenchTest::Type(int field, const QString& text, const QString& unit) {
  auto* edit = Control<QLineEdit>(&State(), field == 0 ? "field0" : "field1");
  edit->setText(text);
  if (!unit.isEmpty()) {
    auto* box = Control<QComboBox>(&State(), field == 0 ? "unit0" : "unit1");
    const int index = box->findData(unit);
    ASSERT_GE(index, 0) << "no unit " << unit.toStdString();
    box->setCurrentIndex(index);
  }
}

void WorkbenchTest::PressEnter() {
  QTest::keyClick(Control<QLineEdit>(&State(), "field0"), Qt::Key_Return);
}

QString WorkbenchTest::ValueText(const std::string& output) {
  StateTableModel& model = State().Model();
  const int row = model.RowOf(output);
  EXPECT_GE(row, 0) << "no row " << output;
  return model.index(row, StateTableModel::kValue).data(Qt::DisplayRole).toString();
}

QString WorkbenchTest::ValueTip(const std::string& output) {
  StateTableModel& model = State().Model();
  const int row = model.RowOf(output);
  EXPECT_GE(row, 0) << "no row " << output;
  return model.index(row, StateTableModel::kValue).data(Qt::ToolTipRole).toString();
}

}  // namespace vapomatic::workbench::test
