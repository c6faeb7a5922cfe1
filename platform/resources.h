#pragma once
// Files built into the executable (the program's own art), looked up by name.
#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

// Empty span when no resource of that name is built in.
std::span<const unsigned char> resource(std::string_view name);

// Made by the generated sources of embed_files(); also usable by tests.
struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* data, std::size_t size);
};

}  // namespace platform
