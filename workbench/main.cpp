// Vapomatic Workbench: the full state of water and steam from any pair of
// inputs, a history of states, saturation tables and diagrams.
#include <QApplication>
#include <QSettings>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

QString Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return QStringLiteral("%1 is not set").arg(name);
  return QStringLiteral("%1 is \"%2\"").arg(name, QString::fromLocal8Bit(value));
}

[[noreturn]] void ReportNoDisplay() {
  const QString text =
      QStringLiteral(
          "vapomatic-workbench: the workbench needs a display, and none could be opened (%1, "
          "%2, %3).\nRun it in a desktop session, or set DISPLAY to an X server or "
          "WAYLAND_DISPLAY to a Wayland compositor, or QT_QPA_PLATFORM to the Qt platform to "
          "use.\n")
          .arg(Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM"));
  std::fputs(text.toLocal8Bit().constData(), stderr);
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
