/*
 * Turns a QTableView into a read-only grid with single whole-row selection, fixed and unclickable
 * column titles, and no row titles. It also filters input: keyboardSearch does nothing, Ctrl+F
 * becomes findRequested, and any mouse event involving a button other than the left one is
 * swallowed before QTableView sees it. A left release over a valid cell is reported as cellClicked
 * after the base class has handled it.
 */
#include "result_grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qivobus {

ResultGridView::ResultGridView(QWidget* parent) : QTableView(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
  setShowGrid(true);
  setSortingEnabled(false);
  setWordWrap(false);
  verticalHeader()->hide();
  QHeaderView* titles = horizontalHeader();
  titles->setSectionsClickable(false);
  titles->setSectionsMovable(false);
  // With fixed sections the user cannot drag the widths; they are set from outside with
  // resizeSection.
  titles->setSectionResizeMode(QHeaderView::Fixed);
  titles->setHighlightSections(false);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ResultGridView::keyboardSearch(const QString&) {
  // Typing in the grid does nothing: searching is the find dialog's job.
}

void ResultGridView::keyPressEvent(QKeyEvent* event) {
  // An exact modifier match, so Ctrl+Shift+F and other combinations still go to QTableView.
  if (event->key() == Qt::Key_F && event->modifiers() == Qt::ControlModifier) {
    emit findRequested();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

namespace {

// The right and middle buttons leave the current row where it is; the right
// one opens no menu here.
bool OtherButtons(const QMouseEvent& event) {
  // button() is the button that caused the event and buttons() those held down. OR-ing them means
  // a left press made while the right button is held is swallowed too. For a move, button() is
  // NoButton, so only held buttons count.
  return (event.button() | event.buttons()) & ~Qt::MouseButtons(Qt::LeftButton);
}

}  // namespace

void ResultGridView::mousePressEvent(QMouseEvent* event) {
  if (OtherButtons(*event)) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

void ResultGridView::mouseMoveEvent(QMouseEvent* event) {
  if (OtherButtons(*event)) {
    event->accept();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void ResultGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (OtherButtons(*event)) {
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

void ResultGridView::mouseReleaseEvent(QMouseEvent* event) {
  if (OtherButtons(*event)) {
    event->accept();
    return;
  }
  QTableView::mouseReleaseEvent(event);
  // This runs after the base class, so the current row has already moved to the clicked cell when
  // cellClicked fires. A release over the empty area below the rows gives an invalid index and no
  // signal.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    emit cellClicked();
  }
}

}  // namespace qivobus
