// The store's "rate this game" prompt. The phone decides whether it really appears (it limits how
// often), so a request is only a wish and reports nothing back. The desktop has no store: its stand-in
// shows nothing and counts the requests, so tests and the development menu can see them.
#pragma once

namespace dravik {

class ReviewPrompt {
 public:
  virtual ~ReviewPrompt() = default;
  virtual void Request() = 0;
};

class DesktopReviewPrompt final : public ReviewPrompt {
 public:
  void Request() override;
  int Requests() const { return requests; }

 private:
  int requests = 0;
};

}  // namespace dravik
