#pragma once

#include "WindowFixture.h"
#include "documents/RecoveryDialog.h"
#include "documents/RecoveryStore.h"
#include "documents/RecoveryWriter.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

// A window whose recovery files live in the test's settings folder, with
// helpers to leave files behind as a program that died would, and to answer
// the start-up dialog as the user does, by clicking one of its buttons.
class RecoveryFixture : public WindowFixture
{
protected:
    QString Root() const { return configDir.path() + QStringLiteral("/recovery"); }
    RecoveryWriter& recovery() { return form->recovery(); }

    // Writes records through a store that is then dropped without closing:
    // its folder stays, unlocked, as after a crash.
    void LeaveOrphans(const QList<RecoveryRecord>& records)
    {
        RecoveryStore dead(Root());
        QString error;
        ASSERT_TRUE(dead.Open(&error)) << error.toStdString();
        int n = 0;
        for (const RecoveryRecord& r : records)
            ASSERT_TRUE(dead.Write(QStringLiteral("d%1").arg(++n), r, &error));
    }

    // Clicks `button` ("Restore", "Discard", "Later") on the recovery dialog
    // when it comes up, remembering what it listed.
    void AnswerDialogWith(const QString& button)
    {
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, button] {
            auto* dialog = qobject_cast<RecoveryDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            for (int i = 0; i < dialog->list()->topLevelItemCount(); ++i) {
                QStringList row;
                for (int c = 0; c < 4; ++c)
                    row << dialog->list()->topLevelItem(i)->text(c);
                listed.append(row);
            }
            auto* target = dialog->findChild<QPushButton*>(button);
            ASSERT_NE(target, nullptr);
            QTest::mouseClick(target, Qt::LeftButton);
            answered = true;
        });
        poll->start(10);
    }

    QString Title() const { return form->windowTitle(); }

    // Texts of the documents, in tab order.
    QStringList Texts()
    {
        QStringList texts;
        for (int i = 0; i < docs().Count(); ++i)
            texts << docs().Editor(i)->Text();
        return texts;
    }

    QList<RecoveryRecord> Written()
    {
        return RecoveryStore::ReadFolder(recovery().Store().Folder(), true);
    }

    // Folders under the recovery root, this window's own included.
    QStringList Folders() const
    {
        return QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    static RecoveryRecord Record(const QString& path, const QString& text, int tab = 0)
    {
        RecoveryRecord r;
        r.path = path;
        r.tab = tab;
        r.time = QDateTime::currentDateTimeUtc();
        r.text = text;
        return r;
    }

    bool answered = false;
    QList<QStringList> listed;
};
