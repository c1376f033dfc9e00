/*
 * Checks addresses as plain text, without resolving or opening anything. IsAllowedConfigAddress
 * lowers the case, accepts https at once, and for http cuts the host out of the address and
 * compares it with the loopback forms. IsWellFormedAddress is a separate check of shape alone and
 * does not look at which scheme or host is named.
 */
#include "game/ads/mediation/ConfigAddress.h"

#include <string>

#include "engine/format/AsciiText.h"

namespace QEL::Ads::Internal {

namespace {

bool IsLoopbackIpv4(std::string_view host) {
    // Four decimal parts of at most three digits, the first 127.
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    std::size_t digits = 0;
    for (char c : host) {
        if (c == '.') {
            if (digits == 0) return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9') {
            if (++digits > 3) return false;
        } else {
            return false;
        }
    }
    return digits > 0 && parts == 3;
}

}  // namespace

bool IsAllowedConfigAddress(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    const std::string lower = engine::ascii::ToLower(url);
    if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
    if (lower.rfind("http://", 0) != 0) return false;
    std::string_view authority = std::string_view(lower).substr(7);
    // Cutting at the path first keeps an '@' further on from being read as the end of a user part:
    // "localhost/a@b" gives "localhost".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    // The host follows any user part.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host;
    // A bracketed IPv6 host contains colons itself, so its end is the bracket: "[::1]:8080" gives
    // "[::1]".
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(0, close + 1);
        const std::string_view rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host == "localhost" || host == "[::1]" || IsLoopbackIpv4(host);
}

bool IsWellFormedAddress(std::string_view url) {
    if (url.empty()) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '\\') return false;
    const auto colon = url.find("://");
    if (colon == std::string_view::npos) return true;
    const std::string_view scheme = url.substr(0, colon);
    if (scheme.empty() || !((scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z')))
        return false;
    for (char c : scheme) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return url.size() > colon + 3;
}

}  // namespace QEL::Ads::Internal
