/*
 * Paints a QComboBox's closed field itself so that the current text is elided on the right, using
 * QFontMetrics, to the width of the edit-field rectangle the style reports. The open list is left
 * to QComboBox.
 */
#include "eliding_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace qivobus {

ElidingComboBox::ElidingComboBox(QWidget* parent) : QComboBox(parent) {}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  // As QComboBox paints itself, with the shown text fitted to its field.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // Only the copy in option is shortened, so the combo's real current text is untouched.
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

}  // namespace qivobus
