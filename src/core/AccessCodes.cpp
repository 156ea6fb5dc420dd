/*
 * Checks typed access codes against salted PBKDF2 hashes and turns the result into the shared mode
 * flags. StoredHash fetches the hash text from the settings file or its built-in default, Matches
 * derives a hash from the typed text with the salt and iteration count found there, and
 * CheckAccessCode sets the flags in CoreState from the answer. HashCode writes the same four-part
 * text that Matches reads, so the two must change together.
 */
#include "core/AccessCodes.h"

#include "core/AppState.h"
#include "core/CoreState.h"
#include "core/Prompter.h"
#include "core/SettingsFile.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace AccessCodes {

namespace {

const QString Section = QStringLiteral("Access");
constexpr int Iterations = 50000;
static_assert(MaxIterations >= Iterations, "the codes this program stores must stay readable");
constexpr int HashBytes = 32;

// The hashes of the default codes, so that a fresh settings file works as before.
const QString DefaultServiceHash =
    QStringLiteral("pbkdf2-sha256$50000$5f1c2a9e8d7b4630a1e2f3c4d5b6a798$"
                   "59500bc810fb1f1a4992d088475cb9106a75e969bdbd772dd4fa59b93d10e63a");
const QString DefaultFactoryHash =
    QStringLiteral("pbkdf2-sha256$50000$c3d2e1f0a9b8c7d6e5f4a3b2c1d0e9f8$"
                   "4e7a7cfd0a4a624f5ecbbb1910748e259b4185c91afe976c137c180aa872be84");

QByteArray derive(const QString& code, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, code.toUtf8(), salt, iterations,
                                              HashBytes);
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Collects the XOR of every byte pair and stays 0 only when all are equal. Leaving the loop at
    // the first difference would make the time depend on how many leading bytes match.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString StoredHash(Kind kind) {
    return kind == Kind::Service
               ? modMain::ReadIniValue(Section, QStringLiteral("ServiceCode"), DefaultServiceHash)
               : modMain::ReadIniValue(Section, QStringLiteral("FactoryCode"), DefaultFactoryHash);
}

bool Matches(const QString& typed, const QString& storedHash) {
    if (!typed.isValidUtf16())
        return false;
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A damaged setting must not make the check hang or pass.
    if (!ok || iterations < 1 || iterations > MaxIterations)
        return false;
    // fromHex skips characters that are not hex digits instead of failing, so the check below is
    // what rejects an empty salt or a hash that is not 32 bytes long.
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != HashBytes)
        return false;
    return equalInConstantTime(derive(typed, salt, iterations), expected);
}

std::optional<QString> HashCode(const QString& code) {
    if (!code.isValidUtf16())
        return std::nullopt;
    QByteArray salt(16, '\0');
    // fillRange works in 32-bit words, here four for 16 bytes. A salt size that is not a multiple
    // of 4 would leave its last bytes zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(Iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(derive(code, salt, Iterations).toHex()));
}

bool StoreCode(Kind kind, const QString& code) {
    const std::optional<QString> hash = HashCode(code);
    if (!hash)
        return false;
    return modMain::SaveIniValue(
        Section, kind == Kind::Service ? QStringLiteral("ServiceCode") : QStringLiteral("FactoryCode"),
        *hash);
}

} // namespace AccessCodes

namespace frmPasswordLogic {

void CheckAccessCode(const QString& typed) {
    CoreState& s = coreState();
    // Cleared before the check, so a wrong code also ends a mode that was on.
    s.ServiceMode = false;
    s.FactoryMode = false;
    // The service code is tried first: if both settings held the same code, only service mode
    // would come on.
    if (AccessCodes::Matches(typed, AccessCodes::StoredHash(AccessCodes::Kind::Service))) {
        s.ServiceMode = true;
    } else if (AccessCodes::Matches(typed, AccessCodes::StoredHash(AccessCodes::Kind::Factory))) {
        s.FactoryMode = true;
        s.ServiceMode = true;
    } else {
        prompter().error(QStringLiteral("****"), modMain::DictText(QStringLiteral("TxtMsg_003")));
    }
}

} // namespace frmPasswordLogic
