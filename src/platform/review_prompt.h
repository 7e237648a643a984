// The store's "rate this game" prompt. The phone decides whether it really appears (it limits how
// often), so a request is only a wish and reports nothing back. The in-app flow runs in two steps:
// ask the store for a review token, then launch the review with it; each step reports when it is done.
// The desktop has no store: its stand-in hands out tokens, shows nothing and counts what it was asked,
// so tests and the development menu can see it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace dravik {

// The store's permission to show one review flow.
struct ReviewToken {
  std::string id;
};

class ReviewPrompt {
 public:
  virtual ~ReviewPrompt() = default;
  virtual void Request() = 0;
  // None when the store refuses.
  virtual void RequestReviewFlow(std::function<void(std::optional<ReviewToken>)> done) = 0;
  virtual void LaunchReviewFlow(const ReviewToken& token, std::function<void()> done) = 0;
};

class DesktopReviewPrompt final : public ReviewPrompt {
 public:
  void Request() override;
  void RequestReviewFlow(std::function<void(std::optional<ReviewToken>)> done) override;
  void LaunchReviewFlow(const ReviewToken& token, std::function<void()> done) override;
  int Requests() const { return requests; }

  // Across every client of the run: tokens handed out and flows launched.
  static inline int tokensGiven = 0;
  static inline int flowsLaunched = 0;
  static inline bool refuseTokens = false;  // tests: the store says no

 private:
  int requests = 0;
};

// A new review client of the platform (a fresh one for each showing of the rating prompt).
std::unique_ptr<ReviewPrompt> CreateReviewPrompt();

}  // namespace dravik
