#pragma once

#include <QString>
#include <exception>
#include <string_view>

namespace qivobus {

// The program file's name up to its first ".", every letter after the first
// in lower case: "QivoBus.exe" gives "Qivobus".
QString ApplicationTitleFor(const QString& programFileName);

// ApplicationTitleFor the running program's file.
QString ApplicationTitle();

// The message as the error box shows it: a "." is appended when the last
// character sorts after "." (a letter, a digit, a CJK character, "?").
QString ErrorReportText(const QString& message);

// An exception's message for display. Engine and program messages are UTF-8
// (or plain ASCII); texts from the data file are GBK. Bytes that are valid
// UTF-8 are read as UTF-8, anything else as GBK.
QString MessageFromBytes(std::string_view bytes);
QString ExceptionMessage(const std::exception& error);

// The default error report: a modal critical box with the message and one OK
// button, titled with ApplicationTitle(). Returns when the user closes it.
void ShowErrorReport(const QString& message);

}  // namespace qivobus
