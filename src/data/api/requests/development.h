// Requests of development tools; no game screen builds them.
#pragma once

#include <string>

#include "data/api/wire.h"

namespace dravik::request {

struct DevGetLootbox {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string lootBoxId;

  void Describe(json::Fields& f) { f("lootBoxId", lootBoxId); }
};

struct ABGroupSet {
  static constexpr auto FORM = api::RequestForm::Query;
  std::string testId;
  std::string groupId;

  void Describe(json::Fields& f) { f("testId", testId)("groupId", groupId); }
};

}  // namespace dravik::request
