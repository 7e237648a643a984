/*
 * Turns addresses into shared, reference-counted slots that are filled and announced from Poll.
 * Claim checks the request, finds or creates the slot and records who holds it; a new slot waits
 * in pending until the next Poll reads its file and runs the loader. Poll then moves slots through
 * ready and runs their waiters, so a callback never runs inside the Load that registered it.
 * References are given up through Unclaim, whether one at a time or for a whole scene or player.
 */
#include "engine/assets/assets.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace dravik {
namespace {

std::string Named(std::string_view address, std::string_view what) {
  return "asset \"" + std::string(address) + "\": " + std::string(what);
}

std::string TypeName(std::type_index type) {
  if (type == typeid(Bytes)) return "bytes";
  if (type == typeid(std::string)) return "text";
  return type.name();
}

}  // namespace

Assets::Assets(AssetCatalogue c, SceneManager* s) : catalogue(std::move(c)), scenes(s) {
  SetLoader(AssetKind::Bytes, typeid(Bytes), [](ByteView b, const AssetSource&) { return std::make_shared<Bytes>(b.begin(), b.end()); });
  SetLoader(AssetKind::Text, typeid(std::string), [](ByteView b, const AssetSource&) { return std::make_shared<std::string>(ToText(b)); });
  SetLoader(AssetKind::Json, typeid(std::string), [](ByteView b, const AssetSource&) {
    auto text = std::make_shared<std::string>(ToText(b));
    if (!nlohmann::json::accept(*text)) throw EngineError("not valid JSON");
    return text;
  });
  if (scenes) {
    unloadListener = scenes->onSceneUnloaded.Add(Bind(this, [this](const std::string& name) { ReleaseScene(name); }));
  }
}

// The unload listener is bound to this system and drops with it. It is not removed here: the host
// destroys the world, and its scene manager, before the systems.
// A waiter holds its slot's handle, so undelivered ones would keep their slots alive for ever: drop them.
Assets::~Assets() {
  for (auto* list : {&pending, &ready})
    for (auto& slot : *list) slot->waiters.clear();
  for (auto& [address, cached] : cache) cached.slot->waiters.clear();
}

void Assets::SetLoader(AssetKind kind, std::type_index type, AnyLoader load) {
  // The type is kept beside the loader because loaded values are stored as shared_ptr<void>. Claim
  // compares it with the type asked for, which is what makes the static_cast in AssetHandle valid.
  loaders[kind] = Loader{type, std::move(load)};
}

std::shared_ptr<detail::AssetSlot> Assets::Claim(std::string_view address, std::type_index type, AssetLifetime lifetime,
                                                 uint64_t& claimId) {
  // A refused request gets a slot of its own that is already done. It is neither cached nor
  // counted, and claimId stays 0 in the handle; real ids start at 1, so releasing such a handle
  // does nothing.
  auto failed = [&](const std::string& why) {
    auto slot = std::make_shared<detail::AssetSlot>();
    slot->address = std::string(address);
    slot->type = type;
    slot->error = Named(address, why);
    slot->done = true;
    Log::Warning("Assets", "{}", slot->error);
    return slot;
  };
  if (!IsValidAddress(address)) return failed("not a valid address (a catalogue key, never a path)");
  const CatalogueEntry* entry = catalogue.Find(address);
  if (!entry) return failed("not in the catalogue");
  auto loader = loaders.find(entry->kind);
  if (loader == loaders.end()) return failed(fmt::format("no loader for kind {}", AssetKindName(entry->kind)));
  if (loader->second.type != type) {
    return failed(fmt::format("a {} gives {}, not {}", AssetKindName(entry->kind), TypeName(loader->second.type),
                              TypeName(type)));
  }

  auto it = cache.find(address);
  if (it == cache.end()) {
    auto slot = std::make_shared<detail::AssetSlot>();
    slot->address = std::string(address);
    slot->type = type;
    // The slot sits in both pending and the cache. If its last claim is released before the next
    // Poll, only the cache entry goes: the file is still read and the callbacks still run.
    pending.push_back(slot);
    it = cache.emplace(std::string(address), Cached{slot, 0}).first;
  }
  ++it->second.references;
  claimId = ++lastClaim;
  std::string scene;
  // The scene is fixed at the time of the load, so two scenes that load one address hold separate
  // claims, and unloading one leaves the other's reference in place.
  if (lifetime == AssetLifetime::Scene && scenes) scene = scenes->CreationTarget().Name();
  claims.emplace(claimId, ClaimRecord{std::string(address), lifetime, std::move(scene)});
  return it->second.slot;
}

void Assets::Unclaim(uint64_t claimId) {
  auto claim = claims.find(claimId);
  // An id works once. Releasing a handle after its scene or player claims were dropped finds no
  // record and leaves the count alone.
  if (claim == claims.end()) return;
  auto it = cache.find(claim->second.address);
  // Two Loads of one address make the count 2; the first release leaves 1 and the second reaches 0
  // and erases the entry. Handles share the slot itself, so their value outlives it.
  if (it != cache.end() && --it->second.references <= 0) cache.erase(it);
  claims.erase(claim);
}

void Assets::ReleasePlayer() {
  // Ids are gathered first because Unclaim erases from claims, which would invalidate the iterator
  // of a loop over it.
  std::vector<uint64_t> ids;
  for (const auto& [id, c] : claims) {
    if (c.lifetime == AssetLifetime::Player) ids.push_back(id);
  }
  for (auto id : ids) Unclaim(id);
}

void Assets::ReleaseScene(const std::string& scene) {
  std::vector<uint64_t> ids;
  for (const auto& [id, c] : claims) {
    if (c.lifetime == AssetLifetime::Scene && c.scene == scene) ids.push_back(id);
  }
  for (auto id : ids) Unclaim(id);
}

int Assets::References(std::string_view address) const {
  auto it = cache.find(address);
  return it == cache.end() ? 0 : it->second.references;
}

void Assets::Complete(detail::AssetSlot& slot) {
  // The entry exists because Claim looked the address up before queuing the slot.
  const CatalogueEntry* entry = catalogue.Find(slot.address);
  auto file = catalogue.FileOf(*entry);
  auto bytes = files::Read(file);
  if (!bytes) {
    slot.error = Named(slot.address, "cannot read " + file.string());
  } else {
    try {
      slot.value = loaders.at(entry->kind).load(AsBytes(*bytes), AssetSource{slot.address, file});
      if (!slot.value) slot.error = Named(slot.address, "the loader gave nothing");
    } catch (const std::exception& e) {
      slot.error =
          Named(slot.address, std::string("corrupt ") + std::string(AssetKindName(entry->kind)) + ": " + e.what());
    }
  }
  // A failed slot stays cached like a good one, so later Loads of the address share its error
  // without reading the file again until the last claim is released.
  if (!slot.error.empty()) Log::Warning("Assets", "{}", slot.error);
  slot.done = true;
}

void Assets::Poll() {
  // Taking the whole list means that a Load made from a callback lands in the emptied pending and
  // is read by the next Poll.
  auto batch = std::move(pending);
  pending.clear();
  for (auto& slot : batch) {
    if (!slot->done) Complete(*slot);
    ready.push_back(slot);
  }
  // Callbacks may load and release: deliver from a list of our own.
  auto deliver = std::move(ready);
  ready.clear();
  // A slot can appear here more than once, as each Load with a callback on a finished asset queues
  // it again. The first pass runs all its waiters and later ones find none.
  for (auto& slot : deliver) {
    // Moved out before the calls, since a callback may Load the same address and add to this
    // vector while it is being walked. It also frees the handles the waiters hold, which would
    // otherwise keep the slot alive.
    auto waiters = std::move(slot->waiters);
    slot->waiters.clear();
    for (auto& w : waiters) w();
  }
}

}  // namespace dravik
