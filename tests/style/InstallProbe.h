#pragma once

// Set in the environment, the suite reports where it found its fonts and plate instead of
// running its tests (see InstalledLayoutTest.cpp).
inline constexpr char installProbeVariable[] = "DOZEL_STYLE_INSTALL_PROBE";

int runInstallProbe();
