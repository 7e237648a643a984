/*
 * Turns lists of texts, sessions, purchases and ad views into .NET binary serialization streams
 * and back. Each Write function drives one Writer in a fixed order: header, a library record if
 * the element class needs one, the list record, the items array, the elements and the end mark.
 * Each Read function goes through ReadList, where a Reader decodes the whole stream into nodes
 * keyed by object id, ListItems picks the used entries, and a small callback turns each entry into
 * a record. References stay plain ids until that last stage, so ReadAll has to finish before
 * anything is looked up. Failures on the read side are thrown as BinaryRecordError, with no
 * partial list returned.
 */
#include "analytics/cache/binary_records.h"

#include <cstring>
#include <map>
#include <optional>
#include <variant>

namespace dravik::BinaryRecords {
namespace {

// Record kinds of the stream.
enum Record : uint8_t {
  // HEADER is accepted only as the first byte and MESSAGE_END only between top-level records.
  // Inside a nested value either one ends in ReadRecord's default branch and is refused, as are
  // the two class kinds that carry no member types.
  HEADER = 0, CLASS_WITH_ID = 1, SYSTEM_CLASS_WITH_MEMBERS = 2, CLASS_WITH_MEMBERS = 3,
  SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4, CLASS_WITH_MEMBERS_AND_TYPES = 5, OBJECT_STRING = 6,
  BINARY_ARRAY = 7, MEMBER_PRIMITIVE_TYPED = 8, MEMBER_REFERENCE = 9, OBJECT_NULL = 10, MESSAGE_END = 11,
  BINARY_LIBRARY = 12, NULL_MULTIPLE_256 = 13, NULL_MULTIPLE = 14, ARRAY_SINGLE_PRIMITIVE = 15,
  ARRAY_SINGLE_OBJECT = 16, ARRAY_SINGLE_STRING = 17
};
// Member kinds.
enum BinaryType : uint8_t { PRIMITIVE = 0, STRING = 1, OBJECT = 2, SYSTEM_CLASS = 3, CLASS = 4, OBJECT_ARRAY = 5,
                            STRING_ARRAY = 6, PRIMITIVE_ARRAY = 7 };
// Primitive kinds used here, and the fixed sizes of all fixed-size ones.
enum Primitive : uint8_t { P_BOOLEAN = 1, P_INT16 = 7, P_INT32 = 8, P_INT64 = 9, P_TIMESPAN = 12, P_DATETIME = 13 };

// The -1 is a marker that PrimitiveValue turns into an error, so a kind without a known size stops
// the read before its bytes are misjudged and the rest of the stream is misaligned.
int PrimitiveSize(uint8_t p) {
  switch (p) {
    case 1: case 2: case 10: return 1;
    case 7: case 14: return 2;
    case 8: case 11: case 15: return 4;
    case 6: case 9: case 12: case 13: case 16: return 8;
    default: return -1;  // char, decimal, string and null are not used by these files
  }
}

constexpr const char* MSCORLIB = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr const char* LIBRARY = "Dravik";
constexpr const char* LIST_PREFIX = "System.Collections.Generic.List`1";
constexpr const char* DATE_TIME_OFFSET = "System.DateTimeOffset";
constexpr const char* SESSION_TYPE = "Tornvik.Dravik.Data.Analytics.SessionData";
constexpr const char* PURCHASE_TYPE = "Tornvik.Dravik.Analytics.PurchaseAnalyticsData";
constexpr const char* SESSION_START_FIELD = "<SessionStartTime>k__BackingField";
// Members and array elements are read one level deeper than their holder; depth 8 is still read, 9
// is refused. Streams from Writer reach depth 2: the items array at 0, its elements at 1, and the
// texts or instants inside an element at 2.
constexpr int MAX_DEPTH = 8;
// The top two bits of a serialized date-time hold its kind.
constexpr uint64_t TICKS_MASK = 0x3FFFFFFFFFFFFFFFull;
// Writer::Instant sets this bit, and AsInstant masks both kind bits off again, so instants read
// back as bare ticks whatever kind the stream gave them.
constexpr uint64_t KIND_UTC = 0x4000000000000000ull;

// ---------------------------------------------------------------- reading

struct Value {
  // The default kind is Null, which is why an empty initializer stands for a null entry. A Ref
  // holds only an id and may name an object that comes later in the stream.
  enum Kind { Null, Number, Ref } kind = Null;
  int64_t number = 0;
  int32_t ref = 0;
};
// The two vectors run in parallel: members[i] is the value of names[i]. Member depends on them
// having equal length, which holds because ReadClassInfo reads one kind for each name and
// ReadMembers one value for each kind.
struct ClassNode {
  std::string name;
  std::vector<std::string> names;
  std::vector<Value> members;
};
struct ArrayNode {
  std::vector<Value> items;
};
using Node = std::variant<std::string, ClassNode, ArrayNode>;

// The layout of a class without its values, kept so that a later CLASS_WITH_ID record can reuse
// it. An entry of primitives means something only where types holds PRIMITIVE or PRIMITIVE_ARRAY;
// elsewhere it stays 0.
struct ClassInfo {
  std::string name;
  std::vector<std::string> names;
  std::vector<uint8_t> types;
  std::vector<uint8_t> primitives;
};

class Reader {
 public:
  // Only a view of the bytes is kept, so the buffer must outlive ReadAll. The decoded texts are
  // copies and don't point into it.
  explicit Reader(std::span<const std::byte> s) : data(s) {
    if (s.size() > MAX_STREAM_BYTES) throw BinaryRecordError("stream too large");
  }

  // Values returned by top-level records are dropped, since Store has already filed the objects by
  // id. Bytes after the end mark are not looked at.
  void ReadAll() {
    if (U8() != HEADER) throw BinaryRecordError("no header");
    rootId = I32();
    I32();  // header id
    // The left operand of || is evaluated first, so the major version is read before the minor
    // one; only 1.0 passes.
    if (I32() != 1 || I32() != 0) throw BinaryRecordError("unknown format version");
    while (true) {
      if (Peek() == MESSAGE_END) {
        ++pos;
        return;
      }
      ReadRecord(0);
    }
  }

  // The returned reference points into the objects map and stays valid as long as the Reader
  // lives. An id that was never stored throws, so dangling references surface here and not while
  // parsing.
  const Node& Get(int32_t id) const {
    auto it = objects.find(id);
    if (it == objects.end()) throw BinaryRecordError("reference to a missing object");
    return it->second;
  }
  const Node& Root() const { return Get(rootId); }

 private:
  uint8_t Peek() {
    Need(1);
    return static_cast<uint8_t>(data[pos]);
  }
  void Need(size_t n) {
    // Written as a subtraction because pos never passes data.size(), so the right side can't wrap,
    // whereas pos + n could for a huge n.
    if (n > data.size() - pos) throw BinaryRecordError("stream ends early");
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(data[pos++]);
  }
  // Lowest byte first: the bytes 2C 01 give 0x2C + 0x01 * 256 = 300. The position moves only after
  // Need has accepted all n bytes.
  uint64_t Little(int n) {
    Need(static_cast<size_t>(n));
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(data[pos + i])) << (8 * i);
    pos += static_cast<size_t>(n);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(Little(4)); }
  // A count that must fit in what is left of the stream, one byte an entry at least.
  size_t Count() {
    int32_t n = I32();
    if (n < 0 || static_cast<size_t>(n) > data.size() - pos) throw BinaryRecordError("bad count");
    return static_cast<size_t>(n);
  }
  // The length comes in groups of seven bits, lowest first, and the top bit of a byte says that
  // another follows. AC 02 gives 0x2C + (2 << 7) = 44 + 256 = 300. After five bytes without an end
  // the length is refused.
  std::string Text() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) throw BinaryRecordError("bad text length");
      uint8_t b = U8();
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    Need(length);
    std::string s(reinterpret_cast<const char*>(data.data() + pos), length);
    pos += length;
    return s;
  }
  // Signed kinds must be narrowed first so that the sign spreads to 64 bits: an offset stored as
  // C4 FF is 0xFFC4, which reads as -60 for P_INT16 but would be 65476 if taken unsigned.
  int64_t PrimitiveValue(uint8_t type) {
    int size = PrimitiveSize(type);
    if (size < 0) throw BinaryRecordError("unsupported primitive");
    uint64_t raw = Little(size);
    switch (size) {
      case 1: return type == 10 ? static_cast<int8_t>(raw) : static_cast<int64_t>(raw);
      case 2: return type == P_INT16 ? static_cast<int16_t>(raw) : static_cast<int64_t>(raw);
      case 4: return type == P_INT32 ? static_cast<int32_t>(raw) : static_cast<int64_t>(raw);
      default: return static_cast<int64_t>(raw);
    }
  }
  void Store(int32_t id, Node node) {
    // emplace leaves an existing entry alone and reports it, so a repeated id is an error and
    // can't silently change what earlier references mean.
    if (!objects.emplace(id, std::move(node)).second) throw BinaryRecordError("object id used twice");
  }

  ClassInfo ReadClassInfo(bool withTypes, bool withLibrary, int32_t& id) {
    ClassInfo info;
    id = I32();
    info.name = Text();
    size_t count = Count();
    for (size_t i = 0; i < count; ++i) info.names.push_back(Text());
    if (!withTypes) throw BinaryRecordError("members without types");
    for (size_t i = 0; i < count; ++i) info.types.push_back(U8());
    info.primitives.assign(count, 0);
    // This needs its own loop because the stream lists all member kinds first and only then the
    // extra data of those members that have any. Type names and library ids are read just to move
    // past them.
    for (size_t i = 0; i < count; ++i) {
      switch (info.types[i]) {
        case PRIMITIVE:
        case PRIMITIVE_ARRAY: info.primitives[i] = U8(); break;
        case SYSTEM_CLASS: Text(); break;
        case CLASS: Text(), I32(); break;
        case STRING: case OBJECT: case OBJECT_ARRAY: case STRING_ARRAY: break;
        default: throw BinaryRecordError("unknown member kind");
      }
    }
    if (withLibrary) I32();
    return info;
  }

  Value ReadMembers(int32_t id, const ClassInfo& info, int depth) {
    ClassNode node{info.name, info.names, {}};
    for (size_t i = 0; i < info.types.size(); ++i) {
      // Primitive members lie in the stream as bare values without a record byte, so the kind from
      // the class layout decides how to read them. Other members are full records.
      if (info.types[i] == PRIMITIVE) node.members.push_back({Value::Number, PrimitiveValue(info.primitives[i]), 0});
      else node.members.push_back(ReadSingle(depth + 1));
    }
    // Storing comes after the members, so nested objects are filed before their holder. A member
    // that refers back to the holder still works, because it is kept as an id.
    Store(id, std::move(node));
    return {Value::Ref, 0, id};
  }

  // One value that is not a run of nulls.
  Value ReadSingle(int depth) {
    auto [value, nulls] = ReadRecord(depth);
    // A member has room for one value, so a longer run would shift the members after it. A run of
    // exactly one null is still accepted.
    if (nulls > 1) throw BinaryRecordError("run of nulls in a member");
    return value;
  }

  // Elements of an array whose entries are records, with runs of nulls.
  ArrayNode ReadItems(size_t length, int depth) {
    ArrayNode array;
    while (array.items.size() < length) {
      auto [value, nulls] = ReadRecord(depth + 1);
      // Compared with the room left, not the whole length: in an array of 4 with 1 entry filled, a
      // run of 3 fits and a run of 4 is refused. A run of 0 adds nothing but still uses up bytes,
      // so the loop moves on or hits the stream's end.
      if (nulls > length - array.items.size()) throw BinaryRecordError("null run past the array's end");
      for (size_t i = 0; i < nulls; ++i) array.items.push_back(value);
    }
    return array;
  }

  // One record; the value it stands for, and how many entries it fills (runs of nulls fill many).
  std::pair<Value, size_t> ReadRecord(int depth) {
    if (depth > MAX_DEPTH) throw BinaryRecordError("nested too deeply");
    uint8_t kind = U8();
    switch (kind) {
      case BINARY_LIBRARY:
        // A library record is no value itself, so the record behind it takes its place, even in
        // the middle of an array or a member list. Some value record must follow it.
        I32(), Text();
        return ReadRecord(depth);
      case CLASS_WITH_ID: {
        // The first id names the new object, the second an earlier object whose class layout is
        // reused.
        int32_t id = I32();
        auto it = classes.find(I32());
        if (it == classes.end()) throw BinaryRecordError("class refers to unknown metadata");
        // Copied because reading nested members can assign to classes while this layout is still
        // being walked.
        ClassInfo info = it->second;
        return {ReadMembers(id, info, depth), 1};
      }
      case SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
      case CLASS_WITH_MEMBERS_AND_TYPES: {
        int32_t id = 0;
        auto info = ReadClassInfo(true, kind == CLASS_WITH_MEMBERS_AND_TYPES, id);
        // Registered before the members are read, so that a nested object of the same class can
        // already refer to this layout.
        classes[id] = info;
        return {ReadMembers(id, info, depth), 1};
      }
      case OBJECT_STRING: {
        int32_t id = I32();
        Store(id, Text());
        return {{Value::Ref, 0, id}, 1};
      }
      case BINARY_ARRAY: {
        int32_t id = I32();
        if (U8() != 0 || I32() != 1) throw BinaryRecordError("only single arrays of rank 1");
        size_t length = Count();
        uint8_t type = U8();
        uint8_t primitive = 0;
        // Of the element type only the primitive kind matters for decoding; names are read past.
        // The class of each element is checked later, when AsClass looks at its own record.
        if (type == PRIMITIVE || type == PRIMITIVE_ARRAY) primitive = U8();
        else if (type == SYSTEM_CLASS) Text();
        else if (type == CLASS) Text(), I32();
        else if (type > PRIMITIVE_ARRAY) throw BinaryRecordError("unknown element kind");
        ArrayNode array;
        if (type == PRIMITIVE) {
          for (size_t i = 0; i < length; ++i) array.items.push_back({Value::Number, PrimitiveValue(primitive), 0});
        } else {
          array = ReadItems(length, depth);
        }
        Store(id, std::move(array));
        return {{Value::Ref, 0, id}, 1};
      }
      case ARRAY_SINGLE_PRIMITIVE: {
        int32_t id = I32();
        size_t length = Count();
        uint8_t primitive = U8();
        ArrayNode array;
        for (size_t i = 0; i < length; ++i) array.items.push_back({Value::Number, PrimitiveValue(primitive), 0});
        Store(id, std::move(array));
        return {{Value::Ref, 0, id}, 1};
      }
      case ARRAY_SINGLE_OBJECT:
      case ARRAY_SINGLE_STRING: {
        int32_t id = I32();
        size_t length = Count();
        Store(id, ReadItems(length, depth));
        return {{Value::Ref, 0, id}, 1};
      }
      case MEMBER_PRIMITIVE_TYPED: {
        uint8_t primitive = U8();
        return {{Value::Number, PrimitiveValue(primitive), 0}, 1};
      }
      case MEMBER_REFERENCE: return {{Value::Ref, 0, I32()}, 1};
      case OBJECT_NULL: return {{}, 1};
      case NULL_MULTIPLE_256: return {{}, U8()};
      case NULL_MULTIPLE: return {{}, Count()};
      default: throw BinaryRecordError("unsupported record kind " + std::to_string(kind));
    }
  }

  std::span<const std::byte> data;
  size_t pos = 0;
  int32_t rootId = 0;
  std::map<int32_t, Node> objects;
  std::map<int32_t, ClassInfo> classes;
};

// Shape checks over the decoded objects.
const ClassNode& AsClass(const Reader& r, const Value& v, std::string_view expected) {
  // The name is matched as a prefix because generic names carry their type arguments behind it; a
  // pair is thus recognized whatever assembly versions its arguments mention. Nulls and numbers
  // are refused.
  if (v.kind != Value::Ref) throw BinaryRecordError("expected an object");
  auto* c = std::get_if<ClassNode>(&r.Get(v.ref));
  if (!c || !c->name.starts_with(expected)) throw BinaryRecordError("unexpected type " + (c ? c->name : "?"));
  return *c;
}
const std::string& AsText(const Reader& r, const Value& v) {
  if (v.kind != Value::Ref) throw BinaryRecordError("expected a text");
  auto* s = std::get_if<std::string>(&r.Get(v.ref));
  if (!s) throw BinaryRecordError("expected a text");
  return *s;
}
const Value& Member(const ClassNode& c, std::string_view name) {
  for (size_t i = 0; i < c.names.size(); ++i)
    if (c.names[i] == name) return c.members[i];
  throw BinaryRecordError(fmt::format("{} lacks {}", c.name, name));
}
int64_t Number(const Value& v) {
  if (v.kind != Value::Number) throw BinaryRecordError("expected a number");
  return v.number;
}
DateTimeOffsetValue AsInstant(const Reader& r, const Value& v) {
  auto& c = AsClass(r, v, DATE_TIME_OFFSET);
  // The cast to unsigned comes before the mask so that the kind bits are cleared as plain bits,
  // leaving a value that is never negative.
  return {static_cast<int64_t>(static_cast<uint64_t>(Number(Member(c, "DateTime"))) & TICKS_MASK),
          static_cast<int16_t>(Number(Member(c, "OffsetMinutes")))};
}

// The used entries of the list at the root.
std::vector<Value> ListItems(const Reader& r) {
  auto* root = std::get_if<ClassNode>(&r.Root());
  if (!root || !root->name.starts_with(LIST_PREFIX)) throw BinaryRecordError("the root is not a list");
  int64_t size = Number(Member(*root, "_size"));
  auto& items = Member(*root, "_items");
  // A missing array is fine only for an empty list; with any other size it falls through to the
  // next check and throws.
  if (items.kind == Value::Null && size == 0) return {};
  if (items.kind != Value::Ref) throw BinaryRecordError("list without items");
  auto* array = std::get_if<ArrayNode>(&r.Get(items.ref));
  // The array may be longer than the list, as its spare entries count too: with _size 3 and 4
  // items, the fourth is left out. The negative test has to come before the cast, which would turn
  // -1 into a huge number.
  if (!array || size < 0 || static_cast<size_t>(size) > array->items.size()) throw BinaryRecordError("bad list size");
  return {array->items.begin(), array->items.begin() + size};
}

template <class T, class F>
std::vector<T> ReadList(std::span<const std::byte> stream, F element) {
  Reader r(stream);
  r.ReadAll();
  std::vector<T> out;
  // Results have to own their data, since the Reader and all nodes are gone when this returns. A
  // single element of the wrong shape, a null included, makes the whole read throw.
  for (auto& v : ListItems(r)) out.push_back(element(r, v));
  return out;
}

// ---------------------------------------------------------------- writing

class Writer {
 public:
  void U8(uint8_t v) { bytes.push_back(static_cast<std::byte>(v)); }
  void Little(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I32(int32_t v) { Little(static_cast<uint32_t>(v), 4); }
  // The do-while writes a length byte even for an empty text, a single 0. A length of 200 becomes
  // C8 01: the low seven bits 0x48 with the continuation bit, then 1.
  void Text(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    for (char c : s) U8(static_cast<uint8_t>(c));
  }
  int32_t NextId() { return nextId++; }

  void Header() {
    // Root id, header id and version 1.0, in the order ReadAll expects. The root id 1 must equal
    // the object id that List writes.
    U8(HEADER), I32(1), I32(-1), I32(1), I32(0);
  }
  void Library() { U8(BINARY_LIBRARY), I32(LIBRARY_ID), Text(LIBRARY); }
  // The list record with its three members; the items array must follow with id ITEMS_ID.
  void List(std::string_view typeName, uint8_t itemsKind, std::string_view itemType, bool userLibrary, size_t size) {
    // Names, kinds, extra type data and values follow each other in separate groups, each in the
    // order _items, _size, _version. The items are only referred to here, so the array can be
    // written afterwards as a top-level record.
    U8(SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES), I32(1), Text(typeName), I32(3);
    Text("_items"), Text("_size"), Text("_version");
    U8(itemsKind), U8(PRIMITIVE), U8(PRIMITIVE);
    if (itemsKind == CLASS) Text(itemType), I32(userLibrary ? LIBRARY_ID : 0);
    else if (itemsKind == SYSTEM_CLASS) Text(itemType);
    U8(P_INT32), U8(P_INT32);
    U8(MEMBER_REFERENCE), I32(ITEMS_ID);
    // The first number is _size; the second fills _version, which the read side never asks for.
    I32(static_cast<int32_t>(size)), I32(static_cast<int32_t>(size));
  }
  void Instant(const DateTimeOffsetValue& t) {
    U8(SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES), I32(NextId()), Text(DATE_TIME_OFFSET), I32(2);
    Text("DateTime"), Text("OffsetMinutes"), U8(PRIMITIVE), U8(PRIMITIVE), U8(P_DATETIME), U8(P_INT16);
    Little((static_cast<uint64_t>(t.utcTicks) & TICKS_MASK) | KIND_UTC, 8);
    Little(static_cast<uint16_t>(t.offsetMinutes), 2);
  }
  // Each text gets an object id of its own, even if the same text was written before.
  void String(std::string_view s) { U8(OBJECT_STRING), I32(NextId()), Text(s); }
  // A class record with all its metadata; members are written by the caller.
  void ClassStart(std::string_view name, std::initializer_list<std::pair<std::string_view, std::pair<uint8_t, uint8_t>>>
                                             members,
                  bool userLibrary) {
    // The caller must follow up with the values in exactly the order of members, as nothing here
    // checks it. Record kind and trailing library id go together: the read side takes a library id
    // only for the user class kind.
    U8(userLibrary ? CLASS_WITH_MEMBERS_AND_TYPES : SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
    I32(NextId()), Text(name), I32(static_cast<int32_t>(members.size()));
    for (auto& m : members) Text(m.first);
    for (auto& m : members) U8(m.second.first);
    for (auto& m : members) {
      if (m.second.first == PRIMITIVE) U8(m.second.second);
      else if (m.second.first == SYSTEM_CLASS) Text(DATE_TIME_OFFSET);
    }
    if (userLibrary) I32(LIBRARY_ID);
  }
  void End() { U8(MESSAGE_END); }

  static constexpr int32_t LIBRARY_ID = 2;
  static constexpr int32_t ITEMS_ID = 3;
  std::vector<std::byte> bytes;

 private:
  // Ids 1, 2 and 3 belong to the list, the library and the items array; a lower start would make
  // ids collide, which Store refuses on reading.
  int32_t nextId = 4;
};

std::string ListName(std::string_view element) {
  return fmt::format("{}[[{}]]", LIST_PREFIX, element);
}

// Writes only the array's head. Exactly length element records must come next, or the reader takes
// whatever follows as elements.
void ArrayOfClasses(Writer& w, std::string_view elementType, bool userLibrary, size_t length) {
  w.U8(BINARY_ARRAY), w.I32(Writer::ITEMS_ID), w.U8(0), w.I32(1), w.I32(static_cast<int32_t>(length));
  w.U8(userLibrary ? CLASS : SYSTEM_CLASS), w.Text(elementType);
  if (userLibrary) w.I32(Writer::LIBRARY_ID);
}

constexpr std::pair<uint8_t, uint8_t> INSTANT_MEMBER{SYSTEM_CLASS, 0};
constexpr std::pair<uint8_t, uint8_t> TEXT_MEMBER{STRING, 0};

std::string PairType() {
  return fmt::format("System.Collections.Generic.KeyValuePair`2[[System.String, {0}],[System.DateTimeOffset, {0}]]",
                     MSCORLIB);
}

}  // namespace

std::vector<std::byte> WriteTexts(const std::vector<std::string>& list) {
  Writer w;
  w.Header();
  w.List(ListName(fmt::format("System.String, {}", MSCORLIB)), STRING_ARRAY, {}, false, list.size());
  w.U8(ARRAY_SINGLE_STRING), w.I32(Writer::ITEMS_ID), w.I32(static_cast<int32_t>(list.size()));
  for (auto& s : list) w.String(s);
  w.End();
  // The vector is a member of a local object, so without the move it would be copied on return.
  return std::move(w.bytes);
}

std::vector<std::byte> WriteSessions(const std::vector<SessionRecord>& list) {
  Writer w;
  w.Header();
  w.Library();
  w.List(ListName(fmt::format("{}, {}", SESSION_TYPE, LIBRARY)), CLASS, std::string(SESSION_TYPE) + "[]", true,
         list.size());
  ArrayOfClasses(w, SESSION_TYPE, true, list.size());
  for (auto& s : list) {
    // The layout is repeated for every element, so no record depends on an earlier one. The four
    // writes below must keep the order and sizes declared here.
    w.ClassStart(SESSION_TYPE,
                 {{SESSION_START_FIELD, INSTANT_MEMBER},
                  {"sessionEndTime", INSTANT_MEMBER},
                  {"sessionLength", {PRIMITIVE, P_TIMESPAN}},
                  {"sessionEnded", {PRIMITIVE, P_BOOLEAN}}},
                 true);
    w.Instant(s.sessionStartTime);
    w.Instant(s.sessionEndTime);
    w.Little(static_cast<uint64_t>(s.sessionLength), 8);
    w.U8(s.sessionEnded ? 1 : 0);
  }
  w.End();
  return std::move(w.bytes);
}

std::vector<std::byte> WritePurchases(const std::vector<PurchaseRecord>& list) {
  Writer w;
  w.Header();
  w.Library();
  w.List(ListName(fmt::format("{}, {}", PURCHASE_TYPE, LIBRARY)), CLASS, std::string(PURCHASE_TYPE) + "[]", true,
         list.size());
  ArrayOfClasses(w, PURCHASE_TYPE, true, list.size());
  for (auto& p : list) {
    w.ClassStart(PURCHASE_TYPE, {{"purchaseTime", INSTANT_MEMBER}, {"itemId", TEXT_MEMBER}, {"priceTier", {PRIMITIVE, P_INT32}}},
                 true);
    w.Instant(p.purchaseTime);
    w.String(p.itemId);
    w.I32(p.priceTier);
  }
  w.End();
  return std::move(w.bytes);
}

std::vector<std::byte> WriteAdViews(const std::vector<AdViewRecord>& list) {
  Writer w;
  w.Header();
  // Pairs consist of system types alone, so no library record is written and false is passed
  // throughout; passing true would refer to a library the stream doesn't declare.
  w.List(ListName(PairType()), SYSTEM_CLASS, PairType() + "[]", false, list.size());
  ArrayOfClasses(w, PairType(), false, list.size());
  for (auto& a : list) {
    w.ClassStart(PairType(), {{"key", TEXT_MEMBER}, {"value", INSTANT_MEMBER}}, false);
    w.String(a.key);
    w.Instant(a.value);
  }
  w.End();
  return std::move(w.bytes);
}

std::vector<std::string> ReadTexts(std::span<const std::byte> stream) {
  return ReadList<std::string>(stream, [](const Reader& r, const Value& v) { return AsText(r, v); });
}

std::vector<SessionRecord> ReadSessions(std::span<const std::byte> stream) {
  return ReadList<SessionRecord>(stream, [](const Reader& r, const Value& v) {
    // Members are fetched by name, so their order in the stream doesn't matter here, while a
    // missing one throws.
    auto& c = AsClass(r, v, SESSION_TYPE);
    return SessionRecord{AsInstant(r, Member(c, SESSION_START_FIELD)), AsInstant(r, Member(c, "sessionEndTime")),
                         Number(Member(c, "sessionLength")), Number(Member(c, "sessionEnded")) != 0};
  });
}

std::vector<PurchaseRecord> ReadPurchases(std::span<const std::byte> stream) {
  return ReadList<PurchaseRecord>(stream, [](const Reader& r, const Value& v) {
    auto& c = AsClass(r, v, PURCHASE_TYPE);
    return PurchaseRecord{AsInstant(r, Member(c, "purchaseTime")), AsText(r, Member(c, "itemId")),
                          static_cast<int32_t>(Number(Member(c, "priceTier")))};
  });
}

std::vector<AdViewRecord> ReadAdViews(std::span<const std::byte> stream) {
  return ReadList<AdViewRecord>(stream, [](const Reader& r, const Value& v) {
    auto& c = AsClass(r, v, "System.Collections.Generic.KeyValuePair`2");
    return AdViewRecord{AsText(r, Member(c, "key")), AsInstant(r, Member(c, "value"))};
  });
}

}  // namespace dravik::BinaryRecords
