#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::sheets {

// A stand-in for the sheet service on 127.0.0.1 (a free port, plain http): the token
// endpoint of the service-account sign-in, the spreadsheet export and the Drive files list,
// on one base address.
//
//   POST /oauth2/v3/token   form grant_type (the JWT bearer grant) and assertion. The
//                           assertion must be RS256 exactly, signed by the account's key,
//                           with the account's iss and aud, an iat within 5 minutes of the
//                           stand-in's clock and 0 < exp - iat <= 3600. Then a fresh token
//                           (valid an hour by that clock), else 400.
//   GET /spreadsheets/export?id=&gid=&exportFormat=tsv
//                           with "Authorization: Bearer <a live token it issued>" (else
//                           401): the tab's TSV by document id and gid (else 404).
//   GET /drive/v2/files     with a live token: a files list of the documents it serves.
//
// Tests script each path: a status, a raw body, holding replies until released; and they
// can expire every token. The log records method, path, status and the tab asked for, never
// a token or an assertion. Handlers run on the server's threads; every call here is safe
// from any thread.
class SheetServiceStandIn {
public:
    static constexpr const char* TokenPath = "/oauth2/v3/token";
    static constexpr const char* ExportPath = "/spreadsheets/export";
    static constexpr const char* FilesPath = "/drive/v2/files";
    static constexpr const char* GrantType = "urn:ietf:params:oauth:grant-type:jwt-bearer";

    struct Account {
        std::string issuer;
        std::string audience;
        // The account's public key, PEM ("BEGIN PUBLIC KEY").
        std::string publicKeyPem;
    };

    // Starts serving; throws std::runtime_error when no port can be had or the key does not read.
    explicit SheetServiceStandIn(Account account);
    ~SheetServiceStandIn();
    SheetServiceStandIn(const SheetServiceStandIn&) = delete;
    SheetServiceStandIn& operator=(const SheetServiceStandIn&) = delete;

    int port() const;
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;

    void AddTab(std::string documentId, std::string gid, std::string tsv);

    // Scripts for one of the three paths, until cleared.
    void SetStatus(const std::string& path, int status);
    void SetRawBody(const std::string& path, std::string body);
    void Hold(const std::string& path);
    void Release(const std::string& path);
    void ClearScripts();
    // Every token issued so far stops working.
    void ExpireTokens();
    // The clock assertions and tokens are checked against (seconds since 1970); the system's
    // clock unless set.
    void SetNowSeconds(std::int64_t seconds);

    std::vector<std::string> Log() const;
    int TokensIssued() const;
    // Requests that have reached a held path and wait there.
    int HeldCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace sdk::sheets
