/*
 * Builds and shows the program's error box. The title comes from the running program's file name,
 * the text gets a closing full stop, and raw exception bytes are decoded as UTF-8 with GBK as the
 * fallback.
 */
#include "error_report.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringDecoder>
#include <string>

#include "gbk.h"

namespace qivobus {

QString ApplicationTitleFor(const QString& programFileName) {
  QString title = programFileName.section(QLatin1Char('.'), 0, 0);
  // Only names of two or more characters are recased, so "Q" stays "Q" and an empty name stays
  // empty.
  if (title.size() > 1) title = title.left(1) + title.mid(1).toLower();
  return title;
}

QString ApplicationTitle() {
  return ApplicationTitleFor(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString ErrorReportText(const QString& message) {
  // Characters up to and including "." in code order (space, "!", ")", ",") get no extra full
  // stop: "Done!" stays as it is, while "Why?" becomes "Why?.".
  if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
  return message;
}

QString MessageFromBytes(std::string_view bytes) {
  // The stateless decoder flags any invalid sequence, so a single bad byte sends the whole text to
  // GBK.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (!utf8.hasError()) return text;
  return QString::fromStdString(GbkToUtf8(bytes));
}

QString ExceptionMessage(const std::exception& error) { return MessageFromBytes(error.what()); }

void ShowErrorReport(const QString& message) {
  // Centred over whichever window was in use; before start-up shows a window
  // there is none and the box stands alone.
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(), ErrorReportText(message),
                  QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

}  // namespace qivobus
