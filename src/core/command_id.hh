// Names for the built-in commands, made from the command rows: code that runs
// or recognises a particular command says which by CommandId, never by its
// name. An identifier is the command's place in this build's table.
#pragma once

#include <array>
#include <cstdint>

#include "core/command_rows.hh"
#include "core/options.hh"

namespace jo {

// Each enumerator is named after the command's routine.
enum class CommandId : int16_t {
#define JO_COMMAND_ID(name, fn, opt, flags, state) fn,
  JO_COMMAND_ROWS(JO_COMMAND_ID)
#undef JO_COMMAND_ID
  // clang-format off
  none  // no built-in command: a macro, or a key bound to nothing
  // clang-format on
};

inline constexpr int kCommandIdCount = static_cast<int>(CommandId::none);

namespace command_id_detail {

inline constexpr bool Built = true;
inline constexpr bool Later = false;

struct RowFacts {
  bool inBuild;  // the build has the row's feature option
  bool built;    // and the routine exists
};

inline constexpr RowFacts kFacts[] = {
#define JO_COMMAND_FACTS(name, fn, opt, flags, state) {hasOption(Opt::opt), state},
    JO_COMMAND_ROWS(JO_COMMAND_FACTS)
#undef JO_COMMAND_FACTS
};

constexpr std::array<int16_t, kCommandIdCount> identifiers() {
  std::array<int16_t, kCommandIdCount> out{};
  int16_t next = 0;
  for (int i = 0; i < kCommandIdCount; ++i) out[i] = kFacts[i].inBuild ? next++ : int16_t{-1};
  return out;
}
inline constexpr std::array<int16_t, kCommandIdCount> kIdentifiers = identifiers();

// The other way round: the row of each identifier of this build.
constexpr std::array<CommandId, kCommandIdCount> rowsOfIdentifiers() {
  std::array<CommandId, kCommandIdCount> out{};
  out.fill(CommandId::none);
  for (int i = 0; i < kCommandIdCount; ++i)
    if (kIdentifiers[i] >= 0) out[kIdentifiers[i]] = static_cast<CommandId>(i);
  return out;
}
inline constexpr std::array<CommandId, kCommandIdCount> kRows = rowsOfIdentifiers();

}  // namespace command_id_detail

// The command's identifier in this build, or -1 when the build leaves it out.
constexpr int commandIndex(CommandId c) {
  return c == CommandId::none ? -1 : command_id_detail::kIdentifiers[static_cast<int>(c)];
}

// The build has the command and its routine is written (not the placeholder).
constexpr bool isBuilt(CommandId c) {
  return c != CommandId::none && command_id_detail::kFacts[static_cast<int>(c)].inBuild &&
         command_id_detail::kFacts[static_cast<int>(c)].built;
}

// The built-in command with this identifier, or none (macros, -1).
constexpr CommandId commandIdOf(int id) {
  return id >= 0 && id < kCommandIdCount ? command_id_detail::kRows[id] : CommandId::none;
}

}  // namespace jo
