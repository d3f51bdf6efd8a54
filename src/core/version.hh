// Product name and version, per build.
#pragma once

#include <string_view>

#include "core/build_options.hh"

namespace jo {

// kReducedBuild picks this name and the program name at compile time; both must test the same flag
// to stay a matching pair.
inline constexpr std::string_view kProductName = kReducedBuild ? "Kubit" : "Jotter";
inline constexpr std::string_view kProgramName = kReducedBuild ? "ku" : "jo";
inline constexpr std::string_view kVersion = "06";
inline constexpr std::string_view kDateCentury = "20";
inline constexpr std::string_view kDate = "06/09/09";

}  // namespace jo
