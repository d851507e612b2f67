#pragma once

#include <string>
#include <string_view>

namespace server {

// Must run once before any other call here (initialises libsodium).
void InitialiseSecrets();

// A new session or reset token: 256 random bits as 64 hexadecimal digits.
std::string NewToken();

// What the database keeps of a token: its BLAKE2b digest, so a copy of the database opens no session.
std::string TokenDigest(std::string_view token);

// Password hashing with argon2id (libsodium's crypto_pwhash, interactive limits).
std::string HashPassword(std::string_view password);
bool VerifyPassword(std::string_view password, const std::string& storedHash);

// A random integer in [0, bound).
unsigned RandomBelow(unsigned bound);

} // namespace server
