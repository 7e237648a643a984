/*
 * Counts requests per client, but tokens and launched flows across all clients, and runs each
 * callback before the call returns.
 */
#include "platform/review_prompt.h"

#include "engine/core/log.h"

namespace dravik {

void DesktopReviewPrompt::Request() {
  ++requests;
  Log::Info("Platform", "a review was asked for; the desktop has no store to show it");
}

void DesktopReviewPrompt::RequestReviewFlow(std::function<void(std::optional<ReviewToken>)> done) {
  if (refuseTokens) {
    if (done) done(std::nullopt);
    return;
  }
  // Raised before the id is built: from 0, the token is "desktop-review-1". A refusal leaves the
  // count alone.
  ++tokensGiven;
  if (done) done(ReviewToken{"desktop-review-" + std::to_string(tokensGiven)});
}

void DesktopReviewPrompt::LaunchReviewFlow(const ReviewToken& token, std::function<void()> done) {
  ++flowsLaunched;
  Log::Info("Platform", "the review flow of {} would show now; the desktop has no store", token.id);
  if (done) done();
}

std::unique_ptr<ReviewPrompt> CreateReviewPrompt() { return std::make_unique<DesktopReviewPrompt>(); }

}  // namespace dravik
