// The online catalog document as the catalog window's refresh decodes it, and the rules applied
// to each offered entry afterwards (display name, version test, checksum form).

#include "assets/catalog/CatCatalogCoding.h"
#include "assets/catalog/CatCatalogID.h"
#include "assets/catalog/CatChecksum.h"
#include "assets/catalog/CatDisplayName.h"
#include "assets/catalog/SemanticVersion.h"
#include "fuzz/FuzzSupport.h"

#include <QSet>
#include <QUrl>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::initialise(argc, argv);
    return 0;
}

// A document is either refused as a whole, which is an ordinary outcome, or every entry it yields
// must keep the rules below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const auto entries = CatCatalogCoding::decode(bytes, QStringLiteral("0.1.0"));
    // The error is still put into words, so that describing it is exercised too.
    if (!entries) {
        (void)describe(entries.error());
        return 0;
    }
    // The ids seen so far; each is looked up before it is added, so a second entry with the same
    // id fails the check.
    QSet<QString> ids;
    for (const CatCatalogEntry& entry : *entries) {
        FuzzSupport::require(CatCatalogID::isValid(entry.id) && !CatCatalogID::isReserved(entry.id),
                             "every offered id is a valid, unreserved cat id");
        FuzzSupport::require(!ids.contains(entry.id), "every offered id is offered once");
        ids.insert(entry.id);
        FuzzSupport::require(!entry.sha256.isEmpty(), "every offered entry has a digest");
        // The scheme is compared without regard to case, and an address with no scheme fails.
        FuzzSupport::require(
            QUrl(entry.zipURL).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0,
            "every offered archive is served over https");
        // The same version that was given to the decoder, so an entry needing a newer one should
        // have been left out there.
        FuzzSupport::require(
            SemanticVersion::supports(entry.minAppVersion, QStringLiteral("0.1.0")),
            "every offered cat can be shown by this version");
        // Ordinary language tags, then a lone hyphen and an empty one; the names found are not
        // checked, the calls only have to return.
        for (const char* language : {"en", "zh-Hant", "pt-BR", "-", ""})
            (void)CatDisplayName::resolve(entry.names, entry.id, QLatin1String(language));
        (void)CatChecksum::isValid(bytes, entry.sha256);
    }
    return 0;
}
