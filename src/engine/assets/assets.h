// Loading assets by address. Load<T> returns a handle at once and completes on a later frame, when the
// system reads the file and turns its bytes into a T with the loader registered for its kind. Loads of
// one address share one copy, counted by reference; every Load is matched by a Release, or by the end
// of its lifetime. A handle keeps its value readable after release.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/catalogue.h"
#include "engine/core/callback.h"
#include "engine/core/world.h"

namespace dravik {

enum class AssetLifetime {
  Scene,   // released when the scene that loaded it is unloaded (every single scene load does that)
  Global,  // until released
  Player,  // released by ReleasePlayer (a change of account)
};

namespace detail {
struct AssetSlot {
  std::string address;
  std::type_index type = typeid(void);
  bool done = false;
  std::shared_ptr<void> value;
  std::string error;
  std::vector<std::function<void()>> waiters;  // run in the poll after completion
};
}  // namespace detail

// Where a loader's bytes come from.
struct AssetSource {
  std::string address;
  std::filesystem::path file;
};

template <class T>
class AssetHandle {
 public:
  AssetHandle() = default;
  bool IsDone() const { return slot && slot->done; }
  bool Ok() const { return IsDone() && slot->error.empty(); }
  // Throws EngineError, naming the address, if the load failed or is not done.
  const T& Value() const {
    if (!Ok()) throw EngineError(IsDone() ? slot->error : "asset \"" + Address() + "\" is not loaded yet");
    return *static_cast<const T*>(slot->value.get());
  }
  std::shared_ptr<const T> Shared() const { return Ok() ? std::static_pointer_cast<const T>(slot->value) : nullptr; }
  // Names the address and what went wrong; empty while loading or after success.
  const std::string& Error() const {
    static const std::string EMPTY;
    return IsDone() ? slot->error : EMPTY;
  }
  const std::string& Address() const {
    static const std::string EMPTY;
    return slot ? slot->address : EMPTY;
  }

 private:
  friend class Assets;
  std::shared_ptr<detail::AssetSlot> slot;
  uint64_t claim = 0;
};

class Assets : public EngineSystem, public Handled {
 public:
  // Scene-lifetime loads follow the scenes of `scenes` when one is given.
  explicit Assets(AssetCatalogue catalogue, SceneManager* scenes = nullptr);
  ~Assets() override;

  // Replaces the loader of a kind. It gets the file's bytes and may throw on corrupt ones. Built in:
  // Bytes gives Bytes, Text gives std::string, Json gives std::string once it parses as JSON.
  template <class T>
  void RegisterLoader(AssetKind kind, std::function<std::shared_ptr<T>(ByteView bytes)> loader) {
    SetLoader(kind, typeid(T), [loader = std::move(loader)](ByteView bytes, const AssetSource&) -> std::shared_ptr<void> {
      return loader(bytes);
    });
  }

  // As above, for loaders that need the address (names in errors) or the file's place (a model's
  // buffers lie beside it).
  template <class T>
  void RegisterLoader(AssetKind kind,
                      std::function<std::shared_ptr<T>(ByteView bytes, const AssetSource& source)> loader) {
    SetLoader(kind, typeid(T), [loader = std::move(loader)](ByteView bytes, const AssetSource& source)
                                   -> std::shared_ptr<void> { return loader(bytes, source); });
  }

  // Starts or shares the load of an address. The callback runs in a later frame's poll.
  template <class T>
  AssetHandle<T> Load(std::string_view address, AssetLifetime lifetime = AssetLifetime::Scene,
                      Callback<const AssetHandle<T>&> done = {}) {
    AssetHandle<T> handle;
    handle.slot = Claim(address, typeid(T), lifetime, handle.claim);
    if (done) {
      handle.slot->waiters.push_back([handle, done = std::move(done)] { done(handle); });
      if (handle.slot->done) ready.push_back(handle.slot);
    }
    return handle;
  }

  // Gives up one reference; the copy is dropped from the cache with its last one.
  template <class T>
  void Release(AssetHandle<T>& handle) {
    Unclaim(handle.claim);
    handle.claim = 0;
  }
  void ReleasePlayer();
  void ReleaseScene(const std::string& scene);

  // How many references an address holds; 0 when it is not cached.
  int References(std::string_view address) const;
  const AssetCatalogue& Catalogue() const { return catalogue; }

  // Loads what was asked for before this frame and delivers callbacks.
  void Poll();
  void BeginFrame() override { Poll(); }

 private:
  using AnyLoader = std::function<std::shared_ptr<void>(ByteView, const AssetSource&)>;
  struct Loader {
    std::type_index type = typeid(void);
    AnyLoader load;
  };
  struct Cached {
    std::shared_ptr<detail::AssetSlot> slot;
    int references = 0;
  };
  struct ClaimRecord {
    std::string address;
    AssetLifetime lifetime;
    std::string scene;
  };

  void SetLoader(AssetKind kind, std::type_index type, AnyLoader load);
  std::shared_ptr<detail::AssetSlot> Claim(std::string_view address, std::type_index type, AssetLifetime lifetime,
                                           uint64_t& claimId);
  void Unclaim(uint64_t claimId);
  void Complete(detail::AssetSlot& slot);

  AssetCatalogue catalogue;
  SceneManager* scenes;
  std::map<AssetKind, Loader> loaders;
  std::map<std::string, Cached, std::less<>> cache;
  std::map<uint64_t, ClaimRecord> claims;
  uint64_t lastClaim = 0;
  std::vector<std::shared_ptr<detail::AssetSlot>> pending;  // to load
  std::vector<std::shared_ptr<detail::AssetSlot>> ready;    // to deliver
  Event<const std::string&>::Id unloadListener = 0;
};

}  // namespace dravik
