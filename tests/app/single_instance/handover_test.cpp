// The handover over real loopback sockets: when a start becomes the primary instance, what the
// listener accepts, and how it ends connections that would hold it.
#include "app/single_instance/hand_over.hpp"
#include "app/single_instance/marker.hpp"
#include "app/single_instance/token.hpp"
#include "base/log.hpp"
#include "support.hpp"
#include "support/case_name.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

using namespace single_instance_testing;
using Seconds = std::chrono::duration<double>;

// A port nothing listens on: bound once, then closed.
std::uint16_t closed_port() {
    // No port is asked for, so the number has to be read back from the socket while it is still
    // open.
    auto socket = listen_loopback();
    return *local_port(socket->get());
}

TEST(SingleInstancePort, DigitsWithAnOptionalPlus) {
    // 65535 is the largest value 16 bits hold, so 65536 must be refused and not wrap to 0. "007"
    // gives 7, and "0" counts as a valid number here.
    const std::vector<std::pair<std::string, std::optional<std::uint16_t>>> cases = {
        {"8080", 8080}, {"+80", 80}, {"007", 7}, {"0", 0}, {"65535", 65535}, {"65536", std::nullopt},
        {"-1", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"8 0", std::nullopt}, {"80x", std::nullopt},
        {"++80", std::nullopt}};
    for (const auto& [text, port] : cases) EXPECT_EQ(parse_port(text), port) << '"' << text << '"';
}

TEST(SingleInstanceMarker, LinesSplitAtLineFeedsWithCarriageReturnsDropped) {
    auto crlf = parse_marker("4242\r\nabc\r\n");
    ASSERT_TRUE(crlf);
    EXPECT_EQ(crlf->port, 4242);
    EXPECT_EQ(crlf->token, "abc");
    // The last line needs no line feed, but a file without a token line is refused, as the next
    // check shows.
    EXPECT_EQ(parse_marker("4242\nabc")->token, "abc");
    EXPECT_FALSE(parse_marker("4242\n"));
    EXPECT_FALSE(parse_marker(""));
}

TEST(SingleInstanceToken, ThirtyTwoLowerCaseHexDigitsComparedWhole) {
    const auto a = make_token();
    const auto b = make_token();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->size(), 32u);
    EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*a, *b);
    EXPECT_TRUE(same_token(*a, *a));
    // One digit short and one digit too long both fail, so a matching beginning is not enough.
    EXPECT_FALSE(same_token(a->substr(0, 31), *a));
    EXPECT_FALSE(same_token(*a + "0", *a));
    EXPECT_FALSE(same_token(*b, *a));
}

// Every broken or stale file leaves the start to become the primary, which then rewrites the
// file with its own port and token, readable by the owner only.
struct PrimaryCase {
    std::string name;
    // A function and not a text, so that the content is made when the test runs; the refused_port
    // row must pick its closed port then, not while the tests are being registered.
    std::function<std::optional<std::string>()> file;  // none: no file
};

void PrintTo(const PrimaryCase& c, std::ostream* out) { *out << c.name; }

class BecomesPrimary : public testing::TestWithParam<PrimaryCase> {};

TEST_P(BecomesPrimary, AndRewritesTheFile) {
    ConfigFolder config;
    const auto text = GetParam().file();
    if (text) {
        std::filesystem::create_directories(config.marker().parent_path());
        test_support::write_bytes(config.marker(), *text);
    }
    // False tells the caller that no running instance took the path and that it should become the
    // primary itself.
    EXPECT_FALSE(hand_over(std::filesystem::path("/photos/a.jpg")));
    // Declared before the listener and therefore destroyed after it, so the listener has somewhere
    // to post for as long as it exists.
    Collected collected;
    auto listener = listen(collected.post());
    ASSERT_TRUE(listener);
    const auto written = parse_marker(test_support::read_bytes(config.marker()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->port, listener->port());
    EXPECT_EQ(written->token, listener->token());
    struct stat info {};
    ASSERT_EQ(::stat(config.marker().c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The same call that failed above now succeeds, which shows that the rewritten file is usable
    // and not merely well formed.
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/b.jpg")));
    EXPECT_EQ(collected.wait_for(1), std::vector<HandedPath>{std::filesystem::path("/photos/b.jpg")});
}

INSTANTIATE_TEST_SUITE_P(
    Files, BecomesPrimary,
    testing::Values(PrimaryCase{"no_file", [] { return std::nullopt; }},
                    PrimaryCase{"one_line", [] { return std::optional<std::string>("4242\n"); }},
                    PrimaryCase{"port_plus_80", [] { return std::optional<std::string>("+80\nabc\n"); }},
                    PrimaryCase{"port_minus_1", [] { return std::optional<std::string>("-1\nabc\n"); }},
                    PrimaryCase{"port_65536", [] { return std::optional<std::string>("65536\nabc\n"); }},
                    PrimaryCase{"port_empty", [] { return std::optional<std::string>("\nabc\n"); }},
                    PrimaryCase{"not_utf8", [] { return std::optional<std::string>("4242\n\xff\xfe\n"); }},
                    PrimaryCase{"refused_port", [] {
                                    // This file parses, so the start gets as far as connecting and
                                    // has to cope with the refusal. The "+80" row also holds a
                                    // valid port, unlike the other port rows.
                                    return std::optional<std::string>(marker_text({closed_port(), "0123"}));
                                }}),
    [](const testing::TestParamInfo<PrimaryCase>& info) { return info.param.name; });

TEST(SingleInstanceClient, ASilentServerIsGivenUpAfterItsReadLimit) {
    ConfigFolder config;
    // Connecting succeeds because the system completes it from the backlog, so only the client's
    // own limit on waiting for a reply can end the call.
    auto silent = listen_loopback();  // the system accepts; nobody ever reads or answers
    ASSERT_TRUE(silent);
    ASSERT_TRUE(write_marker({*local_port(silent->get()), "0123"}));
    const auto start = Clock::now();
    EXPECT_FALSE(hand_over(std::nullopt));
    const Seconds took = Clock::now() - start;
    // The lower bound proves that the client really waited for an answer; the upper one that it
    // does not hang.
    EXPECT_GE(took.count(), 1.4);
    EXPECT_LT(took.count(), 6.0);
}

class Handover : public testing::Test {
protected:
    // The order of the members matters: the folder must be in place before the listener writes its
    // file, and the listener, declared last, is destroyed first.
    ConfigFolder config;
    Collected collected;
    base::log::Capture capture;
    std::unique_ptr<Listener> listener = listen(collected.post());
};

TEST_F(Handover, PathsArriveAsSentAndWithoutAPathOnlyTheWindowComes) {
    ASSERT_TRUE(listener);
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/a.jpg")));
    EXPECT_TRUE(hand_over(std::nullopt));
    // An empty path counts as no path and arrives as nullopt.
    EXPECT_TRUE(hand_over(std::filesystem::path("")));
    // The path travels as one line, so it ends at its first line feed: "/photos/line" arrives and
    // "feed.jpg" is lost, yet the handover counts as done.
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/line\nfeed.jpg")));
    EXPECT_EQ(collected.wait_for(4), (std::vector<HandedPath>{std::filesystem::path("/photos/a.jpg"), std::nullopt,
                                                               std::nullopt, std::filesystem::path("/photos/line")}));
    EXPECT_TRUE(capture.contains("vantrel::single_instance", "Handed over to the running VANTReL"));
}

TEST_F(Handover, ARelativePathBecomesAbsoluteWithoutTouchingTheDisk) {
    ASSERT_TRUE(listener);
    const auto here = std::filesystem::current_path();
    // Single dots and doubled slashes go, but ".." stays: if z were a symbolic link, dropping
    // "z/.." could name another file, and finding out would need the disk.
    EXPECT_EQ(handover_path(std::filesystem::path("x/./y//z/../w.jpg")), (here / "x/y/z/../w.jpg").string());
    EXPECT_EQ(handover_path(std::filesystem::path("/a//b/./c/")), "/a/b/c/");
    // The byte \xff cannot occur in UTF-8 and is replaced by the three bytes of U+FFFD.
    EXPECT_EQ(handover_path(std::filesystem::path("/a/\xff.jpg")), "/a/\xef\xbf\xbd.jpg");
    EXPECT_TRUE(hand_over(std::filesystem::path("missing/./photo.jpg")));
    EXPECT_EQ(collected.wait_for(1), std::vector<HandedPath>{here / "missing/photo.jpg"});
}

TEST_F(Handover, TokenWithTrailingSpacesAndCarriageReturnsIsAccepted) {
    ASSERT_TRUE(listener);
    ASSERT_TRUE(write_marker({listener->port(), listener->token() + "   "}));
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/a.jpg")));
    // Sent raw, to reach the listener with spaces and a carriage return after the token, and a
    // stray carriage return after the last line feed.
    EXPECT_EQ(exchange(listener->port(), listener->token() + " \r\n/photos/b.jpg\r\n\r"), "ok\n");
    EXPECT_EQ(collected.wait_for(2), (std::vector<HandedPath>{std::filesystem::path("/photos/a.jpg"),
                                                               std::filesystem::path("/photos/b.jpg")}));
}

TEST_F(Handover, AWrongTokenGetsNoReplyAndNothingIsOpened) {
    ASSERT_TRUE(listener);
    ASSERT_TRUE(write_marker({listener->port(), "00000000000000000000000000000000"}));
    EXPECT_FALSE(hand_over(std::filesystem::path("/photos/a.jpg")));
    // Only trailing blanks are forgiven: a space before the right token makes it a wrong one.
    EXPECT_EQ(exchange(listener->port(), " " + listener->token() + "\n/photos/a.jpg\n"), "");
    EXPECT_TRUE(collected.now().empty());
    // A wrong token is turned away without the warning that a broken connection leaves in the log.
    EXPECT_FALSE(capture.contains("vantrel::single_instance", "hand-over failed"));
}

TEST_F(Handover, AnOverlongLineIsCutOffWithAWarningAndTheNextStartIsServed) {
    ASSERT_TRUE(listener);
    // A mebibyte without a line feed: the listener must give up at its limit of 64 bytes for the
    // token line and not collect the rest.
    EXPECT_EQ(exchange(listener->port(), std::string(1 << 20, 'a')), "");
    EXPECT_TRUE(capture.contains("vantrel::single_instance", "A start's hand-over failed: a line longer than 64 bytes"));
    // The slash and 4096 letters make 4097 bytes, one over the limit for the path line.
    EXPECT_EQ(exchange(listener->port(), listener->token() + "\n/" + std::string(4096, 'p') + "\n"), "");
    EXPECT_TRUE(capture.contains("vantrel::single_instance", "A start's hand-over failed: a line longer than 4096 bytes"));
    // The slash, 4094 letters and the carriage return make exactly 4096 bytes, which still passes;
    // the carriage return counts towards the limit although it is dropped later.
    EXPECT_EQ(exchange(listener->port(), listener->token() + "\n/" + std::string(4094, 'p') + "\r\n"), "ok\n");
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/a.jpg")));
    // The two paths are the long one that just fitted and this last one; the two refused lines
    // leave nothing behind.
    const auto paths = collected.wait_for(2);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[1], std::filesystem::path("/photos/a.jpg"));
}

TEST_F(Handover, ATricklingClientIsClosedAtTheConnectionDeadline) {
    ASSERT_TRUE(listener);
    auto fd = connect_loopback(listener->port(), std::chrono::milliseconds(1500));
    ASSERT_TRUE(fd);
    const auto start = Clock::now();
    // One byte a second keeps every single read within its limit.
    std::thread trickle([&] {
        // Eight bytes stay well below the 64 allowed and hold no line feed, so neither the length
        // limit nor a finished line can end the connection before its deadline.
        for (int i = 0; i < 8; ++i) {
            // Once the listener has closed, MSG_NOSIGNAL turns the broken pipe into an error
            // return, which ends this thread instead of the whole process.
            if (::send(fd->get(), "a", 1, MSG_NOSIGNAL) != 1) return;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    });
    // The limits on this side are 10 seconds, far above the bounds checked below, so the time
    // measured is the listener's and not the reader's.
    LineReader reader(fd->get(), {Clock::now() + std::chrono::seconds(10), std::chrono::milliseconds(10000)});
    const auto reply = reader.read_line(64);
    const Seconds took = Clock::now() - start;
    // The thread uses `fd` by reference, so it must end before the test leaves this scope.
    trickle.join();
    EXPECT_TRUE(!reply || reply->empty());
    EXPECT_GE(took.count(), 2.5);
    EXPECT_LT(took.count(), 5.0);
    EXPECT_TRUE(capture.contains("vantrel::single_instance", "A start's hand-over failed: timed out"));
    EXPECT_TRUE(hand_over(std::filesystem::path("/photos/a.jpg")));
}

TEST_F(Handover, StoppingEndsTheThreadEvenDuringAConnection) {
    ASSERT_TRUE(listener);
    auto fd = connect_loopback(listener->port(), std::chrono::milliseconds(1500));
    ASSERT_TRUE(fd);
    // Gives the listener time to accept the connection, so that stop() meets it waiting for a line
    // that does not come.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    listener->stop();
    // With the listener stopped a start finds nobody to take its path; the time limit below covers
    // this call as well as stop().
    EXPECT_FALSE(hand_over(std::nullopt));
    EXPECT_LT(Seconds(Clock::now() - start).count(), 1.0);
}

TEST(SingleInstanceMarker, RemovingIgnoresAMissingFile) {
    ConfigFolder config;
    // Called with no file there yet; the test going on to write one shows that this is no error.
    remove_marker();
    ASSERT_TRUE(write_marker({1234, "abc"}));
    EXPECT_TRUE(std::filesystem::exists(config.marker()));
    remove_marker();
    EXPECT_FALSE(std::filesystem::exists(config.marker()));
}

}  // namespace
