// A picture that takes the keyboard focus, as the logo does: it heads the
// window's tab order and holds the focus when the window opens.
#pragma once

#include <QLabel>

namespace vapomatic::window {

class PictureBox : public QLabel {
  Q_OBJECT

 public:
  explicit PictureBox(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace vapomatic::window
