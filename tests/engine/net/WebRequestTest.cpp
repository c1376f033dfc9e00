/*
 * Runs web requests against real servers on loopback: an HTTP server on its own thread, a socket
 * that never answers, and a TLS server with a self-signed certificate. A transfer ends on a
 * worker, but its outcome reaches the caller only when the next frame is stepped. The tests
 * therefore send, wait for the transfer and then call Step(), in that order. Abort is the
 * exception and takes effect at once. The fixture starts a server on a free port for each test and
 * joins its thread at the end.
 */
#include "engine/net/WebRequest.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "tests/support/EngineTest.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;

// A loopback socket that accepts connections (the kernel does) but never answers.
class SilentServer {
protected:
    // Protected so that the TLS server's listener below can accept on the same socket.
    int fd_;

public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel for a free one;
        // getsockname then reads back which port it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 8);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // Closing the socket also ends the listening, which ClosedPort() depends on.
    ~SilentServer() { ::close(fd_); }
    int port() const { return port_; }

private:
    int port_;
};

// A loopback port with nothing listening.
int ClosedPort() {
    // The port is read before the local server is destroyed, so the caller gets a number whose
    // listener has just been closed.
    SilentServer s;
    return s.port();
}

class WebRequestTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Answer", "42");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        // Far above the limit of 1000 bytes that the size test sets.
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "application/octet-stream");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // Joins two headers and the body with bars so that one comparison covers all three; a
        // header that was not sent leaves its field empty.
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.get_header_value("Authorization") + "|" +
                                req.body,
                            "text/plain");
        });
        // Tells an absent header from an empty one, which the value alone could not.
        server_.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.has_header("User-Agent") ? req.get_header_value("User-Agent") : "(none)",
                            "text/plain");
        });
        // One request per connection: an idle kept-alive connection would hold stop() for seconds.
        server_.set_keep_alive_max_count(1);
        // Binding happens here and not on the thread, so port_ is known before a test builds a
        // URL.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the join would hang.
        while (!server_.is_running()) std::this_thread::yield();
    }
    void TearDown() override {
        // stop() makes the listening call return; without it the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Sends, waits for the worker, then one frame delivers the outcome.
    void Complete(WebRequest& request) {
        // A failed ASSERT leaves only this helper and not the calling test, whose own checks still
        // run.
        request.Send();
        ASSERT_TRUE(request.WaitForTransfer(10));
        EXPECT_FALSE(request.isDone());  // only a frame makes it visible
        Step();
        ASSERT_TRUE(request.isDone());
    }

    // Passes the field into the engine's configuration; the user agent test changes it and then
    // calls Restart() to have it applied.
    void Configure(engine::EngineConfig& config) override { config.userAgent = userAgent_; }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::string userAgent_;
};

TEST_F(WebRequestTest, OutcomesOfGets) {
    // Must outlive the loop, since its case needs the socket open and listening while the request
    // waits.
    SilentServer silent;
    // A code of 0 is expected wherever no HTTP answer came back.
    struct Case {
        const char* name;
        std::string url;
        double timeout;
        WebRequestResult result;
        long code;
        std::string text;
        std::string error;
    };
    // The line between the two failures is whether a server answered. The 404 did get an answer,
    // so it is a protocol error that keeps its code and body and reports the status line. Refusal,
    // timeout, a scheme other than HTTP and a broken URL all end as connection errors with no
    // body.
    const std::vector<Case> cases = {
        {"200", Url("/ok"), 0, WebRequestResult::Success, 200, "hello", ""},
        {"redirect followed", Url("/redirect"), 0, WebRequestResult::Success, 200, "hello", ""},
        {"404 keeps its body", Url("/missing"), 0, WebRequestResult::ProtocolError, 404, "no such thing",
         "HTTP/1.1 404 Not Found"},
        {"refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", 0, WebRequestResult::ConnectionError, 0,
         "", "Couldn't connect to server"},
        {"never answers", "http://127.0.0.1:" + std::to_string(silent.port()) + "/", 0.2,
         WebRequestResult::ConnectionError, 0, "", "Timeout was reached"},
        {"not http", "file:///etc/passwd", 0, WebRequestResult::ConnectionError, 0, "",
         "Unsupported protocol"},
        {"malformed", "http://[::1", 0, WebRequestResult::ConnectionError, 0, "", "URL using bad/illegal format or missing URL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = WebRequest::Get(c.url);
        // Set before Complete(), which sends the request straight away.
        request.SetTimeout(c.timeout);
        Complete(request);
        EXPECT_EQ(request.result(), c.result);
        EXPECT_EQ(request.responseCode(), c.code);
        EXPECT_EQ(request.text(), c.text);
        EXPECT_EQ(request.error(), c.error);
    }
}

TEST_F(WebRequestTest, HeadersBodiesAndLimits) {
    auto ok = WebRequest::Get(Url("/ok"));
    Complete(ok);
    // The server sends X-Answer, so the lookup has to ignore case.
    EXPECT_EQ(ok.GetResponseHeader("x-answer"), "42");
    EXPECT_EQ(ok.data().size(), 5u);

    auto post = WebRequest::Post(Url("/echo"), R"({"a":1})");
    post.SetRequestHeader("Authorization", "Bearer token");
    {
        // The capture lives only in this block and so covers just the refused header.
        engine::LogCapture log;
        // A line break in a value would begin a new header line on the wire. The header is refused
        // with an error, and the request itself can still be sent.
        post.SetRequestHeader("X-Bad", "value\r\nInjected: yes");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"X-Bad\" refused"));
    }
    Complete(post);
    // The JSON content type was not set by the test; Post() supplies it.
    EXPECT_EQ(post.text(), R"(application/json|Bearer token|{"a":1})");

    auto form = WebRequest::PostForm(Url("/echo"), {{"name", "a b&c"}, {"k", "ü"}});
    Complete(form);
    // The space becomes +, the & inside the value becomes %26, and ü becomes its two UTF-8 bytes.
    // The empty middle field shows that no Authorization header was sent.
    EXPECT_EQ(form.text(), "application/x-www-form-urlencoded||name=a+b%26c&k=%C3%BC");

    auto big = WebRequest::Get(Url("/big"));
    big.SetMaxResponseBytes(1000);
    Complete(big);
    // The connection worked and the status was fine, so passing the limit has a result of its own.
    EXPECT_EQ(big.result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(big.error(), "Response larger than 1000 bytes");
}

TEST_F(WebRequestTest, TheUserAgentIsTheProgramsOwn) {
    auto unnamed = WebRequest::Get(Url("/agent"));
    Complete(unnamed);
    // With an empty name the header is left out altogether, not sent with a library default.
    EXPECT_EQ(unnamed.text(), "(none)");

    userAgent_ = "Tester/2.1";
    Restart();
    auto named = WebRequest::Get(Url("/agent"));
    Complete(named);
    EXPECT_EQ(named.text(), "Tester/2.1");
}

TEST_F(WebRequestTest, AbortEndsAtOnceAndNothingArrivesLater) {
    SilentServer silent;
    bool completed = false;
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
    // The callback writes to a local by reference, so completed has to outlive the request and is
    // declared first.
    request.SetOnComplete([&] { completed = true; });
    request.Send();
    Step();
    EXPECT_FALSE(request.isDone());
    // Takes effect within the call: the checks below pass without another frame, unlike a normal
    // completion.
    request.Abort();
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "Request aborted");
    // The worker may still be busy after the abort. Waiting for it and then stepping two frames
    // gives a late delivery every chance to show up in completed.
    ASSERT_TRUE(request.WaitForTransfer(10));
    Step(2);
    EXPECT_FALSE(completed);

    // Destroying an unfinished request aborts it too.
    auto dropped = std::make_unique<WebRequest>(WebRequest::Get("http://127.0.0.1:" + std::to_string(silent.port())));
    dropped->Send();
    // The request goes away while its transfer is under way; the frame after it must cope with the
    // owner being gone.
    dropped.reset();
    Step();
}

// Sends a request from a coroutine. Start launches Fetch(), which suspends at co_await and stores
// the text once a frame has delivered the outcome. A test sets url before the first Step(),
// because Start reads it then.
class Fetcher : public engine::Behaviour {
public:
    std::string url;
    std::string result;
    int resumedAtFrame = -1;
    void Start() override { StartCoroutine(Fetch()); }
    engine::Routine Fetch() {
        request = std::make_unique<WebRequest>(WebRequest::Get(url));
        co_await request->Send();
        result = request->text();
        resumedAtFrame = static_cast<int>(engine::Engine::Current().time().frameCount);
    }
    // A member and not a local of the coroutine, so that a test can wait for the transfer from
    // outside.
    std::unique_ptr<WebRequest> request;
};

TEST_F(WebRequestTest, AwaitableFromARoutine) {
    auto* fetcher = engine::GameObject::Create("fetcher").AddComponent<Fetcher>();
    fetcher->url = Url("/ok");
    Step();  // Start runs, the request goes out
    ASSERT_NE(fetcher->request, nullptr);
    ASSERT_TRUE(fetcher->request->WaitForTransfer(10));
    // The transfer is over but no frame has run since, so the coroutine is still suspended.
    EXPECT_EQ(fetcher->result, "");
    Step();
    EXPECT_EQ(fetcher->result, "hello");
}

}  // namespace

namespace {

// A TLS server on loopback with a self-signed certificate: a client that checks
// certificates must refuse it.
class SelfSignedTlsServer {
public:
    // Builds key, certificate and context first and starts the thread last, because the thread
    // uses the context at once.
    SelfSignedTlsServer() {
        key_ = EVP_EC_gen("P-256");
        cert_ = X509_new();
        // The version field counts from zero, so 2 means X.509 version 3.
        X509_set_version(cert_, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        // Valid from now for 3600 seconds, so the dates give no reason for a refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        // Issuer and subject are the same and the certificate is signed with its own key, which
        // makes it self-signed.
        X509_set_issuer_name(cert_, name);
        X509_sign(cert_, key_, EVP_sha256());
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert_);
        SSL_CTX_use_PrivateKey(ctx_, key_);
        // Serves a single connection. accept() blocks until a client arrives, so a test that
        // creates this server has to connect to it, or the join in the destructor keeps waiting.
        thread_ = std::thread([this] {
            int client = ::accept(listener_.fd(), nullptr, nullptr);
            if (client < 0) return;
            SSL* ssl = SSL_new(ctx_);
            SSL_set_fd(ssl, client);
            SSL_accept(ssl);  // ends when the client gives up on the certificate
            SSL_free(ssl);
            ::close(client);
        });
    }
    ~SelfSignedTlsServer() {
        // The thread still uses the context, so it has to finish before anything is freed. The
        // listener is a member and closes its socket only after this body has run.
        thread_.join();
        SSL_CTX_free(ctx_);
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    int port() const { return listener_.port(); }

private:
    // Opens up the protected descriptor for accept().
    struct Listener : SilentServer {
        int fd() const { return fd_; }
    };
    Listener listener_;
    EVP_PKEY* key_ = nullptr;
    X509* cert_ = nullptr;
    SSL_CTX* ctx_ = nullptr;
    std::thread thread_;
};

TEST_F(WebRequestTest, CertificatesAreVerified) {
    SelfSignedTlsServer tls;
    auto request = WebRequest::Get("https://127.0.0.1:" + std::to_string(tls.port()) + "/");
    request.SetTimeout(10);
    Complete(request);
    // The handshake fails before any HTTP is exchanged, so this counts as a connection error and
    // not a protocol error.
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "SSL peer certificate or SSH remote key was not OK");
}

TEST_F(WebRequestTest, WaitingForAllTransfersCoversRequestsTheTestDoesNotHold) {
    auto* fetcher = engine::GameObject::Create("fetcher").AddComponent<Fetcher>();
    fetcher->url = Url("/ok");
    Step();
    // The request belongs to the fetcher, so the test waits through the static call, which needs
    // no handle.
    ASSERT_TRUE(WebRequest::WaitForAllTransfers(10));
    Step();
    EXPECT_EQ(fetcher->result, "hello");

    // Aborted before it was sent: never counted, never waited for.
    auto unsent = WebRequest::Get(Url("/ok"));
    unsent.Abort();
    unsent.Send();
    // With a wait of 0 this passes only if nothing is pending, so the late Send() must not have
    // started a transfer.
    EXPECT_TRUE(WebRequest::WaitForAllTransfers(0));
    EXPECT_EQ(unsent.error(), "Request aborted");
}

}  // namespace
