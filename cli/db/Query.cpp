#include "cli/db/Query.h"

#include "cli/db/NameRules.h"
#include "cli/store/TextRules.h"
#include "text/CodePage.h"
#include "core/SpeakerDatabase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

std::u16string NameOf(const SpeakerRecord& record)
{
    return unicode::Utf16(codepage::AnsiToUtf8(record.Name()));
}

bool Compare(Condition::Op op, double value, double number)
{
    using Op = Condition::Op;
    switch (op) {
    case Op::Less:
        return value < number;
    case Op::LessEqual:
        return value <= number;
    case Op::Greater:
        return value > number;
    case Op::GreaterEqual:
        return value >= number;
    case Op::Equal:
        return value == number;
    case Op::NotEqual:
        return value != number;
    case Op::Contains:
        break;
    }
    return false;
}

} // namespace

std::optional<Column> ColumnByName(std::string_view word)
{
    if (const std::optional<Field> field = FieldByName(word))
        return Column{*field, std::nullopt};
    if (const std::optional<Extra> extra = ExtraByKey(word))
        return Column{Field{false, Param::fs}, extra};
    return std::nullopt;
}

std::optional<Condition> ParseCondition(std::string_view expression, std::string& error)
{
    static constexpr std::pair<std::string_view, Condition::Op> ops[] = {
        {"<=", Condition::Op::LessEqual}, {">=", Condition::Op::GreaterEqual},
        {"!=", Condition::Op::NotEqual},  {"==", Condition::Op::Equal},
        {"<", Condition::Op::Less},       {">", Condition::Op::Greater},
        {"=", Condition::Op::Equal},      {"~", Condition::Op::Contains}};
    const std::size_t at = expression.find_first_of("<>=!~");
    if (at == std::string_view::npos) {
        error = "--where " + std::string(expression) + ": no comparison (use < <= > >= = != ~)";
        return std::nullopt;
    }
    Condition condition;
    const std::string_view word = expression.substr(0, at);
    const std::optional<Column> column = ColumnByName(word);
    if (!column) {
        error = "--where " + std::string(expression) + ": unknown field \"" + std::string(word) + "\"";
        return std::nullopt;
    }
    const std::optional<Field> field = column->field;
    condition.field = *field;
    condition.extra = column->extra;
    std::string_view rest = expression.substr(at);
    bool known = false;
    for (const auto& [symbol, op] : ops) {
        if (rest.starts_with(symbol)) {
            condition.op = op;
            rest.remove_prefix(symbol.size());
            known = true;
            break;
        }
    }
    if (!known) {
        error = "--where " + std::string(expression) + ": unknown comparison";
        return std::nullopt;
    }
    using Op = Condition::Op;
    if (field->isName) {
        if (condition.op != Op::Equal && condition.op != Op::NotEqual && condition.op != Op::Contains) {
            error = "--where " + std::string(expression) + ": a name takes only = != ~";
            return std::nullopt;
        }
        condition.text = std::string(rest);
        bool replaced = false;
        condition.ansi = ToAnsiReplacing(condition.text, replaced);
        return condition;
    }
    if (condition.op == Op::Contains) {
        error = "--where " + std::string(expression) + ": ~ is for the name only";
        return std::nullopt;
    }
    if (!ReadDouble(rest, condition.number)) {
        error = "--where " + std::string(expression) + ": \"" + std::string(rest) + "\" is not a number";
        return std::nullopt;
    }
    // Compared as the driver window would store it, so that a value typed as 0.4 equals
    // 0.4 and is not above it; a number beyond the float's range stays as written.
    if (float stored = 0; ReadFloat(rest, stored))
        condition.number = stored;
    return condition;
}

bool Holds(const Condition& condition, const ListedDriver& driver)
{
    using Op = Condition::Op;
    const SpeakerRecord& record = driver.record;
    if (condition.extra) {
        const std::optional<float> value = driver.extras[*condition.extra];
        return value && Compare(condition.op, *value, condition.number);
    }
    if (condition.field.isName) {
        if (condition.op == Op::Contains) {
            const std::u16string part = unicode::Utf16(condition.text);
            return unicode::ContainsIgnoringCase(NameOf(record), part)
                || unicode::ContainsIgnoringCase(unicode::Utf16(driver.sourceName), part);
        }
        const bool same = SpeakerNamesMatch(record.NameView(), condition.ansi);
        return condition.op == Op::Equal ? same : !same;
    }
    return Compare(condition.op, ParamField(record, condition.field.param), condition.number);
}

void SortBy(std::vector<ListedDriver>& drivers, const Column& column, bool descending)
{
    if (column.field.isName && !column.extra) {
        // Each name converted once, not at every comparison.
        std::vector<std::pair<std::u16string, ListedDriver>> named;
        named.reserve(drivers.size());
        for (const ListedDriver& driver : drivers)
            named.emplace_back(NameOf(driver.record), driver);
        std::stable_sort(named.begin(), named.end(), [descending](const auto& a, const auto& b) {
            const int order = unicode::CompareIgnoringCase(a.first, b.first);
            return descending ? order > 0 : order < 0;
        });
        for (std::size_t i = 0; i < drivers.size(); ++i)
            drivers[i] = named[i].second;
        return;
    }
    const auto key = [&column](const ListedDriver& driver) {
        if (!column.extra)
            return ParamField(driver.record, column.field.param);
        const std::optional<float> value = driver.extras[*column.extra];
        return value ? *value : std::numeric_limits<float>::quiet_NaN();
    };
    std::stable_sort(drivers.begin(), drivers.end(), [&key, descending](const ListedDriver& a, const ListedDriver& b) {
        // Not-a-number goes last either way, which keeps the order strict.
        const float x = key(a);
        const float y = key(b);
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(y) && !std::isnan(x);
        return descending ? x > y : x < y;
    });
}
