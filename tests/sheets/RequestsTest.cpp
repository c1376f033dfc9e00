#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileIo.h"
#include "game/services/sheets/auth/AuthManager.h"
#include "game/services/sheets/net/DriveFileGetter.h"
#include "game/services/sheets/net/Requester.h"
#include "game/services/sheets/net/SheetEndpoints.h"
#include "tests/sheets/SheetsRig.h"
#include "tests/support/CaseNames.h"

namespace {

using QEL::GoogleDriveAccess::AuthManager;
using QEL::GoogleDriveAccess::AuthorizedRequest;
using QEL::GoogleDriveAccess::AuthStatus;
using QEL::GoogleDriveAccess::Request;
using QEL::GoogleDriveAccess::Requester;
using QEL::GoogleDriveAccess::SheetEndpoints;
using sdk::sheets::SheetServiceStandIn;

// What a request's callbacks were called with.
struct Calls {
    // Lists rather than flags, so that a callback called twice shows up.
    std::vector<std::string> completed;
    std::vector<std::string> failed;
    std::vector<float> progress;
    // Stays at -1 until a request ends; both end callbacks set it, progress does not.
    double endedAt = -1;
    // The callbacks hold a pointer to this object, so it must stay in place and outlive the
    // request it is handed to.
    Request::TextCallback Complete() {
        return [this](const std::string& text) {
            completed.push_back(text);
            endedAt = engine::Time::realtimeSinceStartup();
        };
    }
    Request::TextCallback Fail() {
        return [this](const std::string& error) {
            failed.push_back(error);
            endedAt = engine::Time::realtimeSinceStartup();
        };
    }
    Request::ProgressCallback Progress() {
        return [this](float p) { progress.push_back(p); };
    }
    // Success and failure together: 1 means the request ended exactly once, either way.
    int count() const { return static_cast<int>(completed.size() + failed.size()); }
};

class RequestsTest : public sheets_testing::SheetsTest {
protected:
    void SetUp() override {
        SheetsTest::SetUp();
        standIn().AddTab("doc", "0", "a\tb\nName\tValue\nx\t1\n");
    }
    // Gives the shared Requester, so ids and the active count run on across calls within a test.
    Requester& Make() { return *Requester::Instance(); }
    std::string ExportUrl() const { return SheetEndpoints::ExportUrl("doc", "0"); }
    void SignIn() {
        AuthManager::Instance()->RequestAuth();
        // Waits for the end of the attempt, good or bad, so that a failed sign-in shows as a wrong
        // status below rather than as a timeout. A fatal assertion here leaves only this helper,
        // not the calling test.
        ASSERT_TRUE(Pump([] { return AuthManager::Instance()->Status != AuthStatus::Authing; }));
        ASSERT_EQ(AuthManager::Instance()->Status, AuthStatus::Authd);
    }
    int ExportsServed() {
        int n = 0;
        // Each comparison adds 0 or 1; only log lines that begin with the export path count.
        for (const auto& line : standIn().Log()) n += line.rfind("GET /spreadsheets/export", 0) == 0;
        return n;
    }
};

TEST_F(RequestsTest, RequestsAreNamedInTurnAndCountedUntilTheyEnd) {
    // With the replies held back, neither request can end before the counts are checked.
    standIn().Hold(SheetServiceStandIn::ExportPath);
    Calls first, second;
    Request* a = Make().StartRequest(ExportUrl(), first.Complete(), first.Fail());
    Request* b = Make().StartRequest<AuthorizedRequest>(ExportUrl(), second.Complete(), second.Fail());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->gameObject().name(), "QEL.GoogleDriveAccess.Request0");
    // The ids come from one counter for both request types, so the second request gets 1 although
    // it is the first of its kind.
    EXPECT_EQ(b->gameObject().name(), "QEL.GoogleDriveAccess.AuthorizedRequest1");
    EXPECT_EQ(a->transform().parent(), &Make().transform());
    EXPECT_EQ(Make().ActiveRequestCount(), 2);
    // A bare Step, because Pump waits for transfers to end and the held ones would not.
    Step();
    EXPECT_EQ(Make().ActiveRequestCount(), 2);
    standIn().ClearScripts();
    // The plain request carries no token: the stand-in turns it away.
    ASSERT_TRUE(Pump([&] { return first.count() == 1; }));
    EXPECT_EQ(first.failed, std::vector<std::string>{"HTTP/1.1 401 Unauthorized"});
    // The authorized request has to sign in before it can download, so it is still running when
    // the plain one has been turned away.
    EXPECT_EQ(Make().ActiveRequestCount(), 1);
    ASSERT_TRUE(Pump([&] { return second.count() == 1; }));
    EXPECT_EQ(second.completed, std::vector<std::string>{"a\tb\nName\tValue\nx\t1\n"});
    EXPECT_EQ(Make().ActiveRequestCount(), 0);
    // The count is already zero; the object is looked up only after one more frame.
    Step();
    EXPECT_EQ(engine::GameObject::Find("QEL.GoogleDriveAccess.Request0"), nullptr);
}

TEST_F(RequestsTest, WithAValidTokenTheDownloadGoesOutOnTheFirstFrame) {
    SignIn();
    Calls calls;
    Make().StartRequest<AuthorizedRequest>(ExportUrl(), calls.Complete(), calls.Fail(), calls.Progress());
    Step();
    // Lets the download finish without running a frame. The next two checks show that the server
    // has answered while the callback still waits for a step.
    ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    EXPECT_EQ(ExportsServed(), 1);
    EXPECT_EQ(calls.count(), 0);
    Step();
    EXPECT_EQ(calls.completed.size(), 1u);
    // Still the one token from SignIn: a valid token is used again, not renewed.
    EXPECT_EQ(standIn().TokensIssued(), 1);
    ASSERT_FALSE(calls.progress.empty());
    EXPECT_EQ(calls.progress.back(), 1.0f);
}

TEST_F(RequestsTest, WithoutNetNothingIsMade) {
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Calls calls;
    // The failure callback runs inside StartRequest, before it returns null; no frame is stepped
    // here.
    EXPECT_EQ(Make().StartRequest<AuthorizedRequest>(ExportUrl(), calls.Complete(), calls.Fail()), nullptr);
    EXPECT_EQ(calls.failed, std::vector<std::string>{"No net"});
    // No id is used up by a request that was refused.
    EXPECT_EQ(Make().lastId, 0u);
    EXPECT_EQ(Make().transform().childCount(), 0);
    EXPECT_EQ(Make().ActiveRequestCount(), 0);
}

TEST_F(RequestsTest, ASignInThatNeverComesTimesOutAfterTwelveSeconds) {
    // An empty parameter file makes the sign-in fail, so no token ever arrives.
    WriteJwtParams("");
    // A quarter second a frame, which adds up exactly.
    clock().SetFrameDelta(0.25);
    Calls calls;
    const double start = engine::Time::realtimeSinceStartup();
    Make().StartRequest<AuthorizedRequest>(ExportUrl(), calls.Complete(), calls.Fail());
    // 12.25 seconds at 0.25 a frame are 49 frames, well within the limit of 100.
    ASSERT_TRUE(Pump([&] { return calls.count() > 0; }, 100));
    EXPECT_EQ(calls.failed, std::vector<std::string>{"Timed out authing"});
    // Twelve seconds after the wait began, which is one frame after the start.
    EXPECT_DOUBLE_EQ(calls.endedAt - start, 12.25);
    // The caller is told of the timeout, while the cause stays with the manager.
    EXPECT_EQ(AuthManager::Instance()->AuthFailureReason, "No JWT params");
    EXPECT_EQ(Make().ActiveRequestCount(), 0);
    // Another 75 seconds of engine time, in which a late second callback would show.
    Step(300);
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(ExportsServed(), 0);
}

TEST_F(RequestsTest, AStoppedRequestStaysSilent) {
    SignIn();
    standIn().Hold(SheetServiceStandIn::ExportPath);
    Calls calls;
    Request* request = Make().StartRequest<AuthorizedRequest>(ExportUrl(), calls.Complete(), calls.Fail());
    Step(2);
    ASSERT_TRUE(request->getCoro);
    request->Stop();
    EXPECT_FALSE(request->getCoro);
    // The stopped routine's web request is aborted with it.
    ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    // Only now are the replies let go. Released before the wait above, the transfer could have
    // ended by itself and a missing abort would go unnoticed.
    standIn().ClearScripts();
    Step(5);
    EXPECT_EQ(calls.count(), 0);

    // A second Get on one request stops the first download: only the second one answers.
    Calls before, after;
    // Made without the Requester, to call Get on one component twice.
    Request* plain = engine::GameObject::Create("plain").AddComponent<Request>();
    plain->Get(standIn().baseUrl() + "/spreadsheets/export?id=doc&gid=0", before.Complete(), before.Fail(),
               {});
    plain->Get(standIn().baseUrl() + "/drive/v2/files", after.Complete(), after.Fail(), {});
    ASSERT_TRUE(Pump([&] { return after.count() > 0; }));
    Step(5);
    EXPECT_EQ(before.count(), 0);
    // A failure counts as an answer too, which matters because a plain request carries no token.
    EXPECT_EQ(after.count(), 1);
}

TEST_F(RequestsTest, TheFilesListComesThroughTheGetter) {
    SignIn();
    std::string reply;
    QEL::GoogleDriveAccess::DriveFileGetter::Instance()->GetFileList([&](const std::string& r) { reply = r; },
                                                                     {});
    ASSERT_TRUE(Pump([&] { return !reply.empty(); }));
    // The getter hands over the raw reply; turning it into a list is this separate step, which
    // gives an empty result if it fails.
    auto list = QEL::GoogleDriveAccess::DriveFileGetter::Instance()->FileListCompleted(reply);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, "drive#fileList");
    ASSERT_EQ(list->items.size(), 1u);
    EXPECT_EQ(list->ToString(), "[[File: kind=drive#file, title=doc]]");
    EXPECT_FALSE(list->items[0].IsFolder());
}

// A server on another loopback port that says whether a token reached it.
class Echo {
public:
    Echo() {
        server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.has_header("Authorization") ? "token seen" : "no token", "text/plain");
        });
        // One reply per connection, so that no idle connection is left open when the server stops.
        server_.set_keep_alive_max_count(1);
        // Bound here and not in the thread, so that the port is known before base() can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor returns only once the server is running, so a request or a stop cannot
        // come too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~Echo() {
        // Stop must precede join, since the thread sits in the listen call until then. Destroying
        // a thread that was not joined would end the program.
        server_.stop();
        thread_.join();
    }
    // Tests add their routes here while the server already runs, but before they send a request to
    // it.
    httplib::Server& server() { return server_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(RequestsTest, ARedirectToAnotherPortCarriesNoToken) {
    Echo target;
    Echo exports;
    const std::string elsewhere = target.base() + "/echo";
    exports.server().Get("/spreadsheets/export", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(elsewhere);
    });
    exports.server().Get("/here",
                         [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
    ASSERT_TRUE(engine::WriteFileAtomically(
        settingsFolder() / "sheets.json",
        R"({"apiBase":")" + standIn().baseUrl() + R"(","exportBase":")" + exports.base() + R"("})"));
    ApplySettings();
    SignIn();
    Calls away, home;
    Make().StartRequest<AuthorizedRequest>(SheetEndpoints::ExportUrl("doc", "0"), away.Complete(),
                                           away.Fail());
    Make().StartRequest<AuthorizedRequest>(exports.base() + "/here", home.Complete(), home.Fail());
    ASSERT_TRUE(Pump([&] { return away.count() > 0 && home.count() > 0; }));
    EXPECT_EQ(away.completed, std::vector<std::string>{"no token"});
    // This redirect stays on the same port, so the token is kept. It also shows that the "no
    // token" above comes from the change of port and not from redirecting as such.
    EXPECT_EQ(home.completed, std::vector<std::string>{"token seen"});
}

TEST_F(RequestsTest, TheTokenGoesToNoOtherAddress) {
    SignIn();
    Echo other;
    Calls calls;
    Make().StartRequest<AuthorizedRequest>(other.base() + "/echo", calls.Complete(), calls.Fail());
    ASSERT_TRUE(Pump([&] { return calls.count() > 0; }));
    // Neither of Echo's two replies appears: the request is refused by its address, although a
    // valid token is at hand.
    EXPECT_EQ(calls.failed,
              std::vector<std::string>{
                  "Refused: the address is not one of the sheet service's (https, or http on this machine)"});
}

struct UrlCase {
    const char* name;
    std::string url;
    bool allowedBase;
};
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.name; }

// Needs no engine, as the check works on the text of the address alone.
class BaseAddresses : public ::testing::TestWithParam<UrlCase> {};

TEST_P(BaseAddresses, AreHttpsOrLoopback) {
    EXPECT_EQ(SheetEndpoints::IsAllowedBase(GetParam().url), GetParam().allowedBase);
}

// The lookalike begins with the loopback address but names another host, so comparing the start of
// the text is not enough. The address with credentials has the same host as the first, accepted
// case and is turned down for its user part.
INSTANTIATE_TEST_SUITE_P(
    Urls, BaseAddresses,
    ::testing::Values(UrlCase{"https", "https://www.googleapis.com", true},
                      UrlCase{"http loopback", "http://127.0.0.1:8080", true},
                      UrlCase{"http localhost", "http://localhost:1", true},
                      UrlCase{"http ipv6 loopback", "http://[::1]:9", true},
                      UrlCase{"http elsewhere", "http://www.googleapis.com", false},
                      UrlCase{"http lookalike", "http://127.0.0.1.example.com", false},
                      UrlCase{"ftp", "ftp://127.0.0.1", false}, UrlCase{"no scheme", "127.0.0.1:80", false},
                      UrlCase{"credentials in it", "https://user:pw@www.googleapis.com", false},
                      UrlCase{"line break", "https://a.example\r\nX: y", false}),
    testing_support::CaseName());

}  // namespace
