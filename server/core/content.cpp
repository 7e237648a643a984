/*
 * Loads the static document, the optional lists beside it and the text tables, keeping parsed
 * forms for the rules and the files' own bytes for download. Load hands out a Content only after
 * every step has passed, so a caller gets a complete one or null with a message. The static
 * document goes into the downloads first, and Texts relies on that position by skipping the first
 * entry.
 */
#include "server/core/content.h"

#include <algorithm>

#include "data/api/signing.h"
#include "data/store/sample_game.h"
#include "engine/core/files.h"

namespace dravik::server {
namespace {

// The name is the checksum plus the extension, so changed bytes get a new name. `extension` brings
// its own dot.
Download MakeDownload(std::string identifier, std::string bytes, std::string_view extension, std::string contentType) {
  Download d;
  // Hashed before `bytes` is moved into the record below.
  d.checksum = api::Sha256Hex(bytes);
  d.name = d.checksum + std::string(extension);
  d.identifier = std::move(identifier);
  d.bytes = std::move(bytes);
  d.contentType = std::move(contentType);
  return d;
}

}  // namespace

std::unique_ptr<Content> Content::Load(const std::filesystem::path& staticDataFile,
                                       const std::filesystem::path& textsFolder, std::string* error) {
  auto fail = [&](std::string message) -> std::unique_ptr<Content> {
    if (error) *error = std::move(message);
    return nullptr;
  };
  auto text = files::Read(staticDataFile);
  if (!text) return fail("cannot read the static-data document " + staticDataFile.string());
  std::string parseError;
  auto blob = json::Parse<StaticDataBlob>(*text, true, &parseError);
  if (!blob) return fail("the static-data document " + staticDataFile.string() + " is not valid: " + parseError);

  auto content = std::unique_ptr<Content>(new Content());
  content->data = std::move(*blob);
  // The download carries the file's exact text rather than the blob written out again, so the text
  // is moved only now that parsing is done with it.
  content->downloads.push_back(MakeDownload("static_data", std::move(*text), ".json", "application/json"));

  std::error_code ec;
  auto eventsFile = staticDataFile.parent_path() / SampleGame::EVENTS;
  // With an error code `exists` does not throw; a failed lookup gives false and the list counts as
  // absent.
  if (std::filesystem::exists(eventsFile, ec)) {
    auto eventsText = files::Read(eventsFile);
    if (!eventsText) return fail("cannot read the event list " + eventsFile.string());
    auto list = json::Parse<SampleEventList>(*eventsText, true, &parseError);
    if (!list) return fail("the event list " + eventsFile.string() + " is not valid: " + parseError);
    content->events = std::move(list->events);
  }

  auto messagesFile = staticDataFile.parent_path() / MESSAGES;
  if (std::filesystem::exists(messagesFile, ec)) {
    auto messagesText = files::Read(messagesFile);
    if (!messagesText) return fail("cannot read the message list " + messagesFile.string());
    auto list = json::Parse<MessageTemplateList>(*messagesText, true, &parseError);
    if (!list) return fail("the message list " + messagesFile.string() + " is not valid: " + parseError);
    for (auto& m : list->messages) {
      if (m.id.empty()) return fail("the message list " + messagesFile.string() + " has a message without an id");
      // A new occasion must be admitted here too, or its message stops the whole load.
      if (m.when != "FtueComplete")
        return fail("the message " + m.id + " is written on an unknown occasion \"" + m.when + "\"");
      for (auto& r : m.rewards)
        if (r.ID() == ResourceType::Undefined)
          return fail("the message " + m.id + " gives an unknown reward \"" + r.id + "\"");
    }
    content->messages = std::move(list->messages);
  }

  auto shopFile = staticDataFile.parent_path() / SampleGame::SHOP;
  if (std::filesystem::exists(shopFile, ec)) {
    content->store = StoreCatalogue::Read(shopFile, &parseError);
    if (!content->store) return fail(parseError);
  }

  std::vector<std::filesystem::path> tables;
  if (std::filesystem::is_directory(textsFolder, ec))
    for (auto& entry : std::filesystem::directory_iterator(textsFolder, ec))
      if (entry.path().extension() == ".csv") tables.push_back(entry.path());
  // Directory iteration has no fixed order; sorting gives the downloads the same order at every
  // start.
  std::sort(tables.begin(), tables.end());
  for (auto& table : tables) {
    auto bytes = files::Read(table);
    if (!bytes) return fail("cannot read the text table " + table.string());
    // "en.csv" gets the identifier "localization_en".
    content->downloads.push_back(
        MakeDownload("localization_" + table.stem().string(), std::move(*bytes), ".csv", "text/csv"));
  }
  return content;
}

std::vector<const Download*> Content::Texts() const {
  std::vector<const Download*> texts;
  // The pointers reach into `downloads`, so they hold only while this Content lives.
  for (size_t i = 1; i < downloads.size(); ++i) texts.push_back(&downloads[i]);
  return texts;
}

const Download* Content::Find(std::string_view name) const {
  for (auto& d : downloads)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace dravik::server
