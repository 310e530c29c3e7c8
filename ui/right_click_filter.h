#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace qivobus {

// Keeps right clicks out of an embedded browser: installed on the application
// object, it drops right-button presses, releases and double clicks, and the
// mouse-made context-menu event, whose receiver lies inside the browser (the
// browser widget itself does not count). Every other event passes.
class RightClickFilter : public QObject {
  Q_OBJECT

 public:
  explicit RightClickFilter(QWidget* browser, QObject* parent = nullptr);
  ~RightClickFilter() override;

  // Installs the filter on the application object; once only.
  void Install();

  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool InsideBrowser(const QObject* receiver) const;

  QPointer<QWidget> browser_;
  bool installed_ = false;
};

}  // namespace qivobus
