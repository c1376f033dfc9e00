/*
 * Runs a local HTTP server that plays a token endpoint, a sheet export and a file list. A client
 * posts a signed assertion, receives a bearer token if it passes, and sends that token with the
 * other two requests. Each handler first asks Scripted whether a test has set the answer, and logs
 * its final status last. Handlers run on the server's threads while tests call the public methods,
 * so the scripts, tabs, tokens, log and counters are shared under one mutex.
 */
#include "sdk/sheets/SheetServiceStandIn.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <thread>

namespace sdk::sheets {

namespace {

using json = nlohmann::json;

// Maps the URL alphabet to the standard one and restores the padding that OpenSSL's block decoder
// needs. Any other character, '=' included, gives none.
std::optional<std::string> DecodeBase64Url(std::string_view text) {
    std::string standard;
    for (char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            standard += c;
        else if (c == '-')
            standard += '+';
        else if (c == '_')
            standard += '/';
        else
            return std::nullopt;
    }
    // One leftover character carries 6 bits, too few for a byte, so no valid text has this length.
    if (standard.size() % 4 == 1) return std::nullopt;
    std::size_t padding = 0;
    while (standard.size() % 4 != 0) {
        standard += '=';
        ++padding;
    }
    std::string out(standard.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(standard.data()),
                                  static_cast<int>(standard.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes. "QQ" becomes "QQ==", decodes to 3 bytes,
    // and dropping 2 leaves the single byte "A".
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// Empty pieces are kept: "a..b" gives three parts and an empty text gives one. CheckAssertion's
// count of exactly three relies on this.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

std::string RandomToken() {
    unsigned char bytes[24];
    // RAND_bytes reports success only as 1. The 24 bytes become 48 hex digits after the prefix,
    // high half first: 0xAF is written "af".
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token = "ya29.standin-";
    for (unsigned char b : bytes) {
        token += kHex[b >> 4];
        token += kHex[b & 0xF];
    }
    return token;
}

// The fields work independently: a status alone answers with an empty body, a body alone answers
// 200, and a hold alone delays the request before its normal handling.
struct Script {
    std::optional<int> status;
    std::optional<std::string> body;
    bool hold = false;
};

}  // namespace

struct SheetServiceStandIn::Impl {
    Account account;
    EVP_PKEY* publicKey = nullptr;
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable released;
    bool stopping = false;
    std::map<std::string, Script> scripts;
    // Keyed by document id, then gid.
    std::map<std::pair<std::string, std::string>, std::string> tabs;
    std::map<std::string, std::int64_t> tokens;  // token -> expiry (seconds)
    std::vector<std::string> log;
    int issued = 0;
    int held = 0;
    // Atomic rather than under the mutex, because Now() is called both with the mutex held
    // (LiveToken) and without it (CheckAssertion).
    std::atomic<bool> clockSet{false};
    std::atomic<std::int64_t> now{0};

    std::int64_t Now() const {
        if (clockSet) return now.load();
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    void Log(std::string line) {
        // The mutex is not recursive, so handlers must have let go of it before they log.
        std::lock_guard lock(mutex);
        log.push_back(std::move(line));
    }

    // Applies the path's script: true when it answered (or the server stops while holding).
    bool Scripted(const std::string& path, httplib::Response& res) {
        // A unique_lock, since the wait below has to release the mutex; otherwise Release could
        // never get in to end the hold.
        std::unique_lock lock(mutex);
        auto it = scripts.find(path);
        if (it == scripts.end()) return false;
        if (it->second.hold) {
            ++held;
            released.wait(lock, [&] {
                // Looked up afresh at each wake-up: ClearScripts may have erased the entry during
                // the wait, which would leave the old iterator dangling.
                auto s = scripts.find(path);
                return stopping || s == scripts.end() || !s->second.hold;
            });
            --held;
            if (stopping) {
                res.status = 503;
                return true;
            }
            // Found again after the wait, so a status or body set during the hold is the one sent.
            // If the script is gone, the request gets its normal handling.
            it = scripts.find(path);
            if (it == scripts.end()) return false;
        }
        if (!it->second.status && !it->second.body) return false;
        res.status = it->second.status.value_or(200);
        res.set_content(it->second.body.value_or(""), "application/json");
        return true;
    }

    bool Verify(const std::string& signingInput, const std::string& signature) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // Only 1 means a match: OpenSSL gives 0 for a wrong signature and may give a negative
        // value for an error.
        const bool ok =
            ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, publicKey) == 1 &&
            EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()),
                             signature.size(), reinterpret_cast<const unsigned char*>(signingInput.data()),
                             signingInput.size()) == 1;
        // A failed check leaves entries in the thread's OpenSSL error queue, where a later call on
        // this thread could take them for its own.
        ERR_clear_error();
        return ok;
    }

    // Why the assertion is refused, or none.
    std::optional<std::string> CheckAssertion(const std::string& assertion) const {
        const auto parts = Split(assertion, '.');
        if (parts.size() != 3) return "the assertion is not three parts";
        auto header = DecodeBase64Url(parts[0]);
        auto claim = DecodeBase64Url(parts[1]);
        auto signature = DecodeBase64Url(parts[2]);
        if (!header || !claim || !signature) return "a part is not base64url";
        // With exceptions turned off, bad JSON gives a discarded value, which is not an object and
        // so fails the next test.
        auto h = json::parse(*header, nullptr, false);
        if (!h.is_object() || !h.contains("alg") || h["alg"] != "RS256") return "the algorithm is not RS256";
        // The signature covers the two encoded parts and the dot between them, not the decoded
        // JSON. It is checked before the claim is parsed.
        if (!Verify(parts[0] + "." + parts[1], *signature)) return "the signature does not verify";
        auto c = json::parse(*claim, nullptr, false);
        if (!c.is_object()) return "the claim is not a JSON object";
        if (!c.contains("iss") || c["iss"] != account.issuer) return "unknown issuer";
        if (!c.contains("aud") || c["aud"] != account.audience) return "wrong audience";
        if (!c.contains("scope") || !c["scope"].is_string()) return "no scope";
        // The types are tested first because get on a value that is not a number would throw.
        if (!c.contains("iat") || !c["iat"].is_number_integer() || !c.contains("exp") ||
            !c["exp"].is_number_integer())
            return "iat and exp must be whole numbers";
        const auto iat = c["iat"].get<std::int64_t>();
        const auto exp = c["exp"].get<std::int64_t>();
        const auto t = Now();
        // With now at 1000, an iat from 700 to 1300 passes, both ends included.
        if (iat < t - 300 || iat > t + 300) return "iat is not within 5 minutes of now";
        // A lifetime of 3600 passes; 0 and 3601 do not.
        if (exp - iat <= 0 || exp - iat > 3600) return "the lifetime must be above 0 and at most 3600 s";
        return std::nullopt;
    }

    bool LiveToken(const httplib::Request& req) {
        const std::string header = req.get_header_value("Authorization");
        static constexpr std::string_view kBearer = "Bearer ";
        // Tests for the prefix at position 0, case included. A missing header reads as empty and
        // fails here too.
        if (header.rfind(kBearer, 0) != 0) return false;
        const std::string token = header.substr(kBearer.size());
        std::lock_guard lock(mutex);
        auto it = tokens.find(token);
        // The expiry second itself is too late: a token issued at 1000 expires at 4600, is live at
        // 4599 and dead at 4600.
        return it != tokens.end() && it->second > Now();
    }

    void Token(const httplib::Request& req, httplib::Response& res) {
        res.status = 200;
        // A scripted answer skips the checks altogether, so it neither stores a token nor raises
        // the issued count.
        if (!Scripted(TokenPath, res)) {
            std::optional<std::string> refusal;
            if (req.get_param_value("grant_type") != GrantType)
                refusal = "unsupported grant type";
            else
                refusal = CheckAssertion(req.get_param_value("assertion"));
            if (refusal) {
                res.status = 400;
                res.set_content(json{{"error", "invalid_grant"}, {"error_description", *refusal}}.dump(),
                                "application/json");
            } else {
                const std::string token = RandomToken();
                {
                    std::lock_guard lock(mutex);
                    // Kept in the service's own time, so moving the clock with SetNowSeconds can
                    // age a token.
                    tokens[token] = Now() + 3600;
                    ++issued;
                }
                res.set_content(
                    json{{"access_token", token}, {"token_type", "Bearer"}, {"expires_in", 3600}}.dump(),
                    "application/json");
            }
        }
        Log("POST " + std::string(TokenPath) + " " + std::to_string(res.status));
    }

    void Export(const httplib::Request& req, httplib::Response& res) {
        res.status = 200;
        // Read before the script is applied, so that the log names the tab even for a scripted
        // answer.
        const std::string id = req.get_param_value("id");
        const std::string gid = req.get_param_value("gid");
        if (!Scripted(ExportPath, res)) {
            // The order decides the status when several things are wrong: token first (401), then
            // format (400), then tab (404).
            if (!LiveToken(req)) {
                res.status = 401;
                res.set_content(R"({"error":"unauthorized"})", "application/json");
            } else if (req.get_param_value("exportFormat") != "tsv") {
                res.status = 400;
            } else {
                std::unique_lock lock(mutex);
                auto it = tabs.find({id, gid});
                if (it == tabs.end()) {
                    lock.unlock();
                    res.status = 404;
                    res.set_content("no such tab", "text/plain");
                } else {
                    // Copied under the lock, so an AddTab that replaces the text cannot disturb
                    // the response being built.
                    std::string body = it->second;
                    lock.unlock();
                    res.set_content(std::move(body), "text/tab-separated-values; charset=utf-8");
                }
            }
        }
        Log("GET " + std::string(ExportPath) + " id=" + id + " gid=" + gid + " " +
            std::to_string(res.status));
    }

    void Files(const httplib::Request& req, httplib::Response& res) {
        res.status = 200;
        if (!Scripted(FilesPath, res)) {
            if (!LiveToken(req)) {
                res.status = 401;
            } else {
                json items = json::array();
                // A set, because tabs has one entry per gid: a document with three tabs is listed
                // once, and the list comes out sorted by id.
                std::set<std::string> documents;
                {
                    std::lock_guard lock(mutex);
                    for (const auto& [key, text] : tabs) documents.insert(key.first);
                }
                for (const auto& id : documents)
                    items.push_back({{"id", id},
                                     {"kind", "drive#file"},
                                     {"title", id},
                                     {"mimeType", "application/vnd.google-apps.spreadsheet"},
                                     {"modifiedDate", "2026-01-01T00:00:00.000Z"}});
                res.set_content(json{{"kind", "drive#fileList"}, {"items", items}}.dump(),
                                "application/json");
            }
        }
        Log("GET " + std::string(FilesPath) + " " + std::to_string(res.status));
    }
};

SheetServiceStandIn::SheetServiceStandIn(Account account) : impl_(std::make_unique<Impl>()) {
    impl_->account = std::move(account);
    // The BIO reads straight from the stored PEM text without copying it, so the account has to be
    // moved into place first.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(impl_->account.publicKeyPem.data(),
                        static_cast<int>(impl_->account.publicKeyPem.size())),
        &BIO_free);
    impl_->publicKey = bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    ERR_clear_error();
    if (impl_->publicKey == nullptr) throw std::runtime_error("the stand-in's public key does not read");

    // The handlers keep this plain pointer. It stays valid because the destructor stops the server
    // and joins its thread before Impl is freed.
    Impl* impl = impl_.get();
    impl->server.Post(TokenPath,
                      [impl](const httplib::Request& req, httplib::Response& res) { impl->Token(req, res); });
    impl->server.Get(ExportPath,
                     [impl](const httplib::Request& req, httplib::Response& res) { impl->Export(req, res); });
    impl->server.Get(FilesPath,
                     [impl](const httplib::Request& req, httplib::Response& res) { impl->Files(req, res); });
    // One request per connection: an idle kept-alive connection would hold the stop for seconds.
    impl->server.set_keep_alive_max_count(1);
    // Bound before the thread starts, so the port the system picked is known when the constructor
    // returns.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) {
        // Freed by hand: the destructor does not run when the constructor throws, and Impl holds
        // the key as a raw pointer.
        EVP_PKEY_free(impl->publicKey);
        throw std::runtime_error("the stand-in cannot listen on 127.0.0.1");
    }
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // A stop before the accept loop runs would be lost and the join would hang.
    while (!impl->server.is_running()) std::this_thread::yield();
}

SheetServiceStandIn::~SheetServiceStandIn() {
    {
        // Set under the mutex so that a held request cannot check the flag, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->released.notify_all();
    // Held requests have to be woken before this, since the server waits for its running handlers
    // before the thread can be joined. The key goes last because those handlers may still verify
    // with it.
    impl_->server.stop();
    impl_->thread.join();
    EVP_PKEY_free(impl_->publicKey);
}

int SheetServiceStandIn::port() const { return impl_->port; }
std::string SheetServiceStandIn::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void SheetServiceStandIn::AddTab(std::string documentId, std::string gid, std::string tsv) {
    std::lock_guard lock(impl_->mutex);
    // Adding the same document and gid again replaces the text.
    impl_->tabs[{std::move(documentId), std::move(gid)}] = std::move(tsv);
}

void SheetServiceStandIn::SetStatus(const std::string& path, int status) {
    std::lock_guard lock(impl_->mutex);
    // Creates the path's script if there is none, and leaves a body or hold set earlier in place.
    impl_->scripts[path].status = status;
}

void SheetServiceStandIn::SetRawBody(const std::string& path, std::string body) {
    std::lock_guard lock(impl_->mutex);
    impl_->scripts[path].body = std::move(body);
}

void SheetServiceStandIn::Hold(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    // Affects requests that arrive from now on; HeldCount tells a test when one is actually
    // waiting.
    impl_->scripts[path].hold = true;
}

void SheetServiceStandIn::Release(const std::string& path) {
    {
        std::lock_guard lock(impl_->mutex);
        // Only the hold ends; a scripted status or body stays and answers the released request.
        if (auto it = impl_->scripts.find(path); it != impl_->scripts.end()) it->second.hold = false;
    }
    // All waiters share one condition variable, so each must wake and check its own path.
    impl_->released.notify_all();
}

void SheetServiceStandIn::ClearScripts() {
    {
        std::lock_guard lock(impl_->mutex);
        // Also ends every hold, since a waiting request that finds no script goes on to its normal
        // handling.
        impl_->scripts.clear();
    }
    impl_->released.notify_all();
}

void SheetServiceStandIn::ExpireTokens() {
    std::lock_guard lock(impl_->mutex);
    // Forgets the tokens whatever their expiry, so clients holding one get 401 next. The issued
    // count does not go down.
    impl_->tokens.clear();
}

void SheetServiceStandIn::SetNowSeconds(std::int64_t seconds) {
    // Stored before the flag, so a handler that sees the flag also sees this time and not the
    // initial 0.
    impl_->now = seconds;
    impl_->clockSet = true;
}

std::vector<std::string> SheetServiceStandIn::Log() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

int SheetServiceStandIn::TokensIssued() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->issued;
}

int SheetServiceStandIn::HeldCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->held;
}

}  // namespace sdk::sheets
