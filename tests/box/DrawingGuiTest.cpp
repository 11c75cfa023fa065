// zunda-box as a program of its own starts Qt's GUI for its drawings itself: offscreen,
// needing no screen, whether or not the environment names a platform, and the same
// drawing either way.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(DrawingGui, TheProgramDrawsWithoutAScreenWhateverPlatformItsEnvironmentNames)
{
    char pattern[] = "/tmp/zunda-box-gui-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    struct Setting {
        const char* name;
        const char* platform; ///< QT_QPA_PLATFORM, or null for none
    };
    const Setting settings[] = {{"none", nullptr}, {"empty", ""}, {"offscreen", "offscreen"}};
    std::string firstPng, firstSvg;
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No screen to fall back on.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        if (setting.platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(setting.platform));
        const std::filesystem::path png = dir / (std::string(setting.name) + ".png");
        const std::filesystem::path svg = dir / (std::string(setting.name) + ".svg");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(dir.string()));
        process.start(QStringLiteral(ZUNDA_BOX),
                      {"--box", "vented", "--vb", "50", "--fb", "30", "--vent-diameter", "5", "--cutout", "282",
                       "-o", QString::fromStdString(png.string()), "-o", QString::fromStdString(svg.string())});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const std::string pngBytes = Read(png), svgBytes = Read(svg);
        EXPECT_EQ(pngBytes.substr(0, 8), "\x89PNG\r\n\x1A\n");
        EXPECT_NE(svgBytes.find("driver \u00d8 282.0"), std::string::npos);
        if (firstPng.empty()) {
            firstPng = pngBytes;
            firstSvg = svgBytes;
        }
        EXPECT_EQ(pngBytes, firstPng);
        EXPECT_EQ(svgBytes, firstSvg);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
