// How answers of the server reach the typed cache: an answer may carry a whole record to cache, patch
// a cached record, arrive under a top-level key of any answer, or be fetched from its own path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dravik {

// An answer that carries a whole record of type T to cache.
template <class T>
class ICacheableFull {
 public:
  virtual ~ICacheableFull() = default;
  virtual std::optional<T> GetCacheableData() const = 0;
};

// An answer that patches a cached record of type T in place; source names the item source for analytics.
template <class T>
class ICacheablePartial {
 public:
  virtual ~ICacheablePartial() = default;
  virtual void UpdateCachedData(T& cached, std::string_view source) const = 0;
};

// A cached record that expires.
class ICacheTimeout {
 public:
  virtual ~ICacheTimeout() = default;
  virtual double TimeoutSeconds() const = 0;
};

// A request that may be merged with an older one of its kind before it is sent.
template <class T>
class IDeferred {
 public:
  virtual ~IDeferred() = default;
  virtual T GetCombinedRequest(const T& older) const = 0;
  virtual void FlushAnalytics() = 0;
};

// A request whose change is applied to the cached record before the server answers.
template <class T>
class IBatched {
 public:
  virtual ~IBatched() = default;
  virtual void RefreshCachedData(T& cached, std::string_view source) const = 0;
};

// The path that fetches a record type, declared by the type as
//   static constexpr std::string_view PRIMARY_END_POINT = "v1/api/player/get";
template <class T>
concept HasPrimaryEndPoint = requires { std::string_view(T::PRIMARY_END_POINT); };

// The top-level member under which a record may arrive in any answer, declared by the type as
//   static constexpr std::string_view ENDPOINTLESS_KEY = "licenseStateEndpointless";
template <class T>
concept IsEndpointless = requires { std::string_view(T::ENDPOINTLESS_KEY); };

}  // namespace dravik
