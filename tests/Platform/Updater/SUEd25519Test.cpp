// SPDX-License-Identifier: GPL-3.0-or-later
#include "SUEd25519.h"

#include "SUArchiveVerification.h"
#include "TestEnvironment.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// OpenSSL, as the independent implementation: its exit status and standard output.
QByteArray openssl(const QStringList& arguments)
{
    QProcess process;
    process.start("openssl", arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

// A quarter of a megabyte, as a downloaded archive.
QByteArray randomArchive()
{
    QByteArray bytes(256 * 1024, '\0');
    QRandomGenerator::global()->fillRange(
        reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes;
}

TEST(Ed25519, AnOpenSSLSignatureVerifiesAndAChangedByteDoesNot)
{
    const QByteArray message = randomArchive();
    const QString messagePath = TestEnvironment::home() + "/Tolvane-2.0.tar.xz";
    TestEnvironment::writeFile(messagePath, message);
    const QString key = TestEnvironment::home() + "/openssl-key.pem";
    openssl({ "genpkey", "-algorithm", "ed25519", "-out", key });
    const QByteArray signature
        = openssl({ "pkeyutl", "-sign", "-rawin", "-inkey", key, "-in", messagePath });
    // The raw public key is the last 32 bytes of its DER form.
    const QByteArray publicKey
        = openssl({ "pkey", "-in", key, "-pubout", "-outform", "DER" }).right(32);

    const QString signatureText = QString::fromLatin1(signature.toBase64());
    const QString keyText = QString::fromLatin1(publicKey.toBase64());
    EXPECT_FALSE(SUVerifyArchive(message, message.size(), signatureText, keyText));

    QByteArray changed = message;
    changed[message.size() - 1] = char(changed[message.size() - 1] ^ 1);
    EXPECT_EQ(SUVerifyArchive(changed, changed.size(), signatureText, keyText).value().kind,
        SUUpdaterError::SignatureInvalid);
    const QString otherKey = QString::fromLatin1(SUEd25519::generateKeyPair().publicKey.toBase64());
    EXPECT_EQ(SUVerifyArchive(message, message.size(), signatureText, otherKey).value().kind,
        SUUpdaterError::SignatureInvalid);
}

TEST(Ed25519, EachRefusalSaysWhatIsWrong)
{
    const QByteArray message = randomArchive();
    const SUEd25519::KeyPair keys = SUEd25519::generateKeyPair();
    const QString key = QString::fromLatin1(keys.publicKey.toBase64());
    const QString signature
        = QString::fromLatin1(SUEd25519::sign(keys.secretKey, message).toBase64());
    EXPECT_FALSE(SUVerifyArchive(message, 0, " " + signature + "\n", key)); // no length given
    EXPECT_EQ(SUVerifyArchive(message, message.size() + 1, signature, key).value().kind,
        SUUpdaterError::LengthMismatch);
    EXPECT_EQ(SUVerifyArchive(message, message.size(), "", key).value().kind,
        SUUpdaterError::SignatureMissing);
    EXPECT_EQ(SUVerifyArchive(message, message.size(), "not base64!", key).value().kind,
        SUUpdaterError::SignatureInvalid);
    for (const QString& badKey : { QString(), QStringLiteral("c2hvcnQ=") })
        EXPECT_EQ(SUVerifyArchive(message, message.size(), signature, badKey).value().kind,
            SUUpdaterError::NoPublicKey);
    QString problem;
    EXPECT_FALSE(
        SUEd25519::secretKeyFromPEM("-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIA==\n"
                                    "-----END PRIVATE KEY-----\n",
            &problem));
    EXPECT_EQ(problem, "not an Ed25519 private key");
}

}
