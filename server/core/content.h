// What the server hands out as downloads: the static game-data document (any document that parses
// as the data model's static data) and the text tables, each with its SHA-256 checksum. The rules
// read the parsed document.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/common/resource_value.h"
#include "data/events/event_definition.h"
#include "data/static/static_data_blob.h"
#include "server/calls/store_rules.h"

namespace dravik::server {

// A message the server writes to a player when something happens to the account. `when` names the
// occasion: "FtueComplete", the end of the first-time flow.
struct MessageTemplate {
  std::string id;
  std::string when;
  std::string titleTag;
  std::string textTag;
  std::string imageAddress;
  std::vector<ResourceValue> rewards;

  void Describe(json::Fields& f) {
    using enum json::Presence;
    f("id", id)("when", when)("titleTag", titleTag)("textTag", textTag)("imageAddress", imageAddress, Optional)(
        "rewards", rewards, Optional);
  }
};

struct MessageTemplateList {
  std::vector<MessageTemplate> messages;

  void Describe(json::Fields& f) { f("messages", messages); }
};

struct Download {
  std::string name;        // the last part of its URL: "<checksum>.json"
  std::string identifier;  // the storage group the client keeps it under; one document to a group
  std::string checksum;    // lower-case hex SHA-256 of the bytes
  std::string bytes;
  std::string contentType;
};

class Content {
 public:
  // The file beside the document with the messages written to players (may be missing).
  static constexpr const char* MESSAGES = "messages.json";

  // Reads the document, the event list, the message list and the shop beside it (any may be missing) and every
  // "*.csv" of the texts folder (which may be missing). Fails with a message when the document cannot
  // be read or does not parse as static data, or when an event or message list is there but does not
  // parse, or a message has no id, an unknown occasion or a reward of no known kind, or the shop breaks a
  // rule of StoreCatalogue::Read.
  static std::unique_ptr<Content> Load(const std::filesystem::path& staticDataFile,
                                       const std::filesystem::path& textsFolder, std::string* error);

  const StaticDataBlob& Data() const { return data; }
  const std::vector<DataEvent>& Events() const { return events; }
  const std::vector<MessageTemplate>& Messages() const { return messages; }
  // None without a shop document.
  const StoreCatalogue* Store() const { return store ? &*store : nullptr; }
  const Download& StaticData() const { return downloads.front(); }
  // The text tables, in file-name order.
  std::vector<const Download*> Texts() const;
  // A download by the last part of its URL, or null.
  const Download* Find(std::string_view name) const;

 private:
  StaticDataBlob data;
  std::vector<DataEvent> events;
  std::vector<MessageTemplate> messages;
  std::optional<StoreCatalogue> store;
  std::vector<Download> downloads;  // the document first
};

}  // namespace dravik::server
