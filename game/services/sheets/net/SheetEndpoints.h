#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace QEL::GoogleDriveAccess {

// The service's addresses, built from the settings, and the rule of where a credential may
// go: only to the configured service hosts (scheme, host and port as configured), over
// https, or over http to this machine's loopback address.
class SheetEndpoints {
public:
    // The token endpoint: the API host's "/oauth2/v3/token".
    static std::string TokenUrl();
    // The Drive files list: the API host's "/drive/v2/files".
    static std::string FilesUrl();
    // A tab's export as TSV on the documents host; `id` and `gid` are percent-encoded.
    static std::string ExportUrl(std::string_view id, std::string_view gid);

    // Whether `url` may carry the access token or the signed assertion.
    static bool MayCarryCredentials(std::string_view url);
    // Whether a configured base address is https, or http to loopback.
    static bool IsAllowedBase(std::string_view base);

    struct Origin {
        std::string scheme;
        std::string host;
        std::string port;
        bool operator==(const Origin&) const = default;
    };
    // The scheme, host and port of an absolute http(s) address (the port filled in), or none.
    static std::optional<Origin> OriginOf(std::string_view url);
    static bool IsLoopbackHost(std::string_view host);
};

}  // namespace QEL::GoogleDriveAccess
