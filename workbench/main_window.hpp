// The workbench's window: the tabs (State, History, Saturation, Chart), the
// units and digits beside them, the menus and the status line. Settings are
// read from the store when the window is made and written when it closes.
#pragma once

#include <QMainWindow>

#include "settings.hpp"
#include "state_table_model.hpp"

class QSettings;
class QSplitter;
class QTabWidget;

namespace vapomatic::workbench {

class ChartTab;
class HistoryTab;
class SaturationTab;
class StateTab;
class UnitsPanel;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QSettings& store, QWidget* parent = nullptr);

  [[nodiscard]] StateTab& State() const { return *stateTab_; }
  [[nodiscard]] HistoryTab& History() const { return *historyTab_; }
  [[nodiscard]] SaturationTab& Saturation() const { return *saturationTab_; }
  [[nodiscard]] ChartTab& Charts() const { return *chartTab_; }
  [[nodiscard]] UnitsPanel& Units() const { return *unitsPanel_; }
  [[nodiscard]] QTabWidget& Tabs() const { return *tabs_; }
  [[nodiscard]] const Presentation& CurrentPresentation() const { return presentation_; }

  // What would be stored now.
  [[nodiscard]] WorkbenchSettings CurrentSettings() const;
  void SaveNow();
  // Every setting back to its default, in the store and on screen.
  void ResetToDefaults();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void Apply(const WorkbenchSettings& settings);
  void PresentationChanged();
  void MarkStates();

  QSettings& store_;
  QTabWidget* tabs_ = nullptr;
  StateTab* stateTab_ = nullptr;
  HistoryTab* historyTab_ = nullptr;
  SaturationTab* saturationTab_ = nullptr;
  ChartTab* chartTab_ = nullptr;
  UnitsPanel* unitsPanel_ = nullptr;
  QSplitter* splitter_ = nullptr;
  Presentation presentation_;
  WorkbenchSettings loaded_;
};

// The style, the names and the icon every start of the workbench needs.
void PrepareApplication();

}  // namespace vapomatic::workbench
