#pragma once

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

// The FTP test of the display/recorder module's file server, through libcurl. A transfer runs
// while the program's events keep running; the password goes to libcurl alone and is never
// shown, logged or written.
namespace ftp {

// Settings-file section and keys.
inline constexpr const char* Section = "ModulDKM";
inline constexpr const char* HostKey = "FtpHost";
inline constexpr const char* UserKey = "FtpUser";
inline constexpr const char* PasswordKey = "FtpPassword";
inline constexpr const char* DefaultPassword = "783150";
constexpr int DefaultPort = 21;

struct Settings {
    QString host; // "name" or "name:port"
    QString user;
    QString password;
    std::chrono::milliseconds connectTimeout{10000};
};
// From [ModulDKM] of the edition settings file; the password "783150" when the key is missing.
Settings ReadSettings();

// "name:port" split; the port 21 when none is given; nullopt for an empty name or a port that is
// not 1..65535.
struct Endpoint {
    QString host;
    int port = DefaultPort;
};
std::optional<Endpoint> SplitHost(const QString& text);

// What libcurl said: its code (0 = done) and its text.
struct Outcome {
    int code = 0;
    QString text;
    bool ok() const { return code == 0; }
};
// "FTP error-code: " with the code and libcurl's text.
QString ErrorMessage(const Outcome& outcome);

// One connection to the server: a login replaces it; a fetch uses the one logged in.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Logs in without a transfer (passive mode, a connect time-out).
    Outcome login(const Settings& settings);
    // Fetches a file of the server's folder into localPath. The file is replaced only by a whole
    // transfer: a failed one leaves an earlier file as it was.
    Outcome fetch(const QString& remoteName, const QString& localPath);
    // A transfer runs (its wait lets events run); cancel() ends it at the next step.
    bool busy() const { return busy_; }
    void cancel() { cancelled_ = true; }

private:
    struct Handle;
    Outcome perform();

    std::unique_ptr<Handle> handle_;
    Settings settings_;
    bool busy_ = false;
    bool cancelled_ = false;
};

} // namespace ftp
