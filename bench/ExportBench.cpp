// zunda-db exporting 100,000 drivers as one WinISD file each: the target is under 10 s.

#include "ProgramSession.h"

#include "cli/db/ZundaDb.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr int driverCount = 100000;

void ExportWdr(benchmark::State& state)
{
    char pattern[] = "/tmp/zunda-bench-export-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        std::ofstream(dir / "data.z20", std::ios::binary) << DatabaseOf(driverCount);
    }
    const std::vector<std::string> arguments{"zunda-db", "--db", (dir / "data.z20").string(),
                                             "export", "--format", "wdr", "-o", (dir / "wdr").string()};
    for (auto _ : state) {
        std::filesystem::remove_all(dir / "wdr");
        std::ostringstream out, err;
        const auto start = std::chrono::steady_clock::now();
        const int code = RunZundaDb(arguments, out, err);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (code != 0) {
            state.SkipWithError(err.str().c_str());
            break;
        }
    }
    const auto files = std::distance(std::filesystem::directory_iterator(dir / "wdr"),
                                     std::filesystem::directory_iterator());
    if (files != driverCount)
        state.SkipWithError("not every driver got its file");
    std::filesystem::remove_all(dir);
}
BENCHMARK(ExportWdr)
    ->Name("ZundaDb/ExportWdr100k")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
