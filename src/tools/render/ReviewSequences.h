#pragma once

#include "tools/render/PreviewRenderer.h"

// The review set's sequences: motion and layout at chosen moments rather than single states.
// Each takes the output folder and reads only what earlier steps of the same run wrote there.
namespace ReviewSequences {

using PreviewRenderer::Result;

Result renderMotion(const QString& folder);
Result renderInterruptions(const QString& folder);
Result renderScreenLayouts(const QString& folder);
Result renderRoamingPhoto(const QString& folder);
Result renderDurationValues(const QString& folder);
Result renderAnimationFixture(const QString& folder);

} // namespace ReviewSequences
