// Vapomatic: a calculator of the properties of water and steam.
#include <QApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/no_display.hpp"
#include "form1.hpp"

namespace {

// Qt ends a start without a usable display with a fatal message that only
// suggests reinstalling, and an abort. While the application starts, its
// messages are held back; a fatal one is replaced by a plain statement of
// what is missing, and the program ends with status 1.
std::vector<QString>& StartMessages() {
  static std::vector<QString> messages;
  return messages;
}

QtMessageHandler previousHandler = nullptr;

[[noreturn]] void ReportNoDisplay() {
  std::fputs(vapomatic::app::NoDisplayMessage("vapomatic", "the calculator window").c_str(),
             stderr);
  for (const QString& message : StartMessages()) {
    std::fprintf(stderr, "  (Qt: %s)\n", message.toLocal8Bit().constData());
  }
  std::fflush(stderr);
  std::_Exit(1);  // Qt is half started: nothing of it may run on the way out
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) ReportNoDisplay();
  StartMessages().push_back(context.category != nullptr && *context.category != '\0' &&
                                    QLatin1String(context.category) != QLatin1String("default")
                                ? QStringLiteral("%1: %2").arg(context.category, message)
                                : message);
}

// Once the application stands, the held messages go where Qt sends them.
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
  vapomatic::window::PrepareApplication(application);
  vapomatic::window::Form1 form;
  form.show();
  return QApplication::exec();
}
