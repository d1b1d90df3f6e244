/*
 * Holds the fixed table of reading steps and runs it over a SettingsLookup of the file's text.
 * Each Key step hands the looked-up text to SetSettingFromText; the first refusal ends the run,
 * and the result records how many steps finished, so doneSteps() and wasRead() can replay or query
 * exactly that prefix. ReadSettingsFile only loads and decodes the file before handing it to
 * ReadSettingsText.
 */
#include "settings/SettingsFile.h"

#include "settings/SettingsLookup.h"

#include <QFile>
#include <QStringDecoder>

namespace {

using K = SettingKey;
using Step = SettingsReadStep;

// Builds a Key step, keeping the table below short.
constexpr Step key(SettingKey k)
{
    return {Step::Key, k};
}

// Editor look and window first, then the switches and colours; the flags
// read so far take effect; then the preview mode, word wrap, focus, the
// Files panel and the remembered panel heights.
constexpr SettingsReadStep kReadingOrder[] = {
    key(K::BgColor),
    key(K::FgColor),
    key(K::EditorFontSize),
    key(K::EditorFont),
    key(K::EditorFontStyle),
    key(K::Left),
    key(K::Top),
    key(K::Width),
    key(K::Height),
    key(K::AutoComplete),
    key(K::Max),
    key(K::ShowHints),
    key(K::CurDir),
    key(K::MergeSpaces),
    key(K::TabSpaces),
    key(K::URL),
    key(K::SmartIndent),
    key(K::clLink),
    key(K::clBracket),
    key(K::clTagContent),
    key(K::clAttributeValue),
    key(K::clComment),
    key(K::clEscChar),
    key(K::clLblFont),
    key(K::clLblActive),
    key(K::clLblInactive),
    key(K::clCodeQuote),
    key(K::clCodeSymbol),
    key(K::clCodeReserved),
    key(K::clCodeOperators),
    key(K::clCodeComment),
    {Step::ApplyReadFlags, K::Max},
    key(K::FIEMode),
    key(K::FWordWrap),
    key(K::FMouseFocus),
    key(K::FFLSelectMode),
    key(K::FFLColumnWidth),
    key(K::FPnlFLHeight),
    key(K::FPnlFRHeight),
    key(K::FPnlHTMLHeight),
    key(K::FPnlIEHeight),
    {Step::ColumnWidthText, K::FFLColumnWidth},
};

} // namespace

std::span<const SettingsReadStep> SettingsReadingOrder()
{
    return kReadingOrder;
}

std::span<const SettingsReadStep> SettingsReadResult::doneSteps() const
{
    // stepsDone never exceeds the table length, since ReadSettingsText raises it at most once per
    // entry; a default result gives an empty span.
    return SettingsReadingOrder().first(static_cast<std::size_t>(stepsDone));
}

bool SettingsReadResult::wasRead(SettingKey k) const
{
    for (const SettingsReadStep& step : doneSteps()) {
        if (step.kind == SettingsReadStep::Key && step.key == k)
            return true;
    }
    return false;
}

SettingsReadResult ReadSettingsText(QStringView fileText, Settings& settings)
{
    const SettingsLookup lookup(fileText);
    SettingsReadResult result;
    result.opened = true;
    // Apply steps read nothing and count as done once reached; the failing Key step is not
    // counted. If clLink fails, stepsDone is 17, and ApplyReadFlags, which comes later, is not
    // done.
    for (const SettingsReadStep& step : kReadingOrder) {
        if (step.kind == SettingsReadStep::Key) {
            // A missing key reads as the empty value, which only integers and
            // colours refuse.
            const QString text = lookup.value(SettingName(step.key)).value_or(QString());
            if (!SetSettingFromText(settings, step.key, text)) {
                result.stoppedAt = step.key;
                return result;
            }
        }
        ++result.stepsDone;
    }
    return result;
}

SettingsReadResult ReadSettingsFile(const QString& path, Settings& settings)
{
    QFile file(path);
    // A file that cannot be opened or read fully returns a default result: not opened, no steps
    // done, nothing in settings changed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    return ReadSettingsText(text, settings);
}
