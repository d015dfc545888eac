// The workbench's tests need one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "workbench/main_window.hpp"

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  // ctest's discovery lists the tests at build time, where no display may be.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  QApplication application(argc, argv);
  vapomatic::workbench::PrepareApplication();
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  return RUN_ALL_TESTS();
}
