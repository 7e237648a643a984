/*
 * Turns each relay message into a datagram and back through one list of fields per message type,
 * so both directions keep the same field order. Encode writes a type byte taken from the message's
 * place in its variant and hands the fields to a Writer; the Read functions turn that byte back
 * into an alternative and let a Reader fill the same fields. A fault stays recorded in the Reader
 * while the remaining fields are still visited, and ReadAny checks for it once at the end. The
 * limits are enforced on reading only.
 */
#include "engine/net/room_wire.h"

#include "engine/io/binary.h"

namespace dravik::rooms::wire {
namespace {

// The type byte is a base plus the message's index in its variant: Ping, at index 1, goes out as
// 2, and Event, at index 12, as 113. Reordering a variant, or inserting into its middle, renumbers
// the messages after that place.
constexpr uint8_t CLIENT_BASE = 1;
// Client types run from 1 to 9 and service types from 101 to 115, so a message handed to the wrong
// direction's reader matches no alternative.
constexpr uint8_t SERVICE_BASE = 101;

// The tag byte before each value.
constexpr uint8_t TAG_NULL = 0, TAG_BOOL = 1, TAG_INT = 2, TAG_DOUBLE = 3, TAG_TEXT = 4, TAG_BLOB = 5;

// Both directions walk each message's fields through the same function: the writer appends them,
// the reader fills them and stops at the first fault.
class Writer {
 public:
  // The non-const references match the Reader's signatures, which lets one Fields template take
  // either class; the Writer changes no value.
  void U8(uint8_t& v) { w.WriteUInt8(v); }
  void Bool(bool& v) { w.WriteBool(v); }
  void I16(int16_t& v) { w.WriteInt16(v); }
  void U16(uint16_t& v) { w.WriteUInt16(v); }
  void I32(int32_t& v) { w.WriteInt32(v); }
  void U32(uint32_t& v) { w.WriteUInt32(v); }
  // The limit is ignored here. A longer text is encoded all the same and then refused by the
  // peer's Reader, so whoever fills a message has to keep within the limits.
  void Text(std::string& v, size_t) { w.WriteString(v); }
  void Blob(Bytes& v, size_t) {
    w.Write7BitCount(static_cast<uint32_t>(v.size()));
    w.WriteBytes(v);
  }
  void Kind(JoinKind& v) { w.WriteUInt8(static_cast<uint8_t>(v)); }
  // Writes the tag of the alternative held, then its content. The last branch takes whatever the
  // others leave, which is RoomBlob, so a new alternative in RoomValue needs its own branch before
  // it and a case in Reader::Value.
  void Value(RoomValue& v) {
    std::visit(
        [&](auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            w.WriteUInt8(TAG_NULL);
          } else if constexpr (std::is_same_v<T, bool>) {
            w.WriteUInt8(TAG_BOOL);
            w.WriteBool(x);
          } else if constexpr (std::is_same_v<T, int32_t>) {
            w.WriteUInt8(TAG_INT);
            w.WriteInt32(x);
          } else if constexpr (std::is_same_v<T, double>) {
            w.WriteUInt8(TAG_DOUBLE);
            w.WriteDouble(x);
          } else if constexpr (std::is_same_v<T, std::string>) {
            w.WriteUInt8(TAG_TEXT);
            w.WriteString(x);
          } else {
            w.WriteUInt8(TAG_BLOB);
            w.WriteUInt8(x.type);
            Blob(x.bytes, 0);
          }
        },
        v);
  }
  void Props(RoomProperties& table) {
    w.Write7BitCount(static_cast<uint32_t>(table.size()));
    // The map iterates in key order, so the order in which keys were set does not show in the
    // bytes.
    for (auto& [key, value] : table) {
      w.WriteString(key);
      Value(value);
    }
  }
  template <class T, class Each>
  void List(std::vector<T>& items, size_t, Each each, const char* = "") {
    w.Write7BitCount(static_cast<uint32_t>(items.size()));
    for (auto& item : items) each(*this, item);
  }

  BinaryWriter w;
};

// Faults are sticky: once Ok() is false it stays so, and what has been filled in must not be used.
class Reader {
 public:
  explicit Reader(ByteView bytes) : r(bytes) {}

  bool Ok() const { return error.empty() && r.Ok(); }
  std::string Error() const { return !error.empty() ? error : r.Error(); }
  // Keeps the first fault only, whether found here or by the BinaryReader, so the message names
  // the cause and not a consequence.
  void Fail(std::string message) {
    if (Ok()) error = std::move(message);
  }

  void U8(uint8_t& v) { v = r.ReadUInt8(); }
  void Bool(bool& v) { v = r.ReadBool(); }
  void I16(int16_t& v) { v = r.ReadInt16(); }
  void U16(uint16_t& v) { v = r.ReadUInt16(); }
  void I32(int32_t& v) { v = r.ReadInt32(); }
  void U32(uint32_t& v) { v = r.ReadUInt32(); }
  void Text(std::string& v, size_t limit) {
    // Count gives 0 both for an empty text and after a fault; the Ok() test tells them apart and
    // leaves v untouched on a fault.
    if (size_t n = Count(limit, 1, "text"); Ok()) v = ToText(r.ReadBytes(n));
  }
  void Blob(Bytes& v, size_t limit) {
    if (size_t n = Count(limit, 1, "byte string"); Ok()) {
      ByteView b = r.ReadBytes(n);
      v.assign(b.begin(), b.end());
    }
  }
  void Kind(JoinKind& v) {
    uint8_t k = r.ReadUInt8();
    // The check relies on Named being the last enumerator; a kind added after it must move this
    // bound.
    if (k > static_cast<uint8_t>(JoinKind::Named)) Fail("unknown join kind");
    v = static_cast<JoinKind>(k);
  }
  void Value(RoomValue& v) {
    switch (r.ReadUInt8()) {
      case TAG_NULL: v = std::monostate{}; break;
      case TAG_BOOL: v = r.ReadBool(); break;
      case TAG_INT: v = r.ReadInt32(); break;
      case TAG_DOUBLE: v = r.ReadDouble(); break;
      case TAG_TEXT: {
        std::string text;
        Text(text, MAX_TEXT_BYTES);
        v = std::move(text);
        break;
      }
      case TAG_BLOB: {
        RoomBlob blob;
        blob.type = r.ReadUInt8();
        Blob(blob.bytes, MAX_BLOB_BYTES);
        v = std::move(blob);
        break;
      }
      default: Fail("unknown value type");
    }
  }
  void Props(RoomProperties& table) {
    // An entry takes at least two bytes, the count of an empty key and the tag of a null. With 9
    // bytes left, a table claiming 5 entries is refused before any is read.
    size_t n = Count(MAX_PROPERTIES, 2, "property table");
    table.clear();
    for (size_t i = 0; i < n && Ok(); ++i) {
      std::string key;
      Text(key, MAX_NAME_BYTES);
      RoomValue value;
      Value(value);
      // emplace keeps the entry already there, so without this check a repeated key would lose its
      // second value unnoticed. Ok() comes first so that a half-read entry is not stored.
      if (Ok() && !table.emplace(std::move(key), std::move(value)).second) Fail("a property key appears twice");
    }
  }
  // A counted list of at most `limit` items, each at least a byte long.
  template <class T, class Each>
  void List(std::vector<T>& items, size_t limit, Each each, const char* what = "list") {
    size_t n = Count(limit, 1, what);
    // The allocation is bounded because Count has already held n to the limit and the bytes left.
    // After a fault n is 0 and the list ends up empty.
    items.assign(n, T{});
    for (size_t i = 0; i < n && Ok(); ++i) each(*this, items[i]);
  }

  bool AtEnd() const { return r.AtEnd(); }

 private:
  // A count that the limit allows and that the remaining bytes can hold at `minBytes` an item.
  size_t Count(size_t limit, size_t minBytes, const char* what) {
    if (!Ok()) return 0;
    size_t n = r.Read7BitCount();
    if (!Ok()) return 0;
    // Both tests are needed: a name claiming 100 bytes is within MAX_NAME_BYTES, yet fails the
    // second one when only 40 bytes remain.
    if (n > limit) Fail(std::string(what) + " exceeds its limit");
    else if (n > r.Remaining() / minBytes) Fail(std::string(what) + " is longer than the message");
    return Ok() ? n : 0;
  }

  BinaryReader r;
  std::string error;
};

template <class IO>
void Values(IO& io, std::vector<RoomValue>& values) {
  io.List(values, MAX_PAYLOAD_VALUES, [](IO& inner, RoomValue& v) { inner.Value(v); }, "payload");
}

template <class IO>
void Names(IO& io, std::vector<std::string>& names) {
  io.List(names, MAX_PROPERTIES, [](IO& inner, std::string& n) { inner.Text(n, MAX_NAME_BYTES); }, "name list");
}

template <class IO>
void Options(IO& io, WireOptions& o) {
  io.I32(o.maxPlayers);
  io.Bool(o.cleanupCacheOnLeave);
  io.Props(o.customProperties);
  Names(io, o.lobbyProperties);
}

template <class IO>
void Player(IO& io, WirePlayer& p) {
  io.I32(p.actorNumber);
  io.Text(p.nickName, MAX_NAME_BYTES);
  io.Props(p.properties);
}

// The order of calls in each Fields overload is the wire layout. Changing it alters writing and
// reading together, so a round trip still succeeds while a peer built with the old order misreads
// the message.
template <class IO> void Fields(IO& io, Hello& m) {
  io.U16(m.version);
  io.Text(m.appVersion, MAX_NAME_BYTES);
  io.Text(m.region, MAX_NAME_BYTES);
  io.Text(m.token, MAX_TOKEN_BYTES);
}
template <class IO> void Fields(IO& io, Ping& m) { io.U32(m.clientMs); }
// Random and named joins share one layout: fields that do not apply are sent too.
template <class IO> void Fields(IO& io, JoinRoom& m) {
  io.Bool(m.random);
  io.Text(m.roomName, MAX_NAME_BYTES);
  io.Text(m.lobby, MAX_NAME_BYTES);
  io.Bool(m.filteredLobby);
  io.Text(m.filter, MAX_FILTER_BYTES);
  Options(io, m.options);
  io.Text(m.nickName, MAX_NAME_BYTES);
  io.Props(m.playerProperties);
}
// No fields: the whole message is its type byte, and ReadAny refuses anything after it.
template <class IO> void Fields(IO&, LeaveRoom&) {}
// A removal travels as its key with a null value, so the receiver can tell it from a key that was
// not changed.
template <class IO> void Fields(IO& io, SetPlayerProperties& m) { io.Props(m.changes); }
template <class IO> void Fields(IO& io, SetRoomProperties& m) { io.Props(m.changes); }
template <class IO> void Fields(IO& io, SetRoomOpen& m) { io.Bool(m.open); }
template <class IO> void Fields(IO& io, RaiseEvent& m) {
  io.U8(m.code);
  io.Bool(m.toAll);
  io.Bool(m.addToCache);
  Values(io, m.payload);
}
template <class IO> void Fields(IO& io, SendStream& m) {
  io.I32(m.viewId);
  io.U32(m.sentMs);
  io.Blob(m.bytes, MAX_STREAM_BYTES);
}

template <class IO> void Fields(IO& io, Welcome& m) { io.U32(m.serverMs); }
template <class IO> void Fields(IO& io, Refused& m) {
  io.U8(m.cause);
  io.Text(m.message, MAX_MESSAGE_TEXT_BYTES);
}
template <class IO> void Fields(IO& io, Pong& m) {
  io.U32(m.clientMs);
  io.U32(m.serverMs);
}
template <class IO> void Fields(IO& io, Joined& m) {
  io.Text(m.name, MAX_NAME_BYTES);
  io.I32(m.maxPlayers);
  io.Bool(m.open);
  io.I32(m.masterActor);
  io.I32(m.localActor);
  io.Props(m.properties);
  io.List(m.players, MAX_PLAYERS, [](IO& inner, WirePlayer& p) { Player(inner, p); });
}
template <class IO> void Fields(IO& io, JoinFailed& m) {
  io.Kind(m.kind);
  io.I16(m.code);
  io.Text(m.message, MAX_MESSAGE_TEXT_BYTES);
}
template <class IO> void Fields(IO&, Left&) {}
template <class IO> void Fields(IO& io, PlayerEntered& m) { Player(io, m.player); }
template <class IO> void Fields(IO& io, PlayerLeft& m) { io.I32(m.actorNumber); }
template <class IO> void Fields(IO& io, PlayerPropertiesChanged& m) {
  io.I32(m.target);
  io.I32(m.sender);
  io.Props(m.changes);
}
template <class IO> void Fields(IO& io, RoomPropertiesChanged& m) {
  io.I32(m.sender);
  io.Props(m.changes);
}
template <class IO> void Fields(IO& io, RoomOpenChanged& m) { io.Bool(m.open); }
template <class IO> void Fields(IO& io, MasterSwitched& m) { io.I32(m.actorNumber); }
template <class IO> void Fields(IO& io, Event& m) {
  io.U8(m.code);
  io.I32(m.sender);
  Values(io, m.payload);
}
template <class IO> void Fields(IO& io, Stream& m) {
  io.I32(m.viewId);
  io.I32(m.owner);
  io.U32(m.sentMs);
  io.Blob(m.bytes, MAX_STREAM_BYTES);
}
template <class IO> void Fields(IO& io, ViewOwnerChanged& m) {
  io.I32(m.viewId);
  io.I32(m.owner);
}

// The index fits the byte with room to spare, and the type byte must go first because ReadAny
// picks the alternative from it.
template <class Variant>
Bytes EncodeAny(const Variant& message, uint8_t base) {
  Writer writer;
  writer.w.WriteUInt8(static_cast<uint8_t>(base + message.index()));
  // The writer only reads the fields it is handed.
  std::visit([&](const auto& m) { Fields(writer, const_cast<std::decay_t<decltype(m)>&>(m)); }, message);
  return writer.w.Take();
}

// Turns the run-time index into a type by trying each alternative in turn. True means only that
// the type is known; whether its fields were sound is left in the reader.
template <class Variant, size_t I = 0>
bool ReadAlternative(size_t index, Reader& reader, Variant& out) {
  if constexpr (I < std::variant_size_v<Variant>) {
    if (index == I) {
      std::variant_alternative_t<I, Variant> m;
      Fields(reader, m);
      out = std::move(m);
      return true;
    }
    return ReadAlternative<Variant, I + 1>(index, reader, out);
  } else {
    return false;
  }
}

template <class Variant>
std::optional<Variant> ReadAny(ByteView bytes, uint8_t base, std::string* error) {
  auto fail = [&](std::string message) -> std::optional<Variant> {
    if (error) *error = std::move(message);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("an empty message");
  // The field limits do not imply this one: 32 payload blobs of 4096 bytes each pass their own
  // checks but come to 131072 bytes.
  if (bytes.size() > MAX_MESSAGE_BYTES) return fail("the message is too long");
  Reader reader(bytes.subspan(1));
  Variant out;
  if (bytes[0] < base || !ReadAlternative(size_t(bytes[0] - base), reader, out))
    return fail("unknown message type " + std::to_string(bytes[0]));
  // Checked before the end of the data, so a fault that stopped reading midway is reported as
  // itself and not as stray bytes.
  if (!reader.Ok()) return fail(reader.Error());
  if (!reader.AtEnd()) return fail("stray bytes after the message");
  return out;
}

}  // namespace

Bytes Encode(const ClientMessage& message) { return EncodeAny(message, CLIENT_BASE); }
Bytes Encode(const ServiceMessage& message) { return EncodeAny(message, SERVICE_BASE); }

std::optional<ClientMessage> ReadClientMessage(ByteView bytes, std::string* error) {
  return ReadAny<ClientMessage>(bytes, CLIENT_BASE, error);
}
std::optional<ServiceMessage> ReadServiceMessage(ByteView bytes, std::string* error) {
  return ReadAny<ServiceMessage>(bytes, SERVICE_BASE, error);
}

// Encodes the value to measure it, so the tag is included: an integer counts 5 bytes, a null 1,
// and the text "abc" 5 (tag, count and three letters).
size_t EncodedSize(const RoomValue& value) {
  Writer writer;
  writer.Value(const_cast<RoomValue&>(value));
  return writer.w.Size();
}

}  // namespace dravik::rooms::wire
