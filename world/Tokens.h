#pragma once
// Unguessable tokens for sessions, file links and ids, and a comparison that takes the same time
// whatever the first differing character.
#include <string>
#include <string_view>

namespace world {

// `bytes` random bytes from the system's cryptographic generator, as lower-case hexadecimal.
std::string RandomHex(size_t bytes);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace world
