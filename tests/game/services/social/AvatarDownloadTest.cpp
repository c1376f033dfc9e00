/*
 * Downloads players' pictures from a local server and checks when each download succeeds or fails
 * and which name it delivers. The code under test looks at the transfer every half second: a
 * picture present by the fifth look leads to a query for the player's name and then to success,
 * and otherwise the sixth look reports failure. The fixture uses exact frame lengths and a server
 * that can hold its answers, so a test can place an answer just before or after a given look.
 * Outcomes are counted, which exposes a callback that runs twice.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "game/services/social/FacebookManager.h"
#include "game/services/social/PlayerAvatar.h"
#include "sdk/social/Social.h"
#include "tests/support/CaseNames.h"
#include "tests/support/HeldHttpServer.h"
#include "tests/support/EngineTest.h"

namespace {

using sdk::social::Social;

// The head of a PNG file of the given size: enough for a picture to read as one.
std::string PngBytes(std::uint32_t width, std::uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the zero bytes, at which a plain literal would end. The block
    // length 0x0d is 13: four bytes each for width and height and the five appended last.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // Both numbers are written with the highest byte first, so 100 becomes 00 00 00 64 in hex.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((v >> shift) & 0xFF));
    bytes += std::string("\x08\x06\0\0\0", 5);
    return bytes;
}

// The social network's picture endpoint on 127.0.0.1: answers every picture with one body
// (or a status), holding each answer until the test releases it.
struct PictureServer : testing_support::HeldHttpServer {
    // The pattern takes exactly one path segment as the id, so an id with a slash in it would not
    // match.
    PictureServer() : HeldHttpServer(R"(/social/([^/]+)/picture)", "image/png", PngBytes(100, 100)) {}
    std::string baseUrl() const { return Url("/social"); }
};

struct Outcome {
    int successes = 0;
    int failures = 0;
    std::string name;
    std::shared_ptr<engine::Sprite> avatar;
    // Counts both endings together, so a test can require that exactly one callback ran, whichever
    // it was.
    int calls() const { return successes + failures; }
};

class AvatarDownloadTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Frames of 1/16 s add up to the polls' half seconds exactly.
        clock().SetFrameDelta(1.0 / 16.0);
        Step();
        // Every fixture test starts from this address; one that needs another sets it again before
        // its download.
        FacebookManager::SetPictureBaseUrl(server.baseUrl());
        Social::Instance().SetLoggedIn(true);
    }

    // Starts a download of `id` (named `name` so far); the outcome lands in the result.
    std::shared_ptr<Outcome> Download(const std::string& id, const std::string& name = "old+name") {
        // The callbacks share ownership of the outcome, so a late answer still has somewhere valid
        // to write when the caller has dropped its copy.
        auto out = std::make_shared<Outcome>();
        // Taken before the call, so that StepTo measures from the moment the download begins.
        start_ = engine::Time::realtimeSinceStartup();
        FacebookManager::GetAvatar(
            std::make_shared<FacebookData>(FacebookData{id, name}),
            [out](const std::string& decoded, std::shared_ptr<engine::Sprite> avatar) {
                ++out->successes;
                out->name = decoded;
                out->avatar = std::move(avatar);
            },
            [out] { ++out->failures; });
        return out;
    }
    // Steps frames until `seconds` of real time have passed since the download started.
    void StepTo(double seconds) {
        while (engine::Time::realtimeSinceStartup() < start_ + seconds - 1e-9) Step();
    }
    // The server answers now; the answer is in the main thread's queue on return.
    void ReleaseAndWait() {
        server.Release();
        ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    }

    PictureServer server;
    double start_ = 0.0;
};

TEST_F(AvatarDownloadTest, APictureDoneByTheFifthPollSucceedsWithTheNameFromTheGraph) {
    Social::Instance().SetOtherUserName("1234", "Ren%C3%A9e+B%26B");
    server.Hold();
    auto out = Download("1234");
    // Stops one frame short, at 2.4375 s, so the picture arrives just in time for the look at 2.5
    // s.
    StepTo(2.5 - 1.0 / 16.0);
    ReleaseAndWait();
    StepTo(2.5);
    EXPECT_EQ(out->calls(), 0) << "the name is asked for first";
    Step(2);
    ASSERT_EQ(out->successes, 1);
    EXPECT_EQ(out->failures, 0);
    // The plus sign becomes a blank, %C3%A9 the two bytes of an accented e, and %26 an ampersand.
    // The expected text is split because a hex escape takes in every hex digit that follows, and
    // the letter e is one.
    EXPECT_EQ(out->name,
              "Ren\xC3\xA9"
              "e B&B");
    ASSERT_TRUE(out->avatar);
    EXPECT_EQ(out->avatar->rect().width, 100.0f);
    EXPECT_EQ(out->avatar->pivot().x, 0.5f);
    EXPECT_EQ(out->avatar->texture()->width(), 100);
    const auto queries = Social::Instance().queries();
    EXPECT_EQ(queries.back(), "1234?fields=name");
}

struct LateCase {
    std::string name;
    // Seconds after the start at which the server answers; none: only after the failure.
    std::optional<double> answerAt;
};
void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class LateAvatarTest : public AvatarDownloadTest, public testing::WithParamInterface<LateCase> {};

// Answers at 2.625 s and 2.9375 s are both there before the sixth look at 3 s, yet the download
// must still fail: having missed the fifth look is what counts.
TEST_P(LateAvatarTest, APictureNotDoneByTheFifthPollFailsAtTheThreeSecondPoll) {
    server.Hold();
    auto out = Download("1234");
    if (GetParam().answerAt) {
        StepTo(*GetParam().answerAt);
        ReleaseAndWait();
    }
    StepTo(3.0 - 1.0 / 16.0);
    EXPECT_EQ(out->calls(), 0);
    Step();
    EXPECT_EQ(out->failures, 1) << "failed at the sixth poll";
    EXPECT_EQ(out->successes, 0);
    // Remembered so that the check at the end can tell whether the late picture still set off a
    // query.
    const std::size_t graphQueries = Social::Instance().queries().size();
    if (!GetParam().answerAt) {
        ReleaseAndWait();
    }
    // Thirty frames are 1.875 s, enough for more than three further looks if polling had not
    // stopped.
    Step(30);
    EXPECT_EQ(out->calls(), 1) << "the late answer is ignored";
    EXPECT_EQ(Social::Instance().queries().size(), graphQueries) << "no name is asked for";
}

INSTANTIATE_TEST_SUITE_P(Answers, LateAvatarTest,
                         testing::Values(LateCase{"done at 2 625 s", 2.625},
                                         LateCase{"done at 2 9375 s", 2.9375},
                                         LateCase{"done after the time out", std::nullopt}),
                         testing_support::CaseName{});

// The requested flag separates ids that are turned down before anything is sent from answers that
// are rejected once they arrive.
struct RefusedCase {
    std::string name;
    std::string id;
    std::string body;
    int status;
    bool requested;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedAvatarTest : public AvatarDownloadTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedAvatarTest, FailsOnALaterFrameWithoutAnyFurtherRequest) {
    const auto& c = GetParam();
    server.Answer(c.body, c.status);
    const std::size_t queriesBefore = Social::Instance().queries().size();
    auto out = Download(c.id);
    EXPECT_EQ(out->calls(), 0) << "never inside the call";
    if (c.requested) {
        ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    }
    // The first look at the transfer comes at half a second, so a bad answer must have been
    // reported by then.
    StepTo(0.5);
    EXPECT_EQ(out->failures, 1);
    EXPECT_EQ(out->successes, 0);
    EXPECT_EQ(server.requests(), c.requested ? 1 : 0);
    EXPECT_EQ(Social::Instance().queries().size(), queriesBefore) << "no Graph path was built from it";
}

// The id of 33 characters is one that must be refused for its length. The oversized picture has a
// valid 29-byte head followed by 1,048,576 bytes, so only its size can be the reason for the
// refusal.
INSTANTIATE_TEST_SUITE_P(
    Downloads, RefusedAvatarTest,
    testing::Values(RefusedCase{"path in the id", "me?fields=email&x=", PngBytes(8, 8), 200, false},
                    RefusedCase{"climbing id", "../1234", PngBytes(8, 8), 200, false},
                    RefusedCase{"empty id", "", PngBytes(8, 8), 200, false},
                    RefusedCase{"id too long", std::string(33, '1'), PngBytes(8, 8), 200, false},
                    RefusedCase{"not found", "1234", "no such user", 404, true},
                    RefusedCase{"bytes that are no picture", "1234", "<html>hello</html>", 200, true},
                    RefusedCase{"picture over a megabyte", "1234",
                                PngBytes(8, 8) + std::string(1u << 20, 'x'), 200, true}),
    testing_support::CaseName{});

TEST_F(AvatarDownloadTest, ANameReplyWithoutANameKeepsTheRecordsNameAndTheRecordOutlivesItsCaller) {
    // The Graph knows no name for this user.
    auto record = std::make_shared<FacebookData>(FacebookData{"777", "Sam+Rider"});
    std::optional<std::string> name;
    start_ = engine::Time::realtimeSinceStartup();
    FacebookManager::GetAvatar(
        record, [&](const std::string& decoded, std::shared_ptr<engine::Sprite>) { name = decoded; }, [] {});
    // From here on the test only watches the record; the running download must keep it alive until
    // the name has been delivered.
    std::weak_ptr<FacebookData> watch = record;
    record.reset();  // the caller let go of it
    ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    StepTo(0.5);
    Step(2);
    EXPECT_EQ(name, std::string("Sam Rider"));
    Step();
    EXPECT_TRUE(watch.expired()) << "held only while the download needed it";

    // One with a name: the record takes it.
    Social::Instance().SetOtherUserName("778", "Ana+B%zz");
    auto named = std::make_shared<FacebookData>(FacebookData{"778", "old"});
    start_ = engine::Time::realtimeSinceStartup();
    FacebookManager::GetAvatar(
        named, [&](const std::string& decoded, std::shared_ptr<engine::Sprite>) { name = decoded; }, [] {});
    ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    StepTo(0.5);
    Step(2);
    // The record stores the name as the Graph sent it, while the callback receives the decoded
    // form.
    EXPECT_EQ(named->name, "Ana+B%zz");
    EXPECT_EQ(name, std::string("Ana B%zz")) << "a malformed escape stays as written";
}

TEST_F(AvatarDownloadTest, ARankListDownloadAnswersOnlyItsCaller) {
    // The downloaded picture is 100 wide and this one is 4, so the width alone shows whether the
    // player's own avatar was replaced.
    PlayerAvatar::Current() = sdk::Picture::Filled(4, 4, 9, 9, 9);
    Social::Instance().SetOtherUserName("55", "Rival");
    auto out = Download("55");
    ASSERT_TRUE(engine::WebRequest::WaitForAllTransfers(10));
    StepTo(0.5);
    Step(2);
    ASSERT_EQ(out->successes, 1);
    ASSERT_TRUE(PlayerAvatar::Current());
    EXPECT_EQ(PlayerAvatar::Current()->width, 4) << "the own avatar is not touched";
}

TEST_F(AvatarDownloadTest, WithoutAUsablePictureAddressEveryDownloadFails) {
    // These bases include a wrong scheme, a blank inside the address and a missing host. Each must
    // fail within two frames and without a request, since no transfer is worth waiting for.
    for (const std::string base : {"", "ftp://127.0.0.1/social", "http://127.0.0.1/a b", "http:///x"}) {
        FacebookManager::SetPictureBaseUrl(base);
        auto out = Download("1234");
        Step(2);
        EXPECT_EQ(out->failures, 1) << base;
    }
    EXPECT_EQ(server.requests(), 0);
}

// Builds its own engine instead of using the fixture, whose SetUp would replace the address under
// test. The temporary folder is declared first and is therefore destroyed last, after the engine
// that was given its path.
TEST(PictureAddressTest, TheShippedAddressIsALoopbackWhereNothingAnswers) {
    testing_support::TempDir data;
    engine::EngineConfig config;
    config.persistentDataPath = data.path();
    engine::Engine engine(config, std::make_shared<engine::TestClock>());
    EXPECT_EQ(FacebookManager::pictureBaseUrl(), "http://127.0.0.1:8750/social");
}

}  // namespace
