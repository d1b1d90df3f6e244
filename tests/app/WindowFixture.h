#pragma once

#include "TemporaryConfigDir.h"
#include "app/TForm1.h"
#include "documents/DocumentCommands.h"
#include "documents/Documents.h"
#include "documents/MemoEditor.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A real main window, shown and active, whose questions are answered from
// a script and recorded.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configDir.isValid());
        form = std::make_unique<TForm1>(Arguments());
        form->commands().prompts.Confirm
            = [this](const QString& question, QMessageBox::StandardButtons) {
                  questions.push_back(question);
                  if (answers.empty()) {
                      ADD_FAILURE() << "unexpected question: " << question.toStdString();
                      return QMessageBox::Cancel;
                  }
                  const auto answer = answers.front();
                  answers.pop_front();
                  return answer;
              };
        form->commands().prompts.AskSavePath = [this](const QString&) {
            ++saveDialogs;
            return savePath;
        };
        form->commands().prompts.ShowError = [this](const QString& message) {
            errors.push_back({message, saveDialogs});
        };
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TearDown() override
    {
        // Whatever is left is dropped without questions.
        form->commands().prompts.Confirm
            = [](const QString&, QMessageBox::StandardButtons) { return QMessageBox::No; };
        form.reset();
    }

    virtual QStringList Arguments() const { return {}; }

    Documents& docs() { return form->docs(); }
    MemoEditor* memo() { return docs().CurrentEditor(); }

    // Types text into the current editor, one key event per character (any
    // character, not only those on a keyboard's keys).
    void Type(const QString& text)
    {
        memo()->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype len = text.at(i).isHighSurrogate() ? 2 : 1;
            const QString ch = text.mid(i, len);
            i += len - 1;
            const int key = ch.size() == 1 && ch.at(0).unicode() < 0x80 ? QKeySequence(ch)[0].key()
                                                                        : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
            QApplication::sendEvent(memo(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
            QApplication::sendEvent(memo(), &release);
        }
    }

    // Presses a shortcut as the user would, in the focused editor.
    void Press(QKeyCombination key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }

    QStringList Captions()
    {
        QStringList c;
        for (int i = 0; i < docs().Count(); ++i)
            c << docs().Caption(i);
        return c;
    }

    // Declared before the window, so that it outlives it.
    TemporaryConfigDir configDir;
    std::unique_ptr<TForm1> form;
    std::deque<QMessageBox::StandardButton> answers;
    QStringList questions;
    QString savePath;
    int saveDialogs = 0;
    // Error boxes shown, each with the number of save dialogs before it.
    struct ShownError
    {
        QString message;
        int saveDialogsBefore = 0;
    };
    std::vector<ShownError> errors;
};
