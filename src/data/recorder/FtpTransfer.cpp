/*
 * Fetches files over FTP with libcurl while the application's events go on running. login() builds
 * a fresh handle, sets the options that later transfers share and connects once without a
 * transfer; fetch() then reuses that handle with a new address and a file as target. Both go
 * through perform(), which drives curl from a timer and returns when the transfer is done or
 * cancelled. A successful login() has to come before fetch().
 */
#include "data/recorder/FtpTransfer.h"

#include "core/SettingsFile.h"
#include "core/Waits.h"

#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <curl/curl.h>

namespace ftp {

namespace {

// How often a running transfer is driven while events run in between.
constexpr std::chrono::milliseconds Step{5};
// A transfer that has stalled this long after connecting ends.
constexpr long LowSpeedSeconds = 30;

struct GlobalInit {
    GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~GlobalInit() { curl_global_cleanup(); }
};

// The static is built at the first call and destroyed at program exit, so curl's global set-up and
// clean-up run once each.
void ensureGlobalInit() {
    static GlobalInit init;
}

// Returning another number than was offered makes curl end the transfer with a write error, so a
// full disk stops it at once.
size_t toSaveFile(char* data, size_t size, size_t count, void* target) {
    auto* file = static_cast<QSaveFile*>(target);
    const qint64 bytes = qint64(size * count);
    return file->write(data, bytes) == bytes ? size_t(bytes) : 0;
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// toEncoded() escapes what a URL cannot hold: "a b.hex" becomes "/a%20b.hex". An empty path gives
// just "/", which login() uses.
QByteArray urlOf(const Endpoint& e, const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("ftp"));
    url.setHost(e.host);
    url.setPort(e.port);
    url.setPath(u'/' + path);
    return url.toEncoded();
}

} // namespace

// The multi handle keeps the open connection between transfers, so both handles live as long as
// the login. curl writes into error through a stored pointer, so the buffer must stay at its
// address while easy exists.
struct Session::Handle {
    CURL* easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    char error[CURL_ERROR_SIZE] = {};
    ~Handle() {
        curl_multi_cleanup(multi);
        curl_easy_cleanup(easy);
    }
};

Settings ReadSettings() {
    const QString section = QString::fromLatin1(Section);
    Settings s;
    s.host = modMain::ReadIniValue(section, QString::fromLatin1(HostKey), QString()).trimmed();
    s.user = modMain::ReadIniValue(section, QString::fromLatin1(UserKey), QString()).trimmed();
    // Unlike host and user, the password is not trimmed, as blanks may belong to it.
    s.password = modMain::ReadIniValue(section, QString::fromLatin1(PasswordKey),
                                       QString::fromLatin1(DefaultPassword));
    return s;
}

// "host:2121" gives port 2121, and a text without a colon keeps the default port of Endpoint.
// "host:" and "host:70000" are refused, as are an empty host and one with a path or user part.
std::optional<Endpoint> SplitHost(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype colon = t.lastIndexOf(u':');
    Endpoint e;
    e.host = colon < 0 ? t : t.left(colon);
    if (colon >= 0) {
        bool number = false;
        e.port = t.mid(colon + 1).toInt(&number);
        if (!number || e.port < 1 || e.port > 65535)
            return std::nullopt;
    }
    if (e.host.isEmpty() || e.host.contains(u'/') || e.host.contains(u'@'))
        return std::nullopt;
    return e;
}

QString ErrorMessage(const Outcome& outcome) {
    return QStringLiteral("FTP error-code: %1 (%2)").arg(outcome.code).arg(outcome.text);
}

Session::Session() {
    ensureGlobalInit();
}

// Defined here because destroying the handle needs the complete Handle type.
Session::~Session() = default;

Outcome Session::login(const Settings& settings) {
    // The earlier login is dropped first, so a refused host leaves no handle and fetch() then
    // reports a denied login.
    handle_.reset();
    settings_ = settings;
    const auto endpoint = SplitHost(settings.host);
    if (!endpoint)
        return {CURLE_URL_MALFORMAT, QString::fromUtf8(curl_easy_strerror(CURLE_URL_MALFORMAT))};
    handle_ = std::make_unique<Handle>();
    CURL* e = handle_->easy;
    const QByteArray url = urlOf(*endpoint, QString());
    const QByteArray user = settings.user.toUtf8();
    QByteArray password = settings.password.toUtf8();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    // curl has copied the string by now, so this buffer can be overwritten.
    password.fill('\0');
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_FTPPORT, nullptr); // passive
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(settings.connectTimeout.count()));
    // This option takes whole seconds, so the time is rounded up: 2500 ms gives 3499 / 1000 = 3.
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                     long((settings.connectTimeout.count() + 999) / 1000));
    // Together these two end a transfer that stays below 1 byte a second for LowSpeedSeconds.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, handle_->error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discard);
    const Outcome outcome = perform();
    if (!outcome.ok())
        handle_.reset();
    return outcome;
}

Outcome Session::fetch(const QString& remoteName, const QString& localPath) {
    if (!handle_)
        return {CURLE_LOGIN_DENIED, QString::fromUtf8(curl_easy_strerror(CURLE_LOGIN_DENIED))};
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // fetch leaves an existing file untouched.
    QSaveFile file(localPath);
    if (!file.open(QIODevice::WriteOnly))
        return {CURLE_WRITE_ERROR, file.errorString()};
    CURL* e = handle_->easy;
    // Dereferenced without a check because a handle exists only after login() has split this same
    // host.
    const QByteArray url = urlOf(*SplitHost(settings_.host), remoteName);
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, toSaveFile);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &file);
    Outcome outcome = perform();
    // The file is local to this call, so the handle must not keep a pointer to it.
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, nullptr);
    if (!outcome.ok()) {
        file.cancelWriting();
        return outcome;
    }
    if (!file.commit())
        return {CURLE_WRITE_ERROR, file.errorString()};
    return outcome;
}

Outcome Session::perform() {
    Handle& h = *handle_;
    // Cleared so that a message from an earlier transfer is not reported for this one.
    h.error[0] = '\0';
    busy_ = true;
    cancelled_ = false;
    curl_multi_add_handle(h.multi, h.easy);
    std::optional<CURLcode> result;
    const auto step = [&] {
        int running = 0;
        curl_multi_perform(h.multi, &running);
        int queued = 0;
        while (CURLMsg* m = curl_multi_info_read(h.multi, &queued))
            if (m->msg == CURLMSG_DONE)
                result = m->data.result;
    };
    QTimer driver;
    driver.setInterval(Step);
    // The captured locals stay valid for each call, as the timer is stopped and destroyed before
    // they are.
    QObject::connect(&driver, &QTimer::timeout, step);
    step();
    driver.start();
    // The connect and response time-outs and the low-speed limit end a transfer that hangs.
    modMain::WaitUntil([&] { return result.has_value() || cancelled_; }, std::chrono::hours(24));
    driver.stop();
    // The easy handle has to be detached before it can be added again; after a cancel this also
    // ends the unfinished transfer.
    curl_multi_remove_handle(h.multi, h.easy);
    busy_ = false;
    // No result means a cancel or the end of the long wait, and both are reported as aborted.
    if (!result)
        return {CURLE_ABORTED_BY_CALLBACK, QString::fromUtf8(curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK))};
    if (*result == CURLE_OK)
        return {};
    const QString detail = QString::fromUtf8(h.error).trimmed();
    return {int(*result), detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(*result)) : detail};
}

} // namespace ftp
