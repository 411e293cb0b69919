#include "app/shell/ToolModes.h"

#include "localization/L10n.h"

#include <cstdio>

namespace ToolModes {

// The tools are not part of this build yet: say so rather than start something half made.
int run(const DesktopMode&) {
    const QByteArray line = (L10n::text("这个版本的 Dozel 还没有这个模式。") + u'\n').toUtf8();
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    return 1;
}

} // namespace ToolModes
