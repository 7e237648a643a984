// The desktop's stand-ins for what a phone provides: the URL opener runs its program with the link as
// one argument and refuses what is not a web, mail or game link; the web view offers pages to it; the
// review prompt only counts; the screen density falls back when unknown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "platform/review_prompt.h"
#include "platform/screen_dpi.h"
#include "platform/web_view.h"

namespace dravik {
namespace {

namespace fs = std::filesystem;

// A stand-in for the system's opener program: it appends its argument count and each argument.
class FakeOpener : public ::testing::Test {
 protected:
  FakeOpener() : dir(fs::temp_directory_path() / ("dravik-opener-" + std::to_string(getpid()))) {
    fs::create_directories(dir);
    program = dir / "fake-open";
    std::ofstream(program) << "#!/bin/sh\n"
                              "out=\"$(dirname \"$0\")/calls\"\n"
                              "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.part\"\n"
                              "mv \"$out.part\" \"$out\"\n";
    fs::permissions(program, fs::perms::owner_all);
    Log::SetSink(
        [this](LogLevel, std::string_view, std::string_view message) { logged += std::string(message) + "\n"; });
  }
  ~FakeOpener() override {
    Log::SetSink(nullptr);
    fs::remove_all(dir);
  }

  // What the program was called with, once it has run.
  std::string Calls() {
    for (int i = 0; i < 500 && !fs::exists(dir / "calls"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ostringstream s;
    s << std::ifstream(dir / "calls").rdbuf();
    return s.str();
  }

  fs::path dir, program;
  std::string logged;
};

TEST_F(FakeOpener, TheLinkIsOneArgumentThatNoShellReads) {
  DesktopUrlOpener opener(program.string());
  // Shell syntax that a shell would run, and a token that must not reach the log.
  std::string link = "https://example.com/p?token=SECRET&x=$(touch${IFS}" + (dir / "ran").string() + ");`id`";
  ASSERT_TRUE(opener.Open(link));
  EXPECT_EQ(Calls(), "1\n[" + link + "]\n");
  EXPECT_FALSE(fs::exists(dir / "ran"));
  EXPECT_EQ(logged.find("SECRET"), std::string::npos) << logged;
  EXPECT_NE(logged.find("https://example.com/p"), std::string::npos) << logged;

  // A program that can't be started is a failure, not a success.
  EXPECT_FALSE(DesktopUrlOpener((dir / "missing").string()).Open("https://example.com"));
}

TEST_F(FakeOpener, OnlyWebMailAndTheGamesOwnSchemesPass) {
  DesktopUrlOpener opener(program.string());
  opener.AllowScheme("dravik");
  struct Case {
    const char* url;
    bool allowed;
  };
  for (auto [url, allowed] : std::initializer_list<Case>{{"https://example.com/a", true},
                                                         {"HTTP://EXAMPLE.COM", true},
                                                         {"mailto:help@example.com", true},
                                                         {"dravik://event/7", true},
                                                         {"javascript:alert(1)", false},
                                                         {"file:///etc/passwd", false},
                                                         {"intent://scan#Intent;end", false},
                                                         {"https:", false},
                                                         {"https:relative", false},
                                                         {"example.com", false},
                                                         {"-https://example.com", false},
                                                         {"https://example.com/a b", false},
                                                         {"https://example.com/\nX-Other: 1", false},
                                                         {"", false}}) {
    EXPECT_EQ(opener.IsAllowed(url), allowed) << url;
  }
  // A refused link never starts the program, and its text stays out of the log.
  EXPECT_FALSE(opener.Open("javascript:alert('PAYLOAD')"));
  EXPECT_FALSE(opener.Open("https://example.com/\nPAYLOAD"));
  ASSERT_TRUE(opener.Open("mailto:help@example.com"));
  EXPECT_EQ(Calls(), "1\n[mailto:help@example.com]\n");
  EXPECT_EQ(logged.find("PAYLOAD"), std::string::npos) << logged;
}

TEST_F(FakeOpener, DesktopWebViewRecordsPagesAndOffersThemToTheBrowser) {
  DesktopUrlOpener opener(program.string());
  DesktopWebView view(opener);
  view.AddUrlScheme("dravik");
  EXPECT_FALSE(view.SupportsMessages());
  EXPECT_FALSE(view.Load("file:///etc/passwd"));  // recorded, but the opener refuses it
  EXPECT_TRUE(view.Load("https://id.example.com/login?state=abc"));
  EXPECT_EQ(view.LoadedUrls(),
            (std::vector<std::string>{"file:///etc/passwd", "https://id.example.com/login?state=abc"}));
  EXPECT_EQ(view.UrlSchemes(), (std::vector<std::string>{"dravik"}));
  EXPECT_FALSE(view.CanGoBack());
  EXPECT_EQ(Calls(), "1\n[https://id.example.com/login?state=abc]\n");
}

TEST(PlatformStandIns, ReviewPromptCountsAndDpiFallsBack) {
  DesktopReviewPrompt review;
  review.Request();
  review.Request();
  EXPECT_EQ(review.Requests(), 2);

  EXPECT_EQ(UsableDpi(0), FALLBACK_DPI);
  EXPECT_EQ(UsableDpi(-3), FALLBACK_DPI);
  EXPECT_EQ(UsableDpi(std::nanf("")), FALLBACK_DPI);
  EXPECT_EQ(UsableDpi(401), 401);
  EXPECT_EQ(ScreenDpi(), FALLBACK_DPI);  // no host, no input
}

}  // namespace
}  // namespace dravik
