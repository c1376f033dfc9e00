/*
 * Maps each sign-in type to a fixed text; a number outside the enum also gives "None".
 */
#include "game/backend/auth/LoginType.h"

const char* LoginTypeName(LoginType type) {
    switch (type) {
        case LoginType::None:
            return "None";
        case LoginType::Guest:
            return "Guest";
        case LoginType::Gpg:
            return "Gpg";
        case LoginType::Facebook:
            return "Facebook";
    }
    return "None";
}
