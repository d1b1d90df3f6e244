/*
 * Adapts one shared scheme to one editor. Colouring calls are forwarded to the shared scheme and
 * counted, and the shared scheme's changed signal is re-emitted as the adapter's own. For a link
 * scheme, a viewport event filter turns plain left clicks on links into OpenLink calls. When the
 * shared scheme is gone, every call falls back to no colouring.
 */
#include "schemes/SchemeHighlighter.h"

#include "documents/MemoEditor.h"
#include "highlight/UrlHighlighter.h"

#include <QDesktopServices>
#include <QMouseEvent>

// The editor is the QObject parent, so the adapter lives as long as the editor. The filter is
// installed only when the scheme is a UrlHighlighter at construction.
SchemeHighlighter::SchemeHighlighter(HighlightScheme* scheme, MemoEditor* editor)
    : HighlightScheme(static_cast<QObject*>(editor))
    , m_scheme(scheme)
    , m_editor(editor)
{
    OpenLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    if (m_scheme)
        connect(m_scheme, &HighlightScheme::changed, this, &HighlightScheme::changed);
    if (qobject_cast<UrlHighlighter*>(m_scheme) && m_editor)
        m_editor->viewport()->installEventFilter(this);
}

HighlightState SchemeHighlighter::highlightLine(
    QStringView line, const HighlightState& in, HighlightSpans& out) const
{
    // With no scheme: an empty state, no spans, and the line is not counted.
    if (!m_scheme)
        return {};
    ++m_linesColoured;
    return m_scheme->highlightLine(line, in, out);
}

HighlightState SchemeHighlighter::highlightUntil(QStringView line, const HighlightState& in,
    qsizetype stopFrom, qsizetype* stoppedAt, HighlightSpans& out) const
{
    // With no scheme the whole line counts as done, so stoppedAt reports the line's end.
    if (!m_scheme) {
        *stoppedAt = line.size();
        return {};
    }
    ++m_linesColoured; // a part of a long line
    return m_scheme->highlightUntil(line, in, stopFrom, stoppedAt, out);
}

const std::vector<HighlightInfo>& SchemeHighlighter::Styles() const
{
    return m_scheme ? m_scheme->Styles() : m_styles;
}

const HighlightScheme& SchemeHighlighter::Engine() const
{
    return m_scheme ? m_scheme->Engine() : *this;
}

QString SchemeHighlighter::LinkAddressAt(const QPoint& viewportPos) const
{
    int line = 0;
    int column = 0;
    m_editor->TextPointAt(viewportPos, &line, &column);
    const auto link = UrlHighlighter::LinkAt(m_editor->Line(line), column);
    return link ? link->address : QString();
}

// Always returns false: the editor still gets every mouse event, so clicks also place the cursor
// as usual.
bool SchemeHighlighter::eventFilter(QObject* watched, QEvent* event)
{
    const auto* url = qobject_cast<UrlHighlighter*>(m_scheme);
    if (!url || !m_editor || watched != m_editor->viewport())
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const bool overLink = !LinkAddressAt(me->position().toPoint()).isEmpty();
        m_editor->viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* me = static_cast<QMouseEvent*>(event);
        m_pressPos = me->position().toPoint();
        m_pressOnLink = me->button() == Qt::LeftButton && me->modifiers() == Qt::NoModifier
            && !LinkAddressAt(m_pressPos).isEmpty();
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPoint at = me->position().toPoint();
        // Opens only after a plain left press on a link and a release within 2 pixels (Manhattan
        // distance); for example, a press at (10,5) and release at (11,6) opens, but a release at
        // (12,6) does not. The address is read again at the release point.
        if (m_pressOnLink && url->LaunchURLs && me->button() == Qt::LeftButton
            && (at - m_pressPos).manhattanLength() <= 2) {
            const QString address = LinkAddressAt(at);
            if (!address.isEmpty() && OpenLink)
                OpenLink(QUrl(address, QUrl::StrictMode));
        }
        m_pressOnLink = false;
        break;
    }
    default:
        break;
    }
    return false;
}
