/*
 * Wraps libsodium for tokens, password hashes and random numbers. Tokens and digests leave as
 * lowercase hexadecimal text, so they fit in forms, links and text columns.
 */
#include "server/accounts/Secrets.h"

#include <sodium.h>

#include <stdexcept>

namespace server {

void InitialiseSecrets() {
    // A repeated call returns 1, which is no failure; only a negative result is.
    if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // sodium_bin2hex also writes a terminating zero, so the buffer has one extra character,
    // dropped again below.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

} // namespace

std::string NewToken() {
    unsigned char bytes[32];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

std::string TokenDigest(std::string_view token) {
    unsigned char digest[32];
    // Without key or salt the same token gives the same digest, which lets a session be found by
    // equality.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    return Hex(digest, sizeof digest);
}

std::string HashPassword(std::string_view password) {
    char out[crypto_pwhash_STRBYTES];
    // The result carries its own random salt and cost settings, so VerifyPassword needs nothing
    // but this string.
    if (crypto_pwhash_str_alg(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return out;
}

bool VerifyPassword(std::string_view password, const std::string& storedHash) {
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

unsigned RandomBelow(unsigned bound) {
    return bound == 0 ? 0 : randombytes_uniform(bound);
}

} // namespace server
