// The bass-reflex response graph on the screen: the message for an unsuitable driver,
// damaged inputs, curves, labels, the scroll bar and the fdol text.
#include "ReflexGraphsFixture.h"

#include "platform/testing/Inside.h"
#include "resources/Texts.h"

#include <QLabel>

#include <functional>
#include <limits>

using namespace reflextest;

namespace {

TEST_F(ReflexGraphs, UnsuitableDriverGetsTheMessageAndNoDesign)
{
    BassReflexResponseGraph* graph = OpenReflex();
    ASSERT_NE(graph, nullptr);
    NoticeRecorder* recorder = OpenRecorder();
    ASSERT_NE(recorder, nullptr);
    const CurveRows splBefore = graph->splRows;
    const float fdolBefore = graph->fdol;

    designState.speaker.Qts = 0.6f; // 0.6000000238 as a float: above the limit
    const BoxValues before = designState.box;
    recorder->notices.clear();
    Recalc(cmReflexResponse);
    EXPECT_TRUE(SameBox(designState.box, before));
    ASSERT_EQ(recorder->notices.size(), 1u) << "only the recalculation notice itself";
    EXPECT_EQ(TextOf(*graph->fdolText), "");
    EXPECT_EQ(graph->splRows, splBefore);
    EXPECT_EQ(graph->fdol, fdolBefore);

    // Red text on black from (80, 80) in the default font; outside it the bare grid.
    namespace inside = platform::inside;
    const inside::ResolvedFont font = inside::ResolveFont(platform::DefaultLogFont());
    const int right =
        80 + QFontMetrics(font.font).horizontalAdvance(inside::FromAnsi(text::unsuitableText));
    const int bottom = 80 + font.CellHeight();
    const platform::Canvas& canvas = *graph->ClientCanvas();
    int inked = 0;
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour pixel = canvas.Pixel(x, y);
            const bool inMessage = x >= 80 && x < right && y >= 80 && y < bottom;
            if (inMessage) {
                inked += pixel == red;
                wrong += pixel != red && pixel != black;
            } else {
                const bool frequencyLabel = pixel == cyan && y >= 195 && y < 211;
                wrong += pixel != GridPixel(true, x, y) && !frequencyLabel;
            }
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inked, 100);
    EXPECT_EQ(canvas.Pixel(80, 80), black) << "the leading blank on the black background";
    EXPECT_EQ(canvas.Pixel(right - 1, bottom - 1), black);

    designState.speaker.Qts = 0.59f;
    Recalc(cmReflexResponse);
    ExpectRounded(designState.box.fb, "16.034", "fb of Qts 0.59");
    EXPECT_NE(TextOf(*graph->fdolText), "");
}

TEST_F(ReflexGraphs, DamagedInputsDrawNoCurvesAndWriteNothing)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void()> damage;
    } cases[] = {
        {"fs 0", [] { designState.speaker.fs = 0; }},
        {"fs infinite", [&] { designState.speaker.fs = inf; }},
        {"Qts 0", [] { designState.speaker.Qts = 0; }},
        {"Qts negative", [] { designState.speaker.Qts = -0.3f; }},
        {"Qts 1e-20 (tuning overflows the curves)", [] { designState.speaker.Qts = 1e-20f; }},
        {"Vas negative", [] { designState.speaker.Vas = -1; }},
        {"Vas NaN", [&] { designState.speaker.Vas = nan; }},
        {"Sb 0", [] { designState.box.Sb = 0; }},
    };
    BassReflexResponseGraph* graph = OpenReflex();
    ASSERT_NE(graph, nullptr);
    NoticeRecorder* recorder = OpenRecorder();
    ASSERT_NE(recorder, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteDefaultDesign(designState);
        Recalc(cmReflexResponse);
        ASSERT_EQ(TextOf(*graph->fdolText), " fdol = 39.3Hz");
        c.damage();
        const BoxValues before = designState.box;
        recorder->notices.clear();
        Recalc(cmReflexResponse);
        EXPECT_TRUE(SameBox(designState.box, before));
        EXPECT_EQ(recorder->notices.size(), 1u) << "no enclosure refresh";
        EXPECT_EQ(TextOf(*graph->fdolText), "");
        ExpectPicture(*graph->ClientCanvas(), true, ReflexLabels());
    }
}

// Only the excursion needs the cone area: a damaged Sd leaves out the green curve, while
// the box is designed and the pressure curve drawn as ever.
TEST_F(ReflexGraphs, DamagedConeAreaWithholdsOnlyTheExcursionCurve)
{
    BassReflexResponseGraph* graph = OpenReflex();
    ASSERT_NE(graph, nullptr);
    NoticeRecorder* recorder = OpenRecorder();
    ASSERT_NE(recorder, nullptr);
    const BoxValues designed = designState.box;
    const CurveRows spl = graph->splRows;
    const LabelCells cells(ReflexLabels());
    for (float Sd : {0.0f, -490.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE("Sd " + FixedText(Sd, 0, 1));
        WriteDefaultDesign(designState);
        designState.speaker.Sd = Sd;
        recorder->notices.clear();
        Recalc(cmReflexResponse);
        EXPECT_TRUE(SameBox(designState.box, designed));
        EXPECT_EQ(recorder->notices.size(), 2u) << "the enclosure refresh, then the notice";
        EXPECT_EQ(graph->splRows, spl);
        EXPECT_EQ(TextOf(*graph->fdolText), " fdol = 39.3Hz");
        const platform::Canvas& canvas = *graph->ClientCanvas();
        int red = 0, stray = 0;
        for (int y = 10; y < 211; ++y)
            for (int x = 10; x < 410; ++x) {
                const Colour pixel = canvas.Pixel(x, y);
                const bool inLabel = cells.Hold(x, y, pixel);
                red += pixel == plotpicture::red && !inLabel;
                stray += pixel == plotpicture::green && !inLabel;
            }
        EXPECT_GT(red, 100) << "the pressure curve";
        EXPECT_EQ(stray, 0) << "no excursion curve";
    }
}

TEST_F(ReflexGraphs, ReflexPixelsAndControls)
{
    BassReflexResponseGraph* graph = OpenReflex();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetTitle(), text::reflexResponseTitle);
    EXPECT_EQ(graph->ClientWidth(), 422);
    EXPECT_EQ(graph->ClientHeight(), 236);

    // A paint request erases the canvas; the graph draws itself again.
    graph->Invalidate();
    Client(*graph)->repaint();
    const platform::Canvas& canvas = *graph->ClientCanvas();
    for (int i = 0; i < curveSamples - 1; ++i) {
        const Colour atRed = canvas.Pixel(SampleX(i), RowY(graph->splRows[std::size_t(i)]));
        EXPECT_TRUE(atRed == red || atRed == green) << "pressure sample " << i;
        EXPECT_EQ(canvas.Pixel(SampleX(i), RowY(graph->excursionRows[std::size_t(i)])), green)
            << "excursion sample " << i;
    }
    // The curves stay inside the plot; everything else is grid or label.
    const std::vector<Label> labels = ReflexLabels();
    const LabelCells cells(labels);
    int stray = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour pixel = canvas.Pixel(x, y);
            const bool curve = (pixel == red || pixel == green) && x >= 10 && x <= 406
                && y >= 11 && y <= 210;
            if (pixel != GridPixel(true, x, y) && !curve && !cells.Hold(x, y, pixel))
                ++stray;
        }
    EXPECT_EQ(stray, 0);
    // "p [dB]" and "y [mm]" lie above every row the curves reach here.
    for (const std::size_t i : {std::size_t(9), labels.size() - 1})
        EXPECT_GT(cells.Inked(canvas, i), 0) << labels[i].text;

    const QWidget* client = Client(*graph);
    auto* bar = Bar(*graph);
    ASSERT_NE(bar, nullptr);
    const int extent = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    EXPECT_EQ(bar->parentWidget(), client);
    EXPECT_EQ(bar->geometry(), QRect(10, 215, 200, extent));
    EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    EXPECT_LE(215 + extent, graph->ClientHeight());
    EXPECT_TRUE(bar->isVisible());

    auto* label = qobject_cast<QLabel*>(Widget(*graph->fdolText));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parentWidget(), client);
    EXPECT_EQ(label->geometry(), QRect(230, 215, 120, 24));
    EXPECT_LE(label->geometry().right(), graph->ClientWidth() - 1);
    EXPECT_LE(215 + QFontMetrics(label->font()).height(), graph->ClientHeight())
        << "the text line shows inside the client area";
    EXPECT_EQ(label->text().toStdString(), " fdol = 39.3Hz");
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_TRUE(label->autoFillBackground());
}

TEST(FdolText, OneDecimalInAtLeastFiveCharacters)
{
    const struct {
        float fdol;
        const char* text;
    } cases[] = {{39.3484f, " fdol = 39.3Hz"},
                 {100.0f, " fdol =100.0Hz"},
                 {5.04f, " fdol =  5.0Hz"},
                 {123456.7f, " fdol =123456.7Hz"}};
    for (const auto& c : cases)
        EXPECT_EQ(BassReflexResponseGraph::FdolText(c.fdol), c.text);
}

} // namespace
