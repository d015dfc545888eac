// Vapomatic Workbench: the full state of water and steam from any pair of
// inputs, a history of states, saturation tables and diagrams.
#include <QApplication>
#include <QSettings>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/no_display.hpp"
#include "main_window.hpp"

namespace {

// Without a usable display Qt ends the start with a fatal message and an
// abort. While the application starts its messages are held back; a fatal
// one is replaced by a plain statement of what is missing, and the program
// ends with status 1.
std::vector<QString>& StartMessages() {
  static std::vector<QString> messages;
  return messages;
}

QtMessageHandler previousHandler = nullptr;

[[noreturn]] void ReportNoDisplay() {
  std::fputs(vapomatic::app::NoDisplayMessage("vapomatic-workbench", "the workbench").c_str(),
             stderr);
  for (const QString& message : StartMessages()) {
    std::fprintf(stderr, "  (Qt: %s)\n", message.toLocal8Bit().constData());
  }
  std::fflush(stderr);
  std::_Exit(1);  // Qt is half started: nothing of it may run on the way out
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& /*context*/,
                      const QString& message) {
  if (type == QtFatalMsg) ReportNoDisplay();
  StartMessages().push_back(message);
}

void ReleaseStartMessages() {
  qInstallMessageHandler(previousHandler);
  const QMessageLogContext context;
  for (const QString& message : StartMessages()) {
    if (previousHandler != nullptr) {
      previousHandler(QtWarningMsg, context, message);
    } else {
      std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    }
  }
  StartMessages().clear();
}

}  // namespace

int main(int argc, char* argv[]) {
  previousHandler = qInstallMessageHandler(&HoldStartMessage);
  QApplication application(argc, argv);
  ReleaseStartMessages();
  vapomatic::workbench::PrepareApplication();
  QSettings store;
  vapomatic::workbench::MainWindow window(store);
  window.show();
  return QApplication::exec();
}
