#pragma once

#include <QString>

// Numbers as the brand's SVG texts write them, the same in every locale.
namespace BrandNumberText {

// A whole number as a plain integer ("18"), any other with two decimals ("14.30").
QString svg(double value);

// Rounded to two decimals first (halves away from zero), then written as `svg` does.
QString rounded(double value);

} // namespace BrandNumberText
