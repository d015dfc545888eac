#include "picture_box.hpp"

#include <QPainter>

namespace vapomatic::window {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAlignment(Qt::AlignCenter);
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // Without a mark the user could not tell where the focus went. The style's
  // own focus frame vanishes on the logo's dark blue, hence a light one.
  QPainter painter(this);
  painter.setPen(QPen(QColor(255, 255, 255, 230), 1.0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(contentsRect().adjusted(4, 4, -5, -5));
}

}  // namespace vapomatic::window
