/*
 * Puts the four tabs and the units panel into one window and links them, so that the connections
 * between tabs are all made here. Units and digits go from the panel into presentation_ and from
 * there to each tab. A computed state goes from the State tab into the history, whose row signals
 * make the chart mark its states afresh. Settings are read from the store and spread over the
 * widgets by Apply, then gathered from them again by CurrentSettings when the window closes.
 */
#include "main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>

#include "chart_tab.hpp"
#include "history_tab.hpp"
#include "saturation_tab.hpp"
#include "state_tab.hpp"
#include "units_panel.hpp"

// The icon lives in the workbench library's resources, which a static
// library must register itself.
static void InitialiseResources() { Q_INIT_RESOURCE(workbench); }

namespace vapomatic::workbench {

// The store is kept by reference and written again on closing, so it must outlive the window.
MainWindow::MainWindow(QSettings& store, QWidget* parent) : QMainWindow(parent), store_(store) {
  setWindowTitle(tr("Vapomatic Workbench"));
  setObjectName(QStringLiteral("workbench"));

  auto* central = new QWidget(this);
  tabs_ = new QTabWidget(central);
  tabs_->setObjectName(QStringLiteral("tabs"));
  tabs_->setDocumentMode(true);
  stateTab_ = new StateTab(tabs_);
  tabs_->addTab(stateTab_, tr("1 State"));
  historyTab_ = new HistoryTab(tabs_);
  tabs_->addTab(historyTab_, tr("2 History"));
  saturationTab_ = new SaturationTab(tabs_);
  tabs_->addTab(saturationTab_, tr("3 Saturation"));
  chartTab_ = new ChartTab(tabs_);
  tabs_->addTab(chartTab_, tr("4 Chart"));
  unitsPanel_ = new UnitsPanel(central);
  unitsPanel_->setObjectName(QStringLiteral("unitsPanel"));

  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setObjectName(QStringLiteral("splitter"));
  splitter_->addWidget(tabs_);
  splitter_->addWidget(unitsPanel_);
  // Width gained by enlarging the window goes to the tabs, while the panel keeps its own; neither
  // can be dragged down to nothing.
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 0);
  splitter_->setChildrenCollapsible(false);
  auto* layout = new QHBoxLayout(central);
  layout->addWidget(splitter_);
  setCentralWidget(central);

  // Ctrl+1 ... Ctrl+4 switch the tabs from anywhere in the window.
  for (int i = 0; i < 4; ++i) {
    // Relies on the key codes of the digits being consecutive: i = 3 gives Key_4.
    auto* shortcut =
        new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)), this);
    connect(shortcut, &QShortcut::activated, this, [this, i] {
      if (i < tabs_->count()) {
        tabs_->setCurrentIndex(i);
        // The focus moves on from the page to the widget after it in the focus chain, so that
        // typing reaches a control and not the bare page.
        tabs_->currentWidget()->setFocus(Qt::ShortcutFocusReason);
        if (QWidget* next = tabs_->currentWidget()->nextInFocusChain()) next->setFocus();
      }
    });
  }

  connect(unitsPanel_, &UnitsPanel::Changed, this, &MainWindow::PresentationChanged);
  const auto status = [this](const QString& message) { statusBar()->showMessage(message, 8000); };
  connect(stateTab_, &StateTab::StatusMessage, this, status);
  connect(historyTab_, &HistoryTab::StatusMessage, this, status);
  connect(saturationTab_, &SaturationTab::StatusMessage, this, status);
  // No call to MarkStates is needed here, as the history's row signals connected below bring the
  // chart up to date.
  connect(stateTab_, &StateTab::Computed, this,
          [this](const ComputedState& computed, const QString& pair) {
            historyTab_->Model().Append(computed.state, pair);
          });
  // MarkStates reads the shown state from the State tab, so it must follow UseState. The chart
  // stays in front, whereas a state chosen in the history also switches to the State tab.
  connect(chartTab_, &ChartTab::StateChosen, this, [this](const WaterState& state) {
    stateTab_->UseState(state);
    MarkStates();
  });
  HistoryModel& history = historyTab_->Model();
  // These two signals have the same signature and can share a loop; modelReset has another and is
  // connected by itself. MarkStates takes no arguments, so Qt drops those the signals carry.
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
    connect(&history, signal, this, &MainWindow::MarkStates);
  }
  connect(&history, &QAbstractItemModel::modelReset, this, &MainWindow::MarkStates);
  connect(&stateTab_->Model(), &QAbstractItemModel::dataChanged, this, &MainWindow::MarkStates);
  connect(historyTab_, &HistoryTab::StateChosen, this, [this](const WaterState& state) {
    tabs_->setCurrentWidget(stateTab_);
    stateTab_->UseState(state);
  });

  BuildMenus();
  statusBar();
  // Comes last because it writes to all the tabs and the panel, and because the signals raised
  // meanwhile must find their slots connected.
  Apply(LoadSettings(store_));
}

void MainWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(tr("&Open CSV into the history\u2026"), QKeySequence::Open, historyTab_,
                  &HistoryTab::OpenFile);
  file->addAction(tr("&Save the history as CSV\u2026"), QKeySequence::Save, historyTab_,
                  &HistoryTab::SaveAs);
  file->addSeparator();
  file->addAction(tr("&Reset settings to defaults\u2026"), this, [this] {
    const auto answer = QMessageBox::question(
        this, tr("Reset settings"),
        tr("Put the unit system, digits, pair, inputs, columns and window size back to their "
           "defaults?"));
    if (answer == QMessageBox::Yes) ResetToDefaults();
  });
  file->addSeparator();
  file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);
  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  edit->addAction(tr("Copy &state"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), stateTab_,
                  &StateTab::CopyState);
}

void MainWindow::Apply(const WorkbenchSettings& settings) {
  // Kept as the base for CurrentSettings, so that a setting no widget holds is saved again as it
  // was read.
  loaded_ = settings;
  unitsPanel_->Set(settings.units, settings.digits);
  PresentationChanged();
  stateTab_->SetInputs(settings.pair, settings.inputs);
  historyTab_->SetColumns(settings.historyColumns);
  saturationTab_->SetRequest(settings.saturation);
  // Without a saved geometry the larger of hint and minimum is taken for each side: a hint of 900
  // by 820 gives 1120 by 820.
  if (!settings.geometry.isEmpty()) {
    restoreGeometry(settings.geometry);
  } else {
    resize(sizeHint().expandedTo(QSize(1120, 780)));
  }
  // Must follow the sizing of the window, as the fallback divides its width: 1120 with a panel
  // hint of 260 gives 860 and 260. The fallback also serves when the saved state cannot be
  // restored.
  if (settings.splitter.isEmpty() || !splitter_->restoreState(settings.splitter)) {
    splitter_->setSizes(
        {width() - unitsPanel_->sizeHint().width(), unitsPanel_->sizeHint().width()});
  }
  // A stored index may be out of range: with four tabs, 7 becomes 3 and -1 becomes 0.
  tabs_->setCurrentIndex(std::clamp(settings.tab, 0, tabs_->count() - 1));
  PresentationChanged();
  // The window opens with the state of the last inputs shown.
  stateTab_->ComputeState(false);
}

// The panel is the one source of units and digits. The copy in presentation_ is also what
// CurrentSettings saves, so the saved values are those last passed to the tabs.
void MainWindow::PresentationChanged() {
  presentation_.units = unitsPanel_->Units();
  presentation_.digits = unitsPanel_->Digits();
  presentation_.locale = QLocale();
  stateTab_->SetPresentation(presentation_);
  historyTab_->SetPresentation(presentation_);
  saturationTab_->SetPresentation(presentation_);
  chartTab_->SetPresentation(presentation_);
}

// The chart marks every state of the history and the one shown.
void MainWindow::MarkStates() {
  // The full set is built anew on each call, so the work grows with the length of the history.
  std::vector<WaterState> states;
  for (const HistoryEntry& entry : historyTab_->Model().Entries()) states.push_back(entry.state);
  chartTab_->SetStates(states, stateTab_->Model().State());
}

WorkbenchSettings MainWindow::CurrentSettings() const {
  WorkbenchSettings settings = loaded_;
  settings.units = presentation_.units;
  settings.digits = presentation_.digits;
  settings.pair = stateTab_->PairName();
  settings.inputs = stateTab_->Inputs();
  settings.historyColumns = historyTab_->Model().Columns();
  settings.saturation = saturationTab_->Request();
  settings.geometry = saveGeometry();
  settings.splitter = splitter_->saveState();
  settings.tab = tabs_->currentIndex();
  return settings;
}

void MainWindow::SaveNow() { SaveSettings(CurrentSettings(), store_); }

// The defaults are obtained by loading from the store just reset, so this function needs no list
// of them, and Apply then treats them like any other settings.
void MainWindow::ResetToDefaults() {
  ResetSettings(store_);
  WorkbenchSettings defaults = LoadSettings(store_);
  Apply(defaults);
  statusBar()->showMessage(tr("Settings reset to their defaults"), 8000);
}

// Saves while the widgets still exist, since CurrentSettings reads from them. Quit in the File
// menu calls close and so passes through here too.
void MainWindow::closeEvent(QCloseEvent* event) {
  SaveNow();
  event->accept();
}

// Needs the QApplication to exist, and must run before a QSettings is made without arguments,
// because that takes its place of storage from the organisation and application names set here.
void PrepareApplication() {
  // The window icon is loaded from these resources, so they have to be registered first.
  InitialiseResources();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setOrganizationName(QStringLiteral("Vapomatic"));
  QApplication::setApplicationName(QStringLiteral("vapomatic-workbench"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vapomatic Workbench"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/vapomatic-workbench.svg")));
}

}  // namespace vapomatic::workbench
