#pragma once

#include "highlight/HighlightScheme.h"

#include <QString>
#include <optional>

// Colours links in plain text: web addresses (http, https, ftp, www.),
// e-mail addresses and mailto:, news and nntp, file:, and other schemes
// (gopher, telnet, wais, prospero, ssh, sftp, irc). Links never span lines,
// so the state is always empty.
class UrlHighlighter : public HighlightScheme
{
    Q_OBJECT
public:
    enum Class : int { WebURL, EmailURL, NNTP_URL, FileURL, OtherURL, ClassCount };

    explicit UrlHighlighter(QObject* parent = nullptr);

    HighlightInfo& Info(Class c) { return m_styles[c]; }
    const HighlightInfo& Info(Class c) const { return m_styles[c]; }

    // Configuration kept as given; the links are found the same way whatever
    // they say.
    int BaseContext = 0;
    bool LaunchURLs = true; // clicking a link opens it
    int Scope = 0;
    bool Priority = false;

    HighlightState highlightLine(
        QStringView line, const HighlightState& in, HighlightSpans& out) const override;

    // A link found in a line: where it is, its class and the address to open
    // ("www." gets "http://", a bare e-mail address "mailto:").
    struct Link
    {
        int start = 0;
        int length = 0;
        Class cls = WebURL;
        QString address;
    };
    static std::vector<Link> FindLinks(QStringView line);
    // The link covering `column` of `line`, if any.
    static std::optional<Link> LinkAt(QStringView line, int column);
};
