#include "studio/Project.h"

#include "files/AtomicFile.h"
#include "files/File.h"
#include "files/ReadFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

std::string ProjectText(const std::vector<StudioDesign>& designs)
{
    QJsonArray list;
    for (const StudioDesign& d : designs) {
        QJsonObject settings;
        for (const auto& [key, value] : d.settings) {
            const QString k = QString::fromStdString(key);
            const QString v = QString::fromStdString(value);
            // A key given twice (two high-pass filters) holds its values in order.
            if (!settings.contains(k))
                settings.insert(k, v);
            else if (settings.value(k).isArray()) {
                QJsonArray values = settings.value(k).toArray();
                values.append(v);
                settings.insert(k, values);
            } else
                settings.insert(k, QJsonArray{settings.value(k), v});
        }
        QJsonObject design;
        design.insert(QStringLiteral("label"), QString::fromStdString(d.label));
        design.insert(QStringLiteral("driver"), QString::fromStdString(d.driver));
        design.insert(QStringLiteral("colour"), d.colour.name());
        design.insert(QStringLiteral("settings"), settings);
        list.append(design);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("zunda-studio project"));
    root.insert(QStringLiteral("version"), projectVersion);
    root.insert(QStringLiteral("designs"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented).toStdString();
}

bool ParseProject(const std::string& text, std::vector<StudioDesign>& designs, std::string& error)
{
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parse);
    if (document.isNull() || !document.isObject()) {
        error = "not a project file: " + (document.isNull() ? parse.errorString().toStdString() : "no JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != QStringLiteral("zunda-studio project")) {
        error = "not a zunda-studio project";
        return false;
    }
    const QJsonValue version = root.value(QStringLiteral("version"));
    if (!version.isDouble() || version.toDouble() != 1.0 * version.toInt() || version.toInt() < 1) {
        error = "the project names no version";
        return false;
    }
    if (version.toInt() > projectVersion) {
        error = "the project is of version " + std::to_string(version.toInt()) + ", newer than this program ("
            + std::to_string(projectVersion) + ")";
        return false;
    }
    const QJsonArray list = root.value(QStringLiteral("designs")).toArray();
    if (list.isEmpty() || list.size() > maxDesigns) {
        error = "a project holds 1 to " + std::to_string(maxDesigns) + " designs";
        return false;
    }
    std::vector<StudioDesign> read;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list[i].toObject();
        const std::string where = "design " + std::to_string(i + 1) + ": ";
        StudioDesign d;
        d.label = o.value(QStringLiteral("label")).toString().toStdString();
        d.driver = o.value(QStringLiteral("driver")).toString().toStdString();
        d.colour = QColor::fromString(o.value(QStringLiteral("colour")).toString());
        if (!d.colour.isValid())
            d.colour = PlaceColour(int(i));
        const QJsonObject settings = o.value(QStringLiteral("settings")).toObject();
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            const std::string key = it.key().toStdString();
            const QJsonArray values = it.value().isArray() ? it.value().toArray() : QJsonArray{it.value()};
            for (const QJsonValue& value : values) {
                if (!value.isString()) {
                    error = where + "the value of " + key + " is not a text";
                    return false;
                }
                d.settings.emplace_back(key, value.toString().toStdString());
            }
        }
        CanonicalOrder(d.settings);
        EngineDesign engine;
        std::string problem;
        if (!ToEngineDesign(d, engine, problem)) {
            error = where + problem;
            return false;
        }
        read.push_back(std::move(d));
    }
    designs = std::move(read);
    return true;
}

bool ReadProject(const std::string& path, std::vector<StudioDesign>& designs, std::string& error)
{
    const std::unique_ptr<files::ReadFile> file = files::ReadFile::Open(path);
    if (!file) {
        error = "cannot open " + path + ": " + files::ErrorText(errno);
        return false;
    }
    if (file->Size() > maxProjectBytes) {
        error = path + " is too large for a project";
        return false;
    }
    std::string text;
    bool tooLarge = false;
    const bool read = file->ReadToEnd(64 * 1024, [&](std::span<const std::uint8_t> block) {
        if (text.size() + block.size() > maxProjectBytes)
            tooLarge = true;
        else
            text.append(reinterpret_cast<const char*>(block.data()), block.size());
    });
    if (!read || tooLarge) {
        error = tooLarge ? path + " is too large for a project" : "cannot read " + path + ": " + files::ErrorText(file->LastError());
        return false;
    }
    if (!ParseProject(text, designs, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool WriteProject(const std::string& path, const std::vector<StudioDesign>& designs, std::string& error)
{
    const std::string text = ProjectText(designs);
    const files::WholeFileResult result = files::ReplaceWholeFile(path, text.data(), text.size());
    if (!result.replaced) {
        error = "cannot write " + path + ": " + files::ErrorText(result.error);
        return false;
    }
    return true;
}

std::string DesignArgument(const StudioDesign& design)
{
    std::string text;
    if (!design.driver.empty())
        text = "driver=" + design.driver;
    if (!design.label.empty())
        text += (text.empty() ? "" : ",") + std::string("label=") + design.label;
    for (const auto& [key, value] : design.settings)
        text += (text.empty() ? "" : ",") + key + "=" + value;
    return text;
}
