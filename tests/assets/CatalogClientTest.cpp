/*
 * Exercises the catalog client from URL to bytes. Most tests register routes on a local TLS
 * server, build a client with live() from options that trust that server's certificate, then call
 * fetch() with a byte limit and inspect either the bytes or the kind of failure. Local files are
 * fetched through the same call, while the archive download tests swap the transport for a lambda
 * so that no socket is involved. The closing tests cover how the catalog's address is picked from
 * the environment, the build setting and a default.
 */
#include "CatalogTestPrinters.h"
#include "CatalogTestServer.h"
#include "assets/catalog/CatCatalogClient.h"
#include "assets/catalog/CatCatalogLocation.h"
#include "assets/catalog/CatChecksum.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// Baseline that tests copy and then alter in one field, so a failure points at that field. The
// test server's certificate has to be added here, or each https fetch would end in a NetworkError,
// and the timeouts are short so that a hung transfer cannot hold up the run.
CatCatalogClient::LiveOptions trustingTestServer() {
    CatCatalogClient::LiveOptions options;
    options.extraCaCertificates = {CatalogTestServer::identity().certificate.toPem()};
    options.idleTimeout = 2s;
    options.overallTimeout = 5s;
    return options;
}

// The error is a variant, so the expected value is wrapped in the same type and the comparison
// covers both the alternative and its content. The check for a missing value comes first because
// error() may only be read when there is no value.
bool isCatalogError(const CatCatalogClient::Bytes& result, CatCatalogError expected) {
    return !result && result.error() == CatCatalogFailure{expected};
}

// Checks only which alternative the failure holds, for errors whose details depend on Qt or the
// operating system. Tests that need the detail call this under ASSERT_TRUE first and then use
// std::get, which throws on the wrong alternative.
template <typename Error>
bool failsWith(const CatCatalogClient::Bytes& result) {
    return !result && std::holds_alternative<Error>(result.error());
}

class CatalogClient : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so routes registered in one test are not seen
    // by the next.
    CatalogTestServer server;
};

// A 204 is a success with empty bytes, which differs from a failure. A 304 is refused like a 500,
// and "/missing" is deliberately never registered, so it takes the server's answer for an unknown
// path.
TEST_F(CatalogClient, AcceptsOnlySuccessfulStatuses) {
    server.serve("/ok", {200, "catalog"});
    server.serve("/empty", {204, ""});
    server.serve("/same", {304, ""});
    server.serve("/error", {500, "boom"});
    const CatCatalogClient client = CatCatalogClient::live(trustingTestServer());

    EXPECT_EQ(client.fetch(server.url("/ok"), CatCatalogClient::byteLimit), QByteArray("catalog"));
    EXPECT_EQ(client.fetch(server.url("/empty"), CatCatalogClient::byteLimit), QByteArray());
    for (const char* path : {"/same", "/missing", "/error"})
        EXPECT_TRUE(isCatalogError(client.fetch(server.url(path), CatCatalogClient::byteLimit),
                                   CatCatalogError::badResponse()))
            << path;
}

// Two bounds apply and the smaller one wins: with options.limit at 200,000 a body of 200,000 bytes
// passes and one of 200,001 fails, although the byteLimit argument is passed both times. Passing
// 100,000 as the argument then refuses the body that had just been accepted.
TEST_F(CatalogClient, AbortsABodyOverTheLimit) {
    CatCatalogClient::LiveOptions options = trustingTestServer();
    options.limit = 200'000; // several read steps, so the streaming bound is what is tested
    server.serve("/exact", {200, QByteArray(options.limit, 'a')});
    server.serve("/over", {200, QByteArray(options.limit + 1, 'a')});
    const CatCatalogClient client = CatCatalogClient::live(options);

    // value_or turns a failed fetch into an empty array, so the test reports size 0 instead of
    // reading a value that is not there.
    EXPECT_EQ(client.fetch(server.url("/exact"), CatCatalogClient::byteLimit).value_or("").size(),
              options.limit);
    EXPECT_TRUE(isCatalogError(client.fetch(server.url("/over"), CatCatalogClient::byteLimit),
                               CatCatalogError::tooLarge()));
    // A caller's own smaller bound (the catalog document's) ends the transfer just the same.
    EXPECT_EQ(client.fetch(server.url("/exact"), 100'000).error(),
              CatCatalogFailure{CatCatalogError::tooLarge()});
    // The caller's bound is inclusive as well: a body exactly as long as the argument passes.
    EXPECT_EQ(client.fetch(server.url("/exact"), options.limit).value_or("").size(), options.limit);
}

TEST_F(CatalogClient, NeverTrustsAnUnknownCertificate) {
    server.serve("/ok", {200, "catalog"});
    CatCatalogClient::LiveOptions options = trustingTestServer();
    // This is the only difference from the options of the passing tests, so the failure shows that
    // trust in the server comes from this list alone.
    options.extraCaCertificates.clear();
    EXPECT_TRUE(failsWith<NetworkError>(
        CatCatalogClient::live(options).fetch(server.url("/ok"), CatCatalogClient::byteLimit)));
}

TEST_F(CatalogClient, FollowsSecureRedirectsOnly) {
    server.serve("/catalog", {200, "catalog"});
    server.serve("/moved", {302, "", server.url("/catalog").toEncoded()});
    // Nothing has to listen at this address, because the client must stop at the redirect itself.
    // The specific error code checked below tells that refusal apart from an ordinary connection
    // failure.
    server.serve("/downgraded", {302, "", "http://127.0.0.1:9/catalog"});
    const CatCatalogClient client = CatCatalogClient::live(trustingTestServer());

    EXPECT_EQ(client.fetch(server.url("/moved"), CatCatalogClient::byteLimit),
              QByteArray("catalog"));
    const auto downgraded = client.fetch(server.url("/downgraded"), CatCatalogClient::byteLimit);
    ASSERT_TRUE(failsWith<NetworkError>(downgraded));
    EXPECT_EQ(std::get<NetworkError>(downgraded.error()).code,
              QNetworkReply::InsecureRedirectError);
}

// Far above the short timeouts set below (so a loaded machine cannot fail the test) and far below
// the client's 20-second default, which would mean the short timeout did not end the transfer.
constexpr qint64 endedByOurTimeout = 10'000;

// A download that stops sending ends at the idle timeout, one that keeps trickling (each byte
// well inside the idle timeout) at the overall deadline; either says it timed out (nobody
// cancelled it).
TEST_F(CatalogClient, EndsAStalledDownloadAtTheIdleTimeoutAndATricklingOneAtTheDeadline) {
    // The member pointer names the one timeout a case shortens, and the other keeps the helper's
    // value. The stalled route thus runs with 300 ms idle and 5 s overall, the trickling one with
    // 2 s idle and 600 ms overall, so in each case the shortened timeout is the first that can
    // expire.
    struct Case {
        const char* path;
        CatalogTestServer::Route route;
        std::chrono::milliseconds CatCatalogClient::LiveOptions::*timeout;
        std::chrono::milliseconds shortened;
    };
    const Case cases[] = {
        {"/stalled",
         {.status = 200, .stall = true},
         &CatCatalogClient::LiveOptions::idleTimeout,
         300ms},
        {"/slow",
         {.status = 200, .body = "x", .trickle = true},
         &CatCatalogClient::LiveOptions::overallTimeout,
         600ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        server.serve(c.path, c.route);
        CatCatalogClient::LiveOptions options = trustingTestServer();
        // The plain dot binds tighter than the pointer-to-member operator, so c.timeout is read
        // first and then applied to options.
        options.*c.timeout = c.shortened;
        QElapsedTimer clock;
        clock.start();
        const auto result =
            CatCatalogClient::live(options).fetch(server.url(c.path), CatCatalogClient::byteLimit);
        ASSERT_TRUE(failsWith<NetworkError>(result));
        EXPECT_EQ(std::get<NetworkError>(result.error()).code, QNetworkReply::TimeoutError);
        EXPECT_LT(clock.elapsed(), endedByOurTimeout);
    }
}

// Needs no server, hence a plain TEST. The limit of 1000 set in the options applies to files
// exactly as it does to https bodies: 1000 bytes pass and 1001 fail.
TEST(CatalogFileFetch, ReadsALocalCatalogWithTheSameBound) {
    QTemporaryDir folder;
    // The QFile is closed and flushed when the lambda returns, so the whole content is on disk
    // before fetch() opens the returned URL.
    const auto write = [&](const QString& name, qsizetype size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, '{'));
        return QUrl::fromLocalFile(file.fileName());
    };
    CatCatalogClient::LiveOptions options;
    options.limit = 1000;
    const CatCatalogClient client = CatCatalogClient::live(options);

    EXPECT_EQ(
        client.fetch(write("exact.json", 1000), CatCatalogClient::byteLimit).value_or("").size(),
        1000);
    EXPECT_TRUE(isCatalogError(client.fetch(write("over.json", 1001), CatCatalogClient::byteLimit),
                               CatCatalogError::tooLarge()));
    // The link points at the file of 1000 bytes that was just read successfully, so the refusal
    // concerns the link itself and not its target. That file must therefore be written before this
    // line.
    ASSERT_TRUE(QFile::link(folder.filePath("exact.json"), folder.filePath("link.json")));
    // The encoded name is a temporary that lives until the end of the full expression, which is
    // long enough for the pointer passed to mkfifo.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe")).constData(), 0600), 0);
    // Neither a link, nor a FIFO that would never be written, nor an endless device is read.
    for (const QString& path : {folder.filePath("link.json"), folder.filePath("pipe"),
                                QString("/dev/zero"), folder.filePath("missing.json")})
        EXPECT_TRUE(failsWith<FileError>(
            client.fetch(QUrl::fromLocalFile(path), CatCatalogClient::byteLimit)))
            << path.toStdString();
}

// A relative URL has an empty scheme and gets the same error as http and ftp. The failure is
// insecureURL and not a NetworkError, so it is the scheme that decides.
TEST_F(CatalogClient, RefusesSchemesOtherThanHttpsAndFile) {
    const CatCatalogClient client = CatCatalogClient::live(trustingTestServer());
    for (const char* url : {"http://127.0.0.1:9/catalog.json", "ftp://127.0.0.1/x", "catalog.json"})
        EXPECT_TRUE(isCatalogError(client.fetch(QUrl(url), CatCatalogClient::byteLimit),
                                   CatCatalogError::insecureURL()))
            << url;
}

TEST(CatalogDownload, BoundsAndVerifiesTheArchive) {
    const QByteArray archive = "zip bytes";
    QList<QUrl> fetched;
    const auto client = [&](QByteArray served) {
        return CatCatalogClient{
            [&fetched, served](const QUrl& url, qint64) -> CatCatalogClient::Bytes {
                fetched << url;
                return served;
            }};
    };
    const auto entry = [&](const QString& zipURL, const QString& sha256) {
        CatCatalogEntry e;
        e.id = "tabby";
        e.zipURL = zipURL;
        e.sha256 = sha256;
        return e;
    };
    const QString goodDigest = CatChecksum::hex(archive);
    const QString https = "https://example.test/tabby.zip";

    // The digest is compared without regard to case, so an upper-case one still matches.
    EXPECT_EQ(client(archive).download(entry(https, goodDigest.toUpper())), archive);
    EXPECT_TRUE(isCatalogError(client(archive).download(entry(https, CatChecksum::hex("x"))),
                               CatCatalogError::checksumMismatch()));
    // The digest given for this archive is correct, which leaves its size, one byte over the
    // limit, as the only reason to refuse it.
    const QByteArray huge(CatCatalogClient::byteLimit + 1, 'z');
    EXPECT_TRUE(isCatalogError(client(huge).download(entry(https, CatChecksum::hex(huge))),
                               CatCatalogError::tooLarge()));

    // Earlier downloads have filled the list. Once it is cleared, an empty list at the end proves
    // that the scheme is checked before the transport is called. A file URL is fine for fetch()
    // but not for an archive.
    fetched.clear();
    for (const char* url : {"file:///tmp/tabby.zip", "http://example.test/tabby.zip", "tabby.zip"})
        EXPECT_TRUE(isCatalogError(client(archive).download(entry(url, goodDigest)),
                                   CatCatalogError::insecureURL()))
            << url;
    EXPECT_TRUE(fetched.isEmpty());
}

} // namespace

namespace {

// An empty string means a source is not set, and then the next one is tried. A source that is set
// but unacceptable ends the search: an http address in the environment gives nullopt even though
// the build value beside it is a valid https one. The scheme is matched without regard to case.
TEST(CatalogLocation, ChoosesTheFirstSetSourceWithoutFallingBack) {
    struct Case {
        QString environment;
        QString build;
        std::optional<QUrl> expected;
    };
    const QUrl fromBuild("https://build.example/catalog.json");
    const Case cases[] = {
        {"https://env.example/c.json", fromBuild.toString(), QUrl("https://env.example/c.json")},
        {"", fromBuild.toString(), fromBuild},
        {"file:///srv/catalog.json", "", QUrl("file:///srv/catalog.json")},
        {"HTTPS://env.example/c.json", "", QUrl("https://env.example/c.json")},
        {"http://env.example/c.json", fromBuild.toString(), std::nullopt},
        {"/srv/catalog.json", fromBuild.toString(), std::nullopt},
        {"", "http://build.example/c.json", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CatCatalogLocation::url(c.environment, c.build), c.expected)
            << c.environment.toStdString();
    // With both sources empty a default applies. Only its scheme and path are checked, so its host
    // can change without touching this test.
    const auto fallback = CatCatalogLocation::url("", "");
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->scheme(), "https");
    EXPECT_EQ(fallback->path(), "/catalog.json");
}

// The three calls give three different answers within one process, which would fail if the first
// lookup were cached. qputenv changes the whole process, so the variable is removed before the
// default is checked.
TEST(CatalogLocation, ReadsTheEnvironmentOnEveryCall) {
    qputenv("DOZEL_CATALOG_URL", "file:///srv/catalog.json");
    EXPECT_EQ(CatCatalogLocation::url(), QUrl("file:///srv/catalog.json"));
    qputenv("DOZEL_CATALOG_URL", "http://insecure.example/catalog.json");
    EXPECT_EQ(CatCatalogLocation::url(), std::nullopt);
    qunsetenv("DOZEL_CATALOG_URL");
    EXPECT_TRUE(CatCatalogLocation::url().has_value());
    EXPECT_EQ(CatCatalogLocation::appVersion(), DOZEL_VERSION);
}

} // namespace
