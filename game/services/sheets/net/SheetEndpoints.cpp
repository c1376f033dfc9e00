/*
 * Builds the service addresses from the current settings and decides which addresses may receive a
 * credential. Both the configured bases and the address under test go through OriginOf, so they
 * are compared as parsed origins and not as text. Settings are read on each call, so a changed
 * base takes effect at once.
 */
#include "game/services/sheets/net/SheetEndpoints.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <memory>

#include "engine/format/AsciiText.h"
#include "engine/net/UrlEscape.h"
#include "game/services/sheets/base/SheetSettings.h"

namespace QEL::GoogleDriveAccess {

namespace {

std::string TrimSlash(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

const SheetsJson& Service() { return SheetSettings::Current().service; }

std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
    // The text is allocated by curl, so it is copied and then released with curl_free.
    std::string out(text);
    curl_free(text);
    return out;
}

}  // namespace

std::string SheetEndpoints::TokenUrl() { return TrimSlash(Service().apiBase) + "/oauth2/v3/token"; }
std::string SheetEndpoints::FilesUrl() { return TrimSlash(Service().apiBase) + "/drive/v2/files"; }
std::string SheetEndpoints::ExportUrl(std::string_view id, std::string_view gid) {
    return TrimSlash(Service().exportBase) + "/spreadsheets/export?id=" + engine::UrlEscape(id) +
           "&gid=" + engine::UrlEscape(gid) + "&exportFormat=tsv";
}

std::optional<SheetEndpoints::Origin> SheetEndpoints::OriginOf(std::string_view text) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    // The length 5 is explicit because the set starts with a NUL, which would otherwise end it. A
    // NUL in `text` would cut c_str() short, and only part of the address would be parsed.
    if (!url || text.find_first_of(std::string_view("\0\r\n \t", 5)) != std::string_view::npos)
        return std::nullopt;
    if (curl_url_set(url.get(), CURLUPART_URL, std::string(text).c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    auto scheme = Part(url.get(), CURLUPART_SCHEME);
    auto host = Part(url.get(), CURLUPART_HOST);
    auto port = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port) return std::nullopt;
    Origin origin{engine::ascii::ToLower(*scheme), engine::ascii::ToLower(*host), *port};
    if (origin.scheme != "https" && origin.scheme != "http") return std::nullopt;
    if (Part(url.get(), CURLUPART_USER)) return std::nullopt;  // no credentials in the address itself
    return origin;
}

bool SheetEndpoints::IsLoopbackHost(std::string_view host) {
    // Expects the host as OriginOf gives it: in lower case, with an IPv6 address in brackets.
    if (host == "localhost" || host == "[::1]") return true;
    in_addr address{};
    if (::inet_pton(AF_INET, std::string(host).c_str(), &address) != 1) return false;
    return (ntohl(address.s_addr) >> 24) == 127;
}

bool SheetEndpoints::IsAllowedBase(std::string_view base) {
    auto origin = OriginOf(base);
    if (!origin) return false;
    return origin->scheme == "https" || IsLoopbackHost(origin->host);
}

bool SheetEndpoints::MayCarryCredentials(std::string_view url) {
    auto origin = OriginOf(url);
    if (!origin || !IsAllowedBase(url)) return false;
    for (const std::string* base : {&Service().apiBase, &Service().exportBase}) {
        auto allowed = OriginOf(*base);
        // The configured base must pass the rule too, so a plain http base on a remote host lets
        // nothing through. Paths are not compared.
        if (allowed && IsAllowedBase(*base) && *allowed == *origin) return true;
    }
    return false;
}

}  // namespace QEL::GoogleDriveAccess
