#pragma once

#include <QIcon>

// The application icon drawn in code from the core's brand drawing, on demand at every size.
namespace BrandApplicationIcon {

inline constexpr char description[] = "Dozel";

// The icon of `pixels` × `pixels` device-independent pixels; it offers the window manager the
// usual icon sizes up to that side.
QIcon make(int pixels);

} // namespace BrandApplicationIcon
