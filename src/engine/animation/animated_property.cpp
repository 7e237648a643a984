#include "engine/animation/animated_property.h"

#include <map>

namespace dravik {
namespace {
std::map<std::pair<std::string, std::string>, PropertyAccess, std::less<>>& Registry() {
  static std::map<std::pair<std::string, std::string>, PropertyAccess, std::less<>> registry;
  return registry;
}
}  // namespace

void AnimatedProperties::Register(std::string type, std::string property, PropertyAccess access) {
  Registry()[{std::move(type), std::move(property)}] = std::move(access);
}

const PropertyAccess* AnimatedProperties::Find(std::string_view type, std::string_view property) {
  auto it = Registry().find(std::pair<std::string, std::string>(type, property));
  return it == Registry().end() ? nullptr : &it->second;
}

}  // namespace dravik
