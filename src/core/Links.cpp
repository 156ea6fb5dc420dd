/*
 * Builds web and mail addresses and hands them to the desktop, with OpenLink asking IsOpenableLink
 * before anything is opened.
 */
#include "core/Links.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace modMain {

bool IsOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid())
        return false;
    // A mailto address has no host; its recipient is the path, so that is what must not be empty.
    if (scheme == u"mailto")
        return !url.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool OpenLink(const QUrl& url) {
    if (!IsOpenableLink(url)) {
        qWarning("Not opened (only http, https and mailto links are): %s", qPrintable(url.toString()));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QUrl WebLink(const QString& address) {
    return QUrl::fromUserInput(address.trimmed());
}

QUrl MailLink(const QString& address, const QString& subject) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), subject);
    // Setting the query through QUrlQuery keeps characters such as "&" in a subject from splitting
    // it.
    url.setQuery(query);
    return url;
}

} // namespace modMain
