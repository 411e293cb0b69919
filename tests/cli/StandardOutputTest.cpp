#include "cli/StandardOutput.h"

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Points standard output at another file for the life of the object, flushing what was
// buffered for the real one first.
class RedirectedStandardOutput {
public:
    explicit RedirectedStandardOutput(const char* path) {
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int target = open(path, O_WRONLY);
        dup2(target, STDOUT_FILENO);
        close(target);
    }
    ~RedirectedStandardOutput() {
        std::fflush(stdout);
        std::clearerr(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

private:
    int saved_ = -1;
};

TEST(StandardOutput, WritesTheLineWholeOrReportsTheFailure) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    {
        RedirectedStandardOutput redirected(file.fileName().toLocal8Bit().constData());
        EXPECT_TRUE(StandardOutput::writeLine(QStringLiteral("Rendered to /tmp/Grüße")));
    }
    EXPECT_EQ(file.readAll(), QByteArray("Rendered to /tmp/Grüße\n"));

    // A full disk: the line can't be written, and saying so is the caller's failure.
    RedirectedStandardOutput full("/dev/full");
    const auto written = StandardOutput::writeLine(QStringLiteral("a result"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().domain, QLatin1String(StandardOutput::errorDomain));
    EXPECT_EQ(written.error().code, ENOSPC);
}

} // namespace
