#pragma once

#include "textengine/TextStore.h"

#include <QString>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// How an edit came about, which decides whether it joins the step before.
enum class EditKind {
    Command, // a step of its own
    Typing, // characters typed one after another join into one step
    Deleting, // Backspace and Delete presses next to each other join too
};

// The undo and redo steps of one text. Every change goes through here so
// that it is recorded as {position, removed text, inserted text}; a replace
// at many places is one compact step. A save point tells whether the text
// differs from what was last saved.
class UndoHistory
{
public:
    explicit UndoHistory(TextStore& text);

    // The part of the text a change left behind: [position, position + length),
    // where the last of its edits went. [from, to) covers everything it
    // changed, in the text as it is afterwards.
    struct Change
    {
        qsizetype position = 0;
        qsizetype length = 0;
        qsizetype from = 0;
        qsizetype to = 0;
    };

    void Replace(qsizetype position, qsizetype removeLength, QStringView text,
        EditKind kind = EditKind::Command);
    // Replaces `length` units at each of `starts` (ascending, not
    // overlapping) by `text`, as one step.
    void ReplaceEach(std::span<const qsizetype> starts, qsizetype length, QStringView text);

    // Everything between the outermost Begin and End is one step.
    void BeginGroup();
    void EndGroup();
    // The next typed character starts a step of its own (the caret moved).
    void CloseStep() { m_canJoin = false; }

    bool CanUndo() const { return m_index > 0; }
    bool CanRedo() const { return m_index < m_steps.size(); }
    std::optional<Change> Undo();
    std::optional<Change> Redo();
    std::size_t StepCount() const { return m_steps.size(); }
    std::size_t StepIndex() const { return m_index; } // steps done

    // Whether the text differs from the one at the save point.
    bool Modified() const { return m_index != m_savePoint; }
    // false makes the present text the saved one; true makes the text
    // count as changed until it is saved again.
    void SetModified(bool modified);
    // Forgets every step; the present text is the saved one.
    void Clear();

    // Memory the recorded texts take, in bytes.
    std::size_t Bytes() const;

private:
    struct Edit
    {
        qsizetype position = 0;
        QString removed;
        QString inserted;
    };
    // A replace at many places: the starts as variable-length gaps, the
    // replaced texts one after another, and the one text put in their place.
    struct EachEdit
    {
        std::vector<quint8> gaps;
        qsizetype count = 0;
        qsizetype length = 0;
        QString removed;
        QString inserted;
        std::vector<qsizetype> Starts() const;
    };
    struct Step
    {
        EditKind kind = EditKind::Command;
        std::vector<Edit> edits;
        std::unique_ptr<EachEdit> each;
    };

    // A new step, after dropping the steps that could have been redone.
    Step& NewStep(EditKind kind);
    bool JoinTyping(qsizetype position, qsizetype removeLength, QStringView text);
    bool JoinDeleting(qsizetype position, QStringView removed);

    static constexpr std::size_t kNever = std::size_t(-1);

    TextStore& m_text;
    std::vector<Step> m_steps;
    std::size_t m_index = 0; // steps [0, m_index) are done
    std::size_t m_savePoint = 0;
    int m_groupDepth = 0;
    bool m_canJoin = false;
};
