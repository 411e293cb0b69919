#pragma once

#include "tools/render/PreviewRenderer.h"
#include "tools/render/ReviewModels.h"

#include <QString>

// The windows and their panels as the review renderers capture them: each built on the review's
// model, laid out at the size the window gives it and drawn on the review's clock.
namespace ReviewWindows {

using PreviewRenderer::Result;

// The settings window's content, both window callbacks doing nothing.
Result settings(const ReviewModels::Review& review, const QString& path);
// The settings notes at their fixed width and their own height, never shorter than 170.
Result settingsNotes(const ReviewModels::Review& review, const QString& path);
// The animal and photos window's content, with the cutout offered when this build has one.
Result animal(const ReviewModels::Review& review, const QString& path);
// The photo notes popover's content, 352 wide and at least 280 high.
Result photoNotes(const ReviewModels::Review& review, const QString& path);
// The current pack's information popover content, 372 wide and at least 260 high.
Result packProvenance(const ReviewModels::Review& review, const QString& path);

} // namespace ReviewWindows
