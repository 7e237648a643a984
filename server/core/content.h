// What the server hands out as downloads: the static game-data document (any document that parses
// as the data model's static data) and the text tables, each with its SHA-256 checksum. The rules
// read the parsed document.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/events/event_definition.h"
#include "data/static/static_data_blob.h"

namespace dravik::server {

struct Download {
  std::string name;        // the last part of its URL: "<checksum>.json"
  std::string identifier;  // the storage group the client keeps it under; one document to a group
  std::string checksum;    // lower-case hex SHA-256 of the bytes
  std::string bytes;
  std::string contentType;
};

class Content {
 public:
  // Reads the document, the event list beside it ("events.json", which may be missing) and every
  // "*.csv" of the texts folder (which may be missing). Fails with a message when the document cannot
  // be read or does not parse as static data, or when an event list is there but does not parse.
  static std::unique_ptr<Content> Load(const std::filesystem::path& staticDataFile,
                                       const std::filesystem::path& textsFolder, std::string* error);

  const StaticDataBlob& Data() const { return data; }
  const std::vector<DataEvent>& Events() const { return events; }
  const Download& StaticData() const { return downloads.front(); }
  // The text tables, in file-name order.
  std::vector<const Download*> Texts() const;
  // A download by the last part of its URL, or null.
  const Download* Find(std::string_view name) const;

 private:
  StaticDataBlob data;
  std::vector<DataEvent> events;
  std::vector<Download> downloads;  // the document first
};

}  // namespace dravik::server
