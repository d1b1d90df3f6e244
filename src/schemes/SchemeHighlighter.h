#pragma once

#include "highlight/HighlightScheme.h"

#include <QPointer>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <QUrl>
#include <functional>

class MemoEditor;

// Plugs a colouring scheme into one editor. Each text block keeps the state
// its line left; after an edit, colouring goes on down the document only
// while a line leaves a different state than before. One scheme serves many
// editors: when it changes, every editor using it is coloured anew.
//
// With a link scheme it also shows the hand pointer over links and opens a
// link on a plain click (press and release on the same place).
class SchemeHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    SchemeHighlighter(HighlightScheme* scheme, MemoEditor* editor);

    HighlightScheme* Scheme() const { return m_scheme; }

    // Lines run through the scheme since this adapter was made.
    qint64 LinesColoured() const { return m_linesColoured; }

    // Opens a clicked link; the desktop's default handler unless replaced.
    std::function<void(const QUrl&)> OpenLink;

protected:
    void highlightBlock(const QString& text) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildFormats();
    QString LinkAddressAt(const QPoint& viewportPos) const;

    QPointer<HighlightScheme> m_scheme;
    MemoEditor* m_editor;
    std::vector<QTextCharFormat> m_formats;
    HighlightSpans m_spans;
    qint64 m_linesColoured = 0;
    QPoint m_pressPos;
    bool m_pressOnLink = false;
};
