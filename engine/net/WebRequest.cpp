/*
 * Runs HTTP requests on one background thread and hands their results back to the main thread. A
 * WebRequest fills in a shared State; Send passes it to CurlWorker, whose loop drives all
 * transfers through one curl multi handle. Curl's callbacks gather the reply in the worker's own
 * Outcome, which Finish moves into a completion queued on MainThreadDispatcher. That completion
 * publishes the result and calls the callback. A generation counter, raised on each static reset,
 * discards replies belonging to an earlier engine, and a count of transfers in flight lets callers
 * wait for the worker.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/StaticReset.h"
#include "engine/format/AsciiText.h"
#include "engine/net/UrlEscape.h"

namespace engine {

namespace {

// A function-local static is built on first use, so it does not depend on the order in which
// globals are initialised. Send reaches this and Transfers() before it creates the worker, so both
// outlive the worker's thread at exit.
std::atomic<std::uint64_t>& Generation() {
    static std::atomic<std::uint64_t> generation{1};
    return generation;
}

// Transfers sent whose worker side has not ended yet.
struct InFlight {
    std::mutex mutex;
    std::condition_variable ended;
    std::size_t count = 0;
};

InFlight& Transfers() {
    static InFlight inFlight;
    return inFlight;
}

// Everything a caller can read about a reply. The worker fills one privately, then the main thread
// receives it as a whole, so no half-written result is visible.
struct Outcome {
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;
    long code = 0;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace

// Shared by the WebRequest, the worker and the queued completion, so buffers curl still uses
// survive the WebRequest being destroyed. The groups below mark which thread may touch what.
struct WebRequest::State {
    // Set up on the main thread before Send.
    std::string url;
    std::string method;
    std::string body;
    std::vector<std::string> headers;
    // Zero sets no time limit.
    long timeoutMs = 0;
    std::string userAgent;
    // 64 MiB, that is 67108864 bytes.
    std::size_t maxBytes = 64u << 20;
    std::function<void()> onComplete;
    bool sent = false;
    // Stamped in Send and compared later with the current generation.
    std::uint64_t generation = 0;

    // The main thread's view.
    bool done = false;
    Outcome outcome;

    // Shared with the worker.
    std::atomic<bool> abort{false};
    std::atomic<std::size_t> received{0};
    std::mutex mutex;
    std::condition_variable ended;
    // Guarded by mutex. It tells that the worker has let go of the request, which can happen
    // before or after done turns true.
    bool transferEnded = false;

    // Worker only.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string statusLine;
    // Tells a stop caused by the size limit from other failures, which curl would report only as a
    // write error.
    bool tooLarge = false;
    Outcome working;
};

namespace {

using State = WebRequest::State;

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<State*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit; exactly maxBytes is accepted.
    // Returning fewer bytes than were offered makes curl end the transfer.
    if (s->working.body.size() + n > s->maxBytes) {
        s->tooLarge = true;
        return 0;
    }
    s->working.body.append(data, n);
    // A separate atomic lets the main thread read progress without touching the body as it grows.
    s->received.store(s->working.body.size());
    return n;
}

// Curl delivers one whole header line per call. Repeated names stay as separate entries, in order
// of arrival, and lines without a colon are skipped.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<State*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after a redirect or a 100 Continue) starts afresh.
        s->statusLine = std::string(ascii::Trim(line));
        s->working.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        s->working.headers.emplace_back(std::string(ascii::Trim(line.substr(0, colon))),
                                        std::string(ascii::Trim(line.substr(colon + 1))));
    }
    return n;
}

// A single thread owns the multi handle and every easy handle. Other threads reach it through
// Start, which queues under a lock, and through Wake.
class CurlWorker {
public:
    static CurlWorker& Instance() {
        static CurlWorker worker;
        return worker;
    }

    void Start(std::shared_ptr<State> state) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(state));
        }
        // The state is queued before the wake, so the pass that follows will find it.
        Wake();
    }
    void Wake() { curl_multi_wakeup(multi_); }

    ~CurlWorker() {
        stop_ = true;
        Wake();
        // The thread must be gone before active_ is touched, since Run uses that list without a
        // lock.
        if (thread_.joinable()) thread_.join();
        for (auto& s : active_) Release(*s);
        curl_multi_cleanup(multi_);
    }

private:
    CurlWorker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        // Started last: Run uses multi_ at once, and curl's global setup must come first.
        thread_ = std::thread([this] { Run(); });
    }

    static void Release(State& s) {
        // The handle goes before the header list it still refers to. Clearing both pointers makes
        // a second call harmless.
        if (s.easy) curl_easy_cleanup(s.easy);
        curl_slist_free_all(s.headerList);
        s.easy = nullptr;
        s.headerList = nullptr;
    }

    // Must come last for a transfer, since it releases waiters. The flag ensures the count drops
    // once per transfer, and the two locks are taken one after the other, never nested.
    static void EndTransfer(State& s) {
        {
            std::lock_guard lock(s.mutex);
            if (s.transferEnded) return;
            s.transferEnded = true;
            s.ended.notify_all();
        }
        auto& transfers = Transfers();
        std::lock_guard lock(transfers.mutex);
        --transfers.count;
        transfers.ended.notify_all();
    }

    bool Setup(State& s) {
        s.easy = curl_easy_init();
        if (!s.easy) return false;
        CURL* e = s.easy;
        curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
        // Keeps curl from using signals for timeouts, which do not mix with threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are held to the same two schemes, so a server cannot send the request on to a
        // local file, for instance.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        if (!s.userAgent.empty()) curl_easy_setopt(e, CURLOPT_USERAGENT, s.userAgent.c_str());
        if (s.timeoutMs > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, s.timeoutMs);
        if (s.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // An explicit size lets the body contain zero bytes. Curl does not copy the body given
            // in the next line, so State must outlive the transfer.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body.c_str());
        }
        for (const auto& h : s.headers) s.headerList = curl_slist_append(s.headerList, h.c_str());
        // An empty value removes the header, so curl sends a large body without first waiting for
        // a 100 Continue.
        s.headerList = curl_slist_append(s.headerList, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &s);
        // On failure the caller frees what was set up so far through Release.
        return curl_multi_add_handle(multi_, e) == CURLM_OK;
    }

    void Finish(const std::shared_ptr<State>& state, CURLcode rc) {
        State& s = *state;
        Outcome o = std::move(s.working);
        // Must be read before Release frees the handle. It stays 0 when no response arrived.
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &o.code);
        if (rc == CURLE_OK) {
            // Curl counts an HTTP error as a completed transfer, so 404 arrives with CURLE_OK and
            // is sorted out here; its body is kept.
            if (o.code >= 400) {
                o.result = WebRequestResult::ProtocolError;
                o.error = s.statusLine.empty() ? "HTTP " + std::to_string(o.code) : s.statusLine;
            } else {
                o.result = WebRequestResult::Success;
            }
        } else if (s.tooLarge) {
            o.result = WebRequestResult::DataProcessingError;
            o.error = "Response larger than " + std::to_string(s.maxBytes) + " bytes";
        } else {
            o.result = WebRequestResult::ConnectionError;
            o.error = curl_easy_strerror(rc);
        }
        curl_multi_remove_handle(multi_, s.easy);
        Release(s);
        std::uint64_t generation = s.generation;
        // The captured state keeps itself alive until this runs. A request aborted meanwhile is
        // already done, so its late reply is dropped and its callback not called.
        MainThreadDispatcher::Enqueue([state, o = std::move(o), generation]() mutable {
            if (generation != Generation().load() || state->done) return;
            // The outcome is in place before done is set and the callback runs, so the callback
            // can read the result.
            state->outcome = std::move(o);
            state->done = true;
            if (state->onComplete) state->onComplete();
        });
        // Comes after Enqueue, so a caller released by WaitForTransfer knows that the completion
        // is already queued.
        EndTransfer(s);
    }

    void Run() {
        while (!stop_) {
            std::vector<std::shared_ptr<State>> fresh;
            {
                std::lock_guard lock(mutex_);
                // Swapping empties the queue in a moment, so Send is not held up while handles are
                // set up.
                fresh.swap(incoming_);
            }
            for (auto& s : fresh) {
                // An abort may arrive before the worker picks the request up; no handle is then
                // created.
                if (s->abort || !Setup(*s)) {
                    Release(*s);
                    // An aborted request was already finished on the main thread, so only a real
                    // failure is reported.
                    if (!s->abort) {
                        Outcome o;
                        o.result = WebRequestResult::ConnectionError;
                        o.error = "Request could not be started";
                        s->working = std::move(o);
                        MainThreadDispatcher::Enqueue([s, generation = s->generation] {
                            if (generation != Generation().load() || s->done) return;
                            s->outcome = std::move(s->working);
                            s->done = true;
                            if (s->onComplete) s->onComplete();
                        });
                    }
                    EndTransfer(*s);
                    continue;
                }
                active_.push_back(std::move(s));
            }
            // Aborted requests, and those whose engine has stopped, end here.
            std::uint64_t generation = Generation().load();
            for (auto it = active_.begin(); it != active_.end();) {
                State& s = **it;
                // No completion is queued on this path. A reset does not wake the thread, so an
                // outdated generation may go unnoticed until the poll below returns.
                if (s.abort || s.generation != generation) {
                    curl_multi_remove_handle(multi_, s.easy);
                    Release(s);
                    EndTransfer(s);
                    it = active_.erase(it);
                } else {
                    ++it;
                }
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = std::find_if(active_.begin(), active_.end(),
                                       [&](const auto& s) { return s->easy == msg->easy_handle; });
                if (it == active_.end()) continue;
                // This copy keeps the State alive once the list entry is erased.
                auto state = *it;
                active_.erase(it);
                // The result is passed by value, because msg is no longer valid after Finish
                // removes the handle.
                Finish(state, msg->data.result);
            }
            // Sleeps until there is network activity, a wake or half a second has passed. A wake
            // sent before this call still makes it return at once.
            curl_multi_poll(multi_, nullptr, 0, 500, nullptr);
        }
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::shared_ptr<State>> incoming_;
    std::vector<std::shared_ptr<State>> active_;
};

// A request begun under one engine never completes under the next one.
const bool kReset = RegisterStaticReset([] { Generation().fetch_add(1); });

}  // namespace

WebRequest::WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}
// Leaves the source without a state, so it may then only be destroyed or assigned to.
WebRequest::WebRequest(WebRequest&& other) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The request being replaced would have no owner left, so it is cancelled first.
        if (state_ && state_->sent && !state_->done) Abort();
        state_ = std::move(other.state_);
    }
    return *this;
}
// Dropping the object cancels the request and its callback, so it must be kept for as long as the
// reply is wanted.
WebRequest::~WebRequest() {
    if (state_ && state_->sent && !state_->done) Abort();
}

// Only fills in the state; nothing touches the network until Send.
WebRequest WebRequest::Get(std::string url) {
    auto s = std::make_shared<State>();
    s->url = std::move(url);
    s->method = "GET";
    return WebRequest(std::move(s));
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto s = std::make_shared<State>();
    s->url = std::move(url);
    s->method = "POST";
    s->body = std::move(body);
    WebRequest r(std::move(s));
    // Takes the same checks as any header, and a later SetRequestHeader for this name replaces it.
    r.SetRequestHeader("Content-Type", contentType);
    return r;
}

WebRequest WebRequest::PostForm(std::string url,
                                const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += UrlEscape(name, true) + "=" + UrlEscape(value, true);
    }
    return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A line break would end the header early and turn the rest into further headers; a zero byte
    // would cut the string short for curl.
    auto bad = [](const std::string& s) {
        return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos;
    };
    bool badName = name.empty() || name.find_first_of(":; \t") != std::string::npos;
    if (state_->sent || badName || bad(name) || bad(value)) {
        // A name with control characters is logged as "?", so it cannot break up the log line.
        Debug::LogError("WebRequest: header \"" + (bad(name) ? std::string("?") : name) + "\" refused");
        return;
    }
    // A later value replaces an earlier one.
    std::string prefix = name + ":";
    auto& h = state_->headers;
    // The prefix ends with the colon, so setting "X-A" leaves "X-AB" alone.
    h.erase(
        std::remove_if(h.begin(), h.end(),
                       [&](const std::string& line) { return ascii::StartsWithIgnoreCase(line, prefix); }),
        h.end());
    h.push_back(prefix + " " + value);
}

void WebRequest::SetTimeout(double seconds) {
    // Rounds to the nearest millisecond, so 2.5 gives 2500. The cap of 1e6 seconds makes 1e9,
    // which fits a 32-bit long. Zero, negative and NaN values remove the limit.
    state_->timeoutMs = seconds > 0 ? static_cast<long>(std::min(seconds, 1e6) * 1000.0 + 0.5) : 0;
}
void WebRequest::SetMaxResponseBytes(std::size_t bytes) { state_->maxBytes = bytes; }
void WebRequest::SetOnComplete(std::function<void()> onComplete) {
    state_->onComplete = std::move(onComplete);
}

// Sends at most once; later calls do nothing. It returns without waiting for the reply.
WebRequest& WebRequest::Send() {
    if (state_->sent) return *this;
    state_->sent = true;
    // Aborted before it was sent: it stays aborted and never reaches the worker.
    if (state_->abort) return *this;
    state_->generation = Generation().load();
    if (const Engine* engine = Engine::TryCurrent()) state_->userAgent = engine->config().userAgent;
    {
        auto& transfers = Transfers();
        std::lock_guard lock(transfers.mutex);
        // Counted before the hand-over: the worker could otherwise finish first and take the
        // unsigned count below zero.
        ++transfers.count;
    }
    CurlWorker::Instance().Start(state_);
    return *this;
}

// Takes effect for the caller at once, while the worker lets go of the transfer a little later.
// The completion callback is not called.
void WebRequest::Abort() {
    if (state_->done) return;
    state_->abort = true;
    state_->done = true;
    state_->outcome.result = WebRequestResult::ConnectionError;
    state_->outcome.error = "Request aborted";
    if (state_->sent) {
        // Cuts the worker's poll short, so the connection closes promptly.
        CurlWorker::Instance().Wake();
    } else {
        std::lock_guard lock(state_->mutex);
        // No worker will ever end this one, so it is marked here and WaitForTransfer returns at
        // once.
        state_->transferEnded = true;
    }
}

// Turns true when the main thread runs the queued completion or calls Abort, not at the moment the
// network finishes.
bool WebRequest::isDone() const { return state_->done; }
WebRequestResult WebRequest::result() const { return state_->outcome.result; }
const std::string& WebRequest::error() const { return state_->outcome.error; }
long WebRequest::responseCode() const { return state_->outcome.code; }
const std::string& WebRequest::text() const { return state_->outcome.body; }
std::span<const std::uint8_t> WebRequest::data() const {
    const auto& b = state_->outcome.body;
    // A view into the stored body, not a copy, so it must not outlive the request.
    return {reinterpret_cast<const std::uint8_t*>(b.data()), b.size()};
}
std::string WebRequest::GetResponseHeader(const std::string& name) const {
    // The first match wins when a header is repeated. An absent header and an empty one both give
    // an empty string.
    for (const auto& [key, value] : state_->outcome.headers)
        if (ascii::EqualsIgnoreCase(key, name)) return value;
    return {};
}
// Moves during the transfer, unlike text() and data(), which stay empty until completion.
std::size_t WebRequest::downloadedBytes() const { return state_->received.load(); }
const std::string& WebRequest::url() const { return state_->url; }
const std::string& WebRequest::method() const { return state_->method; }

// Aborted requests still count until the worker has released them.
std::size_t WebRequest::TransfersInFlight() {
    auto& transfers = Transfers();
    std::lock_guard lock(transfers.mutex);
    return transfers.count;
}

// Returns false on timeout. True means that the worker is finished, though isDone() can still be
// false until the main thread runs its queue. A request never sent nor aborted waits the full
// time.
bool WebRequest::WaitForTransfer(double maxSeconds) const {
    std::unique_lock lock(state_->mutex);
    return state_->ended.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                  [&] { return state_->transferEnded; });
}

bool WebRequest::WaitForAllTransfers(double maxSeconds) {
    auto& transfers = Transfers();
    std::unique_lock lock(transfers.mutex);
    // Testing the count handles both spurious wakeups and transfers that ended before the wait
    // began. With none in flight it returns true at once.
    return transfers.ended.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                    [&] { return transfers.count == 0; });
}

}  // namespace engine
