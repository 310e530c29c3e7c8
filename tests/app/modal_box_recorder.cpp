/*
 * Polls every 20 ms for the active modal QMessageBox, records what it shows and presses its first
 * button, so the code that opened it goes on.
 */
#include "modal_box_recorder.h"

#include <QAbstractButton>
#include <QApplication>

namespace qivobus::test {

ModalBoxRecorder::ModalBoxRecorder(std::function<int()> note) : note_(std::move(note)) {
  // The timer still fires while a box is up, because the box's own modal loop delivers its
  // timeouts.
  timer_.setInterval(20);
  connect(&timer_, &QTimer::timeout, this, &ModalBoxRecorder::Poll);
  timer_.start();
}

QStringList ModalBoxRecorder::VisibleWindows(const QWidget* except) {
  QStringList names;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget != except && widget->isVisible()) {
      names << (widget->objectName().isEmpty()
                    ? QString::fromLatin1(widget->metaObject()->className())
                    : widget->objectName());
    }
  }
  return names;
}

void ModalBoxRecorder::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  // handled_ keeps a box that is still closing from being recorded again on later ticks; as a
  // QPointer, it turns null once that box is deleted.
  if (box == nullptr || box == handled_ || !box->isVisible()) return;
  handled_ = box;
  SeenBox seen;
  seen.icon = box->icon();
  seen.title = box->windowTitle();
  seen.text = box->text();
  seen.buttonCount = static_cast<int>(box->buttons().size());
  seen.visibleWindows = VisibleWindows(box);
  if (note_) seen.noteAtThatMoment = note_();
  boxes_.push_back(seen);
  if (!box->buttons().isEmpty()) box->buttons().first()->click();
}

}  // namespace qivobus::test
