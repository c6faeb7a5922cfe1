#include "resources.h"

#include <map>
#include <string>

namespace platform {
namespace {
struct Entry { const unsigned char* data; std::size_t size; };
// Function-local so registrations from static initialisers of any order find it.
std::map<std::string, Entry, std::less<>>& table() {
    static std::map<std::string, Entry, std::less<>> t;
    return t;
}
}  // namespace

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* data, std::size_t size) {
    table()[name] = Entry{data, size};
}

std::span<const unsigned char> resource(std::string_view name) {
    auto& t = table();
    auto it = t.find(name);
    if (it == t.end()) return {};
    return {it->second.data, it->second.size};
}

}  // namespace platform
