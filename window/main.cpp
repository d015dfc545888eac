// Vapomatic: a calculator of the properties of water and steam.
#include <QApplication>

#include "form1.hpp"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vapomatic::window::PrepareApplication(application);
  vapomatic::window::Form1 form;
  form.show();
  return QApplication::exec();
}
