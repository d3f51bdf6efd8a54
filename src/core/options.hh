// The feature options: the enum the command, variable and function rows use,
// the names &opt knows them by, and the check of whether this build has one.
// All of it comes from the option rows of build_options.hh.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/build_options.hh"

namespace jo {

enum class Opt : uint8_t {
  None,  // always built
#define JO_OPTION_ENUM(name, builds) name,
  JO_OPTION_ROWS(JO_OPTION_ENUM)
#undef JO_OPTION_ENUM
};

inline constexpr bool hasOption(Opt o) {
  switch (o) {
    case Opt::None:
      return true;
#define JO_OPTION_CASE(name, builds) \
  case Opt::name:                    \
    return kHas##name;
      JO_OPTION_ROWS(JO_OPTION_CASE)
#undef JO_OPTION_CASE
  }
  return false;
}

namespace option_detail {

inline constexpr bool Both = true;
inline constexpr bool Full = false;

// The switches CMake wrote agree with the rows they came from.
#define JO_OPTION_CHECK(name, builds) \
  static_assert(kHas##name == (builds || !kReducedBuild), "build_options.hh disagrees with its option rows");
JO_OPTION_ROWS(JO_OPTION_CHECK)
#undef JO_OPTION_CHECK

// An option's name is its row's name in lower case.
struct OptionName {
  char text[3];
};
constexpr OptionName lowerName(std::string_view row) {
  OptionName n{};
  for (int i = 0; i < 3; ++i) n.text[i] = row[i] >= 'A' && row[i] <= 'Z' ? static_cast<char>(row[i] + 32) : row[i];
  return n;
}
inline constexpr OptionName kNameText[] = {
#define JO_OPTION_NAME(name, builds) lowerName(#name),
    JO_OPTION_ROWS(JO_OPTION_NAME)
#undef JO_OPTION_NAME
};
inline constexpr int kCount = sizeof kNameText / sizeof kNameText[0];
static_assert(kCount == 32, "32 feature options");

constexpr std::array<std::string_view, kCount> names() {
  std::array<std::string_view, kCount> out{};
  for (int i = 0; i < kCount; ++i) out[i] = std::string_view(kNameText[i].text, 3);
  return out;
}

}  // namespace option_detail

// The names reported by &opt, in option order: the name of Opt(i + 1) is
// kOptionNames[i].
inline constexpr std::array<std::string_view, option_detail::kCount> kOptionNames = option_detail::names();

}  // namespace jo
