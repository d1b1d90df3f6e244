#include "schemes/SchemeHighlighter.h"

#include "documents/MemoEditor.h"
#include "highlight/UrlHighlighter.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QTextBlock>

namespace {

// The state a line left, kept with its block.
struct LineState : QTextBlockUserData
{
    HighlightState state;
};

QColor ColourOf(HighlightColour value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QTextCharFormat FormatOf(const HighlightInfo& info)
{
    QTextCharFormat format;
    if (info.Foreground != kNoColour)
        format.setForeground(ColourOf(info.Foreground));
    if (info.Background != kNoColour)
        format.setBackground(ColourOf(info.Background));
    // The editor has no alternative font; bold stands in for it.
    if ((info.Style & fsBold) || info.AltFont)
        format.setFontWeight(QFont::Bold);
    if (info.Style & fsItalic)
        format.setFontItalic(true);
    if (info.Style & fsUnderline)
        format.setFontUnderline(true);
    if (info.Style & fsStrikeOut)
        format.setFontStrikeOut(true);
    return format;
}

} // namespace

SchemeHighlighter::SchemeHighlighter(HighlightScheme* scheme, MemoEditor* editor)
    : QSyntaxHighlighter(static_cast<QObject*>(editor))
    , m_scheme(scheme)
    , m_editor(editor)
{
    OpenLink = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    RebuildFormats();
    if (m_scheme) {
        connect(m_scheme, &HighlightScheme::changed, this, [this] {
            RebuildFormats();
            rehighlight();
        });
    }
    if (qobject_cast<UrlHighlighter*>(m_scheme) && m_editor)
        m_editor->viewport()->installEventFilter(this);
}

void SchemeHighlighter::RebuildFormats()
{
    m_formats.clear();
    if (!m_scheme)
        return;
    for (const HighlightInfo& info : m_scheme->Styles())
        m_formats.push_back(FormatOf(info));
}

void SchemeHighlighter::highlightBlock(const QString& text)
{
    if (!m_scheme)
        return;
    ++m_linesColoured;
    const QTextBlock previous = currentBlock().previous();
    const auto* before
        = previous.isValid() ? static_cast<LineState*>(previous.userData()) : nullptr;
    m_spans.clear();
    const HighlightState after
        = m_scheme->highlightLine(text, before ? before->state : HighlightState(), m_spans);
    for (const HighlightSpan& span : m_spans) {
        if (span.style >= 0 && span.style < int(m_formats.size()))
            setFormat(span.start, span.length, m_formats[span.style]);
    }

    // Colouring goes on to the next line only when this block's number
    // changes, so change it exactly when the state does.
    auto* data = static_cast<LineState*>(currentBlockUserData());
    if (!data) {
        data = new LineState;
        data->state = after;
        setCurrentBlockUserData(data);
        setCurrentBlockState(currentBlockState() == 0 ? 1 : 0);
    } else if (data->state != after) {
        data->state = after;
        setCurrentBlockState(currentBlockState() == 0 ? 1 : 0);
    }
}

QString SchemeHighlighter::LinkAddressAt(const QPoint& viewportPos) const
{
    int line = 0;
    int column = 0;
    m_editor->TextPointAt(viewportPos, &line, &column);
    const auto link = UrlHighlighter::LinkAt(m_editor->Line(line), column);
    return link ? link->address : QString();
}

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
