// The FTP test window against a local FTP server (pyftpdlib on 127.0.0.1, a free port) that each
// test starts and ends, and against a port that refuses and a server that never answers.
#include "common/EnglishTexts.h"
#include "common/FileFixtures.h"
#include "common/ScriptedPrompter.h"
#include "common/SourceTree.h"
#include "core/AppState.h"
#include "core/SettingsFile.h"
#include "core/Waits.h"
#include "data/recorder/FtpTransfer.h"
#include "data/recorder/frmModulDKM.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// One block is 22 bytes, so the file is 11000 bytes long. The explicit length keeps the count
// independent of the literal's end, and the control bytes and CR LF pairs make the later byte
// comparison fail if a transfer alters line ends.
const QByteArray TestFile = QByteArray("PK\x03\x04 a test workbook\r\n", 22).repeated(500);

// A server process owned by the test: started on a free port, ended with the test.
class FtpServer {
public:
    // The constructor returns once the script has printed its first line, which is read as the
    // port number. A server that fails to start leaves the port at 0, because toInt gives 0 for
    // text that is no number.
    FtpServer(const QString& folder, const QString& user, const QString& password, bool silent = false) {
        const QString script = SourceTree() + "/tests/data/recorder/ftp_server.py";
        QStringList args{script, folder, user, password};
        if (silent)
            args << QStringLiteral("--silent");
        process_.start(QStringLiteral("/usr/bin/python3"), args);
        // EXPECT is used since the ASSERT macros return from the function, which a constructor
        // does not allow. A failed start is therefore reported, with the script's error output,
        // and the test goes on.
        EXPECT_TRUE(modMain::WaitUntil([this] { return process_.canReadLine(); }, std::chrono::seconds(30)))
            << process_.readAllStandardError().toStdString();
        port_ = process_.readLine().trimmed().toInt();
    }
    ~FtpServer() {
        // The wait after the kill lets the process be gone before the QProcess member is
        // destroyed. The server is a local of the test body, so it also ends before the fixture
        // removes the served folder.
        process_.kill();
        process_.waitForFinished(30000);
    }
    int port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// A port where nothing listens.
int refusingPort() {
    // Port 0 lets the system choose a free port. Closing the probe then leaves a number at which a
    // connect is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // The number has to be read before close(), as a server that no longer listens reports port 0.
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// The window works on the process-wide application state, so each test gets its own data folder
// and ini file through that state, and the state is reset before and after the test. Messages go
// to the scripted prompter, where the tests read them.
class FtpTestWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first because it would otherwise undo the folder and ini name set below,
        // on which settings() and LocalPath() depend.
        resetAppState();
        LoadEnglishTexts();
        appState().DataFolder = dataFolder.path();
        appState().IniFileName = QStringLiteral("velor.ini");
        writeTestFile(served.filePath(QStringLiteral("kompresja.xlsx")), TestFile);
        window = std::make_unique<frmModulDKM>();
        // The short limit bounds the test with the server that never answers.
        window->setConnectTimeout(std::chrono::seconds(2));
        window->show();
    }
    void TearDown() override {
        // The window goes before the state it works on is reset.
        window.reset();
        resetAppState();
    }
    // A password of nullopt leaves the key out of the ini file, which differs from saving an empty
    // one. The ASSERT ends only this helper, so a failed save is reported but does not stop the
    // calling test.
    void settings(const QString& host, const QString& user, std::optional<QString> password) {
        QList<IniKeyValue> values{{QStringLiteral("FtpHost"), host}, {QStringLiteral("FtpUser"), user}};
        if (password)
            values << IniKeyValue{QStringLiteral("FtpPassword"), *password};
        ASSERT_TRUE(modMain::SaveIniValues(QStringLiteral("ModulDKM"), values));
    }
    // The click runs the button's handler before it returns, so the tests can read the message and
    // the connection state on the next line. A wrong object name fails here by name instead of
    // crashing on a null pointer.
    void click(const char* name) {
        auto* b = window->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        b->click();
    }
    // The prompter's list grows through the whole test, so the last entry belongs to the latest
    // action only if that action showed a message. With no message yet the text is empty.
    QString lastText() const { return prompts.shown.isEmpty() ? QString() : prompts.shown.last().text; }
    // A missing file and an empty one both come back as an empty array; tests that must tell them
    // apart ask QFile::exists as well.
    QByteArray localFile() const {
        QFile f(frmModulDKM::LocalPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dataFolder;
    QTemporaryDir servedFolder;
    // This is initialised from servedFolder and so has to be declared after it.
    QDir served{servedFolder.path()};
    ScriptedPrompter prompts;
    std::unique_ptr<frmModulDKM> window;
};

TEST_F(FtpTestWindow, ALoginShowsHostAndUserAndGetFetchesTheFileIntoTheDataFolder) {
    FtpServer server(served.path(), QStringLiteral("tester"), QStringLiteral("s3cr3t-pw"));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());
    settings(host, QStringLiteral("tester"), QStringLiteral("s3cr3t-pw"));
    click("btnFtpConnect");
    // The whole text is compared, so anything added to the message, such as the password, fails
    // here.
    EXPECT_EQ(lastText(), "Nawiazano polaczenie z serwerem FTP: " + host + "\r\nLogin: tester");
    EXPECT_TRUE(window->connected());
    click("btnFtpGet");
    EXPECT_EQ(lastText(), "ZASSANO PLIK");
    EXPECT_EQ(localFile(), TestFile);
    // Every message of the test is searched for the start of the password, those of the connect as
    // well as those of the get.
    for (const auto& box : prompts.shown)
        EXPECT_FALSE(box.text.contains("s3cr3t")) << box.text.toStdString();
}

// The server accepts only the default password, so a successful login already shows that the
// default was sent. The last check confirms that the settings reader supplies it when the key is
// absent.
TEST_F(FtpTestWindow, AMissingPasswordSettingLogsInWithTheDefault) {
    FtpServer server(served.path(), QStringLiteral("dkm"), QStringLiteral("783150"));
    settings(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("dkm"), std::nullopt);
    click("btnFtpConnect");
    EXPECT_TRUE(window->connected()) << lastText().toStdString();
    EXPECT_EQ(ftp::ReadSettings().password, "783150");
}

TEST_F(FtpTestWindow, AWrongLoginShowsTheErrorCodeAndAGetAfterItHasNoConnection) {
    FtpServer server(served.path(), QStringLiteral("tester"), QStringLiteral("right"));
    settings(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("tester"),
             QStringLiteral("wrong"));
    click("btnFtpConnect");
    // The blank after the number belongs to the check: without it a code such as 670 would match
    // too.
    EXPECT_TRUE(lastText().startsWith("FTP error-code: 67 ")) << lastText().toStdString();
    EXPECT_FALSE(lastText().contains("wrong"));
    EXPECT_FALSE(window->connected());
    // The failed login must not leave a half-open connection that the get would use. The get
    // answers as if no connect had been tried, and creates no local file, not even an empty one.
    click("btnFtpGet");
    EXPECT_EQ(lastText(), "Brak polaczania FTP.");
    EXPECT_FALSE(QFile::exists(frmModulDKM::LocalPath()));
}

TEST_F(FtpTestWindow, GetBeforeConnectAndSendTransferNothing) {
    click("btnFtpGet");
    EXPECT_EQ(lastText(), "Brak polaczania FTP.");
    // Send shows its one-letter message here although there is no connection.
    click("btnFtpSend");
    EXPECT_EQ(lastText(), "s");
    EXPECT_FALSE(QFile::exists(frmModulDKM::LocalPath()));
}

TEST_F(FtpTestWindow, AFailedGetLeavesAnEarlierTestFileAsItWas) {
    // The earlier file has to exist before the get. With the served copy removed, the login still
    // works and only the transfer fails.
    writeTestFile(frmModulDKM::LocalPath(), "earlier");
    ASSERT_TRUE(QFile::remove(served.filePath(QStringLiteral("kompresja.xlsx"))));
    FtpServer server(served.path(), QStringLiteral("tester"), QStringLiteral("pw"));
    settings(QStringLiteral("127.0.0.1:%1").arg(server.port()), QStringLiteral("tester"),
             QStringLiteral("pw"));
    click("btnFtpConnect");
    ASSERT_TRUE(window->connected());
    click("btnFtpGet");
    EXPECT_TRUE(lastText().startsWith("FTP error-code: 78 ")) << lastText().toStdString();
    EXPECT_EQ(localFile(), "earlier");
    // The listing is sorted by name and compared whole, so a partial download under another name
    // would show up. The ini file is there because settings() wrote it.
    EXPECT_EQ(QDir(dataFolder.path()).entryList(QDir::Files), (QStringList{"test.xlsx", "velor.ini"}))
        << "no leftovers";
}

TEST_F(FtpTestWindow, ARefusingOrSilentServerEndsWithAnErrorWhileEventsRun) {
    FtpServer silent(served.path(), QStringLiteral("x"), QStringLiteral("y"), true);
    struct Case {
        int port;
        int code;
    };
    // Both cases use one window, so the second also shows that a connect can be tried again after
    // a failed one.
    for (const Case& c : {Case{refusingPort(), 7}, Case{silent.port(), 28}}) {
        settings(QStringLiteral("127.0.0.1:%1").arg(c.port), QStringLiteral("tester"), QStringLiteral("pw"));
        int ticks = 0;
        QTimer ticker;
        // The lambda holds a reference to the counter, so the counter is declared before the timer
        // and outlives it.
        QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);
        click("btnFtpConnect");
        EXPECT_TRUE(lastText().startsWith(QStringLiteral("FTP error-code: %1 ").arg(c.code)))
            << lastText().toStdString();
        EXPECT_FALSE(window->connected());
        // A refusal can arrive before the first 10 ms tick, so only the silent server gives a
        // dependable wait. With the limit of 2 s there is time for many ticks, and none would mean
        // that the connect blocked the event loop.
        if (c.code == 28) {
            EXPECT_GT(ticks, 0) << "events ran while the connect waited";
        }
    }
}

// Without a port the result is 21. Blanks around the text are dropped, and an empty host, a port
// of 0, above 65535 or not numeric, and a user or path in the text give no result.
TEST(FtpHosts, AHostMayNameItsPort) {
    struct Case {
        const char* text;
        const char* host;
        int port; // 0: refused
    };
    for (const Case& c : {Case{"10.0.0.5", "10.0.0.5", 21}, Case{"dkm.local:2121", "dkm.local", 2121},
                          Case{" 10.0.0.5:21 ", "10.0.0.5", 21}, Case{"", "", 0}, Case{"host:0", "", 0},
                          Case{"host:70000", "", 0}, Case{"host:x", "", 0}, Case{":21", "", 0},
                          Case{"user@host", "", 0}, Case{"host/path", "", 0}}) {
        const auto e = ftp::SplitHost(QString::fromLatin1(c.text));
        // Refused texts have no host or port to compare, so the loop goes on before the result is
        // dereferenced.
        if (c.port == 0) {
            EXPECT_FALSE(e) << c.text;
            continue;
        }
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->host, c.host);
        EXPECT_EQ(e->port, c.port);
    }
}

} // namespace
