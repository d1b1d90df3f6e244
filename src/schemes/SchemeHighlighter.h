#pragma once

#include "highlight/HighlightScheme.h"

#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <functional>

class MemoEditor;

// Plugs a shared colouring scheme into one editor as a scheme of its own:
// it colours through the shared one, keeps count of the lines the editor
// has it colour, and passes on the shared scheme's changes, so that every
// editor using one scheme is coloured anew when it changes. The editor it
// is made for owns it.
//
// With a link scheme it also shows the hand pointer over links and opens a
// link on a plain click (press and release on the same place).
class SchemeHighlighter : public HighlightScheme
{
    Q_OBJECT
public:
    SchemeHighlighter(HighlightScheme* scheme, MemoEditor* editor);

    HighlightScheme* Scheme() const { return m_scheme; }

    // Lines whose colouring state was worked out since this adapter was made.
    qint64 LinesColoured() const { return m_linesColoured; }

    // Opens a clicked link; the desktop's default handler unless replaced.
    std::function<void(const QUrl&)> OpenLink;

    HighlightState highlightLine(
        QStringView line, const HighlightState& in, HighlightSpans& out) const override;
    HighlightState highlightUntil(QStringView line, const HighlightState& in, qsizetype stopFrom,
        qsizetype* stoppedAt, HighlightSpans& out) const override;
    bool StopsInsideLines() const override { return m_scheme && m_scheme->StopsInsideLines(); }
    const std::vector<HighlightInfo>& Styles() const override;
    const HighlightScheme& Engine() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString LinkAddressAt(const QPoint& viewportPos) const;

    QPointer<HighlightScheme> m_scheme;
    MemoEditor* m_editor;
    mutable qint64 m_linesColoured = 0;
    QPoint m_pressPos;
    bool m_pressOnLink = false;
};
