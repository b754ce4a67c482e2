/*
 * Keeps per-user settings as named text values and handles the program password stored among them.
 * Reads and writes both go through one store object held in app(), which is loaded on first use,
 * so a write changes memory only. Password functions sit on top: a new password is salted and
 * digested before it is written, and a typed one is checked by deriving the digest again with the
 * stored salt and count. A plain password found on reading is replaced by its digest.
 */
#include "data/settings/RegistryStore.h"

#include "data/AppFolders.h"
#include "data/settings/App.h"
#include "platform/Exceptions.h"
#include "platform/Seams.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace qvGlobalFunctions {

const QString RegistryKeyPrefix = QStringLiteral("HKEY_CURRENT_USER\\Software\\Quorvex Technologies\\Tamberlin\\");
const QString RegistrySectionName = QStringLiteral("Kex");
int ProgramPasswordIterations = 120000;

namespace {

const QString RegistryFileName = QStringLiteral("Registry.ini");

[[noreturn]] void quitProgram()
{
    // The quit is requested first; the throw then unwinds the caller, so nothing after a call to
    // this function runs.
    platform::errorReporter().requestQuit(1);
    throw EndException(1);
}

// The loaded store, loading it on first use. Empty folder: the nil-object case.
INI_File& store(const QString& folder, bool reading)
{
    if (folder.isEmpty())
        throw NilObjectException(QStringLiteral("No application-data folder."));
    const QString path = QDir(folder).absoluteFilePath(RegistryFileName);
    // Checked on each call, even once the store is loaded: a file that vanishes during the run
    // ends the program at the next read, while a write only warns and goes on to the store.
    if (!QFileInfo::exists(path)) {
        const QString native = QDir::toNativeSeparators(path);
        if (reading) {
            platform::presenter().newMsgBox(QStringLiteral("Registry.ini Error"),
                QStringLiteral("Contact Support: Registry.ini File does not exist at: \n\n") + native
                    + QStringLiteral("\n\nThe application cannot run without this file.  Something must have gone "
                                     "wrong with the installer."));
            quitProgram();
        }
        platform::presenter().newMsgBox(QStringLiteral("Registry.ini Error"),
            QStringLiteral("Contact Support: Registry.ini File does not exist at: ") + native);
    }
    App& theApp = app();
    // Once loaded, the store is returned whatever folder is passed; the path of the first load
    // stays in RegistryIni_Path.
    if (!theApp.RegistryIni) {
        auto ini = std::make_shared<INI_File>(path);
        theApp.RegistryIni = ini;
        theApp.RegistryIni_Path = path;
        if (!ini->Load()) {
            // A half-read store must not be written back over the file at quit.
            theApp.RegistryIni.reset();
            quitProgram();
        }
    }
    return *theApp.RegistryIni;
}

INI_PropertyPtr property(INI_File& ini, const QString& keyPath, const QString& valueName)
{
    return ini.Section(RegistrySectionName)->Attribute(RegistryKeyName(keyPath, valueName));
}

QString nilMessage(const char* function, const QString& keyPath, const QString& valueName)
{
    return QStringLiteral("Contact Support: ") + QLatin1String(function) + QStringLiteral(":<") + keyPath
        + QLatin1Char('-') + valueName + QStringLiteral("> Tried to access a Nil object!");
}

const QString DigestScheme = QStringLiteral("pbkdf2-sha256");
const int SaltBytes = 16;
const int DigestBytes = 32;

// Each block gives 32 bytes, and blocks are added until length is reached: 32 needs one block, 40
// needs two, whose 64 bytes are cut to 40.
QByteArray pbkdf2Block(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    QByteArray out;
    for (quint32 block = 1; out.size() < length; ++block) {
        // The block number goes in big-endian and counts from 1, so the first block hashes the
        // salt followed by 00 00 00 01.
        QByteArray counter(4, '\0');
        counter[0] = static_cast<char>((block >> 24) & 0xff);
        counter[1] = static_cast<char>((block >> 16) & 0xff);
        counter[2] = static_cast<char>((block >> 8) & 0xff);
        counter[3] = static_cast<char>(block & 0xff);
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
        mac.addData(salt + counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        // Starts at 1 because the first HMAC is already in t. Each round hashes the previous
        // result and XORs it in; reset() drops the message but keeps the key.
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = static_cast<char>(t[j] ^ u[j]);
        }
        out += t;
    }
    return out.left(length);
}

QByteArray passwordBytes(const QString& password)
{
    // Folding comes before hashing, so "Secret" and "SECRET" give the same digest. Changing this
    // step would stop stored digests from matching.
    return password.toCaseFolded().toUtf8();
}

QString digestWith(const QString& password, const QByteArray& salt, int iterations)
{
    // The same password, salt and count give the same text, which ProgramPasswordMatches relies
    // on. Base64 has no "$", so the result splits into exactly four parts.
    const QByteArray digest = Pbkdf2HmacSha256(passwordBytes(password), salt, iterations, DigestBytes);
    return DigestScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(digest.toBase64());
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the full length with no early exit, so the time taken does not
    // tell where the first one lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString pwKey()
{
    return RegistryKeyPrefix + QStringLiteral("PW");
}

} // namespace

QByteArray Pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations, int length)
{
    return pbkdf2Block(password, salt, iterations, length);
}

QString RegistryKeyName(const QString& keyPath, const QString& valueName)
{
    if (!valueName.isEmpty())
        return valueName;
    // The prefix followed by "PW" splits into five parts and gives "PW"; "A\B" has only two and is
    // returned whole.
    const QStringList parts = keyPath.split(QLatin1Char('\\'));
    return parts.size() >= 3 ? parts.last() : keyPath;
}

QString GetRegistryValue(const QString& keyPath, const QString& valueName)
{
    try {
        INI_File& ini = store(GetAppDataFolder(), true);
        return property(ini, keyPath, valueName)->Value.toString();
    } catch (const NilObjectException&) {
        platform::presenter().newMsgBox(
            QStringLiteral("Registry Error"), nilMessage("GetRegistryValue", keyPath, valueName));
        return QString();
    }
}

bool SetRegistryValue(const QString& keyPath, const QString& valueName, const QString& value)
{
    try {
        INI_File& ini = store(GetAppDataFolder(), false);
        property(ini, keyPath, valueName)->Value = value;
        return true;
    } catch (const NilObjectException&) {
        platform::presenter().newMsgBox(
            QStringLiteral("Nil Object Error"), nilMessage("SetRegistryValue", keyPath, valueName));
        return false;
    }
}

QString ProgramPasswordDigest(const QString& password)
{
    // A fresh random salt makes two digests of one password differ, so they can't be compared with
    // each other; use ProgramPasswordMatches.
    QByteArray salt(SaltBytes, '\0');
    for (char& byte : salt)
        byte = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return digestWith(password, salt, ProgramPasswordIterations);
}

bool IsProgramPasswordDigest(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Tests the form only. toInt() gives 0 for text that is no number, so such a count is rejected
    // as well.
    return parts.size() == 4 && parts[0] == DigestScheme && parts[1].toInt() > 0;
}

bool ProgramPasswordMatches(const QString& typed, const QString& stored)
{
    // With no password stored nothing matches, not even an empty typed text.
    if (stored.isEmpty())
        return false;
    if (!IsProgramPasswordDigest(stored))
        return typed.compare(stored, Qt::CaseInsensitive) == 0;
    const QStringList parts = stored.split(QLatin1Char('$'));
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    // The count comes from the stored text, not from ProgramPasswordIterations, so older digests
    // still match after that value changes.
    const QString expected = digestWith(typed, salt, parts[1].toInt());
    return constantTimeEquals(expected.toLatin1(), stored.toLatin1());
}

QString ReadProgramPassword()
{
    const QString stored = GetRegistryValue(pwKey(), QString());
    if (stored.isEmpty() || IsProgramPasswordDigest(stored))
        return stored;
    // Made once, then both stored and returned; a second call would draw another salt and give a
    // different text.
    const QString digest = ProgramPasswordDigest(stored);
    SetRegistryValue(pwKey(), QString(), digest);
    return digest;
}

bool StoreProgramPassword(const QString& password)
{
    // Empty must stay empty: the digest of an empty password is itself non-empty text and would
    // read as a password being set.
    return SetRegistryValue(pwKey(), QString(), password.isEmpty() ? QString() : ProgramPasswordDigest(password));
}

} // namespace qvGlobalFunctions
