// The window as a display server shows it: centred on its screen when it
// opens, and a screenshot of it for a person to look at.
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <iostream>

#include "window_fixture.hpp"

namespace vapomatic::window::test {
namespace {

TEST(Form1Load, CentresTheWindowByIntegerDivisionAndKeepsItsSize) {
  Form1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  const QRect screen = form.screen()->geometry();
  const QRect outer = form.frameGeometry();
  const QPoint expected(screen.x() + screen.width() / 2 - outer.width() / 2,
                        screen.y() + screen.height() / 2 - outer.height() / 2);
  EXPECT_EQ(outer.topLeft(), expected) << "screen " << screen.width() << "x" << screen.height()
                                       << ", window " << outer.width() << "x" << outer.height();
  EXPECT_EQ(form.size(), QSize(337, 349));
}

// The pixels the X server holds for the window, read back from the server.
QImage ServerPixels(const Form1& form) {
  return form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(RealDisplay, ScreenshotOfTheWindowWithTheOverviewExample) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs an X server; ctest's window.xvfb runs this";
  }
  Form1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("100"));
  form.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(QStringLiteral("Celsius"));
  form.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(QStringLiteral("1"));
  form.findChild<QComboBox*>(QStringLiteral("Combo2"))->setCurrentText(QStringLiteral("atm"));
  QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  form.repaint();

  const QImage shown = ServerPixels(form);
  ASSERT_EQ(shown.size(), form.size() * form.devicePixelRatio());
  // The server shows what the window painted.
  EXPECT_EQ(shown, form.grab().toImage().convertToFormat(QImage::Format_RGB32));

  const QString path = QStringLiteral(VAPOMATIC_WINDOW_SCREENSHOT);
  ASSERT_TRUE(shown.save(path, "PNG"));
  std::cout << "Screenshot of the window: " << path.toStdString() << std::endl;
}

}  // namespace
}  // namespace vapomatic::window::test
