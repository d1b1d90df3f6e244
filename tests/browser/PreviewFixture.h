#pragma once

#include <cstdio>

#include "WaitFor.h"
#include "app/WindowFixture.h"
#include "browser/PreviewPanel.h"
#include "browser/TUIWebBrowser.h"
#include "controls/KivoMenuButton.h"
#include "documents/DocumentTabBar.h"
#include "window/PanelLayout.h"
#include "window/SidePanel.h"
#include "window/TopSplitter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <functional>
#include <vector>

// The real window with its Browser panel on real pages in a temporary
// folder. Waits follow the engine's own events, never a fixed time.
class PreviewFixture : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(site.isValid());
        QObject::connect(form.get(), &QWidget::windowTitleChanged,
            [this](const QString& title) { titles << title; });
    }

    const WindowTree& t() { return form->ui(); }
    PreviewPanel& preview() { return form->preview(); }
    TUIWebBrowser* browser() { return static_cast<TUIWebBrowser*>(preview().Browser()); }

    QString Write(const QString& relative, const QString& content)
    {
        const QString path = site.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content.toUtf8());
        return path;
    }
    static QString Page(const QString& title, const QString& body = QString())
    {
        return QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                              "<body style=\"margin:0\">%2</body></html>")
            .arg(title, body);
    }
    // A link that covers the top of the page, so a click near the top
    // follows it.
    static QString Link(const QString& href)
    {
        return QStringLiteral("<a href=\"%1\" style=\"display:block;height:150px\">link</a>")
            .arg(href);
    }

    void Click(TKivoMenuButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void ClickTab(int index)
    {
        QTest::mouseClick(t().TC, Qt::LeftButton, {}, t().TC->tabRect(index).center());
    }
    // Files arrive as the user drops them on the window.
    void Drop(const QString& path) { form->DropFiles({path}); }

    // Presses "ブラウザ"; from then on every finished navigation is recorded.
    void ShowBrowser()
    {
        Click(t().btnIE);
        ASSERT_TRUE(t().btnIE->isDown());
        ASSERT_NE(browser(), nullptr);
        if (!recording) {
            recording = true;
            QObject::connect(
                browser(), &TUIWebBrowser::OnNavigateComplete2, [this](const QUrl& url, bool ok) {
                    loads.push_back({url, ok});
                });
        }
    }

    // Waits for a load of `url` that finished after the `from`th.
    bool WaitForLoad(const QUrl& url, size_t from = 0)
    {
        const bool got = WaitFor([&] {
            for (size_t i = from; i < loads.size(); ++i) {
                if (loads[i].url == url && loads[i].ok)
                    return true;
            }
            return false;
        });
        if (!got) {
            // What did finish, for the failure's message.
            for (const Load& load : loads)
                std::fprintf(stderr, "finished: %s%s\n", qPrintable(load.url.toString()),
                    load.ok ? "" : " (failed)");
            std::fprintf(stderr, "shown: %s\n", qPrintable(browser()->LocationURL().toString()));
        }
        return got;
    }
    bool WaitForLoad(const QString& path, size_t from = 0)
    {
        return WaitForLoad(QUrl::fromLocalFile(path), from);
    }
    static QUrl Blank() { return QUrl(QStringLiteral("about:blank")); }

    // Clicks the page's widget at `at`, as the user does.
    void ClickPage(QPoint at = QPoint(40, 40))
    {
        QWidget* page = browser()->View()->focusProxy();
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page, Qt::LeftButton, {}, at);
    }

    bool StatusShowed(const QString& message) const
    {
        return titles.contains(QStringLiteral(" !KivoEditorPro - ") + message);
    }

    struct Load
    {
        QUrl url;
        bool ok;
    };
    QTemporaryDir site;
    std::vector<Load> loads;
    QStringList titles;
    bool recording = false;
};
