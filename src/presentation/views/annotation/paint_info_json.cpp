/*
 * Writes finished annotations as a compact, versioned JSON document and reads such a document
 * back. Both directions use the same table of mode names, so a name that is written can also be
 * read. Reading is all or nothing: entryFrom checks an entry's value types, stroke width and point
 * count, and the first entry it refuses makes decode refuse the whole document.
 */
#include "presentation/views/annotation/paint_info_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace annotation {

namespace {
constexpr int formatVersion = 1;

// The select mode has no name here, since it is a tool and makes no annotation. A mode missing
// from this table cannot be saved and restored.
const QList<std::pair<PaintMode, QString>>& modeNames() {
    static const QList<std::pair<PaintMode, QString>> names{
        {PaintMode::freeStyle, QStringLiteral("freeStyle")}, {PaintMode::rect, QStringLiteral("rect")},
        {PaintMode::circle, QStringLiteral("circle")},       {PaintMode::arrow, QStringLiteral("arrow")},
        {PaintMode::text, QStringLiteral("text")},
    };
    return names;
}

std::optional<PaintMode> modeNamed(const QString& name) {
    for (const auto& [mode, modeName] : modeNames()) {
        if (modeName == name)
            return mode;
    }
    return std::nullopt;
}

QString nameOf(PaintMode mode) {
    for (const auto& [known, name] : modeNames()) {
        if (known == mode)
            return name;
    }
    return {};
}

std::optional<PaintInfo> entryFrom(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // A missing or non-string mode reads as an empty string, which matches no name, so the check
    // below refuses it.
    const std::optional<PaintMode> mode = modeNamed(object.value(QStringLiteral("mode")).toString());
    const QJsonValue color = object.value(QStringLiteral("color"));
    const QJsonValue width = object.value(QStringLiteral("strokeWidth"));
    const QJsonValue offsets = object.value(QStringLiteral("offsets"));
    const QJsonValue text = object.value(QStringLiteral("text"));
    if (!mode || !color.isDouble() || !width.isDouble() || !offsets.isArray() || !text.isString())
        return std::nullopt;
    const double widthValue = width.toDouble();
    // Accepts widths above 0 up to and including 10000.
    if (!(widthValue > 0) || widthValue > 10000)
        return std::nullopt;
    PaintInfo entry{*mode, QColor::fromRgba(QRgb(color.toInteger())), widthValue, {}, text.toString()};
    for (const QJsonValue& point : offsets.toArray()) {
        if (point.isNull()) {
            // The null must be kept: it ends a free-hand stroke, and without it the next stroke
            // would be joined to this one.
            entry.offsets.append(std::nullopt);
            continue;
        }
        // Anything but an array reads as an empty array here and fails the size check.
        const QJsonArray pair = point.toArray();
        if (pair.size() != 2 || !pair.at(0).isDouble() || !pair.at(1).isDouble())
            return std::nullopt;
        entry.offsets.append(QPointF(pair.at(0).toDouble(), pair.at(1).toDouble()));
    }
    const bool twoPoints = entry.offsets.size() == 2 && entry.offsets.at(0) && entry.offsets.at(1);
    if ((*mode == PaintMode::rect || *mode == PaintMode::circle || *mode == PaintMode::arrow) && !twoPoints)
        return std::nullopt;
    // A text has no offset at all (centred on the picture) or exactly one real point; a lone null
    // is refused.
    if (*mode == PaintMode::text &&
        (entry.offsets.size() > 1 || (entry.offsets.size() == 1 && !entry.offsets.at(0))))
        return std::nullopt;
    return entry;
}
} // namespace

QByteArray PaintInfoJson::encode(const QList<PaintInfo>& history) {
    QJsonArray entries;
    for (const PaintInfo& entry : history) {
        QJsonArray offsets;
        for (const std::optional<QPointF>& point : entry.offsets)
            offsets.append(point ? QJsonValue(QJsonArray{point->x(), point->y()})
                                 : QJsonValue(QJsonValue::Null));
        // The colour is an unsigned 32-bit ARGB number, widened to 64 bits to stay positive:
        // opaque red, 0xFFFF0000, is written as 4294901760.
        entries.append(QJsonObject{
            {QStringLiteral("mode"), nameOf(entry.mode)},
            {QStringLiteral("color"), qint64(entry.color.rgba())},
            {QStringLiteral("strokeWidth"), entry.strokeWidth},
            {QStringLiteral("offsets"), offsets},
            {QStringLiteral("text"), entry.text},
        });
    }
    const QJsonObject document{{QStringLiteral("version"), formatVersion},
                               {QStringLiteral("annotations"), entries}};
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

std::optional<QList<PaintInfo>> PaintInfoJson::decode(const QByteArray& document) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(document, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        return std::nullopt;
    const QJsonObject root = parsed.object();
    // A missing or non-numeric version reads as 0 and is refused like any other number but
    // formatVersion.
    if (root.value(QStringLiteral("version")).toInt() != formatVersion ||
        !root.value(QStringLiteral("annotations")).isArray())
        return std::nullopt;
    QList<PaintInfo> history;
    for (const QJsonValue& value : root.value(QStringLiteral("annotations")).toArray()) {
        std::optional<PaintInfo> entry = entryFrom(value);
        if (!entry)
            return std::nullopt;
        history.append(std::move(*entry));
    }
    return history;
}

} // namespace annotation
