// Form1: the calculator's one window. It reads a temperature and a pressure
// with their units, and on a press of Command1 shows ten properties of water
// at that state, each computed by the engine and written to its own box.
#pragma once

#include <QSize>
#include <QWidget>
#include <array>

#include "app/outputs.hpp"
#include "calculation.hpp"

class QApplication;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace vapomatic::window {

class PictureBox;

class Form1 : public QWidget {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private slots:
  void Command1Click();

 private:
  void BuildHeader();
  void BuildInputFrame();
  void BuildOutputFrame();
  void SetTabOrder();
  void Form1Load();
  void CentreOnScreen();
  void ShowProperties(const StatePoint& state);
  void ReportInputError(const InputError& error);
  void ReturnToWrongField();

  PictureBox* picture1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLineEdit* text2_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QComboBox* combo2_ = nullptr;
  QPushButton* command1_ = nullptr;
  std::array<QLineEdit*, app::kOutputCount> outputs_{};  // Text3 ... Text12

  QMessageBox* inputMessage_ = nullptr;  // created on the first wrong input
  QLineEdit* wrongField_ = nullptr;      // the box the message is about

  bool loaded_ = false;
  bool frameChecked_ = false;
  QSize centredOuterSize_;
};

// What every start of the window needs from the application: the Fusion
// style (the window's sizes are fitted to its margins whatever the desktop's
// theme), the application's name and its icon.
void PrepareApplication(QApplication& application);

}  // namespace vapomatic::window
