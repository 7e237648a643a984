// The game's exception types for programming and data errors. The engine catches them at the edge of
// each callback and task and logs them; an unrecoverable one reloads the game.
#pragma once

#include <stdexcept>
#include <string>

namespace dravik {

class GameException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An asset, a table or a scene could not be loaded.
class FailedToLoadException : public GameException {
 public:
  using GameException::GameException;
};
// An operation came at a time its object was not ready for.
class InvalidStateException : public GameException {
 public:
  using GameException::GameException;
};
// Not enough of something (currency, items, slots) for what was asked.
class NotEnoughException : public GameException {
 public:
  using GameException::GameException;
};
// A single-instance manager was needed but none exists.
class NullInstanceException : public GameException {
 public:
  using GameException::GameException;
};
// A second instance of a single-instance manager that refuses to be replaced.
class SingletonObjectAlreadyExistsException : public GameException {
 public:
  using GameException::GameException;
};
// A screen was wired or used wrongly.
class UIException : public GameException {
 public:
  using GameException::GameException;
};
// Game data broke one of its rules.
class DataException : public GameException {
 public:
  using GameException::GameException;
};
// Something looked up by id or name is not there.
class NotFoundException : public GameException {
 public:
  using GameException::GameException;
};

}  // namespace dravik
