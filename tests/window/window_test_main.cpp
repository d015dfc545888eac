// The window's tests need one QApplication for the whole run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include "window/form1.hpp"

int main(int argc, char* argv[]) {
  ::testing::InitGoogleTest(&argc, argv);
  // ctest's discovery lists the tests at build time, where no display may be.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  QApplication application(argc, argv);
  vapomatic::window::PrepareApplication(application);
  // A locale that groups digits by default, so that the window's turning
  // grouping off is tested; the comma locale is tested on its own.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  return RUN_ALL_TESTS();
}
