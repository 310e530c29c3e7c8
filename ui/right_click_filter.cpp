/*
 * An application-wide event filter that swallows right-button mouse events and mouse-made
 * context-menu events aimed at descendants of one browser widget. Install registers it on the
 * QCoreApplication once. The destructor removes it if the application object still exists. The
 * browser is held through a QPointer, so after the browser is destroyed nothing is filtered.
 */
#include "right_click_filter.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qivobus {

RightClickFilter::RightClickFilter(QWidget* browser, QObject* parent)
    : QObject(parent), browser_(browser) {}

RightClickFilter::~RightClickFilter() {
  // The application object may already be destroyed when this filter is, and then there is nothing
  // to remove it from.
  if (installed_ && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
}

void RightClickFilter::Install() {
  if (installed_) return;
  QCoreApplication::instance()->installEventFilter(this);
  installed_ = true;
}

bool RightClickFilter::eventFilter(QObject* receiver, QEvent* event) {
  // Every event of the program passes here: decide on the type first and
  // look at the receiver only for the few right-button events.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
      break;
    case QEvent::ContextMenu:
      // Context menus opened from the keyboard pass through.
      if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Mouse) {
        return false;
      }
      break;
    default:
      return false;
  }
  // Returning true drops the event before its receiver sees it.
  return InsideBrowser(receiver);
}

bool RightClickFilter::InsideBrowser(const QObject* receiver) const {
  const QWidget* browser = browser_.data();
  if (browser == nullptr || receiver == nullptr) return false;
  // The walk starts at the receiver's parent, so events sent to the browser widget itself are
  // never dropped.
  for (const QObject* up = receiver->parent(); up != nullptr; up = up->parent()) {
    if (up == browser) return true;
  }
  return false;
}

}  // namespace qivobus
