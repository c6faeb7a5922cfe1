#pragma once
// Run-time services of the show: the random generator and the date and time as text.
#include <string>

namespace intro {

class ShowServices {
public:
    virtual ~ShowServices() = default;
    virtual void Randomize() = 0;   // seed from the system time
    virtual double Random() = 0;    // in [0, 1)
    virtual std::string DateText() = 0;  // the system's short date
    virtual std::string TimeText() = 0;  // the system's long time
};

// The program's own: the shared generator and the locale's formats.
class SystemServices : public ShowServices {
public:
    void Randomize() override;
    double Random() override;
    std::string DateText() override;
    std::string TimeText() override;
};

}  // namespace intro
