/*
 * Holds the link and resume events as function-local statics, so each exists by the time its first
 * subscriber or sender asks for it.
 */
#include "platform/deep_links.h"

namespace dravik::DeepLinks {

Event<const std::string&>& OnDeepLink() {
  static Event<const std::string&> event;
  return event;
}

Event<>& OnResumed() {
  static Event<> event;
  return event;
}

void Deliver(const std::string& url) { OnDeepLink()(url); }
void Resume() { OnResumed()(); }

}  // namespace dravik::DeepLinks
