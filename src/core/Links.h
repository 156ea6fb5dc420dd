#pragma once

#include <QString>
#include <QUrl>

namespace modMain {

// True for the addresses the program opens: http, https and mailto.
bool IsOpenableLink(const QUrl& url);
// Opens url with the desktop's handler when it is openable; false otherwise, and nothing opens.
bool OpenLink(const QUrl& url);
// The web address as typed in the settings ("www.example.com" is taken as http).
QUrl WebLink(const QString& address);
// "mailto:" address "?subject=" subject, with the subject encoded.
QUrl MailLink(const QString& address, const QString& subject);

} // namespace modMain
