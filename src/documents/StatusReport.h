#pragma once

#include <QString>

class QWidget;

// Documents say what they did on the window's status line, but the status
// line belongs to the window above them. The window installs the functions
// that write it; until then what documents say goes nowhere.
struct StatusReportFunctions
{
    void (*say)(QWidget* window, const QString& message) = nullptr;
    void (*setLastingNotice)(QWidget* window, const QString& notice) = nullptr;
    QString (*lastingNotice)(const QWidget* window) = nullptr;
};

void InstallStatusReport(const StatusReportFunctions& functions);

void ReportStatus(QWidget* window, const QString& message);
void ReportLastingNotice(QWidget* window, const QString& notice);
QString CurrentLastingNotice(const QWidget* window);
