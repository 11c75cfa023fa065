// zunda-studio's command line, as a process: what it prints and its exit status, before any
// window exists.

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

struct StudioRun {
    int status;
    std::string out, err;
};

StudioRun Studio(const QStringList& arguments, const QString& directory)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(QStringLiteral(ZUNDA_STUDIO), arguments);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

} // namespace

TEST(StudioCommandLine, HelpVersionUsageErrorsAndAMissingDatabase)
{
    QTemporaryDir dir;
    const struct {
        QStringList arguments;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "Usage: zunda-studio [--db FILE] [PROJECT]\n", ""},
        {{QStringLiteral("-V")}, 0, "zunda-studio 2.0\n", ""},
        {{QStringLiteral("--db")}, 2, "", "zunda-studio: Missing value after '--db'."},
        {{QStringLiteral("--db"), QStringLiteral("a"), QStringLiteral("--db"), QStringLiteral("b")}, 2, "",
         "zunda-studio: --db given twice\n"},
        {{QStringLiteral("--frobnicate")}, 2, "", "zunda-studio: Unknown option 'frobnicate'."},
        {{QStringLiteral("one"), QStringLiteral("two")}, 2, "", "zunda-studio: at most one project\n"},
        {{}, 1, "", "zunda-studio: cannot open data.z20"},
    };
    for (const auto& c : cases) {
        const StudioRun run = Studio(c.arguments, dir.path());
        const std::string line = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.status, c.status) << line << "\n" << run.err;
        EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << line << "\n" << run.out;
        EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << line << "\n" << run.err;
    }
}
