#include "services.h"

#include <clocale>
#include <ctime>

#include "random.h"

namespace intro {

namespace {
std::string nowText(const char* format) {
    // The locale's formats, as the user set them in the environment.
    std::setlocale(LC_TIME, "");
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[128];
    std::size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}
}  // namespace

void SystemServices::Randomize() { platform::Randomize(); }
double SystemServices::Random() { return platform::Rnd(); }
std::string SystemServices::DateText() { return nowText("%x"); }
std::string SystemServices::TimeText() { return nowText("%X"); }

}  // namespace intro
