// The application's error report: the message box that shows the failure of an event handler;
// afterwards the program goes on. The application installs it as the report of
// platform/errors/handler_failure.h.
#pragma once

#include <exception>

#include <QString>

namespace kobalnch {

// The report's text: the error's message with a full stop always appended.
QString ErrorReportText(const std::exception& error);

// Shows the report and waits until the user has read it: a critical message box with one OK
// button, the error's text and the application title as its caption. While it is shown the
// program's other windows take no input. One report is on screen at a time: a report that comes
// while one is shown (from that box's event loop) returns at once and is shown, in its turn,
// when the reports before it have been read.
void ShowErrorReport(const std::exception& error);

}  // namespace kobalnch
