#include "core/sim/Vent.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace sim {

namespace {

// The vent constant of the program's box arithmetic: 10 c² / (4π²), the factor 10 turning
// cm², litres and metres into a length in cm.
constexpr double ventConstant = 29831.0;
constexpr double flanged = 8.0 / (3.0 * std::numbers::pi);
constexpr double free = 0.6133;

struct Named {
    const char* name;
    VentEnds ends;
};
constexpr Named names[] = {{"zunda", VentEnds::Zunda},
                           {"flanged", VentEnds::BothFlanged},
                           {"flanged-free", VentEnds::OneFlanged},
                           {"free", VentEnds::BothFree}};

} // namespace

double VentSoundSpeed()
{
    // 29831 = 10 c² / (4π²) with c in m/s.
    return 2 * std::numbers::pi * std::sqrt(ventConstant / 10);
}

double VentEndCorrection(VentEnds ends, double Sb)
{
    const double a = std::sqrt(Sb / std::numbers::pi); // cm, the radius of a round vent of Sb
    switch (ends) {
    case VentEnds::Zunda: return 0.91 * std::sqrt(Sb);
    case VentEnds::BothFlanged: return 2 * flanged * a;
    case VentEnds::OneFlanged: return (flanged + free) * a;
    case VentEnds::BothFree: return 2 * free * a;
    }
    return 0;
}

double VentLength(VentEnds ends, int count, double Sb, double fb, double Vb)
{
    return ventConstant * Sb / (fb * fb * (Vb / count)) - VentEndCorrection(ends, Sb);
}

double VentPipeResonance(VentEnds ends, double length, double Sb)
{
    // c in m/s, lengths in cm: c / (2 L) Hz is 100 c / (2 L).
    return 100 * VentSoundSpeed() / (2 * (length + VentEndCorrection(ends, Sb)));
}

const char* VentEndsName(VentEnds ends)
{
    for (const Named& named : names)
        if (named.ends == ends)
            return named.name;
    return "";
}

bool VentEndsByName(const char* name, VentEnds& ends)
{
    for (const Named& named : names)
        if (std::strcmp(named.name, name) == 0) {
            ends = named.ends;
            return true;
        }
    return false;
}

} // namespace sim
