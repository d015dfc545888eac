// What a person sees: each tab shown, every label's and button's text within
// its widget (no clipped text, at every scale the run is given), and, on a
// real X server, a screenshot of each tab saved for review.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <iostream>

#include "workbench/history_tab.hpp"
#include "workbench/saturation_tab.hpp"
#include "workbench_fixture.hpp"

namespace vapomatic::workbench::test {
namespace {

// Measures the text of visible widgets against the room they have, one tab at a time.
// ShownWorkbench first computes three states and a saturation table so the tabs hold data, then
// waits until the window is exposed. ClippedTexts returns one line per misfit, so an empty list is
// a pass; it measures label text only after Plain has taken out the mnemonic markers. The
// screenshot test walks the same tabs but skips itself on platforms other than xcb.
QString Plain(QString text) {
  // An escaped "&&" is parked as character 1 first, or the next step would remove both halves:
  // "R&&D &x" ends as "R&D x".
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// The visible widgets whose one line of text does not fit them.
QStringList ClippedTexts(QWidget& window) {
  QStringList clipped;
  for (QLabel* label : window.findChildren<QLabel*>()) {
    // Widgets on the tab pages not showing are skipped, so the caller must switch tabs to cover
    // them. A wrapped label may use several lines, so its one-line width says nothing.
    if (!label->isVisibleTo(&window) || label->wordWrap() || label->text().isEmpty()) continue;
    const int needed = label->fontMetrics().horizontalAdvance(Plain(label->text()));
    if (needed > label->contentsRect().width()) {
      clipped << QStringLiteral("label \u201C%1\u201D needs %2 px, has %3")
                     .arg(label->text())
                     .arg(needed)
                     .arg(label->contentsRect().width());
    }
  }
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(&window) || button->text().isEmpty()) continue;
    if (button->sizeHint().width() > button->width() ||
        button->sizeHint().height() > button->height()) {
      clipped << QStringLiteral("button \u201C%1\u201D needs %2x%3, has %4x%5")
                     .arg(button->text())
                     .arg(button->sizeHint().width())
                     .arg(button->sizeHint().height())
                     .arg(button->width())
                     .arg(button->height());
    }
  }
  for (QComboBox* box : window.findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(&window)) continue;
    const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
    // The text must fit in the width less 24 px: in a box 100 px wide, 76 px passes and 77 px is
    // reported. The message gives the full width, so it can read "needs 80 px, has 100".
    if (needed > box->width() - 24) {
      clipped << QStringLiteral("list \u201C%1\u201D needs %2 px, has %3")
                     .arg(box->currentText())
                     .arg(needed)
                     .arg(box->width());
    }
  }
  return clipped;
}

class ShownWorkbench : public WorkbenchTest {
 protected:
  void SetUp() override {
    WorkbenchTest::SetUp();
    // A few states in the history and a table, as a user would have them.
    ChoosePair("tp");
    Type(0, QStringLiteral("100"), QStringLiteral("°C"));
    Type(1, QStringLiteral("1"), QStringLiteral("atm"));
    PressEnter();
    ChoosePair("ps");
    Type(0, QStringLiteral("0.1"), QStringLiteral("bar"));
    Type(1, QStringLiteral("6.8"));
    PressEnter();
    ChoosePair("tx");
    Type(0, QStringLiteral("180"), QStringLiteral("°C"));
    Type(1, QStringLiteral("0.35"));
    PressEnter();
    window_->Saturation().ComputeTable();
    window_->resize(1000, 760);
    window_->show();
    // A fatal failure here makes the test framework skip the test body, so nothing is measured in
    // an unexposed window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
};

TEST_F(ShownWorkbench, NoTextIsClippedOnAnyTab) {
  for (int tab = 0; tab < window_->Tabs().count(); ++tab) {
    SCOPED_TRACE(window_->Tabs().tabText(tab).toStdString());
    window_->Tabs().setCurrentIndex(tab);
    // Handles the layout events posted by the tab change, so the widths read next are the new
    // page's.
    QCoreApplication::processEvents();
    const QStringList clipped = ClippedTexts(*window_);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(ShownWorkbench, RealDisplayScreenshotOfEachTab) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
    GTEST_SKIP() << "needs an X server; ctest's workbench.xvfb entries run this";
  }
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  // The scale only goes into the file name here: unset gives "-scale1.png", and "1.5" gives
  // "-scale1.5.png".
  const QString suffix = scale.isEmpty() ? QStringLiteral("1") : QString::fromLatin1(scale);
  // Indexed by tab position, so the order must follow the window's tabs.
  const char* names[] = {"state", "history", "saturation", "chart"};
  for (int tab = 0; tab < window_->Tabs().count(); ++tab) {
    window_->Tabs().setCurrentIndex(tab);
    window_->repaint();
    QCoreApplication::processEvents();
    const QImage shown = window_->grab().toImage();
    ASSERT_FALSE(shown.isNull());
    const QString path = QStringLiteral("%1/workbench-%2-scale%3.png")
                             .arg(QStringLiteral(VAPOMATIC_WORKBENCH_SCREENSHOTS),
                                  QString::fromLatin1(names[tab]), suffix);
    ASSERT_TRUE(shown.save(path, "PNG"));
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
  }
}

}  // namespace
}  // namespace vapomatic::workbench::test
