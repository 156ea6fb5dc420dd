#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The service and factory access codes. They are settings of the edition settings file
// (section [Access], keys ServiceCode and FactoryCode), kept only as salted PBKDF2 hashes
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"; without a stored value the default
// hash applies, which is that of the default code. A typed code is never logged or stored.
namespace AccessCodes {

enum class Kind { Service, Factory };

// The stored hash of a code, or its default.
QString StoredHash(Kind kind);
// Stored iteration counts above this are taken for a damaged setting: a huge count would
// hold the dialog for minutes per attempt.
inline constexpr int MaxIterations = 200'000;

// Whether the typed text is the code; compared in constant time. Text with unpaired
// surrogates is never the code: its UTF-8 form would hold "?" in their place.
bool Matches(const QString& typed, const QString& storedHash);
// A new salted hash of code, to be stored as the setting; nullopt for a code with unpaired
// surrogates, which no typed text could match.
std::optional<QString> HashCode(const QString& code);
// Stores a new code (as its hash); false when the code cannot be hashed or the settings file
// could not be written.
bool StoreCode(Kind kind, const QString& code);

} // namespace AccessCodes

namespace frmPasswordLogic {

// What the access-code dialog's OK does with the typed text: both modes off, then service
// mode for the service code, factory and service mode for the factory code, else the
// error box. The caller refreshes the menus.
void CheckAccessCode(const QString& typed);

} // namespace frmPasswordLogic
