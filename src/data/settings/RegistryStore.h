#pragma once

#include <QByteArray>
#include <QString>

// The registry-style key store: the program's per-user preferences as named
// text values of section "Kex" of "Registry.ini" in the application-data
// folder. The file is read once per run into app().RegistryIni and written
// back when the program quits (App::SaveSettingsFiles).
namespace qvGlobalFunctions {

// "HKEY_CURRENT_USER\Software\Quorvex Technologies\Tamberlin\": every caller's key path starts so.
extern const QString RegistryKeyPrefix;
extern const QString RegistrySectionName; // "Kex"

// The key of section "Kex" a call addresses: the value name when it is not
// empty; else the last part of a key path of three or more backslash-separated
// parts; else the key path whole.
QString RegistryKeyName(const QString& keyPath, const QString& valueName);

// The stored value; a key never set reads "" (and is added with an empty
// value). A missing "Registry.ini" ends the program (EndException) after
// telling the user.
QString GetRegistryValue(const QString& keyPath, const QString& valueName);

// Stores the value in memory; false after a reported failure.
bool SetRegistryValue(const QString& keyPath, const QString& valueName, const QString& value);

// The program password (key PW). It is stored as a salted PBKDF2-HMAC-SHA256
// digest of the password with letter case folded (passwords compare without
// regard to letter case), in the form "pbkdf2-sha256$<iterations>$<salt>$<digest>"
// (Base64). The empty text means no password.
QString ProgramPasswordDigest(const QString& password);
// PBKDF2 with HMAC-SHA256 (RFC 8018), as the password digest uses it.
QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int length);
// Work factor of new digests (each digest keeps the count it was made with).
extern int ProgramPasswordIterations;
bool IsProgramPasswordDigest(const QString& stored);
// Whether a typed password matches the stored value (a digest, or a plain
// value written by an older version).
bool ProgramPasswordMatches(const QString& typed, const QString& stored);
// Reads PW; a plain value found there is replaced by its digest. Gives what is stored now.
QString ReadProgramPassword();
// Stores the digest of the password under PW, or "" for no password.
bool StoreProgramPassword(const QString& password);

} // namespace qvGlobalFunctions
