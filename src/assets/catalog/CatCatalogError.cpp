/*
 * Turns a failure into text for the interface: a case selects its message key, L10n translates it,
 * and the payload then fills the placeholder. describe does the same for a failure of any kind by
 * asking the held alternative for its own description.
 */
#include "assets/catalog/CatCatalogError.h"

#include "localization/L10n.h"

namespace {

const char* messageKey(CatCatalogError::Case c) {
    using enum CatCatalogError::Case;
    switch (c) {
    case unsupportedFormat:
        return "目录格式版本不受支持：{0}";
    case invalidID:
        return "猫咪标识无效：{0}";
    case invalidEntry:
        return "素材包校验失败：{0}";
    case unsupportedApp:
        return "需要 App 版本 {0} 或更高";
    case unzipFailed:
        return "素材包无法展开：{0}";
    case checksumMismatch:
        return "下载内容与校验和不符";
    case tooLarge:
        return "下载内容超过大小限制";
    case insecureURL:
        return "目录地址必须使用 HTTPS";
    case badResponse:
        return "服务器返回了意外结果";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

QString payloadText(const CatCatalogError::Payload& payload) {
    if (const auto* number = std::get_if<qint64>(&payload))
        return QString::number(*number);
    if (const auto* text = std::get_if<QString>(&payload))
        return *text;
    return {};
}

} // namespace

QString CatCatalogError::description() const {
    QString message = L10n::text(messageKey(m_case));
    // Filled after translation, so the lookup key stays constant: unsupportedFormat(3) looks up
    // the text with "{0}" and then puts "3" there.
    if (!std::holds_alternative<std::monostate>(m_payload))
        message.replace(QStringLiteral("{0}"), payloadText(m_payload));
    return message;
}

QString describe(const CatCatalogFailure& failure) {
    // Every alternative of CatCatalogFailure needs a description() method, or this does not
    // compile.
    return std::visit([](const auto& error) { return error.description(); }, failure);
}
