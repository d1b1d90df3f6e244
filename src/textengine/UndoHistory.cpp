/*
 * Records every change made to a TextStore as steps of {position, removed text, inserted text}
 * edits, so they can be undone by replaying them backwards or redone by replaying them forwards.
 * Replace and ReplaceEach change the text first and then record the change in one of three ways:
 * they append it to the open group, join it to the last typing or deleting step, or open a new
 * step through NewStep, which drops any steps that could have been redone. m_index separates done
 * steps from undone ones, and m_savePoint holds the index whose text was saved, or kNever. Undo
 * and Redo do nothing while a group is open.
 */
#include "textengine/UndoHistory.h"

namespace {

bool HasLineBreak(QStringView text)
{
    return text.contains(QLatin1Char('\n'));
}

// Writes the gap seven bits at a time, lowest bits first, and sets the top bit on every byte
// except the last; for example, 300 becomes 0xAC, 0x02.
void PutGap(std::vector<quint8>& out, quint64 gap)
{
    while (gap >= 0x80) {
        out.push_back(quint8(gap | 0x80));
        gap >>= 7;
    }
    out.push_back(quint8(gap));
}

} // namespace

UndoHistory::UndoHistory(TextStore& text)
    : m_text(text)
{ }

// Reverses PutGap and adds up the gaps into absolute starts in the text as it was before the
// replacement; for example, the bytes 0xAC 0x02 0x05 give 300 and 305.
std::vector<qsizetype> UndoHistory::EachEdit::Starts() const
{
    std::vector<qsizetype> starts;
    starts.reserve(std::size_t(count));
    qsizetype at = 0;
    std::size_t i = 0;
    while (i < gaps.size()) {
        quint64 gap = 0;
        int shift = 0;
        quint8 byte = 0;
        do {
            byte = gaps[i++];
            gap |= quint64(byte & 0x7F) << shift;
            shift += 7;
        } while (byte & 0x80);
        at += qsizetype(gap);
        starts.push_back(at);
    }
    return starts;
}

UndoHistory::Step& UndoHistory::NewStep(EditKind kind)
{
    // A change recorded after an undo drops the undone steps; if the save point was among them, no
    // index can equal it again.
    if (m_index < m_steps.size()) {
        m_steps.erase(m_steps.begin() + qsizetype(m_index), m_steps.end());
        if (m_savePoint > m_index)
            m_savePoint = kNever; // the saved text can no longer be reached
    }
    m_steps.emplace_back();
    m_steps.back().kind = kind;
    m_index = m_steps.size();
    return m_steps.back();
}

bool UndoHistory::JoinTyping(qsizetype position, qsizetype removeLength, QStringView text)
{
    // Joining is refused at the save point, because growing the saved step would leave Modified()
    // false after the text changed. Typing "a" at 10 and then "b" at 11 gives one edit that
    // inserts "ab".
    if (!m_canJoin || removeLength > 0 || m_index == 0 || m_index != m_steps.size()
        || m_savePoint == m_index)
        return false;
    Step& last = m_steps.back();
    if (last.kind != EditKind::Typing || last.edits.size() != 1)
        return false;
    Edit& e = last.edits.back();
    if (position != e.position + e.inserted.size())
        return false;
    e.inserted += text;
    return true;
}

bool UndoHistory::JoinDeleting(qsizetype position, QStringView removed)
{
    if (!m_canJoin || m_index == 0 || m_index != m_steps.size() || m_savePoint == m_index)
        return false;
    Step& last = m_steps.back();
    if (last.kind != EditKind::Deleting || last.edits.size() != 1)
        return false;
    Edit& e = last.edits.back();
    // For example, if "c" was removed at 5 and "b" is now removed at 4, then 4 + 1 == 5, so
    // removed becomes "bc" at position 4.
    if (position + removed.size() == e.position) { // Backspace
        e.removed.prepend(removed);
        e.position = position;
        return true;
    }
    if (position == e.position) { // Delete
        e.removed += removed;
        return true;
    }
    return false;
}

void UndoHistory::Replace(
    qsizetype position, qsizetype removeLength, QStringView text, EditKind kind)
{
    // Out-of-range input is clamped to the text rather than rejected.
    position = qBound<qsizetype>(0, position, m_text.Length());
    removeLength = qBound<qsizetype>(0, removeLength, m_text.Length() - position);
    if (removeLength == 0 && text.isEmpty())
        return;
    const QString removed = m_text.Text(position, removeLength);
    // No step is recorded, and m_canJoin stays as it was.
    if (removed == text)
        return; // nothing would change
    m_text.Replace(position, removeLength, text);

    // Inside a group, each edit goes into the step that BeginGroup opened, and nothing joins.
    if (m_groupDepth > 0) {
        m_steps.back().edits.push_back({position, removed, text.toString()});
        return;
    }
    // Typing and deleting join their neighbours unless a line break is
    // involved: each Enter, and each joined line, is a step of its own.
    const bool joinable = !HasLineBreak(text) && !HasLineBreak(removed)
        && ((kind == EditKind::Typing && !text.isEmpty())
            || (kind == EditKind::Deleting && text.isEmpty()));
    if (joinable) {
        if (kind == EditKind::Typing ? JoinTyping(position, removeLength, text)
                                     : JoinDeleting(position, removed))
            return;
    }
    // m_canJoin becomes true only after a joinable step, so only the next typing or deleting can
    // extend it.
    Step& step = NewStep(joinable ? kind : EditKind::Command);
    step.edits.push_back({position, removed, text.toString()});
    m_canJoin = joinable;
}

// Each start is stored as its distance from the one before it, and the first is measured from 0.
void UndoHistory::ReplaceEach(std::span<const qsizetype> starts, qsizetype length, QStringView text)
{
    if (starts.empty())
        return;
    auto each = std::make_unique<EachEdit>();
    each->count = qsizetype(starts.size());
    each->length = length;
    each->inserted = text.toString();
    qsizetype previous = 0;
    for (const qsizetype s : starts) {
        PutGap(each->gaps, quint64(s - previous));
        previous = s;
    }
    each->gaps.shrink_to_fit();
    // The removed texts are collected one after another into each->removed; the group case below
    // slices them by i * length.
    m_text.ReplaceEach(starts, length, text, true, &each->removed);
    if (m_groupDepth > 0) {
        // Inside a group the occurrences are kept as plain edits.
        const auto list = each->Starts();
        // Each earlier occurrence shifts the later ones; for example, with starts 2 and 10, length
        // 3 and a 5-unit text, the shift is 2 and the second edit lands at 12.
        const qsizetype shift = text.size() - length;
        for (std::size_t i = 0; i < list.size(); ++i)
            m_steps.back().edits.push_back({list[i] + qsizetype(i) * shift,
                each->removed.mid(qsizetype(i) * length, length), each->inserted});
        return;
    }
    Step& step = NewStep(EditKind::Command);
    step.each = std::move(each);
    m_canJoin = false;
}

void UndoHistory::BeginGroup()
{
    // Only the outermost BeginGroup opens a step; nested calls just count depth.
    if (m_groupDepth++ == 0) {
        NewStep(EditKind::Command);
        m_canJoin = false;
    }
}

void UndoHistory::EndGroup()
{
    if (m_groupDepth == 0 || --m_groupDepth > 0)
        return;
    // A group that recorded no edits leaves no step behind.
    if (m_steps.back().edits.empty()) { // nothing happened: no step
        m_steps.pop_back();
        m_index = m_steps.size();
    }
}

namespace {

// The smallest span holding every edit of a step, followed edit by edit in
// the text as it is after each one.
struct ChangedSpan
{
    qsizetype from = 0;
    qsizetype to = 0;
    bool any = false;

    // [position, position + removed) became `inserted` units.
    void Add(qsizetype position, qsizetype removed, qsizetype inserted)
    {
        if (!any) {
            from = position;
            to = position + inserted;
            any = true;
            return;
        }
        // For example, Add(5,0,3) gives [5,8); then Add(2,1,0) gives end 8, from 2, to 8+0-1 = 7.
        const qsizetype end = qMax(to, position + removed);
        from = qMin(from, position);
        to = end + inserted - removed;
    }
};

} // namespace

std::optional<UndoHistory::Change> UndoHistory::Undo()
{
    if (m_groupDepth > 0 || !CanUndo())
        return std::nullopt;
    m_canJoin = false;
    // The index moves first, so it points at the step being undone.
    const Step& step = m_steps[--m_index];
    Change change;
    if (step.each) {
        const EachEdit& e = *step.each;
        std::vector<qsizetype> starts = e.Starts();
        // The starts are moved to where the inserted texts now lie. With starts 2 and 10, length 3
        // and 5 inserted units, they become 2 and 12; the length is 12-2-2+3 = 11, so the range
        // ends at 13, which is 10+3.
        const qsizetype shift = e.inserted.size() - e.length;
        for (std::size_t i = 0; i < starts.size(); ++i)
            starts[i] += qsizetype(i) * shift;
        m_text.ReplaceEach(starts, e.inserted.size(), e.removed, false);
        change.position = change.from = starts.front();
        change.length
            = starts.back() - starts.front() - qsizetype(starts.size() - 1) * shift + e.length;
        change.to = change.from + change.length;
        return change;
    }
    ChangedSpan span;
    // Edits are undone last first, so each one meets the text as it was left right after it;
    // position and length end at the step's first edit.
    for (auto it = step.edits.rbegin(); it != step.edits.rend(); ++it) {
        m_text.Replace(it->position, it->inserted.size(), it->removed);
        span.Add(it->position, it->inserted.size(), it->removed.size());
        change.position = it->position;
        change.length = it->removed.size();
    }
    change.from = span.from;
    change.to = span.to;
    return change;
}

std::optional<UndoHistory::Change> UndoHistory::Redo()
{
    if (m_groupDepth > 0 || !CanRedo())
        return std::nullopt;
    m_canJoin = false;
    const Step& step = m_steps[m_index++];
    Change change;
    if (step.each) {
        const EachEdit& e = *step.each;
        const std::vector<qsizetype> starts = e.Starts();
        m_text.ReplaceEach(starts, e.length, e.inserted, true);
        const qsizetype shift = e.inserted.size() - e.length;
        change.position = change.from = starts.front();
        // With starts 2 and 10, shift 2 and 5 inserted units, the length is 10+2+5-2 = 15, so the
        // range ends at 17, which is 12+5.
        change.length = starts.back() + qsizetype(starts.size() - 1) * shift + e.inserted.size()
            - starts.front();
        change.to = change.from + change.length;
        return change;
    }
    ChangedSpan span;
    for (const Edit& e : step.edits) {
        m_text.Replace(e.position, e.removed.size(), e.inserted);
        span.Add(e.position, e.removed.size(), e.inserted.size());
        change.position = e.position;
        change.length = e.inserted.size();
    }
    change.from = span.from;
    change.to = span.to;
    return change;
}

void UndoHistory::SetModified(bool modified)
{
    // kNever never equals m_index, so the text stays modified until SetModified(false) or Clear.
    m_savePoint = modified ? kNever : m_index;
    m_canJoin = false;
}

void UndoHistory::Clear()
{
    m_steps.clear();
    m_index = 0;
    // A save point of 0 equals an index of 0, so the empty history counts as unmodified.
    m_savePoint = 0;
    m_groupDepth = 0;
    m_canJoin = false;
}

std::size_t UndoHistory::Bytes() const
{
    // QString capacities are multiplied by 2 because each UTF-16 unit takes two bytes.
    std::size_t bytes = m_steps.capacity() * sizeof(Step);
    for (const Step& s : m_steps) {
        for (const Edit& e : s.edits)
            bytes += sizeof(Edit) + std::size_t(e.removed.capacity() + e.inserted.capacity()) * 2;
        if (s.each)
            bytes += sizeof(EachEdit) + s.each->gaps.capacity()
                + std::size_t(s.each->removed.capacity() + s.each->inserted.capacity()) * 2;
    }
    return bytes;
}
