#include "documents/StatusReport.h"

namespace {

// Constant-initialised, so that installing it from another file's static
// initialiser cannot run before it is set up.
constinit StatusReportFunctions g_functions;

} // namespace

void InstallStatusReport(const StatusReportFunctions& functions)
{
    g_functions = functions;
}

void ReportStatus(QWidget* window, const QString& message)
{
    if (g_functions.say)
        g_functions.say(window, message);
}

void ReportLastingNotice(QWidget* window, const QString& notice)
{
    if (g_functions.setLastingNotice)
        g_functions.setLastingNotice(window, notice);
}

QString CurrentLastingNotice(const QWidget* window)
{
    return g_functions.lastingNotice ? g_functions.lastingNotice(window) : QString();
}
