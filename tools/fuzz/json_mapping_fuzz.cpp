// Arbitrary bytes as the body of a server answer, read by the record mapper into one of the answer
// records (the first byte picks which, and strict or lenient reading). Reading never crashes, hangs
// or recurses without bound; a refusal always says why; a record that reads is written, and that text
// reads back and writes to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/api/answers/account.h"
#include "data/api/answers/event.h"
#include "data/api/answers/progress.h"
#include "data/api/answers/race.h"
#include "data/api/answers/rewards.h"
#include "data/api/answers/shop.h"
#include "data/api/answers/team.h"
#include "toolbox/json_fields.h"

namespace {

template <class T>
void ReadAnswer(std::string_view body, bool strict) {
  using namespace dravik;
  std::string error;
  auto record = json::Parse<T>(body, strict, &error);
  if (!record) {
    if (error.empty()) std::abort();
    return;
  }
  std::string written = json::ToJson(*record);
  auto again = json::Parse<T>(written, strict, &error);
  if (!again || json::ToJson(*again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace dravik;
  if (size == 0) return 0;
  std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool strict = (data[0] & 0x80) != 0;
  switch (data[0] % 10) {
    case 0: ReadAnswer<answer::Login>(body, strict); break;
    case 1: ReadAnswer<answer::RaceResult>(body, strict); break;
    case 2: ReadAnswer<answer::GetEvents>(body, strict); break;
    case 3: ReadAnswer<answer::ShopData>(body, strict); break;
    case 4: ReadAnswer<answer::DataInventory>(body, strict); break;
    case 5: ReadAnswer<answer::LeagueLeaderboard>(body, strict); break;
    case 6: ReadAnswer<answer::TeamsLeaderboard>(body, strict); break;
    case 7: ReadAnswer<answer::GetPlayerMessages>(body, strict); break;
    case 8: ReadAnswer<answer::SeasonWrapper>(body, strict); break;
    default: ReadAnswer<answer::EventLeaderboard>(body, strict); break;
  }
  return 0;
}
