// zunda-studio's redraw: eight designs of 200 points each on one graph, drawn again whole
// into an image of 1200 x 800 pixels; an edit of one design worked out and drawn; all eight
// worked out anew and drawn; and the box panel's zunda-box run. A frame at 60 Hz is 16.7 ms.

#include "core/SpeakerRecord.h"
#include "studio/BoxPanel.h"
#include "studio/DriverPanel.h"
#include "studio/DriverStore.h"
#include "studio/PlotView.h"
#include "studio/StudioDocument.h"
#include "studio/StudioWindow.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTabBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

std::string Record(const std::string& name, float fs, float Qts, float Vas)
{
    SpeakerRecord r;
    r.SetName(name);
    r.fs = fs;
    r.Qts = Qts;
    r.Vas = Vas;
    r.Pmax = 60;
    r.sensitivity = 90;
    r.Rdc = 5.6f;
    r.Znom = 8;
    r.Sd = 330;
    r.Xmax = 4;
    std::string bytes(recordSize, '\0');
    RecordToBytes(r, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

/// The window with eight designs, vented and closed, of two drivers, at 1200 x 800.
struct Studio {
    QTemporaryDir dir;
    DriverStore store;
    std::unique_ptr<StudioWindow> window;

    Studio()
    {
        const std::string db = dir.filePath(QStringLiteral("data.z20")).toStdString();
        std::ofstream(db, std::ios::binary) << Record("BETA 10", 35, 0.45f, 60) + Record("GAMMA 12", 28, 0.38f, 90);
        std::string error;
        store.Open(db, error);
        window = std::make_unique<StudioWindow>(store);
        std::vector<StudioDesign> designs;
        for (int i = 0; i < maxDesigns; ++i) {
            StudioDesign d = NewDesign(i);
            d.driver = i % 2 ? "GAMMA 12" : "BETA 10";
            d.settings = i % 3 ? std::vector<std::pair<std::string, std::string>>{{"box", "vented"},
                                                                                  {"vb", std::to_string(30 + 5 * i)},
                                                                                  {"fb", "32"}, {"sb", "50"}, {"power", "10"}}
                               : std::vector<std::pair<std::string, std::string>>{{"box", "closed"},
                                                                                  {"vb", std::to_string(20 + 5 * i)}, {"power", "10"},
                                                                                  {"highpass", "20:0.7"}};
            designs.push_back(d);
        }
        window->Document().Reset(designs);
        window->resize(1200 * 3 / 2, 800);
        window->Plot()->resize(1200, 800);
    }
};

void Draw(PlotView& plot, QImage& image)
{
    QPainter painter(&image);
    plot.Render(painter);
}

void BM_StudioRedrawOneGraph(benchmark::State& state)
{
    Studio studio;
    PlotView& plot = *studio.window->Plot();
    plot.SetGraph(EngineGraph(state.range(0)));
    studio.window->Graphs()->setCurrentIndex(int(state.range(0)));
    const std::vector<PlotCurve> curves = plot.Curves();
    if (curves.size() != std::size_t(maxDesigns) || curves[0].f.size() != 200)
        state.SkipWithError("not eight designs of 200 points");
    QImage image(plot.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        plot.SetCurves(curves);
        Draw(plot, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StudioRedrawOneGraph)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_StudioEditAndRedraw(benchmark::State& state)
{
    Studio studio;
    StudioDocument& document = studio.window->Document();
    QImage image(studio.window->Plot()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        StudioDesign d = document.Designs()[1];
        d.settings[1].second = std::to_string(30 + (++step % 20));
        document.Change(1, d, 1);
        Draw(*studio.window->Plot(), image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StudioEditAndRedraw)->Unit(benchmark::kMillisecond);

void BM_StudioWorkAllAndRedraw(benchmark::State& state)
{
    Studio studio;
    StudioDocument& document = studio.window->Document();
    const std::vector<StudioDesign> designs = document.Designs();
    QImage image(studio.window->Plot()->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        std::vector<StudioDesign> changed = designs;
        for (StudioDesign& d : changed)
            d.settings[1].second = std::to_string(30 + (++step % 20));
        document.Reset(changed);
        Draw(*studio.window->Plot(), image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StudioWorkAllAndRedraw)->Unit(benchmark::kMillisecond);

// What follows an edit on the next turn of the event loop, after the graph is drawn: the
// selected design's box worked out and drawn by zunda-box into the box panel.
void BM_StudioBoxPanel(benchmark::State& state)
{
    Studio studio;
    const StudioDesign design = studio.window->Document().Designs()[1];
    for (auto _ : state) {
        studio.window->Box()->ShowBox(design, studio.store.Database());
        benchmark::DoNotOptimize(studio.window->Box()->Drawing().constBits());
    }
}
BENCHMARK(BM_StudioBoxPanel)->Unit(benchmark::kMillisecond);

// Searching 100,000 drivers as one types: the list narrowed for one more letter typed.
void BM_StudioSearch100000Drivers(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string db = dir.filePath(QStringLiteral("data.z20")).toStdString();
    {
        std::ofstream out(db, std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            out << Record("DRIVER " + std::to_string(i), 35, 0.45f, 60);
    }
    DriverStore store;
    std::string error;
    store.Open(db, error);
    StudioWindow window(store);
    QLineEdit* search = window.Drivers()->SearchField();
    int step = 0;
    for (auto _ : state) {
        search->setText(QStringLiteral("DRIVER %1").arg(++step % 10));
        benchmark::DoNotOptimize(window.Drivers()->List()->count());
    }
}
BENCHMARK(BM_StudioSearch100000Drivers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
