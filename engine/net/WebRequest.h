#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// One HTTP(S) request on libcurl. The transfer runs on a worker thread; its outcome
// reaches the main thread through the MainThreadDispatcher, so isDone() and the results
// change only between frames. TLS certificates and host names are always verified; only
// http and https are spoken, redirects included.
//
//     engine::WebRequest request = engine::WebRequest::Get("http://127.0.0.1:3000/system/time");
//     request.SetTimeout(5);
//     co_await request.Send();                      // in a Routine: resumes once done
//     if (request.result() != engine::WebRequestResult::Success) Fail("Error: " + request.error());
//     else Use(request.text());
//
// There is no time-out unless one is set. An HTTP status of 400 or more is a
// ProtocolError whose error() is the status line ("HTTP/1.1 404 Not Found"); the body is
// still kept. Abort() ends the request at once ("Request aborted"); destroying an
// unfinished request aborts it. A request whose engine stops never completes.
class WebRequest {
public:
    static WebRequest Get(std::string url);
    // A body sent as is, with its content type.
    static WebRequest Post(std::string url, std::string body, std::string contentType = "application/json");
    // Form fields, URL-encoded ("application/x-www-form-urlencoded").
    static WebRequest PostForm(std::string url,
                               const std::vector<std::pair<std::string, std::string>>& fields);

    WebRequest(WebRequest&&) noexcept;
    WebRequest& operator=(WebRequest&&) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    // Before Send. A name or value with a line break (or a bad name) is refused and logged.
    void SetRequestHeader(const std::string& name, const std::string& value);
    // Whole-transfer limit in seconds; 0 (the default) means none.
    void SetTimeout(double seconds);
    // Bodies beyond this end as a DataProcessingError (default 64 MB).
    void SetMaxResponseBytes(std::size_t bytes);
    // Runs on the main thread when the request completes (not after Abort).
    void SetOnComplete(std::function<void()> onComplete);

    // Starts the transfer (once); returns the request so a routine can co_await it.
    WebRequest& Send();
    void Abort();

    bool isDone() const;
    WebRequestResult result() const;
    // Empty on success.
    const std::string& error() const;
    long responseCode() const;
    const std::string& text() const;
    std::span<const std::uint8_t> data() const;
    // The value of a response header (any case), or empty.
    std::string GetResponseHeader(const std::string& name) const;
    // Bytes received so far (any thread's view, updated while the transfer runs).
    std::size_t downloadedBytes() const;
    const std::string& url() const;
    const std::string& method() const;

    // Blocks the calling thread until the transfer has ended on its worker, at most
    // `maxSeconds`; the outcome still arrives with the next frame. For tests and tools.
    bool WaitForTransfer(double maxSeconds) const;
    // The same for every request sent and not yet ended on its worker, whoever holds it:
    // false when some are still under way after `maxSeconds`. For tests and tools that
    // drive code whose requests they do not see.
    static bool WaitForAllTransfers(double maxSeconds);

    struct State;

private:
    explicit WebRequest(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace engine
