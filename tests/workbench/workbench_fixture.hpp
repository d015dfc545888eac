// A freshly opened workbench with settings of its own (a temporary file),
// and the ways a test works it: choosing the pair, typing the fields,
// pressing Enter, reading the state table.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "workbench/history_tab.hpp"
#include "workbench/main_window.hpp"
#include "workbench/saturation_tab.hpp"
#include "workbench/state_tab.hpp"

namespace vapomatic::workbench::test {

// Switches the default locale for one test and restores the previous one.
class DefaultLocale {
 public:
  explicit DefaultLocale(const QLocale& locale) : previous_(QLocale()) {
    QLocale::setDefault(locale);
  }
  ~DefaultLocale() { QLocale::setDefault(previous_); }
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;

 private:
  QLocale previous_;
};

class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new window on the same settings file (the old one closed first).
  void Reopen();

  template <typename Widget = QWidget>
  Widget* Control(QWidget* parent, const char* name) {
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no " << name;
    return widget;
  }

  StateTab& State() { return window_->State(); }
  void ChoosePair(const std::string& name);
  // The field's text and its unit (by the unit's name; "" leaves it).
  void Type(int field, const QString& text, const QString& unit = {});
  // Enter pressed in the first field.
  void PressEnter();
  // The Value cell of the state table's row of that output.
  QString ValueText(const std::string& output);
  QString ValueTip(const std::string& output);

  QString SettingsPath() const { return directory_->filePath(QStringLiteral("workbench.ini")); }

  std::unique_ptr<QTemporaryDir> directory_;
  std::unique_ptr<QSettings> store_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace vapomatic::workbench::test
