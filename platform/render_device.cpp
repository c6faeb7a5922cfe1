#include "render_device.h"

#include <filesystem>
#include <system_error>

namespace platform {

bool RenderDevicePresent() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/dev/dri", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

}  // namespace platform
