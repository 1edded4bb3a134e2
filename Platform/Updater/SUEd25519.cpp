// SPDX-License-Identifier: GPL-3.0-or-later
#include "SUEd25519.h"

#include <sodium.h>
#include <stdexcept>

namespace SUEd25519 {

namespace {

    // PKCS#8 PrivateKeyInfo of an Ed25519 key (RFC 8410): this prefix, then the 32-byte seed.
    const QByteArray pkcs8Prefix = QByteArray::fromHex("302e020100300506032b657004220420");
    const QByteArray pemBegin = "-----BEGIN PRIVATE KEY-----";
    const QByteArray pemEnd = "-----END PRIVATE KEY-----";

    void initialise()
    {
        static const bool ready = sodium_init() >= 0;
        if (!ready)
            throw std::runtime_error("libsodium could not be initialised");
    }

    const unsigned char* bytes(const QByteArray& data)
    {
        return reinterpret_cast<const unsigned char*>(data.constData());
    }

    QByteArray secretKeyOfSeed(const QByteArray& seed)
    {
        QByteArray publicKey(publicKeySize, '\0');
        QByteArray secretKey(secretKeySize, '\0');
        crypto_sign_seed_keypair(reinterpret_cast<unsigned char*>(publicKey.data()),
            reinterpret_cast<unsigned char*>(secretKey.data()), bytes(seed));
        return secretKey;
    }

}

KeyPair generateKeyPair()
{
    initialise();
    KeyPair pair { QByteArray(publicKeySize, '\0'), QByteArray(secretKeySize, '\0') };
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

QByteArray publicKeyOf(const QByteArray& secretKey) { return secretKey.right(publicKeySize); }

QByteArray privateKeyPEM(const QByteArray& secretKey)
{
    const QByteArray body = (pkcs8Prefix + secretKey.left(crypto_sign_SEEDBYTES)).toBase64();
    return pemBegin + '\n' + body + '\n' + pemEnd + '\n';
}

std::optional<QByteArray> secretKeyFromPEM(const QByteArray& pem, QString* error)
{
    const auto fail = [error](const char* message) -> std::optional<QByteArray> {
        if (error)
            *error = QString::fromLatin1(message);
        return std::nullopt;
    };
    const qsizetype begin = pem.indexOf(pemBegin);
    const qsizetype end = pem.indexOf(pemEnd);
    if (begin < 0 || end < begin)
        return fail("not a PEM private key (no BEGIN/END PRIVATE KEY lines)");
    const QByteArray body = pem.mid(begin + pemBegin.size(), end - begin - pemBegin.size());
    const auto decoded = QByteArray::fromBase64Encoding(
        body.simplified().replace(' ', ""), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail("the PEM body is not base64");
    if (decoded.decoded.size() != pkcs8Prefix.size() + qsizetype(crypto_sign_SEEDBYTES)
        || !decoded.decoded.startsWith(pkcs8Prefix))
        return fail("not an Ed25519 private key");
    initialise();
    return secretKeyOfSeed(decoded.decoded.mid(pkcs8Prefix.size()));
}

QByteArray sign(const QByteArray& secretKey, QByteArrayView message)
{
    initialise();
    if (secretKey.size() != secretKeySize)
        throw std::invalid_argument("an Ed25519 secret key has 64 bytes");
    QByteArray signature(signatureSize, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
        reinterpret_cast<const unsigned char*>(message.data()), size_t(message.size()),
        bytes(secretKey));
    return signature;
}

bool verify(const QByteArray& publicKey, const QByteArray& signature, QByteArrayView message)
{
    initialise();
    if (publicKey.size() != publicKeySize || signature.size() != signatureSize)
        return false;
    return crypto_sign_verify_detached(bytes(signature),
               reinterpret_cast<const unsigned char*>(message.data()), size_t(message.size()),
               bytes(publicKey))
        == 0;
}

std::optional<QByteArray> fromBase64(const QString& text, qsizetype size)
{
    const auto decoded = QByteArray::fromBase64Encoding(
        text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return std::nullopt;
    return decoded.decoded;
}

}
