#include "cli/plot/GraphTicks.h"

#include <cmath>

double NiceStep(double span, int lines)
{
    const double raw = span / lines;
    const double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * decade >= raw)
            return m * decade;
    return 10.0 * decade;
}

std::vector<double> ValueTicks(double y1, double y2, bool logY)
{
    std::vector<double> ticks;
    if (logY) {
        for (double v = y1; v <= y2 * 1.0001; v *= 10)
            ticks.push_back(v);
    } else {
        const double step = NiceStep(y2 - y1, 8);
        for (double v = std::ceil(y1 / step) * step; v <= y2 + step * 1e-6; v += step)
            ticks.push_back(v);
    }
    return ticks;
}
