#pragma once

#include <cstdint>

// How the player signs in. Stored on the device as its number.
enum class LoginType : std::int32_t { None = 0, Guest = 1, Gpg = 2, Facebook = 3 };

// Why a sign-in runs.
enum class SignInReason : std::int32_t { LogIn = 0, SecureAccount = 1, RecoverAccount = 2 };

// The type's name, for the runner's lines ("Guest", "Gpg", ...).
const char* LoginTypeName(LoginType type);
