// The platform boundary: the terminal side and the system side in one
// object, which the POSIX layer and the in-memory terminal both provide.
#pragma once

#include "platform/system.hh"
#include "platform/terminal.hh"

namespace jo {

class Platform : public Terminal, public System {};

}  // namespace jo
