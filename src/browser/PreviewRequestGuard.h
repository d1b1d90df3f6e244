#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Applies the rules of PreviewMayLoad to every request a local page makes
// for a local file; what they refuse is not loaded.
class PreviewRequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    explicit PreviewRequestGuard(QObject* parent = nullptr);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    QString m_home;
};
