// The error reporter: the report's query, shortening and encoding, one report
// per distinct message, the console lines, and the handler that start-up
// installs catching an error thrown in a frame handler.
#include "core/ErrorReporting.h"

#include <gtest/gtest.h>

#include "core/AdManager.h"
#include "core/ScriptedAdNetwork.h"

#include <regex>
#include <sstream>
#include <stdexcept>

#include "RecordingHttp.h"
#include "TestEngine.h"
#include "VersionData.h"
#include "app/Startup.h"
#include "core/AdManager.h"

namespace {

// Drives an error reporter along its whole path: an error thrown in a handler becomes an error
// event, its message is shortened and compared with the last one, and a query goes to an HTTP
// double that records it. The fixture holds the engine, the recorded requests and two text
// streams, and make puts a fresh reporter on the same engine. Some tests ask for the URL directly,
// others raise errors and finish the recorded requests by hand. Tests that fill the globals VER or
// ADM empty them again before they end.
plat::DeviceInfo phone() {
    plat::DeviceInfo d;
    d.platformName = "Android";
    d.platformVersion = "13";
    d.model = "Pixel 7";
    d.architecture = "arm64-v8a";
    return d;
}

// Returns the value still encoded, or a marker that differs from an empty value when the key is
// absent. The needle includes the leading ? or &, so asking for "v" finds "&v=" and not the end of
// "&plv=".
std::string queryValue(const std::string& url, const std::string& key) {
    const std::string needle = (url.find("?" + key + "=") != std::string::npos ? "?" : "&") + key + "=";
    auto at = url.find(needle);
    if (at == std::string::npos) return "<missing>";
    at += needle.size();
    // For the last key there is no further &, so find gives npos; the count is then larger than
    // what is left and substr stops at the end of the URL.
    return url.substr(at, url.find('&', at) - at);
}

class ErrorReportingTest : public ::testing::Test {
protected:
    ErrorReportingTest() { make(phone()); }
    // The player has consented unless the settings say otherwise.
    void make(plat::DeviceInfo device, ErrorReportSettings settings = {}) {
        // Fills in consent only where a test left it empty. A test that needs the reporter's own
        // default check therefore has to build the reporter itself instead of calling make.
        if (!settings.consentGiven) settings.consentGiven = [] { return true; };
        // The old reporter has to go first. Assignment alone would build the new one while the old
        // is still registered, and the old destructor, which takes its handler away, would run
        // after the new handler was installed.
        reporter_.reset();
        // The word class is needed because a global variable has the same name and hides the type.
        reporter_ = std::make_unique<class ErrorReporting>(test_.engine->events(), http_, std::move(device),
                                                           std::move(settings), out_, err_);
    }
    // An error escaping a handler, as the platform reports it.
    void raise(const std::string& message) {
        // guarded catches the exception and passes it on as an error event, so the test continues
        // after the call.
        test_.engine->events().guarded("test", [&] { throw std::runtime_error(message); });
    }

    TestEngine test_;
    RecordingHttp http_;
    std::ostringstream out_, err_;
    // Declared last so that it is destroyed first, while the engine, the HTTP double and the
    // streams it was given still exist.
    std::unique_ptr<class ErrorReporting> reporter_;
};

}  // namespace

TEST_F(ErrorReportingTest, SampleReportHasItsKeysInOrderAndItsValuesEncoded) {
    ErrorReportSettings settings;
    settings.endpoint = "https://collector.test/xp/errorhandler.php";
    settings.packageName = "com.tallowreed.vellora";
    make(phone(), settings);

    // This one text meets several encoding rules: the newline becomes %0D%0A, spaces become +, and
    // the backslash becomes %2D, the same code as a hyphen. The market and engine build were not
    // set, so m is N/A and cv is 0.
    const std::string url =
        reporter_->urlFor("Board.cpp:120: bad jump 3->5 & more", "in frame\n#0 game\\Board::jump");

    EXPECT_EQ(url,
              "https://collector.test/xp/errorhandler.php"
              "?m=N%2FA&pn=com.tallowreed.vellora&en=VL&v=350"
              "&e=Board.cpp%3A120%3A+bad+jump+3%2D%3E5+%26+more"
              "&s=in+frame%0D%0A%230+game%2DBoard%3A%3Ajump"
              "&md=Pixel+7&pln=Android&plv=13&cv=0&a=arm64%2Dv8a");
}

TEST_F(ErrorReportingTest, EngineBuildComesFromTheDeviceFacts) {
    plat::DeviceInfo device = phone();
    // Unlike the app version in v, the engine build keeps its dots.
    device.engineBuild = "2026.3720";
    make(device);
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "cv"), "2026.3720");
}

TEST_F(ErrorReportingTest, QueryKeysComeInTheCollectorsOrder) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : reporter_->queryFor("e", "s")) keys.push_back(key);
    // Comparing the whole list catches swapped, extra or missing keys, which looking up single
    // values would not.
    EXPECT_EQ(keys, (std::vector<std::string>{"m", "pn", "en", "v", "e", "s", "md", "pln", "plv", "cv", "a"}));
}

TEST_F(ErrorReportingTest, AbsentDeviceFactsAreSentAsNotAvailableOrZero) {
    // An empty fact is still sent under its key: names fall back to N/A, encoded as N%2FA, and the
    // two version fields to 0.
    make(plat::DeviceInfo{});
    const std::string url = reporter_->urlFor("x", "y");
    EXPECT_EQ(queryValue(url, "md"), "N%2FA");
    EXPECT_EQ(queryValue(url, "pln"), "N%2FA");
    EXPECT_EQ(queryValue(url, "plv"), "0");
    EXPECT_EQ(queryValue(url, "cv"), "0");
    EXPECT_EQ(queryValue(url, "a"), "N%2FA");
}

TEST_F(ErrorReportingTest, PackageNameFallsBackToTheAppIdAndTheMarketIsMadeKnownLater) {
    VER = std::make_unique<const VersionData>(plat::DeviceInfo{});
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "pn"), "com.tallowreed.vellora");
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "m"), "N%2FA");
    // The query is built anew at each call, so a market set after construction shows in the next
    // URL.
    reporter_->setMarket("google");
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "m"), "google");
    // A store name from outside cannot add keys of its own.
    reporter_->setMarket("x&e=forged");
    // & and = are encoded as %26 and %3D, so the whole text stays inside m.
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "m"), "x%26e%3Dforged");
    VER.reset();
}

TEST_F(ErrorReportingTest, VersionIsSentWithoutItsDots) {
    ErrorReportSettings settings;
    settings.appVersion = "35.0";
    make(phone(), settings);
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "v"), "350");
    // make took its settings by value and moved from its own copy, so this object is still intact
    // and can be changed for the second round.
    settings.appVersion = "1.1.2";
    make(phone(), settings);
    EXPECT_EQ(queryValue(reporter_->urlFor("x", "y"), "v"), "112");
}

// A line feed alone is written as CR LF, and a carriage return is encoded in its own right, so
// "\r\n" comes out as %0D%0D%0A. A dot stays as it is but a hyphen is encoded, and bytes outside
// ASCII are encoded one by one.
TEST(ErrorReportingEncode, FollowsTheCollectorsRules) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"plain.Text09", "plain.Text09"},
        {"two words", "two+words"},
        {"line\nbreak", "line%0D%0Abreak"},
        {"\r\n", "%0D%0D%0A"},
        {"back\\slash", "back%2Dslash"},
        {"a-b", "a%2Db"},
        {"&=?#%+/", "%26%3D%3F%23%25%2B%2F"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorReporting::encode(c.in), c.out) << c.in;
}

// Folders are cut only when the message opens with a path, a file name, a line number and a colon.
// "ratio 1/2:3 is wrong" has no colon after the 3 and "/only/a/dir/:4: odd" has no file name, so
// both stay whole. Slashes after the location are left alone.
TEST(ErrorReportingShorten, KeepsOnlyTheFileNameOfALeadingSourcePath) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/home/dev/vellora/src/game/Board.cpp:120: bad jump", "Board.cpp:120: bad jump"},
        {"C:\\dev\\vellora\\src\\Board.cpp:12: bad jump", "Board.cpp:12: bad jump"},
        // The last backslash wins over later forward slashes.
        {"C:\\dev\\src/game/Board.cpp:7: x", "src/game/Board.cpp:7: x"},
        {"src/scene/Title.cpp:5: see a/b/c", "Title.cpp:5: see a/b/c"},
        {"attempt to index a nil value", "attempt to index a nil value"},
        {"Board.cpp:120: no directories", "Board.cpp:120: no directories"},
        {"ratio 1/2:3 is wrong", "ratio 1/2:3 is wrong"},
        {"file /tmp/x.json:3 unreadable", "file /tmp/x.json:3 unreadable"},
        {"/only/a/dir/:4: odd", "/only/a/dir/:4: odd"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorReporting::shortenMessage(c.in), c.out) << c.in;
}

// Only the last reported message is remembered, not every earlier one: A, B, A makes three
// reports, while A, A, B makes two.
TEST_F(ErrorReportingTest, RepeatedMessageIsReportedOnceAndADifferentOneAgain) {
    const struct {
        std::vector<std::string> errors;
        std::size_t reports;
    } cases[] = {
        {{"A", "A", "B"}, 2},
        {{"A", "B", "A"}, 3},
        {{"A", "A", "A", "A"}, 1},
        // The same error from two checkouts is one message once shortened.
        {{"/a/src/Board.cpp:1: boom", "/b/src/Board.cpp:1: boom"}, 1},
    };
    for (const auto& c : cases) {
        http_.requests.clear();
        // A new reporter starts with no remembered message. Without it the second case would leave
        // "A" behind, and the third would make 0 reports instead of 1.
        make(phone());
        for (const auto& e : c.errors) raise(e);
        EXPECT_EQ(http_.requests.size(), c.reports) << testing::PrintToString(c.errors);
    }
}

TEST_F(ErrorReportingTest, ErrorOnEveryFrameIsReportedOnce) {
    const plat::ListenerId id =
        test_.engine->events().addFrameListener([](const plat::FrameEvent&) { throw std::runtime_error("every frame"); });
    // The listener throws on each of the 30 steps, and the repeats are dropped because the message
    // stays the same.
    for (int i = 0; i < 30; ++i) test_.engine->step();
    test_.engine->events().removeFrameListener(id);
    ASSERT_EQ(http_.requests.size(), 1u);
    EXPECT_EQ(queryValue(http_.requests[0].url, "e"), "every+frame");
    EXPECT_EQ(http_.requests[0].timeoutSeconds, 120);
    EXPECT_EQ(reporter_->lastReportedMessage(), "every frame");
}

TEST_F(ErrorReportingTest, ConsoleSaysWhereTheReportGoesAndHowItEnded) {
    // The three texts differ so that none is dropped as a repeat and each has its own request to
    // finish.
    raise("first");
    raise("second");
    raise("third");
    ASSERT_EQ(http_.requests.size(), 3u);
    EXPECT_NE(out_.str().find("Reporting error to URL: " + http_.requests[0].url + "\n"), std::string::npos);

    plat::HttpResponse done;
    done.ok = true;
    done.status = 200;
    plat::HttpResponse refused;
    refused.ok = true;
    // An answer can be ok as a transfer and still count as failed: with status 500 the console
    // names the status, while a transfer without ok shows its error text.
    refused.status = 500;
    plat::HttpResponse offline;
    offline.error = "Could not resolve host";
    // Drops the lines about starting each report, so the exact comparison below sees only how they
    // ended.
    out_.str({});
    http_.finish(0, done);
    http_.finish(1, refused);
    http_.finish(2, offline);
    EXPECT_EQ(out_.str(),
              "Error reporting done\n"
              "Error reporting failed: HTTP 500\n"
              "Error reporting failed: Could not resolve host\n");
    // Not handled: the platform's own report of the error follows.
    EXPECT_NE(err_.str().find("Unhandled error: first"), std::string::npos);
}

TEST_F(ErrorReportingTest, InTheSimulatorTheUrlIsWrittenAndNothingSent) {
    plat::DeviceInfo device = phone();
    // make still grants consent here, so it is the simulator flag alone that holds the request
    // back.
    device.isSimulator = true;
    make(device);
    raise("boom");
    EXPECT_TRUE(http_.requests.empty());
    EXPECT_NE(out_.str().find("Reporting error to URL: https://errors.tallowreed.example/xp/errorhandler.php?m="),
              std::string::npos);
}

TEST_F(ErrorReportingTest, GoneReporterTakesItsHandlerAndIgnoresLateCompletions) {
    raise("boom");
    reporter_.reset();
    out_.str({});
    plat::HttpResponse done;
    done.ok = true;
    // The recorded callback outlives the reporter that made it, so it must do nothing once its
    // owner is gone; the empty console shows that it wrote nothing.
    http_.finish(0, done);  // finishes after the reporter has gone
    // The handler left with the reporter, so this error adds no request and the count stays at 1.
    raise("after");
    EXPECT_EQ(http_.requests.size(), 1u);
    EXPECT_TRUE(out_.str().empty());
}

TEST(ErrorReportingStartup, StartupInstallsTheHandlerAndAThrowInAFrameHandlerIsReportedOnce) {
    std::ostringstream console;
    // Startup is not given the test's streams, so standard output is diverted. The inner block
    // ends the game and the engine while this buffer is still in place.
    std::streambuf* old = std::cout.rdbuf(console.rdbuf());
    {
        TestEngine test;
        auto game = std::make_unique<Startup>(*test.engine);
        // Here the name means the global pointer, not the class: Startup fills it, and destroying
        // the game empties it.
        ASSERT_TRUE(ErrorReporting);
        RecordingHttp http;
        // Both replacements must be made before the first step, since an error before them would
        // go through the real connection and consent check.
        ErrorReporting->setHttp(http);  // nothing leaves the machine
        ErrorReporting->setConsentCheck([] { return true; });

        test.engine->events().addFrameListener([](const plat::FrameEvent& e) {
            if (e.frame >= 5) throw std::logic_error("/src/scene/Splash.cpp:42: broken on purpose");
        });
        for (int i = 0; i < 20; ++i) test.engine->step();

        ASSERT_EQ(http.requests.size(), 1u);
        const std::string& url = http.requests[0].url;
        // rfind with position 0 matches only at the start, so this is a test for a prefix.
        EXPECT_EQ(url.rfind("https://errors.tallowreed.example/xp/errorhandler.php?m=", 0), 0u) << url;
        EXPECT_EQ(queryValue(url, "pn"), "com.tallowreed.vellora");
        EXPECT_EQ(queryValue(url, "e"), "Splash.cpp%3A42%3A+broken+on+purpose");
        EXPECT_NE(queryValue(url, "s"), "");
        // The engine's build, not a constant: this version and the SDL it runs on.
        EXPECT_TRUE(std::regex_match(queryValue(url, "cv"), std::regex(R"(1\.1\.2%2Dsdl2\.\d+\.\d+)")))
            << queryValue(url, "cv");
        // The game must go before http, which was declared later and would otherwise be destroyed
        // first, under a reporter that was given it.
        game.reset();
        EXPECT_FALSE(ErrorReporting);
    }
    std::cout.rdbuf(old);
}

TEST_F(ErrorReportingTest, NothingIsSentWithoutTheConsentTheAdServiceRecords) {
    // Without an ad service no consent is known: nothing leaves.
    ASSERT_FALSE(ADM);
    reporter_.reset();
    // Built without make, which would put in a check that says yes. With the check left empty the
    // reporter falls back on its own, which finds no ad service.
    reporter_ = std::make_unique<class ErrorReporting>(test_.engine->events(), http_, phone(), ErrorReportSettings{},
                                                       out_, err_);
    raise("no ads service");
    EXPECT_TRUE(http_.requests.empty());
    EXPECT_NE(out_.str().find("Error reporting skipped: no consent to send it\n"), std::string::npos) << out_.str();

    bool consent = false;
    ErrorReportSettings settings;
    // The flag is captured by reference and asked at each error, so changing it takes effect
    // without a new reporter. The refused error is not kept for later: only "given" is sent.
    settings.consentGiven = [&consent] { return consent; };
    make(phone(), settings);
    raise("refused");
    EXPECT_TRUE(http_.requests.empty());
    consent = true;
    raise("given");
    ASSERT_EQ(http_.requests.size(), 1u);
    EXPECT_EQ(queryValue(http_.requests[0].url, "e"), "given");
}

// With the ad service's word: reports go when consent is given or not
// required, also when the network has no consent form to show; not when it
// is required and missing. Turned off, nothing goes whatever the consent.
TEST_F(ErrorReportingTest, ReportsGoWhereTheConsentAllows) {
    struct Case {
        plat::ConsentInfo consent;
        bool turnedOff;
        bool sent;
    } cases[] = {
        {{"unavailable", "notRequired"}, false, true}, {{"available", "obtained"}, false, true},
        {{"available", "required"}, false, false},     {{"unavailable", "unknown"}, false, false},
        {{"available", "obtained"}, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.consent.formStatus + " " + c.consent.consentStatus + (c.turnedOff ? " off" : ""));
        auto network = std::make_unique<ScriptedAdNetwork>();
        network->consentInfo = c.consent;
        // AdManager takes over the network, so this plain pointer is the test's only way to reach
        // it, and it is good until ADM is reset.
        ScriptedAdNetwork* net = network.get();
        ADM = std::make_unique<AdManager>(std::move(network), false);
        ADM->setAdmobIDs("app", "banner", "interstitial");
        ADM->init();
        // Must follow init, which hands the network its listener; before that, emit has nobody to
        // tell.
        net->emit("init", "");
        for (int i = 0; i < 40; ++i) test_.engine->step();  // the consent is read again after half a second
        ErrorReportSettings settings;  // the ad service's consent, as the game has it
        settings.turnedOff = c.turnedOff;
        reporter_.reset();
        // The consent check is left empty and make is avoided, so the answer comes from the ad
        // service set up above.
        reporter_ = std::make_unique<class ErrorReporting>(test_.engine->events(), http_, phone(), settings, out_, err_);
        http_.requests.clear();
        raise("error " + std::to_string(++n));
        EXPECT_EQ(http_.requests.size(), c.sent ? 1u : 0u) << out_.str();
        // Clears the global for the next round and for the test that requires no ad service to
        // exist.
        ADM.reset();
    }
}

// The stack names the program's own functions with offsets, and nothing of
// the machine: no folder, no absolute address.
TEST_F(ErrorReportingTest, StackIsTheProgramsOwnFramesWithoutPaths) {
    std::string stack;
    // Reads the trace straight from the event. In the URL a slash would be encoded as %2F, and the
    // search for one below would prove nothing.
    test_.engine->events().setErrorHandler([&](const plat::ErrorEvent& e) { stack = e.stackTrace; });
    raise("boom");
    ASSERT_FALSE(stack.empty());
    EXPECT_EQ(stack.find('/'), std::string::npos) << stack;
    // An absolute address would appear in brackets, as in [0x4005d4]; an offset such as +0x1a is
    // wanted.
    EXPECT_EQ(stack.find("[0x"), std::string::npos) << stack;
    EXPECT_EQ(stack.find("libc"), std::string::npos) << stack;
    // raise is called from this test's body, so that function must be among the callers named.
    EXPECT_NE(stack.find("StackIsTheProgramsOwnFramesWithoutPaths_Test::TestBody()+0x"), std::string::npos) << stack;
    EXPECT_NE(stack.find("+0x"), std::string::npos) << stack;
}
